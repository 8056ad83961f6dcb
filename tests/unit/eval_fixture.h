// A run-time with an empty program for evaluator and variable tests: text
// is written at PAGE and evaluated or executed from there.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "core/errors.h"
#include "core/install.h"
#include "core/interp.h"
#include "expr/arith.h"
#include "expr/eval.h"
#include "memory/variables.h"
#include "platform/pc.h"

namespace zrk::test {

// Evaluates BASIC expressions and runs simple statements straight from C++ strings, with no stored
// program around them. SetUp lays out an empty workspace, put_text writes the source at PAGE and
// aims in.ptr at it, and eval or run works from there. Variables, cells and in.sp belong to the
// one Interp and carry over between calls within a test, so a run can prepare what a later eval
// reads.
class EvalTest : public ::testing::Test {
 protected:
  static constexpr uint16_t kText = 0x900;
  static constexpr uint16_t kHeap = 0x2000;

  // Interp is built from *pc, so pc has to be declared first.
  std::unique_ptr<PC> pc = std::make_unique<PC>();
  Interp in{*pc};

  void SetUp() override {
    std::memset(in.ws, 0, 0x10000);
    in.set_dword(cell::at_percent, 0x90A);
    in.ws[cell::opt_flags] = 0x37;
    in.set_word(cell::page, kText);
    in.set_word(cell::top, kHeap);
    in.set_word(cell::lomem, kHeap);
    in.set_word(cell::free_ptr, kHeap);
    // Zero here and in in.sp means the top of the 64K workspace: {HIMEM} then reads as 65536, and
    // the first push wraps down from there.
    in.set_word(cell::himem, 0);
    in.sp = 0;
    install_handlers(in);
  }

  // Writes text at PAGE with a CR after it; "{WORD}" stands for a token.
  void put_text(const std::string& source) {
    // Functions that carry their bracket keep it inside the braces, as in {LEFT$(}. A word not
    // listed makes at() throw std::out_of_range.
    static const std::map<std::string, uint8_t> tokens = {
        {"AND", 0x80}, {"DIV", 0x81}, {"EOR", 0x82}, {"MOD", 0x83}, {"OR", 0x84},
        {"PAGE", 0x90}, {"LOMEM", 0x92}, {"HIMEM", 0x93}, {"ABS", 0x94}, {"ASC", 0x97},
        {"COUNT", 0x9C}, {"ERL", 0x9E}, {"ERR", 0x9F}, {"EVAL", 0xA0}, {"FALSE", 0xA3},
        {"INSTR(", 0xA7}, {"INT", 0xA8}, {"LEN", 0xA9}, {"NOT", 0xAC}, {"PI", 0xAF},
        {"SQR", 0xB6}, {"RND", 0xB3}, {"TO", 0xB8}, {"TRUE", 0xB9}, {"VAL", 0xBB}, {"CHR$", 0xBD},
        {"LEFT$(", 0xC0}, {"MID$(", 0xC1}, {"RIGHT$(", 0xC2}, {"STR$", 0xC3},
        {"STRING$(", 0xC4}, {"DIM", 0xDE}, {"LET", 0xE9},
    };
    uint16_t p = kText;
    for (size_t i = 0; i < source.size(); ++i) {
      if (source[i] == '{') {
        size_t end = source.find('}', i);
        in.ws[p++] = tokens.at(source.substr(i + 1, end - i - 1));
        i = end;
      } else {
        in.ws[p++] = uint8_t(source[i]);
      }
    }
    in.ws[p] = 0x0D;
    in.ptr = kText;
  }

  Value eval(const std::string& source) {
    put_text(source);
    return eval_expression(in);
  }
  // The error number an expression raises, or -1.
  int eval_error(const std::string& source) {
    try {
      eval(source);
    } catch (const BasicError& e) {
      return e.number;
    }
    return -1;
  }
  // Runs assignments and DIMs at PAGE (":"-separated, as the statement loop would).
  void run(const std::string& source) {
    put_text(source);
    for (;;) {
      while (in.ws[in.ptr] == ' ' || in.ws[in.ptr] == ':') ++in.ptr;
      uint8_t c = in.ws[in.ptr];
      if (c == 0x0D) return;
      // Statement tokens start at 0xC6 and index the handler table, so DIM (0xDE) calls entry 24
      // with in.ptr past the token and spaces. Anything lower is taken as an assignment.
      if (c >= 0xC6) {
        ++in.ptr;
        while (in.ws[in.ptr] == ' ') ++in.ptr;
        in.statements[c - 0xC6](in);
      } else {
        let_statement(in);
      }
    }
  }
  int run_error(const std::string& source) {
    try {
      run(source);
    } catch (const BasicError& e) {
      return e.number;
    }
    return -1;
  }
  // Copies the characters out of the workspace, since a later evaluation can reuse the same bytes.
  std::string text(const Value& v) {
    EXPECT_TRUE(v.is_string());
    return std::string(reinterpret_cast<const char*>(in.ws + v.str_addr), v.str_len);
  }
  std::string bytes(uint16_t at, int n) {
    return std::string(reinterpret_cast<const char*>(in.ws + at), size_t(n));
  }
};

}  // namespace zrk::test
