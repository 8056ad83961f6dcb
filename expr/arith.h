// Integer and 40-bit real arithmetic, bit-exact. Operands are numeric Values
// (Integer or RealNumber); results obey the zero rule (zero is the integer 0).
// Errors are raised through raise_error and do not return.
#pragma once
#include <cstdint>
#include "core/value.h"

namespace zrk {

// Memory format: 5 bytes, mantissa LSB first, sign in bit 7 of byte 3,
// exponent in byte 4; exponent byte 0 holds an integer in bytes 0-3.
void pack_real(const Value& number, uint8_t out[5]);
Value unpack_real(const uint8_t in[5]);

Value to_real(int32_t i);             // exact; 0 stays the integer 0
// The real magnitude * 2^(exponent - &9F), normalised exactly (exponent is
// that of a mantissa with bit 31 set); a magnitude of 0 gives the integer 0.
Value normalised_real(uint32_t magnitude, int exponent, bool negative);
Value to_real(const Value& number);   // Integer -> real, real unchanged
int32_t to_integer(const Value& number);  // truncates; error 20 "Too big"
// |r| shifted right to exponent &9F (bits below the point dropped, `lost`
// set when any was 1); exponents above &9F are the caller's to reject.
uint32_t truncated_magnitude(const Real& r, bool& lost);

Value num_add(const Value& a, const Value& b);       // integer overflow repeats in reals
Value num_subtract(const Value& a, const Value& b);
Value num_multiply(const Value& a, const Value& b);  // integer product outside range -> real
Value num_divide(const Value& a, const Value& b);    // "/" always real; error 18 "Division by zero"
int32_t int_div(int32_t a, int32_t b);               // DIV
int32_t int_mod(int32_t a, int32_t b);               // MOD
Value power(const Value& base, const Value& exponent);
int num_compare(const Value& a, const Value& b);     // -1, 0, 1
Value num_negate(const Value& a);

Value real_add(Real a, Real b);
Value real_subtract(Real a, Real b);
Value real_multiply(Real a, Real b);
Value real_divide(Real a, Real b);
int real_compare(Real a, Real b);

}  // namespace zrk
