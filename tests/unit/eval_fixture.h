// A run-time with an empty program for evaluator and variable tests: text
// is written at PAGE and evaluated or executed from there.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/errors.h"
#include "core/text.h"
#include "expr/arith.h"
#include "expr/eval.h"
#include "memory/variables.h"
#include "statements/assignment.h"
#include "tests/unit/interp_fixture.h"
#include "tests/unit/token_text.h"

namespace zrk::test {

class EvalTest : public InterpTest {
 protected:

  // Writes text at PAGE with a CR after it; "{WORD}" stands for a token.
  void put_text(const std::string& source) {
    const std::string text = with_tokens(source);
    uint16_t p = kText;
    for (char c : text) in.ws[p++] = uint8_t(c);
    in.ws[p] = kCR;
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
      if (c == kCR) return;
      if (c >= tok::kFirstStatement) {
        ++in.ptr;
        while (in.ws[in.ptr] == ' ') ++in.ptr;
        in.statements[c - tok::kFirstStatement](in);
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
  std::string text(const Value& v) {
    EXPECT_TRUE(v.is_string());
    return std::string(reinterpret_cast<const char*>(in.ws.data() + v.str_addr), v.str_len);
  }
  std::string bytes(uint16_t at, int n) {
    return std::string(reinterpret_cast<const char*>(in.ws.data() + at), size_t(n));
  }
};

}  // namespace zrk::test
