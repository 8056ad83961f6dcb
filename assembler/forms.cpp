/*
 * Builds at compile time the table that says which operand combinations a mnemonic accepts and how
 * they are encoded, and searches it. The add_ functions append rows for groups of instructions to
 * a Table; build_table runs them and kTable keeps the result. find_form then tries up to four
 * class pairs, from exact to generic, so an encoding tied to one register is found before the
 * general row. A combination without a row gives nullptr, which encode reports as a syntax error.
 */
#include "assembler/forms.h"

#include <array>
#include <cstddef>

#include "assembler/mnemonics.h"

namespace zrk {

namespace {

using namespace cls;
using namespace form;

// The table is filled during constant evaluation, so a row past this limit is an out-of-range
// index that the compiler rejects.
constexpr size_t kCapacity = 512;

struct Table {
  std::array<Form, kCapacity> rows{};
  size_t size = 0;

  constexpr void add(uint8_t m, uint8_t c1, uint8_t c2, uint8_t opcode, uint8_t flags) {
    rows[size++] = Form{m, c1, c2, opcode, 0, flags};
  }
  // A row with a ModRM byte: the template's mod and r/m fields follow the
  // class of the r/m operand (register: mod 11; memory: mod 10, reduced when
  // the displacement is short; direct address: mod 00 r/m 110), its reg
  // field is the extension ext.
  constexpr void add_modrm(uint8_t m, uint8_t c1, uint8_t c2, uint8_t opcode, uint8_t ext,
                           uint8_t flags) {
    const uint8_t rm = (flags & kReg2) ? c1 : c2;
    uint8_t mod_rm = 0xC0;
    if (is_mem(rm)) mod_rm = 0x80;
    if (rm == kAddr) mod_rm = 0x06;
    // For CMP BL,5 the template is C0 | 7 << 3 = F8; encode takes only the 7 from it and rebuilds
    // mod and r/m from the real operand.
    rows[size++] = Form{m, c1, c2, opcode, uint8_t(mod_rm | ext << 3), uint8_t(flags | kModRM)};
  }
};

constexpr uint8_t kMemOrAddr[] = {kMem, kAddr};

constexpr void add_arithmetic(Table& t) {
  // The order is fixed by the instruction set: the index n gives both the opcode block (SUB: 5 * 8
  // = 28 hex) and the extension in the immediate forms.
  constexpr uint8_t kOps[] = {mn::ADD, mn::OR, mn::ADC, mn::SBB, mn::AND, mn::SUB, mn::XOR, mn::CMP};
  for (uint8_t n = 0; n < 8; ++n) {
    const uint8_t m = kOps[n];
    const uint8_t base = uint8_t(n * 8);
    // AND, OR and XOR keep a full word immediate: AND BX,1 is 81 E3 01 00, while ADD BX,1 shrinks
    // to 83 C3 01.
    const uint8_t sx = (m == mn::AND || m == mn::OR || m == mn::XOR) ? 0 : kSignExt;
    // The accumulator rows have no ModRM byte. The AX row lacks kSignExt, so ADD AX,1 is 05 01 00.
    t.add(m, kAL, kImm, uint8_t(base + 4), kByteImm);
    t.add(m, kAX, kImm, uint8_t(base + 5), kWordImm);
    for (uint8_t src : {kR8, kMem, kAddr}) t.add_modrm(m, kR8, src, uint8_t(base + 2), 0, kRegRm);
    for (uint8_t src : {kR16, kMem, kAddr}) t.add_modrm(m, kR16, src, uint8_t(base + 3), 0, kRegRm);
    for (uint8_t dst : kMemOrAddr) {
      t.add_modrm(m, dst, kR8, base, 0, kRmReg);
      t.add_modrm(m, dst, kR16, uint8_t(base + 1), 0, kRmReg);
    }
    t.add_modrm(m, kR8, kImm, 0x80, n, kRmExt | kByteImm);
    t.add_modrm(m, kR16, kImm, 0x81, n, kRmExt | kWordImm | sx);
    // A memory operand may be a byte or a word, so one row serves both: kSized turns 80 into 81
    // for WORD PTR, and encode cuts the kWordImm value to a byte for BYTE PTR.
    for (uint8_t dst : kMemOrAddr) t.add_modrm(m, dst, kImm, 0x80, n, kRmExt | kSized | kWordImm | sx);
  }
}

constexpr void add_test_mov_xchg(Table& t) {
  // TEST
  t.add(mn::TEST, kAL, kImm, 0xA8, kByteImm);
  t.add(mn::TEST, kAX, kImm, 0xA9, kWordImm);
  for (uint8_t other : {kR8, kMem, kAddr}) t.add_modrm(mn::TEST, kR8, other, 0x84, 0, kRegRm);
  for (uint8_t other : {kR16, kMem, kAddr}) t.add_modrm(mn::TEST, kR16, other, 0x85, 0, kRegRm);
  for (uint8_t dst : kMemOrAddr) {
    t.add_modrm(mn::TEST, dst, kR8, 0x84, 0, kRmReg);
    t.add_modrm(mn::TEST, dst, kR16, 0x85, 0, kRmReg);
  }
  t.add_modrm(mn::TEST, kR8, kImm, 0xF6, 0, kRmExt | kByteImm);
  t.add_modrm(mn::TEST, kR16, kImm, 0xF7, 0, kRmExt | kWordImm);
  for (uint8_t dst : kMemOrAddr) t.add_modrm(mn::TEST, dst, kImm, 0xF6, 0, kRmExt | kSized | kWordImm);

  // MOV
  t.add(mn::MOV, kAL, kAddr, 0xA0, kDirect);
  t.add(mn::MOV, kAX, kAddr, 0xA1, kDirect);
  t.add(mn::MOV, kAddr, kAL, 0xA2, kDirect);
  t.add(mn::MOV, kAddr, kAX, 0xA3, kDirect);
  for (uint8_t src : {kR8, kMem, kAddr}) t.add_modrm(mn::MOV, kR8, src, 0x8A, 0, kRegRm);
  for (uint8_t src : {kR16, kMem, kAddr}) t.add_modrm(mn::MOV, kR16, src, 0x8B, 0, kRegRm);
  for (uint8_t dst : kMemOrAddr) {
    t.add_modrm(mn::MOV, dst, kR8, 0x88, 0, kRmReg);
    t.add_modrm(mn::MOV, dst, kR16, 0x89, 0, kRmReg);
  }
  // The register number is added to the opcode: MOV CL,5 is B1 05.
  t.add(mn::MOV, kR8, kImm, 0xB0, kReg2 | kByteImm);
  t.add(mn::MOV, kR16, kImm, 0xB8, kReg2 | kWordImm);
  for (uint8_t dst : kMemOrAddr) t.add_modrm(mn::MOV, dst, kImm, 0xC6, 0, kRmExt | kSized | kWordImm);
  for (uint8_t sreg : {kES, kCS, kSS, kDS})
    for (uint8_t dst : {kR16, kMem, kAddr}) t.add_modrm(mn::MOV, dst, sreg, 0x8C, 0, kRmReg);
  // CS is left out as a destination, so MOV CS,AX finds no row.
  for (uint8_t sreg : {kES, kSS, kDS})
    for (uint8_t src : {kR16, kMem, kAddr}) t.add_modrm(mn::MOV, sreg, src, 0x8E, 0, kRegRm);

  // XCHG
  for (uint8_t other : {kR8, kMem, kAddr}) t.add_modrm(mn::XCHG, kR8, other, 0x86, 0, kRegRm);
  for (uint8_t dst : kMemOrAddr) t.add_modrm(mn::XCHG, dst, kR8, 0x86, 0, kRmReg);
  // XCHG AX,CX and XCHG CX,AX both give 91: the flag selects which operand's number is added, the
  // one opposite the fixed AX.
  t.add(mn::XCHG, kAX, kR16, 0x90, kReg1);
  t.add(mn::XCHG, kR16, kAX, 0x90, kReg2);
  for (uint8_t other : {kR16, kMem, kAddr}) t.add_modrm(mn::XCHG, kR16, other, 0x87, 0, kRegRm);
  for (uint8_t dst : kMemOrAddr) t.add_modrm(mn::XCHG, dst, kR16, 0x87, 0, kRmReg);
}

constexpr void add_one_operand(Table& t) {
  // INC, DEC
  for (uint8_t n = 0; n < 2; ++n) {
    const uint8_t m = n == 0 ? mn::INC : mn::DEC;
    t.add_modrm(m, kR8, kNone, 0xFE, n, kRmExt);
    t.add(m, kR16, kNone, uint8_t(0x40 + 8 * n), kReg2);
    for (uint8_t dst : kMemOrAddr) t.add_modrm(m, dst, kNone, 0xFE, n, kRmExt | kSized);
  }
  // NOT, NEG, MUL, IMUL, DIV, IDIV: F6/F7 /2../7
  constexpr uint8_t kGroup3[] = {mn::NOT, mn::NEG, mn::MUL, mn::IMUL, mn::DIV, mn::IDIV};
  for (uint8_t i = 0; i < 6; ++i) {
    const uint8_t m = kGroup3[i];
    // Position in the list decides the extension, so DIV at index 4 becomes /6.
    const uint8_t n = uint8_t(i + 2);
    t.add_modrm(m, kR8, kNone, 0xF6, n, kRmExt);
    t.add_modrm(m, kR16, kNone, 0xF7, n, kRmExt);
    for (uint8_t dst : kMemOrAddr) t.add_modrm(m, dst, kNone, 0xF6, n, kRmExt | kSized);
  }
  // Shifts and rotates by CL or by 1.
  constexpr uint8_t kShifts[][2] = {{mn::ROL, 0}, {mn::ROR, 1}, {mn::RCL, 2}, {mn::RCR, 3},
                                    {mn::SAL, 4}, {mn::SHL, 4}, {mn::SHR, 5}, {mn::SAR, 7}};
  for (const auto& [m, n] : kShifts) {
    t.add_modrm(m, kR8, kCL, 0xD2, n, kRmExt);
    t.add_modrm(m, kR16, kCL, 0xD3, n, kRmExt);
    // The count is not stored: the opcode itself means one, and encode refuses any other
    // immediate.
    t.add_modrm(m, kR8, kImm, 0xD0, n, kRmExt);
    t.add_modrm(m, kR16, kImm, 0xD1, n, kRmExt);
    for (uint8_t dst : kMemOrAddr) {
      t.add_modrm(m, dst, kCL, 0xD2, n, kRmExt | kSized);
      t.add_modrm(m, dst, kImm, 0xD0, n, kRmExt | kSized);
    }
  }
  // LEA, LDS, LES
  for (const auto& [m, op] : {std::array<uint8_t, 2>{mn::LEA, 0x8D}, {mn::LDS, 0xC5}, {mn::LES, 0xC4}})
    for (uint8_t src : kMemOrAddr) t.add_modrm(m, kR16, src, op, 0, kRegRm);
  // PUSH, POP
  t.add(mn::PUSH, kR16, kNone, 0x50, kReg2);
  t.add(mn::POP, kR16, kNone, 0x58, kReg2);
  for (uint8_t dst : kMemOrAddr) {
    // Without kSized, encode does not ask for BYTE PTR or WORD PTR here; the operand is a word
    // anyway.
    t.add_modrm(mn::PUSH, dst, kNone, 0xFF, 6, kRmExt);
    t.add_modrm(mn::POP, dst, kNone, 0x8F, 0, kRmExt);
  }
  t.add(mn::PUSH, kES, kNone, 0x06, 0);
  t.add(mn::PUSH, kCS, kNone, 0x0E, 0);
  t.add(mn::PUSH, kSS, kNone, 0x16, 0);
  t.add(mn::PUSH, kDS, kNone, 0x1E, 0);
  t.add(mn::POP, kES, kNone, 0x07, 0);
  t.add(mn::POP, kSS, kNone, 0x17, 0);
  t.add(mn::POP, kDS, kNone, 0x1F, 0);
}

constexpr void add_control(Table& t) {
  // JMP to an expression takes three bytes however near the target is, and the short jump has to
  // be asked for with JMPS. The length therefore does not depend on whether a label is known yet.
  t.add(mn::JMP, kImm, kNone, 0xE9, kRel16);
  t.add(mn::CALL, kImm, kNone, 0xE8, kRel16);
  for (uint8_t dst : {kR16, kMem, kAddr}) {
    t.add_modrm(mn::JMP, dst, kNone, 0xFF, 4, kRmExt);
    t.add_modrm(mn::CALL, dst, kNone, 0xFF, 2, kRmExt);
  }
  t.add(mn::JMPS, kImm, kNone, 0xEB, kRel8);
  // kFar reads one 32-bit value as segment and offset: F000FFF0 hex is stored as F0 FF 00 F0.
  t.add(mn::JMPF, kImm, kNone, 0xEA, kFar);
  t.add(mn::CALLF, kImm, kNone, 0x9A, kFar);
  for (uint8_t dst : kMemOrAddr) {
    t.add_modrm(mn::JMPF, dst, kNone, 0xFF, 5, kRmExt);
    t.add_modrm(mn::CALLF, dst, kNone, 0xFF, 3, kRmExt);
  }
  constexpr uint8_t kShortJumps[][2] = {
      {mn::JO, 0x70},    {mn::JNO, 0x71},  {mn::JB, 0x72},   {mn::JC, 0x72},
      {mn::JNAE, 0x72},  {mn::JAE, 0x73},  {mn::JNB, 0x73},  {mn::JNC, 0x73},
      {mn::JE, 0x74},    {mn::JZ, 0x74},   {mn::JNE, 0x75},  {mn::JNZ, 0x75},
      {mn::JBE, 0x76},   {mn::JNA, 0x76},  {mn::JA, 0x77},   {mn::JNBE, 0x77},
      {mn::JS, 0x78},    {mn::JNS, 0x79},  {mn::JP, 0x7A},   {mn::JPE, 0x7A},
      {mn::JNP, 0x7B},   {mn::JPO, 0x7B},  {mn::JL, 0x7C},   {mn::JNGE, 0x7C},
      {mn::JGE, 0x7D},   {mn::JNL, 0x7D},  {mn::JLE, 0x7E},  {mn::JNG, 0x7E},
      {mn::JG, 0x7F},    {mn::JNLE, 0x7F}, {mn::LOOPNE, 0xE0}, {mn::LOOPNZ, 0xE0},
      {mn::LOOPE, 0xE1}, {mn::LOOPZ, 0xE1}, {mn::LOOP, 0xE2}, {mn::JCXZ, 0xE3},
  };
  // Synonyms such as JE and JZ share an opcode. LOOP and JCXZ belong here because they too end in
  // a one-byte distance.
  for (const auto& [m, op] : kShortJumps) t.add(m, kImm, kNone, op, kRel8);
  t.add(mn::RET, kNone, kNone, 0xC3, 0);
  t.add(mn::RET, kImm, kNone, 0xC2, kWordImm);
  t.add(mn::RETF, kNone, kNone, 0xCB, 0);
  t.add(mn::RETF, kImm, kNone, 0xCA, kWordImm);
  t.add(mn::INT, kImm, kNone, 0xCD, kByteImm);
}

constexpr void add_io_and_rest(Table& t) {
  t.add(mn::IN, kAL, kDX, 0xEC, 0);
  t.add(mn::IN, kAX, kDX, 0xED, 0);
  // The port is a byte here, so with OPT bit 1 set a port such as 3F8 hex raises "Out of range";
  // it has to go through DX.
  t.add(mn::IN, kAL, kImm, 0xE4, kByteImm);
  t.add(mn::IN, kAX, kImm, 0xE5, kByteImm);
  t.add(mn::OUT, kDX, kAL, 0xEE, 0);
  t.add(mn::OUT, kDX, kAX, 0xEF, 0);
  t.add(mn::OUT, kImm, kAL, 0xE6, kByteImm);
  t.add(mn::OUT, kImm, kAX, 0xE7, kByteImm);
  for (uint8_t src : {kR8, kR16, kMem, kAddr}) t.add_modrm(mn::ESC, kImm, src, 0xD8, 0, kRegRm);
  t.add(mn::XLAT, kAddr, kNone, 0xD7, 0);
  // These rows are written directly because 0A is a literal second byte: kModRM without kReg1 or
  // kReg2 makes encode emit it unchanged, giving D5 0A for AAD.
  t.rows[t.size++] = Form{mn::AAD, kNone, kNone, 0xD5, 0x0A, kModRM};
  t.rows[t.size++] = Form{mn::AAM, kNone, kNone, 0xD4, 0x0A, kModRM};
  constexpr uint8_t kSingles[][2] = {
      {mn::AAA, 0x37},   {mn::AAS, 0x3F},   {mn::CBW, 0x98},   {mn::CWD, 0x99},
      {mn::CLC, 0xF8},   {mn::STC, 0xF9},   {mn::CLI, 0xFA},   {mn::STI, 0xFB},
      {mn::CLD, 0xFC},   {mn::STD, 0xFD},   {mn::CMC, 0xF5},   {mn::CMPSB, 0xA6},
      {mn::CMPSW, 0xA7}, {mn::DAA, 0x27},   {mn::DAS, 0x2F},   {mn::HLT, 0xF4},
      {mn::INTO, 0xCE},  {mn::IRET, 0xCF},  {mn::LAHF, 0x9F},  {mn::SAHF, 0x9E},
      {mn::LODSB, 0xAC}, {mn::LODSW, 0xAD}, {mn::MOVSB, 0xA4}, {mn::MOVSW, 0xA5},
      {mn::NOP, 0x90},   {mn::POPF, 0x9D},  {mn::PUSHF, 0x9C}, {mn::SCASB, 0xAE},
      {mn::SCASW, 0xAF}, {mn::STOSB, 0xAA}, {mn::STOSW, 0xAB}, {mn::WAIT, 0x9B},
  };
  for (const auto& [m, op] : kSingles) t.add(m, kNone, kNone, op, 0);
  // kData suppresses the opcode byte, so only the value is emitted: DW with 1234 hex gives 34 12.
  t.add(mn::DB, kImm, kNone, 0, kData | kByteImm);
  t.add(mn::DW, kImm, kNone, 0, kData | kWordImm);
  t.add(mn::DD, kImm, kNone, 0, kData | kFar);
  t.add(mn::OPT, kImm, kNone, 0, kData);
}

constexpr Table build_table() {
  Table t;
  add_arithmetic(t);
  add_test_mov_xchg(t);
  add_one_operand(t);
  add_control(t);
  add_io_and_rest(t);
  return t;
}

constexpr Table kTable = build_table();

const Form* find_exact(uint8_t m, uint8_t c1, uint8_t c2) {
  for (size_t i = 0; i < kTable.size; ++i) {
    const Form& f = kTable.rows[i];
    if (f.mnemonic == m && f.class1 == c1 && f.class2 == c2) return &f;
  }
  return nullptr;
}

}  // namespace

const Form* find_form(uint8_t mnemonic, uint8_t class1, uint8_t class2) {
  const uint8_t g1 = generic(class1), g2 = generic(class2);
  // ADD CX,[BX+SI] starts as (9, 16) and matches only at the last pair, (15, 23). MOV AX with a
  // direct address stops at the first, (8, 30).
  for (const auto& [c1, c2] : {std::array<uint8_t, 2>{class1, class2}, {class1, g2}, {g1, class2}, {g1, g2}})
    if (const Form* f = find_exact(mnemonic, c1, c2)) return f;
  return nullptr;
}

std::span<const Form> all_forms() { return {kTable.rows.data(), kTable.size}; }

}  // namespace zrk
