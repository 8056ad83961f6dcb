// Assembled code run on the CPU: random operands through every operand form
// of the arithmetic, shift and unary families, checked against the same
// operation done here. A wrong /n field, direction bit, sign-extended
// immediate or displacement shows up as a wrong result.
#include <random>
#include <string>

#include "assembler_fixture.h"
#include "platform/pc.h"
#include "platform/rom.h"
#include "statements/machine_code.h"

namespace zrk::test {
namespace {

// Random operands are written into short assembler programs, which are assembled at &6000, run on
// the CPU and compared with the same operation done in C++. SetUp prepares the stack pointer and
// the vector cells; run then adds RETF, assembles, and returns DX and AX as one 32-bit number. The
// arithmetic test crosses kForms with kBinaryOps through fill, and the shift test takes shifted as
// its model. Programs keep their data around &5000, clear of the code.
class AssembledCode : public AssemblerTest {
 protected:
  // The fixed seed and a new fixture for each test make a failure repeat with the same operands.
  std::mt19937 random{20261222};

  void SetUp() override {
    AssemblerTest::SetUp();
    in.sp = 0xF000;
    // Vectors are four bytes apart, the offset word first and the segment word after it; the last
    // one, cli_vector, is included.
    for (uint16_t c = cell::rdch_vector; c <= cell::cli_vector; c = uint16_t(c + 4)) {
      in.set_word(c, rom::routine_stub(rom::routine_for_vector(c)));
      in.set_word(uint16_t(c + 2), rom::segment);
    }
  }

