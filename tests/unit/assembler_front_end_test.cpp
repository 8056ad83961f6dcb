// The assembler's statement handling: block ends, comments, labels, the OPT
// bits and the location counters, prefixes left by errors, line handling.
#include <fstream>
#include <sstream>

#include "assembler_fixture.h"
#include "core/program.h"
#include "platform/keyboard.h"

namespace zrk::test {
namespace {

// P% and O% live in resident integer cells. Tests write them as dwords but mostly read the low
// word, since that is the part used as an address.
const uint16_t kP = cell::resident_int('P');
const uint16_t kO = cell::resident_int('O');

TEST_F(AssemblerTest, BlockEndsOnlyAtAStatementStart) {
  // "]" after operands is skipped; the block goes on to the next line.
  load("10 [OPT 2:RETF ]\n20 NOP : ]:PRINT\n");
  // The high nibble starts at 0 and the low one at 7, so the final 0x37 shows that "]" sets the
  // former to 3, replacing the block's own 2, and leaves the 7 alone.
  in.ws[cell::opt_flags] = 0x07;
  run_block();
  EXPECT_EQ(code_bytes(), "CB 90");
  EXPECT_EQ(in.ws[in.ptr], ':');  // the statement loop goes on after "]"
  EXPECT_EQ(in.ws[cell::opt_flags], 0x37);  // OPT 3 again, low nibble kept
}

TEST_F(AssemblerTest, CommentsRunToTheNextColon) {
  EXPECT_EQ(assemble_line("MOV AX,1 ; note : MOV BX,2"), "B8 01 00 BB 02 00");
  EXPECT_EQ(assemble_line("NOP \\ a note, [with] brackets : INC AX"), "90 40");
  EXPECT_EQ(assemble_line(";only a comment:NOP"), "90");
  // The colon ends the comment, so the words after it are taken as a statement and fail.
  EXPECT_EQ(assemble_error("NOP ; note : this is no mnemonic"), kSyntaxError);
}

TEST_F(AssemblerTest, LabelsTakeTheLocationAndStayDefined) {
  load("10 [OPT 2\n20 .start NOP:.next% INC AX\n30 .A%:.end , ] ]\n40 DW 0\n50 ]\n");
  run_block();
  EXPECT_EQ(eval("start").integer, kCode);
  EXPECT_EQ(eval("next%").integer, kCode + 1);
  EXPECT_EQ(eval("A%").integer, kCode + 2);
  EXPECT_EQ(eval("end").integer, kCode + 2);
  EXPECT_EQ(code_bytes(), "90 40 00 00");
}

TEST_F(AssemblerTest, LabelTakesOnlyTheLowWordOfPercentP) {
  in.set_dword(kP, 0x12345678);
  load("10 [OPT 2:.here NOP:]\n");
  // This has to follow load(), which sets P% back to kCode.
  in.set_dword(kP, 0x12345678);
  run_block();
  EXPECT_EQ(eval("here").integer, 0x5678);
}

TEST_F(AssemblerTest, MultipleLabelOnlyWithErrorsOff) {
  load("10 [OPT 0:.twice NOP:]\n");
  run_block();
  // With P% back at kCode, the second run would give the label the value it already holds, and OPT
  // 0 still raises the error.
  in.set_dword(kP, kCode);
  EXPECT_THROW(run_block(), BasicError);
  try {
    in.set_dword(kP, kCode);
    run_block();
  } catch (const BasicError& e) {
    EXPECT_EQ(e.number, kMultipleLabel);
  }
  EXPECT_EQ(in.ws[cell::opt_flags] >> 4, 0);  // an error leaves OPT as it was
  // Loading a new program keeps the heap's variables, so the label is still defined when OPT 2
  // accepts it again.
  load("10 [OPT 2:.twice NOP:]\n");
  EXPECT_NO_THROW(run_block());
}

TEST_F(AssemblerTest, OffsetAssemblyStoresAtPercentO) {
  // The instruction takes three bytes, B8 00 60, and both counters move by 3. The label comes from
  // P%, although the bytes go to O%.
  load("10 [OPT 6:.there MOV AX,there:]\n");
  in.set_dword(kO, 0x7000);
  run_block();
  EXPECT_EQ(in.word(kP), kCode + 3);
  EXPECT_EQ(in.word(kO), 0x7003);
  EXPECT_EQ(eval("there").integer, kCode);
  EXPECT_EQ(in.ws[0x7000], 0xB8);
  EXPECT_EQ(in.word(0x7001), kCode);
  EXPECT_EQ(in.ws[kCode], 0);  // nothing at P%
}

TEST_F(AssemblerTest, CountersAdvanceTheirLowWordWithoutCarry) {
  load("10 [OPT 2:MOV AX,1:]\n");
  // Three bytes go to FFFF, 0000 and 0001. The low word wraps to 0002 while the high word stays 1;
  // a full 32-bit addition would give 0x20002.
  in.set_dword(kP, 0x1FFFF);
  run_block();
  EXPECT_EQ(in.dword(kP), 0x10002u);
  EXPECT_EQ(in.ws[0xFFFF], 0xB8);
  EXPECT_EQ(in.ws[0x0000], 0x01);
  EXPECT_EQ(in.ws[0x0001], 0x00);
}

TEST_F(AssemblerTest, RelativeJumpsCountFromTheNextInstruction) {
  // A segment override is already emitted when the displacement is worked out.
  EXPECT_EQ(assemble_line("JMP &6000"), "E9 FD FF");
  // The jump sits at 6002 and the next instruction at 6004, so the displacement is -4, or FC.
  EXPECT_EQ(assemble_line("NOP:NOP:JZ &6000"), "90 90 74 FC");
  EXPECT_EQ(assemble_line("JMP ES:[BX]"), "26 FF 27");
  // The second jump is at 6002, so it counts from 6004: 5F84 is 128 bytes back, the furthest a
  // signed byte reaches.
  EXPECT_EQ(assemble_line("JZ &607F:JZ &5F84"), "74 7D 74 80");
}

TEST_F(AssemblerTest, PrefixBytesStayWhenTheStatementFails) {
  EXPECT_THROW(assemble_line("REP LOCK FROB"), BasicError);
  // code_bytes() stops at P%, so this also shows that P% had moved past both prefixes before FROB
  // was refused.
  EXPECT_EQ(code_bytes(), "F3 F0");
  EXPECT_THROW(assemble_line("MOV AX,ES:[BX] junk"), BasicError);
  EXPECT_EQ(code_bytes(), "26 8B 07");
  // An instruction that fails leaves none of its own bytes.
  EXPECT_THROW(assemble_line("JZ &7000"), BasicError);
  EXPECT_EQ(code_bytes(), "");
}

TEST_F(AssemblerTest, ErrorsReportTheLineOfTheFailingStatement) {
  load("10 [OPT 2\n20 NOP\n30 NOP:FROB\n40 ]\n");
  EXPECT_THROW(run_block(), BasicError);
  EXPECT_EQ(line_number_at(in, in.word(cell::stmt_ptr)), 30);
}

TEST_F(AssemblerTest, EscapeIsSeenAtEachNewLine) {
  load("10 [OPT 2:NOP\n20 NOP\n30 ]\n");
  const uint8_t* bda = pc->memory() + (uint32_t(seg::bios_data) << 4);
  // Copy the buffer's tail pointer, low byte first, before the key is pushed, so that the Escape
  // is the only change after the copy.
  in.set_word(cell::kbd_tail_copy, uint16_t(bda[bda::kbd_tail] | bda[bda::kbd_tail + 1] << 8));
  ASSERT_TRUE(pc->keyboard.push(27, 1));
  try {
    run_block();
    ADD_FAILURE() << "no Escape";
  } catch (const BasicError& e) {
    EXPECT_EQ(e.number, kEscape);
  }
  EXPECT_EQ(code_bytes(), "90");
  EXPECT_EQ(line_number_at(in, in.word(cell::stmt_ptr)), 20);
}

TEST_F(AssemblerTest, ProgramEndingInsideABlockEndsTheRun) {
  load("10 [OPT 2\n20 NOP\n");
  EXPECT_THROW(run_block(), ExitProgram);
  EXPECT_EQ(code_bytes(), "90");
}

TEST_F(AssemblerTest, OptTakesTheLowFourBits) {
  load("10 [OPT &F6:]\n");
  in.ws[cell::opt_flags] = 0x3A;
  in.ptr = kText;
  line_header(in);
  ++in.ptr;
  // Stop before the "]" to see the value OPT set.
  in.ws[kText + 3 + 8] = 0x0D;
  // A zero where the next line's length byte belongs marks the end of the program, so assemble()
  // leaves by ExitProgram and the OPT value is not replaced by the 3 that "]" would set.
  in.ws[kText + 3 + 9] = 0;
  EXPECT_THROW(assemble(in), ExitProgram);
  EXPECT_EQ(in.ws[cell::opt_flags], 0x6A);
}

TEST_F(AssemblerTest, StringLabelsAreRefused) {
  EXPECT_EQ(assemble_error(".name$ NOP"), kTypeMismatch);
  EXPECT_EQ(assemble_error(".list( NOP"), kArray);
}

// The squad builder's mouse routine, taken from the bound program's listing
// and assembled in its two passes.
TEST_F(AssemblerTest, SquadBuilderMouseRoutine) {
  std::ifstream file(std::string(ZRK_SOURCE_DIR) + "/app/korvel.bas");
  ASSERT_TRUE(file) << "app/korvel.bas";
  std::string line, block;
  bool inside = false;
  while (std::getline(file, line)) {
    // If a line has no space, find() gives npos, and adding 1 wraps to 0, so the whole line is
    // kept.
    const std::string text = line.substr(line.find(' ') + 1);
    if (text.rfind("[OPT I%", 0) == 0) inside = true;
    if (inside) block += line + "\n";
    if (inside && text == "]") break;
  }
  ASSERT_FALSE(block.empty());
  load(block);
  // I% supplies the OPT value. Pass 0 lets the code name .MouseX and .MouseY before they are
  // defined; pass 2 then assembles with their addresses known.
  for (int pass : {0, 2}) {
    in.set_dword(cell::resident_int('I'), uint32_t(pass));
    // Each pass must start at the same address, or the labels would move between passes.
    in.set_dword(kP, kCode);
    run_block();
  }
  // The code before the data is 6 + 14 + 21 = 41 bytes long, and .MouseX takes four more.
  const uint16_t x = uint16_t(kCode + 41), y = uint16_t(kCode + 45);
  char expected[200];
  std::snprintf(expected, sizeof expected,
                "B8 01 00 CD 33 CB "                          // pointer on/off
                "B4 06 B2 FF CD 21 74 06 B4 00 BA 00 00 CB "  // .TRACK
                "B8 03 00 CD 33 B0 00 8A E3 89 0E %02X %02X 89 16 %02X %02X BA 00 00 CB "
                "00 00 00 00 00 00 00 00",  // .MouseX, .MouseY
                x & 0xFF, x >> 8, y & 0xFF, y >> 8);
  EXPECT_EQ(code_bytes(), expected);
  EXPECT_EQ(eval("TRACK").integer, kCode + 6);
  EXPECT_EQ(eval("MOUSE").integer, kCode + 20);
  EXPECT_EQ(eval("MouseX").integer, x);
  EXPECT_EQ(eval("MouseY").integer, y);
}

}  // namespace
}  // namespace zrk::test
