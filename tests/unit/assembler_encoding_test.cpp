// Instruction encodings: every family of the form table, the accumulator and
// sign-extended choices, displacement sizes, jumps, directives and prefixes.
#include <set>
#include <tuple>

#include "assembler/forms.h"
#include "assembler/mnemonics.h"
#include "assembler_fixture.h"

namespace zrk::test {
namespace {

// bytes is compared as text, so it must be written as assemble_line returns it: two-digit
// upper-case hex separated by single spaces.
struct Case {
  const char* source;
  const char* bytes;
};

// EXPECT_EQ lets the remaining rows run after a mismatch, and the source text in the message tells
// which row failed.
void expect_encodings(AssemblerTest& t, std::initializer_list<Case> cases) {
  for (const Case& c : cases) EXPECT_EQ(t.assemble_line(c.source), c.bytes) << c.source;
}

// AL and AX with an immediate take the short forms without a ModRM byte. ADD, ADC, SUB, SBB and
// CMP shrink a word immediate to one sign-extended byte where it fits: SUB SI,-2 gives 83 EE FE.
// AND, OR and XOR keep the full word, as in 81 F7 FE FF. Between two registers the destination
// sits in the reg field, so ADC CL,DL is 12 CA. The last row keeps the low byte of 300, which is
// &12C.
TEST_F(AssemblerTest, ArithmeticFamily) {
  expect_encodings(*this, {
      {"ADD AL,5", "04 05"},            {"ADD AX,1", "05 01 00"},
      {"OR AL,&F0", "0C F0"},           {"SUB AX,&1234", "2D 34 12"},
      {"ADD CL,5", "80 C1 05"},         {"CMP DH,7", "80 FE 07"},
      {"ADD BX,5", "83 C3 05"},         {"ADD BX,500", "81 C3 F4 01"},
      {"AND BX,5", "81 E3 05 00"},      {"SUB SI,-2", "83 EE FE"},
      {"XOR DI,-2", "81 F7 FE FF"},     {"OR CX,&FF80", "81 C9 80 FF"},
      {"SBB DX,&FF80", "83 DA 80"},     {"ADC CL,DL", "12 CA"},
      {"ADD BH,AL", "02 F8"},           {"SBB CX,[SI]", "1B 0C"},
      {"XOR DX,[&200]", "33 16 00 02"}, {"CMP [DI+2],BL", "38 5D 02"},
      {"AND [BX+DI-1000],SP", "21 A1 18 FC"}, {"ADD [&300],AX", "01 06 00 03"},
      {"ADD BYTE PTR [BX],5", "80 07 05"},   {"ADD WORD PTR [BX],5", "83 07 05"},
      {"CMP WORD PTR [&400],1000", "81 3E 00 04 E8 03"},
      {"SBB BYTE PTR [BP+SI],1", "80 1A 01"}, {"AND WORD PTR [SI],1", "81 24 01 00"},
      {"ADD BYTE PTR [BX],300", "80 07 2C"},
  });
}

// Direct addresses with AL or AX use the short A0 to A3 opcodes, while other registers need a
// ModRM byte. TEST gives 85 17 for either operand order, since the operation is symmetric. XCHG
// with AX is 90 plus the register number, so CX gives 91 and XCHG AX,AX equals NOP. In segment
// moves the segment number fills the reg field: DS is 3, hence D8 in MOV AX,DS.
TEST_F(AssemblerTest, TestMovAndXchgFamilies) {
  expect_encodings(*this, {
      {"TEST AL,1", "A8 01"},              {"TEST AX,&8000", "A9 00 80"},
      {"TEST BL,CL", "84 D9"},             {"TEST [BX],DX", "85 17"},
      {"TEST DX,[BX]", "85 17"},           {"TEST CH,4", "F6 C5 04"},
      {"TEST SI,5", "F7 C6 05 00"},        {"TEST BYTE PTR [SI],&80", "F6 04 80"},
      {"MOV AL,[&1234]", "A0 34 12"},      {"MOV AX,[&100]", "A1 00 01"},
      {"MOV [&10],AL", "A2 10 00"},        {"MOV [&10],AX", "A3 10 00"},
      {"MOV BX,[&100]", "8B 1E 00 01"},    {"MOV CL,[BX]", "8A 0F"},
      {"MOV DX,BX", "8B D3"},              {"MOV [BX],AL", "88 07"},
      {"MOV [BX+SI],CX", "89 08"},         {"MOV AH,BL", "8A E3"},
      {"MOV BH,&12", "B7 12"},             {"MOV DI,&1234", "BF 34 12"},
      {"MOV AL,-128", "B0 80"},            {"MOV WORD PTR [BX],1", "C7 07 01 00"},
      {"MOV BYTE PTR [&20],-1", "C6 06 20 00 FF"},
      {"MOV AX,DS", "8C D8"},              {"MOV [BX],ES", "8C 07"},
      {"MOV CX,CS", "8C C9"},              {"MOV ES,AX", "8E C0"},
      {"MOV DS,[&40]", "8E 1E 40 00"},     {"MOV SS,DX", "8E D2"},
      {"XCHG AX,CX", "91"},                {"XCHG DX,AX", "92"},
      {"XCHG AX,AX", "90"},                {"XCHG BL,[BX]", "86 1F"},
      {"XCHG [SI],CL", "86 0C"},           {"XCHG BX,SI", "87 DE"},
      {"XCHG [&10],DX", "87 16 10 00"},
  });
}

// Word registers have one-byte INC, DEC, PUSH and POP, as in 40 + 7 = 47 for INC DI; byte
// registers and memory need a ModRM byte. Shifts by 1 use D0 or D1 and shifts by CL use D2 or D3,
// with the low bit choosing word size. SAL and SHL share reg field 4, so they differ here only
// through their operands.
TEST_F(AssemblerTest, OneOperandFamilies) {
  expect_encodings(*this, {
      {"INC AL", "FE C0"},              {"DEC CX", "49"},
      {"INC DI", "47"},                 {"DEC BYTE PTR [BX]", "FE 0F"},
      {"INC WORD PTR [&50]", "FF 06 50 00"},
      {"NOT AX", "F7 D0"},              {"NEG BL", "F6 DB"},
      {"MUL CX", "F7 E1"},              {"IMUL BYTE PTR [SI]", "F6 2C"},
      {"DIV BX", "F7 F3"},              {"IDIV WORD PTR [BP+2]", "F7 7E 02"},
      {"ROL AL,1", "D0 C0"},            {"ROR BL,CL", "D2 CB"},
      {"RCL WORD PTR [BX],1", "D1 17"}, {"RCR BYTE PTR [DI],CL", "D2 1D"},
      {"SAL CX,1", "D1 E1"},            {"SHL AX,1", "D1 E0"},
      {"SHL AX,CL", "D3 E0"},           {"SHR DX,CL", "D3 EA"},
      {"SAR AX,1", "D1 F8"},
      {"LEA SI,[BX+4]", "8D 77 04"},    {"LDS SI,[&100]", "C5 36 00 01"},
      {"LES DI,[BP]", "C4 7E 00"},
      {"PUSH BX", "53"},                {"POP SI", "5E"},
      {"PUSH [BX]", "FF 37"},           {"POP [&10]", "8F 06 10 00"},
      {"PUSH ES", "06"},                {"PUSH CS", "0E"},
      {"PUSH SS", "16"},                {"PUSH DS", "1E"},
      {"POP ES", "07"},                 {"POP SS", "17"},
      {"POP DS", "1F"},
  });
}

// The code is assembled at &6000, so targets are written as addresses there.
TEST_F(AssemblerTest, JumpsCallsAndReturns) {
  // Distances count from the end of the instruction: JMP &6010 is three bytes long, so it holds
  // &6010 - &6003 = &0D. JMP keeps its word distance even for near targets; JMPS asks for the byte
  // form. JCXZ &6081 and LOOP &5F82 reach the limits of a byte, +127 and -128. Far targets store
  // the offset before the segment, so &12345678 ends in 78 56 34 12.
  expect_encodings(*this, {
      {"JMP &6010", "E9 0D 00"},         {"CALL &6000", "E8 FD FF"},
      {"JMP &6200", "E9 FD 01"},         {"JMPS &6000", "EB FE"},
      {"JZ &6000", "74 FE"},             {"JNE &6002", "75 00"},
      {"JCXZ &6081", "E3 7F"},           {"LOOP &5F82", "E2 80"},
      {"JO &6000", "70 FE"},  {"JNO &6000", "71 FE"},  {"JC &6000", "72 FE"},
      {"JNAE &6000", "72 FE"}, {"JNC &6000", "73 FE"}, {"JE &6000", "74 FE"},
      {"JBE &6000", "76 FE"}, {"JA &6000", "77 FE"},   {"JS &6000", "78 FE"},
      {"JNS &6000", "79 FE"}, {"JPE &6000", "7A FE"},  {"JPO &6000", "7B FE"},
      {"JL &6000", "7C FE"},  {"JGE &6000", "7D FE"},  {"JLE &6000", "7E FE"},
      {"JG &6000", "7F FE"},  {"LOOPNZ &6000", "E0 FE"}, {"LOOPE &6000", "E1 FE"},
      {"JMP BX", "FF E3"},               {"JMP [BX]", "FF 27"},
      {"CALL [&100]", "FF 16 00 01"},    {"CALL SI", "FF D6"},
      {"JMPF &12345678", "EA 78 56 34 12"}, {"JMPF [BX]", "FF 2F"},
      {"CALLF &00100200", "9A 00 02 10 00"}, {"CALLF [SI]", "FF 1C"},
      {"RET", "C3"},   {"RET 4", "C2 04 00"}, {"RETF", "CB"}, {"RETF 2", "CA 02 00"},
      {"INT 3", "CC"}, {"INT &21", "CD 21"},
  });
}

// ESC splits its six-bit number: the upper three bits are added to D8 and the lower three fill the
// reg field. &3F gives DF with reg 7, and 9 gives D9 with reg 1. AAD and AAM carry their base,
// ten, as a second byte. The operand of XLAT adds no bytes.
TEST_F(AssemblerTest, PortsEscapeAndSingleBytes) {
  expect_encodings(*this, {
      {"IN AL,DX", "EC"},    {"IN AX,DX", "ED"},   {"IN AL,&60", "E4 60"},
      {"IN AX,&40", "E5 40"}, {"OUT DX,AL", "EE"},  {"OUT DX,AX", "EF"},
      {"OUT &43,AL", "E6 43"}, {"OUT &42,AX", "E7 42"},
      {"ESC &3F,AX", "DF F8"}, {"ESC 9,[BX]", "D9 0F"}, {"ESC 0,[&10]", "D8 06 10 00"},
      {"XLAT [0]", "D7"},    {"AAD", "D5 0A"},     {"AAM", "D4 0A"},
      {"AAA", "37"}, {"AAS", "3F"}, {"CBW", "98"}, {"CWD", "99"}, {"CLC", "F8"},
      {"STC", "F9"}, {"CLI", "FA"}, {"STI", "FB"}, {"CLD", "FC"}, {"STD", "FD"},
      {"CMC", "F5"}, {"CMPSB", "A6"}, {"CMPSW", "A7"}, {"DAA", "27"}, {"DAS", "2F"},
      {"HLT", "F4"}, {"INTO", "CE"}, {"IRET", "CF"}, {"LAHF", "9F"}, {"SAHF", "9E"},
      {"LODSB", "AC"}, {"LODSW", "AD"}, {"MOVSB", "A4"}, {"MOVSW", "A5"}, {"NOP", "90"},
      {"POPF", "9D"}, {"PUSHF", "9C"}, {"SCASB", "AE"}, {"SCASW", "AF"},
      {"STOSB", "AA"}, {"STOSW", "AB"}, {"WAIT", "9B"},
  });
}

// The directive sets the width, low byte first: -1 is one FF for DB and two for DW. Prefix bytes
// come before the opcode, and the override may stand on either side of BYTE PTR with the same
// result. DS: emits 3E even though DS is already the default for that address.
TEST_F(AssemblerTest, DirectivesPrefixesAndOverrides) {
  expect_encodings(*this, {
      {"DB \"AB\"", "41 42"},      {"DB 7", "07"},       {"DB -1", "FF"},
      {"DW &1234", "34 12"},       {"DW -1", "FF FF"},
      {"DD &12345678", "78 56 34 12"}, {"DD -2", "FE FF FF FF"},
      {"REP MOVSB", "F3 A4"},      {"REPNE SCASB", "F2 AE"},
      {"REPZ CMPSW", "F3 A7"},     {"LOCK XCHG AX,[BX]", "F0 87 07"},
      {"MOV AX,ES:[BX]", "26 8B 07"}, {"MOV AL,CS:[SI]", "2E 8A 04"},
      {"MOV SS:[BP],AX", "36 89 46 00"}, {"MOV AX,DS:[&100]", "3E A1 00 01"},
      {"MOV ES:BYTE PTR [DI],0", "26 C6 05 00"},
      {"MOV BYTE PTR ES:[DI],0", "26 C6 05 00"},
  });
}

// A zero displacement takes no byte, except with BP alone, whose form without one means a direct
// address; so [BP] is written as [BP+0]. Values from -128 to 127 take one byte and others two:
// -128 is 80, but &80 is 80 00. In the last rows &7FFFFFFF + 1 has a low word of 0 and so takes no
// byte, and twice &7FFFFFFF is -2, stored as FE.
TEST_F(AssemblerTest, MemoryFormsAndDisplacementSizes) {
  expect_encodings(*this, {
      {"MOV AX,[BX+SI]", "8B 00"},      {"MOV AX,[BX+DI]", "8B 01"},
      {"MOV AX,[BP+SI]", "8B 02"},      {"MOV AX,[BP+DI]", "8B 03"},
      {"MOV AX,[SI]", "8B 04"},         {"MOV AX,[DI]", "8B 05"},
      {"MOV AX,[BP]", "8B 46 00"},      {"MOV AX,[BX]", "8B 07"},
      {"MOV AX,[BX+SI+4]", "8B 40 04"}, {"MOV AX,[BX+300]", "8B 87 2C 01"},
      {"MOV AX,[BP-2]", "8B 46 FE"},    {"MOV AX,[BX-128]", "8B 47 80"},
      {"MOV AX,[BP+DI+&80]", "8B 83 80 00"}, {"MOV AX,[BP+0]", "8B 46 00"},
      {"MOV AX,4[BX]", "8B 47 04"},     {"MOV AX,2[BX+SI+2]", "8B 40 04"},
      {"MOV AX , [ BX+4 ]", "8B 47 04"}, {"MOV AX,[BX ]", "8B 07"},
      {"mov ax,word ptr [bx+si]", "8B 00"},
      {"add byte ptr [di],1", "80 05 01"},
      // A displacement before the form and one inside it add up modulo 2^32.
      {"MOV AX,&7FFFFFFF[BX+1]", "8B 07"},
      {"MOV AX,&7FFFFFFF[BX+SI+&7FFFFFFF]", "8B 40 FE"},
  });
}

// Spaces between the parts of a memory form change nothing.
TEST_F(AssemblerTest, SpacedMemoryFormsAssembleLikeTheirUnspacedTwins) {
  struct Twin {
    const char* spaced;
    const char* unspaced;
  };
  const Twin twins[] = {
      {"MOV AX,[BX + SI + 4]", "MOV AX,[BX+SI+4]"},
      {"MOV AX,[BX +4]", "MOV AX,[BX+4]"},
      {"MOV AX,[BX+SI +4]", "MOV AX,[BX+SI+4]"},
      {"MOV AX,[BP - 2]", "MOV AX,[BP-2]"},
      {"MOV AX,[BP + DI + &80 ]", "MOV AX,[BP+DI+&80]"},
      {"MOV [BX +4],AX", "MOV [BX+4],AX"},
      {"MOV WORD PTR [SI  +2],7", "MOV WORD PTR [SI+2],7"},
      {"INC BYTE PTR [DI +1]", "INC BYTE PTR [DI+1]"},
      {"MOV AX,ES:[BX +4]", "MOV AX,ES:[BX+4]"},
      {"MOV AX,2[BX + SI +2]", "MOV AX,2[BX+SI+2]"},
  };
  // Turns a thrown BasicError into text, so a spaced form that fails shows up as a mismatch and
  // the other twins still run.
  auto bytes_or_error = [this](const char* source) {
    try {
      return assemble_line(source);
    } catch (const BasicError& e) {
      return "error " + std::to_string(e.number);
    }
  };
  for (const Twin& t : twins) {
    // Assembled outside the catch, because the unspaced form is the reference: an error in it ends
    // the test.
    const std::string want = assemble_line(t.unspaced);
    EXPECT_EQ(bytes_or_error(t.spaced), want) << t.spaced;
  }
  // Without its source the statement is incomplete, not [BX],4.
  EXPECT_EQ(assemble_error("MOV WORD PTR [BX +4]"), kSyntaxError);
  EXPECT_EQ(assemble_error("MOV WORD PTR [BX+4]"), kSyntaxError);
}

// Keyword tokens of BASIC stand for the mnemonics spelt like them.
TEST_F(AssemblerTest, MnemonicsStoredAsTokens) {
  // CALLF and INTO begin with a keyword and go on with a letter, so matching must not stop at CALL
  // or INT. CALL &6003 targets the address right after itself, hence the zero distance.
  expect_encodings(*this, {
      {"AND AL,1", "24 01"}, {"OR AX,1", "0D 01 00"}, {"NOT CL", "F6 D1"},
      {"DIV CL", "F6 F1"},  {"INT &10", "CD 10"},     {"CALLF &00010002", "9A 02 00 01 00"},
      {"CALL &6003", "E8 00 00"}, {"INTO", "CE"},
  });
}

// Names match in table order, letters folded, with spaces, commas and "]"
// passed over inside a name; a register name must end at a delimiter.
TEST_F(AssemblerTest, KeywordMatchingRules) {
  // The variables must exist before the rows use them. ALPHA begins like AL and SIX% like SI, so
  // reading them as the values 5 and 6 shows that a register name isn't matched inside a longer
  // one.
  run("ALPHA=5:SIX%=6");
  expect_encodings(*this, {
      {"jmpf &12345678", "EA 78 56 34 12"}, {"JMP F &12345678", "EA 78 56 34 12"},
      {"REP MOVS B", "F3 A4"},              {"MOV AX,ALPHA", "B8 05 00"},
      {"MOV AX,SIX%", "B8 06 00"},          {"MOV CL,BYTE   PTR [SI]", "8A 0C"},
      {"MOV AX,,BX", "8B C3"},              {"MOV DX BX", "8B D3"},
      {"NOP]", "90"},                       {"MOV AX,5]", "B8 05 00"},
  });
  EXPECT_EQ(assemble_error("JMP F"), kSyntaxError);  // JMPF without an operand
  EXPECT_EQ(assemble_error("MOV AX,BX+1"), kSyntaxError);
}

TEST_F(AssemblerTest, Errors) {
  // opt is the OPT value for the row. The rows with 0 show that a missing operand size is an error
  // even then, while the range and unknown-name errors are tested with 2.
  struct ErrorCase {
    const char* source;
    int opt;
    int error;
  };
  // PUSHA, ENTER, BOUND and LEAVE, like PUSH 5 and SHL AX,2, came after the 8086 and have to be
  // refused. JZ &6082 and LOOP &5F81 lie one byte past the limits that JumpsCallsAndReturns
  // accepts.
  const ErrorCase cases[] = {
      {"PUSHA", 2, kSyntaxError},         {"ENTER", 2, kSyntaxError},
      {"BOUND AX,[BX]", 2, kSyntaxError}, {"LEAVE", 2, kSyntaxError},
      {"PUSH 5", 2, kSyntaxError},        {"MOV CS,AX", 2, kSyntaxError},
      {"POP CS", 2, kSyntaxError},        {"SHL AX,2", 2, kSyntaxError},
      {"SHL AX,DL", 2, kSyntaxError},     {"DB 1,2", 2, kSyntaxError},
      {"FROB AX", 2, kSyntaxError},       {"MOV AX,BX CX", 2, kSyntaxError},
      {"LEA AX,BX", 2, kSyntaxError},     {"OPT", 2, kSyntaxError},
      {"REP", 2, kSyntaxError},           {"MOV AX,1 ELSE", 2, kSyntaxError},
      {"ADD [BX],5", 0, kSizeNeeded},     {"INC [BX]", 0, kSizeNeeded},
      {"MOV [&100],1", 0, kSizeNeeded},
      {"MOV AX,\"A\"", 2, kTypeMismatch}, {"DW \"AB\"", 2, kTypeMismatch},
      {"INT 300", 2, kOutOfRange},        {"MOV AL,256", 2, kOutOfRange},
      {"DB 300", 2, kOutOfRange},         {"JZ &6082", 2, kOutOfRange},
      {"LOOP &5F81", 2, kOutOfRange},     {"JMP nowhere", 2, kNoSuchVariable},
  };
  for (const ErrorCase& c : cases)
    EXPECT_EQ(assemble_error(c.source, c.opt), c.error) << c.source << " with OPT " << c.opt;
}

// The same sources as in Errors, now with OPT 0: 300 is &12C and leaves 2C, and the distance of
// 128 to &6082 is stored as 80.
TEST_F(AssemblerTest, ErrorsOffCutValuesAndReadMissingNamesAsPercentP) {
  EXPECT_EQ(assemble_line("INT 300", 0), "CD 2C");
  EXPECT_EQ(assemble_line("DB 300", 0), "2C");
  EXPECT_EQ(assemble_line("JZ &6082", 0), "74 80");
  // The missing name reads as &6000, where the instruction itself starts, so the distance is &6000
  // - &6003 = -3, or FD FF.
  EXPECT_EQ(assemble_line("JMP nowhere", 0), "E9 FD FF");
  EXPECT_EQ(assemble_line("MOV AX,[there]", 0), "A1 00 60");
}

TEST_F(AssemblerTest, FormTableRowsAreDistinctAndCoverTheMnemonics) {
  std::set<std::tuple<int, int, int>> keys;
  std::set<int> with_rows;
  for (const Form& f : all_forms()) {
    // insert reports false for a key already present, so two rows with the same mnemonic and
    // operand classes fail here.
    EXPECT_TRUE(keys.insert({f.mnemonic, f.class1, f.class2}).second)
        << mnemonic_name(f.mnemonic) << " " << int(f.class1) << "," << int(f.class2);
    with_rows.insert(f.mnemonic);
  }
  // Mnemonics that have a name but no row in the form table. The prefixes among them still
  // assemble, as the prefix test shows. A new mnemonic needs either a row or a place in this set.
  const std::set<int> without_rows = {mn::BOUND, mn::ENTER, mn::INSB,  mn::INSW,  mn::LEAVE,
                                      mn::OUTSB, mn::OUTSW, mn::POPA,  mn::PUSHA, mn::LOCK,
                                      mn::REP,   mn::REPE,  mn::REPNE, mn::REPZ,  mn::REPNZ};
  // Checks both directions: a mnemonic lacking a row must be listed above, and a listed one that
  // gains a row fails until it is taken out.
  for (int m = 0; m < mn::kCount; ++m)
    EXPECT_EQ(with_rows.count(m) == 0, without_rows.count(m) == 1) << mnemonic_name(uint8_t(m));
}

}  // namespace
}  // namespace zrk::test
