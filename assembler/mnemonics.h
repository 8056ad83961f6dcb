// The mnemonic table: names in matching order (longer names before their
// prefixes), numbered from 0; the numbers index the form table.
#pragma once
#include <cstdint>

namespace zrk {

struct Interp;

namespace mn {
enum Mnemonic : uint8_t {
  AAA, AAD, AAM, AAS, ADC, ADD, AND, BOUND, CALLF, CALL, CBW, CLC, CLD, CLI, CMC,
  CMPSB, CMPSW, CMP, CWD, DAA, DAS, DB, DD, DW, DEC, DIV, ENTER, ESC, HLT, IDIV,
  IMUL, INC, INSB, INSW, INTO, INT, IN, IRET, JAE, JA, JBE, JB, JCXZ, JC, JE, JGE,
  JG, JLE, JL, JMPF, JMPS, JMP, JNAE, JNA, JNBE, JNB, JNC, JNE, JNGE, JNG, JNLE,
  JNL, JNO, JNP, JNS, JNZ, JO, JPE, JPO, JP, JS, JZ, LAHF, LDS, LEAVE, LEA, LES,
  LODSB, LODSW, LOOPE, LOOPNE, LOOPNZ, LOOPZ, LOOP, MOVSB, MOVSW, MOV, MUL, NEG,
  NOP, NOT, OR, OUTSB, OUTSW, OUT, POPA, POPF, POP, PUSHA, PUSHF, PUSH, RCL, RCR,
  RETF, RET, ROL, ROR, SAHF, SAL, SAR, SBB, SCASB, SCASW, SHL, SHR, STC, STD, STI,
  STOSB, STOSW, SUB, TEST, WAIT, XCHG, XLAT, XOR, OPT, LOCK, REPE, REPNE, REPZ,
  REPNZ, REP,
  kCount
};
}  // namespace mn

// The name of mnemonic m as the table spells it.
const char* mnemonic_name(uint8_t m);

// Matches the mnemonic table against the text at in.ptr (leading spaces,
// commas and "]" skipped); on a match in.ptr moves past the name and the
// number is returned, else -1 with in.ptr unchanged.
int match_mnemonic(Interp& in);

// The byte of a prefix mnemonic (LOCK, REP...), or -1 for any other.
int prefix_byte(uint8_t m);

}  // namespace zrk