  // Assembles the statements followed by RETF and runs them: DX*65536+AX.
  uint32_t run(const std::string& statements) {
    // An assembler error is reported with its source and gives 0, so that the caller's loops go on
    // to the next operands.
    try {
      assemble_line(statements + ":RETF");
    } catch (const BasicError& e) {
      ADD_FAILURE() << "error " << int(e.number) << " in " << statements;
      return 0;
    }
    return uint32_t(run_machine_code(in, kCode));
  }
  int value16() {
    // Small values (sign-extended immediates) as often as large ones.
    return random() % 2 ? int(random() % 256) - 128 : int(random() % 65536);
  }
  int value8() { return int(random() % 256); }
};

// apply works on 32 bits and leaves the excess for the caller to mask: 0-1 gives &FFFFFFFF, which
// is &FFFF as a word. CMP is not in the table, as it leaves no result to compare.
struct BinaryOp {
  const char* name;
  uint32_t (*apply)(uint32_t a, uint32_t b, uint32_t carry);
};

const BinaryOp kBinaryOps[] = {
    {"ADD", [](uint32_t a, uint32_t b, uint32_t) { return a + b; }},
    {"OR", [](uint32_t a, uint32_t b, uint32_t) { return a | b; }},
    {"ADC", [](uint32_t a, uint32_t b, uint32_t c) { return a + b + c; }},
    {"SBB", [](uint32_t a, uint32_t b, uint32_t c) { return a - b - c; }},
    {"AND", [](uint32_t a, uint32_t b, uint32_t) { return a & b; }},
    {"SUB", [](uint32_t a, uint32_t b, uint32_t) { return a - b; }},
    {"XOR", [](uint32_t a, uint32_t b, uint32_t) { return a ^ b; }},
};

// Each form sets up the destination with a, applies the operation with b,
// and leaves the result in AX (or AL, with AH cleared).
struct Form16 {
  const char* text;  // %A, %B, %O: the values and the mnemonic
  bool byte;
};

// The carry is set before the whole text runs, so the setup ahead of %O must leave the flags
// alone, as MOV does; otherwise ADC and SBB would see a wrong carry. The address parts add up to
// the data area: [BX+SI-3] is &5000+7-3 = &5004 and [DI+300] is &4F00+&12C = &502C.
const Form16 kForms[] = {
    {"MOV AX,%A:%O AX,%B", false},
    {"MOV BX,%A:%O BX,%B:MOV AX,BX", false},
    {"MOV BX,%A:MOV DX,%B:%O BX,DX:MOV AX,BX", false},
    {"MOV BX,&5000:MOV SI,7:MOV WORD PTR [BX+SI-3],%A:%O WORD PTR [BX+SI-3],%B:MOV AX,[BX+SI-3]", false},
    {"MOV BP,&5000:MOV WORD PTR [BP],%A:%O WORD PTR [BP],%B:MOV AX,[BP]", false},
    {"MOV DI,&4F00:MOV WORD PTR [DI+300],%A:MOV CX,%B:%O [DI+300],CX:MOV AX,[DI+300]", false},
    {"MOV CX,%A:MOV WORD PTR [&5100],%B:%O CX,[&5100]:MOV AX,CX", false},
    {"MOV WORD PTR [&5100],%A:MOV CX,%B:%O [&5100],CX:MOV AX,[&5100]", false},
    {"MOV BX,&5000:MOV WORD PTR [BX],%B:MOV DX,%A:%O DX,[BX]:MOV AX,DX", false},
    {"MOV WORD PTR [&5100],%A:%O WORD PTR [&5100],%B:MOV AX,[&5100]", false},
    {"MOV AL,%a:%O AL,%b:MOV AH,0", true},
    {"MOV DH,%a:%O DH,%b:MOV AL,DH:MOV AH,0", true},
    {"MOV BX,&5000:MOV BYTE PTR [BX],%a:MOV CL,%b:%O [BX],CL:MOV AL,[BX]:MOV AH,0", true},
    {"MOV SI,&5000:MOV BYTE PTR 1[SI],%a:%O BYTE PTR 1[SI],%b:MOV AL,1[SI]:MOV AH,0", true},
};

// Each key is replaced until none is left, which ends because no value contains a key. With a =
// -1, %A becomes -1 and %a becomes 255.
std::string fill(std::string text, const char* op, int a, int b) {
  for (const auto& [key, with] : {std::pair<std::string, std::string>{"%O", op},
                                  {"%A", std::to_string(a)}, {"%B", std::to_string(b)},
                                  {"%a", std::to_string(a & 0xFF)}, {"%b", std::to_string(b & 0xFF)}})
    for (size_t at; (at = text.find(key)) != std::string::npos;) text.replace(at, key.size(), with);
  return text;
}

TEST_F(AssembledCode, ArithmeticInEveryOperandForm) {
  for (const Form16& form : kForms) {
    for (const BinaryOp& op : kBinaryOps) {
      for (int i = 0; i < 6; ++i) {
        const int a = value16(), b = value16();
        const uint32_t carry = random() % 2;
        const std::string text = std::string(carry ? "STC:" : "CLC:") + fill(form.text, op.name, a, b);
        // Masking the operands first turns -5 into &FFFB, and masking the result drops the
        // overflow: ADC on bytes 255 and 1 with carry gives 257, checked as 1. DX is left out of
        // the comparison, as several forms use it for an operand.
        const uint32_t mask = form.byte ? 0xFF : 0xFFFF;
        const uint32_t expected = op.apply(uint32_t(a) & mask, uint32_t(b) & mask, carry) & mask;
        EXPECT_EQ(run(text) & 0xFFFF, expected) << text;
      }
    }
  }
}

// The shift or rotation of a bits-wide value by n, with the carry clear.
uint32_t shifted(const std::string& name, uint32_t v, int n, int bits) {
  const uint32_t mask = (1u << bits) - 1, top = 1u << (bits - 1);
  uint32_t carry = 0;
  for (int i = 0; i < n; ++i) {
    // Both end bits are read before the shift, as the rotations put them back at the other end.
    const uint32_t low = v & 1, high = (v & top) ? 1 : 0;
    if (name == "ROL") v = v << 1 | high;
    if (name == "ROR") v = v >> 1 | low << (bits - 1);
    if (name == "SHL" || name == "SAL") v = v << 1;
    if (name == "SHR") v = v >> 1;
    if (name == "SAR") v = v >> 1 | high << (bits - 1);
    // The carry is one more bit in the ring: &80 as a byte becomes 0 with carry 1 after one step
    // of RCL, and 1 after two.
    if (name == "RCL") { v = v << 1 | carry; carry = high; }
    if (name == "RCR") { v = v >> 1 | carry << (bits - 1); carry = low; }
    v &= mask;
  }
  return v;
}

// Whole 32-bit results are compared, so DX is cleared in each program, and AX too where only AL is
// loaded. Counts run from 1 to 15, beyond the width of a byte. CLC may stand ahead of the MOVs,
// which don't touch the carry.
TEST_F(AssembledCode, ShiftsAndRotatesByOneAndByCl) {
  for (const std::string name : {"ROL", "ROR", "RCL", "RCR", "SAL", "SHL", "SHR", "SAR"}) {
    for (int i = 0; i < 4; ++i) {
      const uint32_t v = random() % 65536;
      const int n = int(random() % 15) + 1;
      const std::string a = std::to_string(v), count = std::to_string(n);
      EXPECT_EQ(run("CLC:MOV DX,0:MOV BX," + a + ":" + name + " BX,1:MOV AX,BX"),
                shifted(name, v, 1, 16)) << name;
      EXPECT_EQ(run("CLC:MOV DX,0:MOV AX," + a + ":MOV CL," + count + ":" + name + " AX,CL"),
                shifted(name, v, n, 16)) << name << " by " << n;
      EXPECT_EQ(run("MOV DX,0:MOV BX,&5000:MOV WORD PTR [BX+2]," + a + ":CLC:" + name +
                    " WORD PTR [BX+2],1:MOV AX,[BX+2]"),
                shifted(name, v, 1, 16)) << name << " in memory";
      EXPECT_EQ(run("MOV DX,0:MOV AX,0:MOV BYTE PTR [&5000]," + std::to_string(v & 0xFF) +
                    ":MOV CL," + count + ":CLC:" + name + " BYTE PTR [&5000],CL:MOV AL,[&5000]"),
                shifted(name, v & 0xFF, n, 8)) << name << " on a byte by " << n;
      EXPECT_EQ(run("CLC:MOV AX,0:MOV DX,0:MOV CH," + std::to_string(v & 0xFF) + ":" + name +
                    " CH,1:MOV AL,CH"),
                shifted(name, v & 0xFF, 1, 8)) << name << " on CH";
    }
  }
}

TEST_F(AssembledCode, UnaryMultiplyAndDivide) {
  for (int i = 0; i < 20; ++i) {
    // b is at least 1, so DIV never divides by zero, and with DX = 0 the quotient can't exceed a
    // and fits in AX.
    const uint32_t a = random() % 65536, b = random() % 65535 + 1;
    const std::string sa = std::to_string(a), sb = std::to_string(b);
    EXPECT_EQ(run("MOV DX,0:MOV BX," + sa + ":INC BX:INC BX:DEC BX:MOV AX,BX"), (a + 1) & 0xFFFF);
    EXPECT_EQ(run("MOV DX,0:MOV AX," + sa + ":NEG AX"), (0x10000 - a) & 0xFFFF);
    EXPECT_EQ(run("MOV DX,0:MOV WORD PTR [&5000]," + sa + ":NOT WORD PTR [&5000]:MOV AX,[&5000]"),
              ~a & 0xFFFF);
    EXPECT_EQ(run("MOV DX,0:MOV BX,&5000:MOV WORD PTR [BX]," + sa +
                  ":INC WORD PTR [BX]:NEG WORD PTR [BX]:MOV AX,[BX]"),
              (0x10000 - ((a + 1) & 0xFFFF)) & 0xFFFF);
    EXPECT_EQ(run("MOV AX," + sa + ":MOV CX," + sb + ":MUL CX"), a * b);
    // Both words count as signed here: &FFFF times 2 is -2, so DX and AX hold &FFFFFFFE.
    EXPECT_EQ(run("MOV AX," + sa + ":MOV WORD PTR [&5000]," + sb + ":IMUL WORD PTR [&5000]"),
              uint32_t(int32_t(int16_t(a)) * int32_t(int16_t(b))));
    EXPECT_EQ(run("MOV DX,0:MOV AX," + sa + ":MOV SI," + sb + ":DIV SI"), (a % b) << 16 | (a / b));
    const uint32_t a8 = a & 0xFF, b8 = b % 255 + 1;
    EXPECT_EQ(run("MOV DX,0:MOV AX," + std::to_string(a8) + ":MOV BL," + std::to_string(b8) + ":MUL BL"),
              a8 * b8);
  }
}

TEST_F(AssembledCode, MovesExchangesAndTheStack) {
  EXPECT_EQ(run("MOV AX,&1234:MOV DX,&5678:XCHG AX,DX"), 0x12345678u);
  EXPECT_EQ(run("MOV BX,&1111:MOV CX,&2222:XCHG BX,CX:MOV AX,BX:MOV DX,CX"), 0x11112222u);
  EXPECT_EQ(run("MOV WORD PTR [&5000],&ABCD:MOV AX,1:XCHG AX,[&5000]:MOV DX,[&5000]"), 0x0001ABCDu);
  EXPECT_EQ(run("MOV AL,&12:MOV AH,&34:XCHG AL,AH:MOV DX,0"), 0x1234u);
  // The push and pop make ES equal to DS, so the SUB leaves 0 in DX, and AX keeps the &4000 read
  // from ES earlier. ES directly followed by a colon is how an override is written, hence the
  // spaces.
  EXPECT_EQ(run("MOV BX,&4000:MOV ES,BX:MOV AX,ES :MOV DX,DS :PUSH DS :POP ES :MOV BX,ES :SUB DX,BX"), 0x4000u);
  EXPECT_EQ(run("MOV AX,1:MOV DX,2:PUSH AX:PUSH DX:POP AX:POP DX"), 0x00010002u);
  EXPECT_EQ(run("MOV BX,&100:MOV SI,&20:LEA AX,[BX+SI+5]:MOV DX,0"), 0x125u);
  EXPECT_EQ(run("MOV WORD PTR [&5000],&4321:MOV BX,&5000:PUSH [BX]:POP DX:MOV AX,0"), 0x43210000u);
  EXPECT_EQ(run("MOV BYTE PTR [&5000],&7F:MOV BX,&5000:MOV AL,[BX]:MOV AH,AL:MOV DX,0"), 0x7F7Fu);
  // A far value through DD, loaded with LES.
  assemble_line("JMPS &6006:DD &98765432:LES AX,[&6002]:MOV DX,ES :PUSH DS :POP ES :RETF");
  // JMPS takes &6000 and &6001 and the DD the next four bytes, so the code goes on at &6006. LES
  // loads the low word &5432 into AX and &9876 into ES.
  EXPECT_EQ(uint32_t(run_machine_code(in, kCode)), 0x98765432u);
}

// The jump targets are counted by hand: two MOVs of three bytes put JCXZ at &6006, ADD at &6008,
// LOOP at &600A and the RETF at &600C. In the string program the fifth comparison is the first to
// meet the zero at &500A, leaving 7-5 = 2 in CX.
TEST_F(AssembledCode, JumpsLoopsAndStringInstructions) {
  // Sum of 1..CX by LOOP; CX = 0 skips the loop through JCXZ.
  const std::string sum = "MOV AX,0:MOV DX,0:JCXZ &600C:ADD AX,CX:LOOP &6008";
  for (uint32_t n : {0u, 1u, 10u, 300u}) {
    // C% supplies CX on entry. The sum has to fit in AX, as DX stays 0; 300 gives 45150.
    in.set_dword(cell::resident_int('C'), n);
    EXPECT_EQ(run(sum), n * (n + 1) / 2) << n;
  }
  // REP STOSW fills, REPE CMPSW finds the first difference.
  EXPECT_EQ(run("MOV DI,&5000:MOV AX,&A5A5:MOV CX,8:CLD:REP STOSW:MOV WORD PTR [&500A],0:"
                "MOV SI,&5000:MOV DI,&5002:MOV CX,7:REPE CMPSW:MOV AX,CX:MOV DX,0"),
            2u);
}

}  // namespace
}  // namespace zrk::test
