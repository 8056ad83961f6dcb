// Assembles listing text at PAGE through the statement loop's "[" entry and
// reads back the bytes stored at P%.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "assembler/assembler.h"
#include "core/loop.h"
#include "eval_fixture.h"
#include "prompt/listing.h"

namespace zrk::test {

class AssemblerTest : public EvalTest {
 public:
  static constexpr uint16_t kCode = 0x6000;

  // Places the listing (program lines "<number> <text>") at PAGE, below the
  // heap, whose variables stay; P% is set to kCode.
  void load(const std::string& listing) {
    const ListingResult r = tokenize_listing(listing);
    ASSERT_TRUE(r.error.empty()) << r.error;
    in.ws.write(kText, r.program.data(), r.program.size());
    ASSERT_LT(kText + r.program.size(), size_t(kHeap));
    in.set_word(cell::top, uint16_t(kText + r.program.size()));
    in.set_dword(cell::resident_int('P'), kCode);
  }

  // Runs the loaded program's first line as far as its "[" and assembles
  // from there; returns with in.ptr after the closing "]".
  void run_block() {
    in.ptr = kText;
    line_header(in);
    while (in.ws[in.ptr] != '[') ++in.ptr;
    ++in.ptr;
    assemble(in);
  }

  // The bytes stored from kCode up to P%, as "B8 01 00".
  std::string code_bytes(uint16_t from = kCode) {
    std::string s;
    for (uint16_t a = from; a != in.word(cell::resident_int('P')); ++a) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%02X", unsigned(in.ws[a]));
      if (!s.empty()) s += ' ';
      s += hex;
    }
    return s;
  }

  // One line of statements assembled with the given OPT value.
  std::string assemble_line(const std::string& statements, int opt = 2) {
    load("10 [OPT " + std::to_string(opt) + ":" + statements + "\n20 ]\n");
    run_block();
    return code_bytes();
  }

  // The error a line raises, or -1.
  int assemble_error(const std::string& statements, int opt = 2) {
    try {
      assemble_line(statements, opt);
    } catch (const BasicError& e) {
      return e.number;
    }
    return -1;
  }
};

}  // namespace zrk::test
