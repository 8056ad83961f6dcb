// Reading a statement of the tokenized text into its decoded form.
#pragma once
#include <cstdint>

namespace zrk {
struct Interp;
}

namespace zrk::decoded {

class Store;

enum class DecodeResult : uint8_t {
  Done,     // the form is in the store
  Cannot,   // this statement runs through the general path
  NotYet,   // it names a variable that does not exist yet
  Full,     // the arena is full
};

// Decodes the statement the statement loop starts at `at` (where stmt_ptr
// points: spaces and colons before the keyword included) and marks in the
// watch every byte the form was built from.
DecodeResult decode_statement(Interp& in, Store& store, uint16_t at);

}  // namespace zrk::decoded
