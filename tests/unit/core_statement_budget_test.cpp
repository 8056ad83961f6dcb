#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/interp.h"
#include "core/loop.h"
#include "core/program.h"
#include "core/workspace_map.h"
#include "prompt/listing.h"
#include "statements/run.h"
#include "tests/unit/interp_fixture.h"

namespace zrk {
namespace {

// Interp::statements_left: the harness's bound on how many statements a run
// may start before the exit path ends it.
class StatementBudget : public test::InterpTest {
 protected:
  // RUNs the listing from PAGE until the run ends; false if it ended some
  // other way than the exit path.
  bool run(const std::string& listing, uint64_t budget) {
    const ListingResult r = tokenize_listing(listing);
    EXPECT_EQ(r.error, "");
    in.ws.write(kText, r.program.data(), uint32_t(r.program.size()));
    check_program(in);
    in.statements_left = budget;
    in.exiting = false;
    try {
      run_main_loop(in);
    } catch (const ExitProgram&) {
      return in.exiting;
    } catch (...) {
    }
    return false;
  }
  int32_t resident(char letter) { return int32_t(in.dword(cell::resident_int(letter))); }
};

TEST_F(StatementBudget, EndsARunawayLoopThroughTheExitPath) {
  // Two or three statements a pass: 100000 passes run far past the budget,
  // so D% is set only if the budget did not end the run.
  constexpr uint64_t kBudget = 5000;
  ASSERT_TRUE(run("10 I%=I%+1:IF I%<100000 GOTO 10\n20 D%=1\n", kBudget));
  EXPECT_EQ(resident('D'), 0);
  EXPECT_GE(resident('I'), int32_t(kBudget / 4));
  EXPECT_LT(resident('I'), int32_t(kBudget));
  EXPECT_EQ(in.exit_status, 0);
  EXPECT_EQ(in.statements_left, 0u);
}

TEST_F(StatementBudget, ARunWithinTheBudgetEndsUnaffected) {
  for (const uint64_t budget : {uint64_t(5000), UINT64_MAX}) {
    SCOPED_TRACE(budget);
    test::prepare_interp(in);
    ASSERT_TRUE(run("10 FOR I%=1 TO 100:J%=J%+I%:NEXT\n20 D%=1\n", budget));
    EXPECT_EQ(resident('I'), 101);
    EXPECT_EQ(resident('J'), 5050);
    EXPECT_EQ(resident('D'), 1);
    EXPECT_EQ(in.exit_status, 0);
  }
}

}  // namespace
}  // namespace zrk
