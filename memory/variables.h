// The variable store: resident integers, dynamic variables in the heap,
// variable references, assignment and the heap/stack space check.
#pragma once
#include <cstdint>
#include "expr/value.h"

namespace zrk {

struct Interp;

// Type codes of variable references.
enum VarType : uint8_t {
  kTypeByte = 0,
  kTypeInteger = 4,
  kTypeReal = 5,
  kTypeStringAt = 0x80,      // CR-ended string at an address ($)
  kTypeStringVar = 0x81,     // 4-byte string descriptor
};

struct VarRef {
  uint16_t addr;
  uint8_t type;
};

enum class RefResult : uint8_t { Found, NotFound, NotVariable };

// General reference at in.ptr (indirection, names, array elements). On
// NotFound, *link is where a new entry would be chained and in.ptr is
// left at the name's start.
RefResult variable_ref(Interp& in, VarRef& out, uint16_t* link = nullptr);
VarRef find_or_create(Interp& in);              // INPUT, READ, LOCAL, parameters
void store_number(Interp& in, VarRef ref, const Value& number);
void store_value(Interp& in, VarRef ref, const Value& v);  // numbers and strings
Value load_value(Interp& in, VarRef ref);        // a string variable's value refers to its own storage
void clear_variables(Interp& in);
void stack_space_check(Interp& in);

}  // namespace zrk
