/*
 * Finds, creates, loads and stores BASIC variables kept in a 64K workspace. variable_ref handles
 * unary indirection itself and sends names to the lookup, which yields a resident integer's cell
 * or a value address from the linked list chosen by the first character. A miss yields the link
 * word at which create_variable chains a new entry, so no entry may be added to that list between
 * the two calls. The address and type found then steer the load and store functions.
 */
#include "memory/variables.h"

#include <cassert>
#include <cstring>

#include "core/errors.h"
#include "core/stack_space.h"
#include "core/text.h"
#include "memory/arrays.h"
#include "memory/strings.h"

namespace zrk {

namespace {

// Names are at most a line long; the bound keeps a scan finite on any bytes.
constexpr int kMaxNameLength = 255;
// An entry takes at least 7 bytes (link, &00, 4 value bytes).
constexpr int kMaxEntries = 0x10000 / 7;

// Per byte: the list head cell of a name starting with it (0: cannot start
// a name), and whether it is a name character.
struct NameTables {
  uint16_t head[256];
  bool name_char[256];
};

// Heads are 2-byte cells: counted from var_heads, A is at +0, Z at +50, "_" at +52, "`" at +54 and
// a at +56. Digits and "@" can continue a name but keep head 0, so they cannot start one.
constexpr NameTables kNames = [] {
  NameTables t{};
  // The heads run A-Z, "_", "`", a-z.
  uint16_t head = cell::var_heads;
  for (int c = 'A'; c <= 'Z'; ++c, head += 2) t.head[c] = head;
  t.head[uint8_t('_')] = head;
  t.head[uint8_t('`')] = uint16_t(head + 2);
  head = uint16_t(head + 4);
  for (int c = 'a'; c <= 'z'; ++c, head += 2) t.head[c] = head;
  for (int c = 0; c < 256; ++c) t.name_char[c] = t.head[c] != 0 || (c >= '0' && c <= '9') || c == '@';
  return t;
}();

// The "(" test leaves A%( to the lists: the array begins with the same two characters as the
// resident integer A%.
bool is_resident(Workspace ws, uint16_t p) {
  uint8_t c = ws[p];
  return ((c >= 'A' && c <= 'Z') || c == '@') && ws[p + 1] == '%' &&
         ws[p + 2] != '(';
}

// The extent of the name at p: the bytes after its first character, suffix
// and "(" included.
struct NameExtent {
  uint16_t rest;    // length after the first character
  uint8_t type;
  bool array;
};

// For count%( the scan passes "ount", then "%" sets the integer type and "(" the array flag,
// giving rest 6. A name without a suffix is real.
NameExtent name_extent(Workspace ws, uint16_t p) {
  uint16_t q = uint16_t(p + 1);
  int n = 0;
  while (n < kMaxNameLength && kNames.name_char[ws[q]]) { ++q; ++n; }
  NameExtent e{0, kTypeReal, false};
  if (ws[q] == '%') { e.type = kTypeInteger; ++q; }
  else if (ws[q] == '$') { e.type = kTypeStringVar; ++q; }
  if (ws[q] == '(') { e.array = true; ++q; }
  e.rest = uint16_t(q - uint16_t(p + 1));
  return e;
}

void zero_bytes(Interp& in, uint16_t at, uint32_t n) {
  if (at + n <= 0x10000) { std::memset(in.ws.overwrite(at, n), 0, n); return; }
  for (uint32_t i = 0; i < n; ++i) in.ws[at + i] = 0;
}

}  // namespace

void indirect_reference(Interp& in, VarRef& ref, uint8_t c) {
  ++in.ptr;
  // The base is loaded while ref still describes the left operand. The sum is cut to 16 bits, so
  // base -1 and offset 3 give address 2.
  uint32_t base = uint32_t(to_integer(load_value(in, ref)));
  uint32_t offset = uint32_t(in.hooks.eval_factor_integer(in));
  ref.addr = uint16_t(base + offset);
  ref.type = c == '?' ? kTypeByte : kTypeInteger;
}

// Type code of a stored name from its last characters (c is the first
// character, not stored).
uint8_t stored_type(uint8_t c, Workspace ws, uint16_t stored, uint16_t length, bool array) {
  // A( is stored as "(" alone, so n is 0 and the type comes from c. A$( is stored as "$(", so n is
  // 1 and the "$" decides.
  uint16_t n = uint16_t(length - (array ? 1 : 0));
  uint8_t last = n == 0 ? c : ws[stored + n - 1];
  return last == '%' ? kTypeInteger : last == '$' ? kTypeStringVar : kTypeReal;
}

namespace {

// The lookup; with a watch, every list byte it reads is marked in it.
template <bool kMark>
RefResult lookup(Interp& in, NameLookup& out, MemoryWatch* watch) {
  const Workspace ws = in.ws;
  uint16_t p = in.ptr;
  uint8_t c = ws[p];
  out.array = false;
  out.type = 0;
  if (is_resident(ws, p)) {
    in.ptr = uint16_t(p + 2);
    out.addr = c == '@' ? cell::at_percent : cell::resident_int(char(c));
    out.type = kTypeInteger;
    return RefResult::Found;
  }
  uint16_t head = kNames.head[c];
  if (head == 0) return RefResult::NotVariable;
  uint16_t text = uint16_t(p + 1);
  uint16_t link = head;
  uint16_t entry = in.word(head);
  if constexpr (kMark) watch->mark(head, 2);
  for (int walked = 0; entry != 0; ++walked) {
    // More entries than the segment can hold: links poked into a cycle.
    if (walked > kMaxEntries) raise_error(kNoRoom);
    // The text against the stored name, up to its &00.
    uint16_t stored = uint16_t(entry + var_node::name);
    uint16_t i = 0;
    while (i < kMaxNameLength && ws[stored + i] != 0 &&
           ws[stored + i] == ws[text + i])
      ++i;
    if constexpr (kMark) {
      watch->mark(stored, uint32_t(i) + 1);
      watch->mark(text, uint32_t(i) + 1);
    }
    if (ws[stored + i] == 0) {
      // The whole stored name matched: the text's name must end here too.
      uint8_t last = i == 0 ? c : ws[stored + i - 1];
      uint8_t next = ws[text + i];
      // Matching all stored bytes is not enough: the stored "ount" of count also fits the text
      // counter, where the following "e" shows a longer name. A suffix closes a name, so A$B finds
      // A$; but A$( must not, because the array has an entry of its own.
      bool suffix_next = next == '$' || next == '%' || kNames.name_char[next];
      bool ends = last == '(' || !(suffix_next || next == '(') ||
                  (suffix_next && (last == '$' || last == '%'));
      if (ends) {
        bool array = last == '(';
        out.array = array;
        out.type = stored_type(c, ws, stored, i, array);
        out.addr = uint16_t(stored + i + 1);
        in.ptr = uint16_t(text + i - (array ? 1 : 0));
        return RefResult::Found;
      }
    }
    // The link word is at offset 0, so an entry's address is also its link word's address. After
    // the walk, link is the last entry, or still the head cell if the list was empty.
    link = entry;
    entry = in.word(uint16_t(entry + var_node::link));
    if constexpr (kMark) watch->mark(uint16_t(link + var_node::link), 2);
  }
  NameExtent name = name_extent(ws, p);
  out.type = name.type;
  out.array = name.array;
  out.addr = link;
  return RefResult::NotFound;
}

}  // namespace

RefResult lookup_name(Interp& in, NameLookup& out) { return lookup<false>(in, out, nullptr); }

RefResult lookup_name_marking(Interp& in, NameLookup& out, MemoryWatch& watch) {
  return lookup<true>(in, out, &watch);
}

// For count% with the entry at E, the stored name starts at E+2, its &00 is at E+7, the value at
// E+8, and free_ptr becomes E+12. The link must come from a failed lookup of this same name;
// another one could cut off the entries behind it.
uint16_t create_variable(Interp& in, uint16_t link) {
  uint16_t p = in.ptr;
  NameExtent name = name_extent(in.ws, p);
  uint16_t entry = in.word(cell::free_ptr);
  in.set_word(uint16_t(entry + var_node::link), 0);
  in.set_word(link, entry);
  copy_bytes(in, uint16_t(entry + var_node::name), uint16_t(p + 1), name.rest);
  uint16_t value = uint16_t(entry + var_node::name + name.rest + 1);
  in.ws[value - 1] = 0;
  uint16_t size = name.type == kTypeReal ? real_var::size : 4;
  zero_bytes(in, value, size);
  in.set_word(cell::free_ptr, uint16_t(value + size));
  in.ptr = uint16_t(p + 1 + name.rest - (name.array ? 1 : 0));
  stack_space_check(in);
  return value;
}

RefResult variable_ref(Interp& in, VarRef& out, uint16_t* link, bool* array) {
  skip_spaces(in);
  uint8_t c = in.ws[in.ptr];
  // The unary forms return from here, so a following "?" or "!" is not applied to them as a binary
  // operator.
  if (c == '?' || c == '!' || c == '$') {
    ++in.ptr;
    out.addr = uint16_t(in.hooks.eval_factor_integer(in));
    out.type = c == '?' ? kTypeByte : c == '!' ? kTypeInteger : kTypeStringAt;
    return RefResult::Found;
  }
  NameLookup name;
  RefResult result = lookup_name(in, name);
  out.type = name.type;
  if (result != RefResult::Found) {
    out.addr = 0;
    if (link) *link = name.addr;
    if (array) *array = name.array;
    return result;
  }
  out.addr = name.array ? element_address(in, name.addr, name.type) : name.addr;
  if (!is_string_type(out.type)) apply_binary_indirection(in, out);
  return RefResult::Found;
}

// A missing simple variable starts with its value bytes all zero. A missing array raises kArray,
// since it has no dimensions from which to find an element.
VarRef find_or_create(Interp& in) {
  VarRef ref{};
  uint16_t link = 0;
  bool array = false;
  RefResult r = variable_ref(in, ref, &link, &array);
  if (r == RefResult::NotVariable) raise_error(kSyntaxError);
  if (r == RefResult::NotFound) {
    ref.addr = create_variable(in, link);
    if (array) raise_error(kArray);
  }
  return ref;
}

// The exponent's address wraps within the segment: a real at &FFFE has its exponent byte at &0002.
Value load_real_wrapping(const Interp& in, uint16_t addr) {
  return unpack_real(in.dword(addr), in.ws[uint16_t(addr + real_var::exponent)]);
}

void store_real_wrapping(Interp& in, uint16_t addr, const Value& number) {
  in.set_dword(addr, packed_low(number));
  in.ws[uint16_t(addr + real_var::exponent)] = packed_exponent(number);
}

// A byte target keeps only the low 8 bits: 258 is stored as 2 and -1 as 255. String references
// raise a type mismatch.
void store_any_number(Interp& in, VarRef ref, const Value& number) {
  assert(number.is_number());
  switch (ref.type) {
    case kTypeReal: store_real(in, ref.addr, number); return;
    case kTypeInteger:
      in.set_dword(ref.addr, uint32_t(number.is_int() ? number.integer : to_integer(number)));
      return;
    case kTypeByte:
      in.ws[ref.addr] = uint8_t(number.is_int() ? number.integer : to_integer(number));
      return;
    default:
      raise_error(kTypeMismatch);
  }
}

void store_any_value(Interp& in, VarRef ref, const Value& v) {
  if (is_string_type(ref.type)) {
    if (!v.is_string()) raise_error(kTypeMismatch);
    if (ref.type == kTypeStringVar) store_string_var(in, ref.addr, v);
    else store_string(in, ref, v);
  } else {
    if (v.is_string()) raise_error(kTypeMismatch);
    store_number(in, ref, v);
  }
}

// A byte loads as 0 to 255, while an integer keeps its sign.
Value load_any_value(Interp& in, VarRef ref) {
  switch (ref.type) {
    case kTypeByte:
      return Value::of_int(in.ws[ref.addr]);
    case kTypeInteger:
      return Value::of_int(int32_t(in.dword(ref.addr)));
    case kTypeReal: return load_real(in, ref.addr);
    case kTypeStringVar:
      return load_string_var(in, ref.addr);
    default:
      return read_cr_string(in, ref.addr);
  }
}

// Old entries are not wiped; zeroed heads make them unreachable and the heap restarts at top. The
// + 2 takes the word at proc_head itself into the cleared range.
void clear_variables(Interp& in) {
  uint16_t top = in.word(cell::top);
  in.set_word(cell::lomem, top);
  in.set_word(cell::free_ptr, top);
  constexpr uint16_t n = cell::proc_head + 2 - cell::var_heads;
  std::memset(in.ws.overwrite(cell::var_heads, n), 0, n);
}

}  // namespace zrk
