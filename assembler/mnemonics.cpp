/*
 * Finds which mnemonic the program text spells and gives its number, by which the form table is
 * searched. The names are tried in order and the first match wins; prefix_byte then separates
 * instructions from prefixes, which put out a single byte.
 */
#include "assembler/mnemonics.h"

#include "assembler/keyword_match.h"
#include "core/interp.h"

namespace zrk {

namespace {

// A name's position is its number, so this list and the Mnemonic enum must change together. Order
// matters as well: spaces in the text are skipped during a match, so with CALL ahead of CALLF the
// text CALL F would be taken as CALL.
constexpr const char* kNames[mn::kCount] = {
    "AAA",   "AAD",   "AAM",    "AAS",    "ADC",   "ADD",   "AND",   "BOUND", "CALLF", "CALL",
    "CBW",   "CLC",   "CLD",    "CLI",    "CMC",   "CMPSB", "CMPSW", "CMP",   "CWD",   "DAA",
    "DAS",   "DB",    "DD",     "DW",     "DEC",   "DIV",   "ENTER", "ESC",   "HLT",   "IDIV",
    "IMUL",  "INC",   "INSB",   "INSW",   "INTO",  "INT",   "IN",    "IRET",  "JAE",   "JA",
    "JBE",   "JB",    "JCXZ",   "JC",     "JE",    "JGE",   "JG",    "JLE",   "JL",    "JMPF",
    "JMPS",  "JMP",   "JNAE",   "JNA",    "JNBE",  "JNB",   "JNC",   "JNE",   "JNGE",  "JNG",
    "JNLE",  "JNL",   "JNO",    "JNP",    "JNS",   "JNZ",   "JO",    "JPE",   "JPO",   "JP",
    "JS",    "JZ",    "LAHF",   "LDS",    "LEAVE", "LEA",   "LES",   "LODSB", "LODSW", "LOOPE",
    "LOOPNE", "LOOPNZ", "LOOPZ", "LOOP",  "MOVSB", "MOVSW", "MOV",   "MUL",   "NEG",   "NOP",
    "NOT",   "OR",    "OUTSB",  "OUTSW",  "OUT",   "POPA",  "POPF",  "POP",   "PUSHA", "PUSHF",
    "PUSH",  "RCL",   "RCR",    "RETF",   "RET",   "ROL",   "ROR",   "SAHF",  "SAL",   "SAR",
    "SBB",   "SCASB", "SCASW",  "SHL",    "SHR",   "STC",   "STD",   "STI",   "STOSB", "STOSW",
    "SUB",   "TEST",  "WAIT",   "XCHG",   "XLAT",  "XOR",   "OPT",   "LOCK",  "REPE",  "REPNE",
    "REPZ",  "REPNZ", "REP",
};

}  // namespace

const char* mnemonic_name(uint8_t m) { return m < mn::kCount ? kNames[m] : ""; }

// The keyword tokens AND, CALL (with F: CALLF), DIV, INT, NOT and OR are
// matched through their names, so they need no rows of their own.
int match_mnemonic(Interp& in) {
  skip_operand_separators(in);
  for (int m = 0; m < mn::kCount; ++m)
    if (match_keyword_name(in, kNames[m])) return m;
  return -1;
}

// The result -1 cannot be mistaken for a byte, and it tells assemble_statement to stop collecting
// prefixes.
int prefix_byte(uint8_t m) {
  switch (m) {
    case mn::LOCK: return 0xF0;
    case mn::REP: case mn::REPE: case mn::REPZ: return 0xF3;
    case mn::REPNE: case mn::REPNZ: return 0xF2;
    default: return -1;
  }
}

}  // namespace zrk
