// Random statements built from assembler words: each one assembles or
// raises a BASIC error, nothing else; and whatever assembles with errors on
// gives the same bytes with errors off.
#include <random>
#include <string>

#include "assembler_fixture.h"

namespace zrk::test {
namespace {

const char* const kWords[] = {
    "MOV", "ADD", "ADC", "SUB", "CMP", "AND", "OR", "XOR", "TEST", "XCHG", "INC", "DEC",
    "NEG", "NOT", "MUL", "DIV", "SHL", "RCR", "LEA", "LES", "PUSH", "POP", "JMP", "JMPF",
    "JZ", "LOOP", "CALL", "CALLF", "RET", "RETF", "INT", "IN", "OUT", "ESC", "XLAT", "DB",
    "DW", "DD", "REP", "LOCK", "AAD", "MOVSB", "PUSHA", "AL", "BH", "AX", "CL", "DX", "SP",
    "BP", "SI", "DI", "ES", "CS", "SS", "DS", "[BX+SI", "[BP+DI", "[SI", "[BP", "[BX",
    "BYTE PTR", "WORD PTR", "BYTE", "PTR", "[", "]", ",", ":", ";", "\\", "+", "-", " ",
    "1", "3", "-1", "127", "-129", "300", "&FFFF", "&12345678", "\"AB\"", "\"\"", "P%",
    "(", ")", "*", "4[BX]", "[&100]", "ES:", "F",
};

TEST_F(AssemblerTest, RandomStatementsRaiseOnlyBasicErrorsAndKeepTheirBytes) {
  std::mt19937 random(5150);
  for (int n = 0; n < 3000; ++n) {
    std::string text;
    const int words = 1 + int(random() % 7);
    for (int w = 0; w < words; ++w) {
      text += kWords[random() % (sizeof kWords / sizeof kWords[0])];
      if (random() % 2) text += ' ';
    }
    std::string with_errors, without_errors;
    bool assembled = true;
    try {
      with_errors = assemble_line(text, 2);
    } catch (const BasicError&) {
      assembled = false;
    }
    try {
      without_errors = assemble_line(text, 0);
    } catch (const BasicError&) {
      EXPECT_FALSE(assembled) << text;  // errors off raises no more than errors on
    }
    if (assembled) {
      EXPECT_EQ(without_errors, with_errors) << text;
    }
  }
}

}  // namespace
}  // namespace zrk::test
