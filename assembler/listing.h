// The assembler listing (OPT bit 0): address, the bytes stored, the label
// and the statement's text, through counted output.
#pragma once
#include <cstdint>

namespace zrk {

struct Interp;

struct ListedStatement {
  uint16_t address;      // P% at the statement's start
  uint16_t store;        // where its bytes were stored
  uint16_t byte_count;
  uint16_t label_start;  // the label's "." (label_end == label_start: none)
  uint16_t label_end;
  uint16_t text_start;   // text after the label, spaces skipped
  uint16_t text_end;     // the ":" or CR that ends the statement
};

void list_statement(Interp& in, const ListedStatement& s);

}  // namespace zrk
