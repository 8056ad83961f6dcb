#include "memory/arrays.h"

#include <cassert>
#include <cstring>

#include "core/errors.h"
#include "core/stack_space.h"
#include "core/text.h"
#include "memory/variables.h"

namespace zrk {

namespace {

uint16_t element_size(uint8_t type) { return type == kTypeReal ? 5 : 4; }

// A new heap block [start, end) must leave the 512-byte margin below the stack.
bool block_fits(const Interp& in, uint32_t end) {
  return end < 0xFE00 && end + 512 < stack_top(in);
}

void zero_block(Interp& in, uint16_t start, uint16_t end) {
  assert(start <= end);  // blocks end below &FE00: never across the end of the segment
  const uint16_t n = uint16_t(end - start);
  std::memset(in.ws.overwrite(start, n), 0, n);
}

// The dimension counts of a one-line DIM item (each needs at least two
// characters of text, so a line holds fewer than this many).
constexpr int kMaxDimensions = 128;

void create_array(Interp& in, uint16_t link, uint8_t type) {
  uint16_t v = create_variable(in, link);
  uint16_t value_end = in.word(cell::free_ptr);
  ++in.ptr;  // the "("
  uint16_t counts[kMaxDimensions];
  int k = 0;
  uint32_t elements = 1;
  for (;;) {
    int32_t e = in.hooks.eval_integer(in);
    if (e < 0) raise_error(kBadDim);
    if (e >= 0xFFFF) raise_error(kDimSpace);
    if (k == kMaxDimensions) raise_error(kDimSpace);
    counts[k++] = uint16_t(e + 1);
    elements *= uint32_t(e + 1);
    if (elements > 0xFFFF) raise_error(kDimSpace);
    if (peek_char(in) != ',') break;
    ++in.ptr;
  }
  expect_close_bracket(in);
  uint32_t total = elements * element_size(type);
  if (total > 0xFFFF) raise_error(kDimSpace);
  uint32_t start = uint32_t(v) + array_desc::elements(uint8_t(k));
  uint32_t end = start + total;
  if (end > 0xFFFF || !block_fits(in, end)) raise_error(kDimSpace);
  // A function in a bound that took heap space has put its data where the
  // header would go; the array cannot be built there.
  if (in.word(cell::free_ptr) != value_end) raise_error(kDimSpace);
  in.ws[v + array_desc::dimensions] = uint8_t(k);
  for (int i = 0; i < k; ++i) in.set_word(uint16_t(v + array_desc::counts + 2 * i), counts[i]);
  in.set_word(cell::free_ptr, uint16_t(end));
  zero_block(in, uint16_t(start), uint16_t(end));
}

void reserve_block(Interp& in, VarRef ref) {
  if (ref.type != kTypeInteger && ref.type != kTypeReal) raise_error(kBadDim);
  store_number(in, ref, Value::of_int(in.word(cell::free_ptr)));
  int64_t size = int64_t(in.hooks.eval_integer(in)) + 1;
  if (size < 0 || size > 0xFFFF) raise_error(kDimSpace);
  uint16_t start = in.word(cell::free_ptr);
  uint32_t end = start + uint32_t(size);
  if (end > 0xFFFF || !block_fits(in, end)) raise_error(kDimSpace);
  in.set_word(cell::free_ptr, uint16_t(end));
  zero_block(in, start, uint16_t(end));
}

// Whether the text just consumed (before any spaces) ends with ")".
bool ended_with_bracket(const Interp& in) {
  uint16_t p = uint16_t(in.ptr - 1);
  for (int n = 0; n < 255 && in.ws[p] == ' '; ++n) --p;
  return in.ws[p] == ')';
}

}  // namespace

uint16_t element_address(Interp& in, uint16_t v, uint8_t type) {
  uint8_t k = in.ws[v + array_desc::dimensions];
  if (k == 0) raise_error(kArray);
  uint32_t offset = 0;
  for (uint8_t i = 0; i < k; ++i) {
    if (i == 0) ++in.ptr;
    else expect_comma(in);
    int32_t s = in.hooks.eval_integer(in);
    uint16_t n = in.word(uint16_t(v + array_desc::counts + 2 * i));
    if (s < 0 || s >= n) raise_error(kSubscript);
    offset = offset * n + uint32_t(s);
  }
  expect_close_bracket(in);
  return uint16_t(v + array_desc::elements(k) + offset * element_size(type));
}

Next dim_statement(Interp& in) {
  for (;;) {
    VarRef ref{};
    uint16_t link = 0;
    bool array = false;
    uint16_t item = in.ptr;
    RefResult r = variable_ref(in, ref, &link, &array);
    if (r == RefResult::NotVariable) raise_error(kBadDim);
    if (r == RefResult::NotFound) {
      if (array) {
        create_array(in, link, ref.type);
      } else {
        ref.addr = create_variable(in, link);
        reserve_block(in, ref);
      }
    } else {
      if (in.ptr != item && ended_with_bracket(in)) raise_error(kBadDim);
      reserve_block(in, ref);
    }
    if (peek_char(in) != ',') break;
    ++in.ptr;
  }
  return Next::Statement;
}

}  // namespace zrk
