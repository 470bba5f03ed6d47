// The owning list: what it deletes, and that an emptied entry never stops
// the list from being emptied.
#include <gtest/gtest.h>

#include "language/variables/owning_list.h"

namespace {

struct OwnedCounter {
  explicit OwnedCounter(int* deaths) : deaths(deaths) {}
  ~OwnedCounter() { ++*deaths; }
  int* deaths;
};

TEST(OwningList, AnEntryEmptiedInPlaceIsRemovedLikeAnyOther) {
  int deaths = 0;
  OwnedCounter* kept = nullptr;
  OwnedCounter* first = nullptr;
  {
    cOwningList<OwnedCounter> list;
    for (int i = 0; i < 3; ++i) ASSERT_EQ(list.append(new OwnedCounter(&deaths)), i);
    kept = list.item(1);
    ASSERT_EQ(list.change(1, nullptr), 1);  // the caller keeps the item it took out
    EXPECT_EQ(list.release(1), nullptr);
    EXPECT_EQ(list.count(), 2);
    first = list.item(0);
    ASSERT_EQ(list.change(0, nullptr), 0);
    list.removeAll();  // finishes over a null entry
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(deaths, 1);
  }
  EXPECT_EQ(deaths, 1);
  delete kept;
  delete first;
  EXPECT_EQ(deaths, 3);
}

}  // namespace
