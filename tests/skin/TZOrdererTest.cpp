#include "TZOrderer.h"

#include <gtest/gtest.h>

namespace hk {
namespace {

TEST(StackingOrder, StableAscendingSoTheLastOfEqualNumbersEndsInFront) {
  struct Case {
    std::vector<int32_t> numbers;
    std::vector<size_t> backToFront;
  } cases[] = {
      {{5, 1, 5}, {1, 0, 2}},              // A 5, B 1, C 5: B, A, C
      {{5, 1, 5, 3}, {1, 3, 0, 2}},        // 1, 3, the first 5, the second 5
      {{3, 2, 1, 0}, {3, 2, 1, 0}},        // reversed input needs every pass
      {{-1, 7, -1}, {0, 2, 1}},
      {{}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(StackingOrder(c.numbers), c.backToFront);
}

}  // namespace
}  // namespace hk
