#include <gtest/gtest.h>

#include "core/program.h"
#include "core/workspace_map.h"
#include "decoded/run.h"
#include "decoded/store.h"
#include "platform/fast_paths.h"
#include "prompt/listing.h"
#include "tests/unit/interp_fixture.h"

namespace zrk::decoded {
namespace {

// A statement is decoded the second time it is due, unless its form would
// depend on a cell every statement start stores without the watch's test.
class DecodedDispatch : public test::InterpTest {
 protected:
  void SetUp() override {
    InterpTest::SetUp();
    const ListingResult r = tokenize_listing("10 A%=A%+1\n");
    ASSERT_EQ(r.error, "");
    in.ws.write(kText, r.program.data(), uint32_t(r.program.size()));
    check_program(in);
  }
  Store& store() { return *static_cast<Store*>(in.decoded); }
  static constexpr uint16_t kStatement = kText + 3;
};

TEST_F(DecodedDispatch, AFormThatWouldReadAStatementStartCellIsRefused) {
  if (!kFastPaths) GTEST_SKIP() << "nothing is decoded";
  for (const uint16_t cell : {uint16_t(0), cell::stmt_ptr, uint16_t(cell::stmt_ptr + 1),
                              cell::escape_poll_count}) {
    SCOPED_TRACE(cell);
    in.pc.watch.drop_all();
    if (cell != 0) in.pc.watch.mark(cell);  // as if the text lay there
    EXPECT_EQ(form_when_due(in, store(), kStatement), nullptr);  // seen once
    const Statement* form = form_when_due(in, store(), kStatement);
    if (cell == 0) {
      EXPECT_NE(form, nullptr);
      continue;
    }
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(store().state(kStatement), Store::General);
    EXPECT_FALSE(in.pc.watch.marked(cell));
  }
}

}  // namespace
}  // namespace zrk::decoded
