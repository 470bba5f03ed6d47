#include "core/page_vector.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <numeric>

// A working vector of a megabyte or more starts on a 2 MB boundary, where a
// huge page can back it, and keeps its values as it grows out of a heap
// block into such a block; the sanitizer checks that each block goes back
// the way it came.
TEST(PagesVector, ALargeBlockStartsOnAHugePageAndKeepsItsValuesAsItGrows) {
  cPagesVector<int32_t> values(1000);
  std::iota(values.begin(), values.end(), 0);
  values.resize(size_t{1} << 20);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(values.data()) % (size_t{2} << 20), 0u);
  for (int32_t i = 0; i < 1000; ++i) ASSERT_EQ(values[static_cast<size_t>(i)], i);
  EXPECT_EQ(values.back(), 0);
  values.resize(10);
  values.shrink_to_fit();
  EXPECT_EQ(values[9], 9);
}
