// String storage: the string accumulator, CR-ended strings at an address
// ($) and string variables (4-byte descriptor, text in the heap).
#pragma once
#include <cstdint>
#include "core/interp.h"
#include "core/value.h"
#include "memory/variables.h"

namespace zrk {

constexpr uint16_t kAccumulator = cell::string_accumulator;

// Copies n bytes inside the workspace as memmove does, addresses wrapping.
void copy_bytes(Interp& in, uint16_t to, uint16_t from, uint16_t n);

// Assignment to a string reference (&80 or &81).
void store_string(Interp& in, VarRef ref, const Value& s);
void store_string_from_accumulator(Interp& in, VarRef ref, uint8_t length);

// The bytes at addr up to a CR (at most 255), copied into the accumulator.
Value read_cr_string(Interp& in, uint16_t addr);
// The string copied to the accumulator with a CR after it.
Value copy_to_accumulator(Interp& in, const Value& s);

}  // namespace zrk
