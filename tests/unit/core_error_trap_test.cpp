#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/error_trap.h"
#include "core/install.h"
#include "core/workspace_map.h"
#include "platform/pc.h"
#include "prompt/listing.h"
#include "statements/on_error.h"
#include "tests/unit/interp_fixture.h"

namespace zrk {
namespace {

// One program line at &900 whose text starts at &903.
class ErrorTrap : public test::InterpTest {
 protected:
  // Loads "10 ON ERROR<rest>" and leaves in.ptr just after the ERROR token.
  void on_error(const std::string& rest) {
    const ListingResult r = tokenize_listing("10 ON ERROR" + rest + "\n20 X\n");
    ASSERT_EQ(r.error, "");
    in.ws.write(0x900, r.program.data(), r.program.size());
    in.ptr = 0x903 + 3;  // ON, space, ERROR
  }
};

TEST_F(ErrorTrap, OnErrorFormsSetTheCells) {
  on_error("  PRINT ERR");
  in.set_word(cell::error_stack_mark, 0x1234);
  EXPECT_EQ(on_error_statement(in), Next::Line);
  EXPECT_EQ(in.word(cell::error_handler_ptr), 0x903 + 5);  // first non-space after ERROR
  EXPECT_EQ(in.word(cell::error_stack_mark), 0x1234);      // unchanged
  EXPECT_EQ(in.ptr, 0x900 + in.ws[0x900]);                  // on the next line

  on_error(" LOCAL PRINT");
  in.set_word(cell::error_stack_mark, 0);
  in.set_word(cell::error_handler_ptr, 0x4321);
  EXPECT_EQ(on_error_statement(in), Next::Line);
  EXPECT_EQ(in.word(cell::error_handler_ptr), 0x903 + 5);  // just after LOCAL, space kept
  EXPECT_EQ(in.word(cell::error_stack_mark), in.sp);
  EXPECT_NE(in.sp, 0);
  EXPECT_EQ(in.word(uint16_t(in.sp + 2)), 0);       // the frame keeps the old mark
  EXPECT_EQ(in.word(uint16_t(in.sp + 4)), 0x4321);  // and the old handler

  on_error(" OFF:X");
  EXPECT_EQ(on_error_statement(in), Next::Statement);
  EXPECT_EQ(in.word(cell::error_handler_ptr), 0);
  EXPECT_EQ(in.word(cell::error_stack_mark), 0);
  EXPECT_EQ(in.ws[in.ptr], ':');
}

TEST_F(ErrorTrap, TakingAnError) {
  const ListingResult r = tokenize_listing("10 A=1\n20 B=2\n");
  in.ws.write(0x900, r.program.data(), r.program.size());
  in.set_word(cell::stmt_ptr, 0x908);  // inside line 20
  in.sp = 0x8000;

  // No handler: untrapped, stack back at HIMEM.
  EXPECT_FALSE(take_error(in, BasicError{kDivisionByZero, error_message(kDivisionByZero)}));
  EXPECT_EQ(in.sp, 0);
  EXPECT_EQ(in.ws[cell::err], kDivisionByZero);
  EXPECT_EQ(in.word(cell::erl), 20);
  EXPECT_STREQ(reinterpret_cast<const char*>(report_message(in)),
               reinterpret_cast<const char*>(error_message(kDivisionByZero)));

  // A handler and a local mark: continue there with the stack cut to the mark.
  in.set_word(cell::error_handler_ptr, 0x904);
  in.set_word(cell::error_stack_mark, 0x9000);
  in.sp = 0x7000;
  EXPECT_TRUE(take_error(in, BasicError{kSyntaxError, error_message(kSyntaxError)}));
  EXPECT_EQ(in.ptr, 0x904);
  EXPECT_EQ(in.sp, 0x9000);
  EXPECT_EQ(in.ws[cell::err], kSyntaxError);

  // Error 0 is never trapped; ERL of a position outside the program is 0.
  in.set_word(cell::stmt_ptr, 0x100);
  EXPECT_FALSE(take_error(in, BasicError{kNoRoom, error_message(kNoRoom)}));
  EXPECT_EQ(in.word(cell::erl), 0);
  EXPECT_EQ(in.ws[cell::err], kNoRoom);

  // An error that names its line (CHAIN over its own program).
  EXPECT_TRUE(take_error(in, BasicError{kMistake, error_message(kMistake), 1234}));
  EXPECT_EQ(in.word(cell::erl), 1234);
}

// Each error owns its text: a later raise, or the error it was caught as
// being gone, leaves REPORT's copy and other errors' texts as they were.
TEST_F(ErrorTrap, ErrorsCarryTheirOwnText) {
  auto raised = [](int number, const std::string& text) {
    try {
      raise_error_text(number, text.c_str());
    } catch (const BasicError& e) {
      return e;
    }
    return BasicError(0, error_message(0));
  };
  const BasicError first = raised(200, "Drive not ready");
  const BasicError second = raised(201, std::string(300, 'x'));
  EXPECT_STREQ(reinterpret_cast<const char*>(first.message), "Drive not ready");
  EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(second.message)), size_t(kMaxErrorMessage));

  in.set_word(cell::stmt_ptr, 0x100);
  take_error(in, raised(202, "File not found"));
  raised(203, "Disk full");
  EXPECT_STREQ(reinterpret_cast<const char*>(report_message(in)), "File not found");
}

}  // namespace
}  // namespace zrk
