// Every test starts where a real run starts: the headless platform reset
// and the whole program's state at its start value, as main has it before
// the command line is read. Tests can then run in one process, in any order.
#include <gtest/gtest.h>

#include "app/reset.h"
#include "platform/headless.h"

namespace {

class FreshStateForEachTest : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    headless::Reset();
    ResetProgram();
  }
};

// gtest owns the listener once appended.
const bool Installed = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new FreshStateForEachTest);
  return true;
}();

}  // namespace
