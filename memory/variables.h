// The variable store: resident integers, dynamic variables in the heap,
// variable references and assignment.
#pragma once
#include <cstdint>
#include <cstring>
#include "core/interp.h"
#include "core/text.h"
#include "core/value.h"

namespace zrk {

// Type codes of variable references.
enum VarType : uint8_t {
  kTypeByte = 0,
  kTypeInteger = 4,
  kTypeReal = 5,
  kTypeStringAt = 0x80,      // CR-ended string at an address ($)
  kTypeStringVar = 0x81,     // 4-byte string descriptor
};

// Strings' type codes have the top bit set.
constexpr bool is_string_type(uint8_t type) { return type & 0x80; }

// A variable's value bytes: an integer's 4, a real's 4-byte mantissa (low
// byte first, the top bit the sign) and exponent byte, a string variable's
// descriptor.
namespace real_var {
constexpr uint16_t exponent = 4;
constexpr uint16_t size = 5;
}  // namespace real_var
namespace string_desc {
constexpr uint16_t length = 0;
constexpr uint16_t capacity = 1;  // bytes the text may grow to in place
constexpr uint16_t text = 2;      // word: the text's address
constexpr uint16_t size = 4;
}  // namespace string_desc

// A dynamic variable's entry in the heap: the link to the next entry of its
// list, the name after its first character, &00, then the value. FN and
// PROC definitions are kept in entries of the same shape.
namespace var_node {
constexpr uint16_t link = 0;
constexpr uint16_t name = 2;
}  // namespace var_node

// An array's value: the number of dimensions, a word for each holding its
// element count, then the elements.
namespace array_desc {
constexpr uint16_t dimensions = 0;
constexpr uint16_t counts = 1;
constexpr uint16_t elements(uint8_t dimensions) { return uint16_t(counts + 2 * dimensions); }
}  // namespace array_desc

struct VarRef {
  uint16_t addr;
  uint8_t type;
};

enum class RefResult : uint8_t { Found, NotFound, NotVariable };

// A name looked up in the variable lists.
struct NameLookup {
  uint16_t addr;  // Found: value address; NotFound: link word a new entry is chained at
  uint8_t type;   // the name's type code (for an array name: its element type)
  bool array;     // the name ends in "("
};

// Looks up the name at in.ptr. Found: in.ptr moves past the name (onto the
// "(" of an array name); otherwise in.ptr is unchanged.
RefResult lookup_name(Interp& in, NameLookup& out);
// The same lookup, marking in the watch the list bytes it reads (the head,
// the links it follows, the stored names it compares).
RefResult lookup_name_marking(Interp& in, NameLookup& out, MemoryWatch& watch);
// Builds an entry for the name at in.ptr at free_ptr, chains it at link and
// returns its (zeroed) value address; in.ptr moves as for a found name.
uint16_t create_variable(Interp& in, uint16_t link);

// General reference at in.ptr (indirection, names, array elements). On
// NotFound, *link is where a new entry would be chained, *array tells
// whether the name ends in "(", out.type is the name's type and in.ptr is
// left at the name's start.
RefResult variable_ref(Interp& in, VarRef& out, uint16_t* link = nullptr, bool* array = nullptr);
// Two-operand indirection: after a numeric reference, "?f" or "!f" turns
// it into the byte or integer at its value plus f. in.ptr moves past spaces.
void indirect_reference(Interp& in, VarRef& ref, uint8_t c);  // ptr on c, the "?" or "!"
inline void apply_binary_indirection(Interp& in, VarRef& ref) {
  skip_spaces(in);
  uint8_t c = in.ws[in.ptr];
  if (c == '?' || c == '!') indirect_reference(in, ref, c);
}
VarRef find_or_create(Interp& in);              // INPUT, READ, LOCAL, parameters
// A real variable's five bytes at addr, read and written whole; the
// *_wrapping forms take any address (and are the only forms without fast
// paths).
Value load_real_wrapping(const Interp& in, uint16_t addr);
void store_real_wrapping(Interp& in, uint16_t addr, const Value& number);
inline Value load_real(const Interp& in, uint16_t addr) {
  if (kFastPaths && addr <= 0x10000 - real_var::size) {
    uint32_t low;
    std::memcpy(&low, in.ws.data() + addr, 4);
    return unpack_real(low, in.ws.data()[addr + real_var::exponent]);
  }
  return load_real_wrapping(in, addr);
}
inline void store_real(Interp& in, uint16_t addr, const Value& number) {
  if (kFastPaths && addr <= 0x10000 - real_var::size)
    in.ws.store40(addr, packed_real(number));
  else
    store_real_wrapping(in, addr, number);
}

// Assignment and loads for every type; the inline forms below take a real
// variable's own path first.
void store_any_number(Interp& in, VarRef ref, const Value& number);
void store_any_value(Interp& in, VarRef ref, const Value& v);
Value load_any_value(Interp& in, VarRef ref);
inline void store_number(Interp& in, VarRef ref, const Value& number) {
  if (ref.type == kTypeReal)
    store_real(in, ref.addr, number);
  else
    store_any_number(in, ref, number);
}
// Numbers and strings.
inline void store_value(Interp& in, VarRef ref, const Value& v) {
  if (ref.type == kTypeReal && v.is_number())
    store_real(in, ref.addr, v);
  else
    store_any_value(in, ref, v);
}
// A string variable's value refers to its own storage.
inline Value load_value(Interp& in, VarRef ref) {
  return ref.type == kTypeReal ? load_real(in, ref.addr) : load_any_value(in, ref);
}
void clear_variables(Interp& in);

}  // namespace zrk
