// A frozen copy of the real arithmetic as it was before it was rewritten for
// speed: the differential tests run the live code against it, so any change
// of a result bit or of an error shows. Not used by the run-time.
#pragma once
#include <cstdint>
#include "core/value.h"

namespace zrk::test::reference {

void pack_real(const Value& number, uint8_t out[5]);
Value unpack_real(const uint8_t in[5]);
Value to_real(int32_t i);
Value to_real(const Value& number);
int32_t to_integer(const Value& number);

Value real_add(Real a, Real b);
Value real_subtract(Real a, Real b);
Value real_multiply(Real a, Real b);
Value real_divide(Real a, Real b);
int real_compare(Real a, Real b);

Value num_add(const Value& a, const Value& b);
Value num_subtract(const Value& a, const Value& b);
Value num_multiply(const Value& a, const Value& b);
Value num_divide(const Value& a, const Value& b);
int num_compare(const Value& a, const Value& b);
Value num_negate(const Value& a);
Value power(const Value& base, const Value& exponent);
// The binary operator with code (the evaluator's operator codes) on two numbers.
Value apply_operator(int code, const Value& a, const Value& b);

Value fn_sqr(const Value& x);
Value fn_int(const Value& x);

}  // namespace zrk::test::reference
