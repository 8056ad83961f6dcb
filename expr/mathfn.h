// Mathematical functions and RND, built on the real operations of arith.h.
#pragma once
#include <cstdint>
#include "core/value.h"

namespace zrk {

Value fn_sqr(const Value& x);
Value fn_ln(const Value& x);
Value fn_log(const Value& x);
Value fn_exp(const Value& x);
Value fn_sin(const Value& x);
Value fn_cos(const Value& x);
Value fn_tan(const Value& x);
Value fn_atn(const Value& x);
Value fn_asn(const Value& x);
Value fn_acs(const Value& x);
Value fn_rad(const Value& x);
Value fn_deg(const Value& x);
Value fn_int(const Value& x);
Value fn_abs(const Value& x);
Value fn_sgn(const Value& x);
Value fn_pi();

// RND on the 5-byte seed cells (workspace &F6-&FA).
Value rnd_plain(uint8_t seed[5]);                 // RND
Value rnd_argument(uint8_t seed[5], int32_t n);   // RND(n)

}  // namespace zrk
