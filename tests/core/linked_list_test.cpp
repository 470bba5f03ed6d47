/*
 * Exercises the pointer list cLL, the zero-filled allocation of cBase objects and the qo_ memory
 * functions. The list holds untyped pointers, so the tests hand it addresses of ints and read them
 * back through items(), which lets one comparison cover content and order. The longest case
 * applies the same random operations to a cLL and to a std::vector and expects the same pointer at
 * the same index. The closing cases turn to ownership: the list leaves its items alone, and blocks
 * from qo_malloc, qo_calloc and qo_realloc go back through qo_free.
 */
#include "core/linked_list.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Casts each stored pointer back to int, so it fits only lists whose entries all point to live
// ints.
std::vector<int> items(const cLL& list) {
  std::vector<int> out;
  for (int i = 0; i < list.count(); ++i) out.push_back(*static_cast<int*>(list.data(i)));
  return out;
}

// Each value equals its index, so an expected vector reads as the indices of the addresses put in.
int values[8] = {0, 1, 2, 3, 4, 5, 6, 7};

TEST(LinkedList, AppendReturnsIndexOfNewNode) {
  cLL list;
  EXPECT_EQ(list.append(&values[0]), 0);
  EXPECT_EQ(list.append(&values[1]), 1);
  EXPECT_EQ(list.count(), 2);
  EXPECT_EQ(items(list), (std::vector<int>{0, 1}));
}

TEST(LinkedList, InsertOutsideRangeAppendsAndInsideGoesBefore) {
  cLL list;
  EXPECT_EQ(list.insert(-1, &values[1]), 0);  // empty list: appended
  EXPECT_EQ(list.insert(5, &values[3]), 1);   // beyond the end: appended
  EXPECT_EQ(list.insert(0, &values[0]), 0);   // new head
  EXPECT_EQ(list.insert(2, &values[2]), 2);   // before the node at 2
  EXPECT_EQ(list.insert(list.count(), &values[4]), 4);
  EXPECT_EQ(items(list), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(LinkedList, RemoveReturnsNewCountAndRefusesOutsideRange) {
  cLL list;
  for (int i = 0; i < 4; ++i) list.append(&values[i]);
  EXPECT_EQ(list.remove(-1), -1);
  EXPECT_EQ(list.remove(4), -1);
  EXPECT_EQ(list.remove(0), 3);  // head
  // Three nodes are left once the head is gone, so index 2 is now the tail and holds the value 3.
  EXPECT_EQ(list.remove(2), 2);  // tail
  EXPECT_EQ(items(list), (std::vector<int>{1, 2}));
  EXPECT_EQ(list.remove(0), 1);
  EXPECT_EQ(list.remove(0), 0);  // the only node
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(list.data(0), nullptr);
  EXPECT_EQ(list.append(&values[5]), 0);  // usable again after emptying
  EXPECT_EQ(items(list), (std::vector<int>{5}));
}

TEST(LinkedList, DataAndChangeOutsideRange) {
  cLL list;
  list.append(&values[0]);
  EXPECT_EQ(list.data(-1), nullptr);
  EXPECT_EQ(list.data(1), nullptr);
  EXPECT_EQ(list.change(1, &values[2]), -1);
  EXPECT_EQ(list.change(-1, &values[2]), -1);
  // A successful change at index 0 gives 0, so this line does not tell an index from a plain
  // success code.
  EXPECT_EQ(list.change(0, &values[2]), 0);
  EXPECT_EQ(items(list), (std::vector<int>{2}));
}

TEST(LinkedList, IndexAccessFromEitherEndAgrees) {
  cLL list;
  // An odd length leaves one node exactly in the middle, index 50, equally far from both ends.
  static int many[101];
  for (int i = 0; i < 101; ++i) {
    many[i] = i;
    list.append(&many[i]);
  }
  for (int i = 0; i < 101; ++i) EXPECT_EQ(*static_cast<int*>(list.data(i)), i);
  // Taking out the middle node moves the later ones down by one: index 50 now gives 51, while 49
  // keeps its value.
  list.remove(50);
  EXPECT_EQ(*static_cast<int*>(list.data(50)), 51);
  EXPECT_EQ(*static_cast<int*>(list.data(49)), 49);
}

TEST(LinkedList, IndexAccessAgreesWithAVectorThroughInsertsRemovesAndChanges) {
  // Reads jump about and walk through the list between changes at random
  // places, so that every way of reaching a node is checked after every
  // kind of change.
  static int pool[400];
  for (int i = 0; i < 400; ++i) pool[i] = i;
  cLL list;
  std::vector<int*> model;
  // A fixed seed repeats the same sequence with the same C library, so a failing round can be run
  // again.
  std::srand(7);
  for (int round = 0; round < 2000; ++round) {
    int n = static_cast<int>(model.size());
    // The position runs from 0 to n inclusive, so that insert is also tried at the very end.
    // Remove and change need an existing node and skip the round when at equals n.
    int at = n ? std::rand() % (n + 1) : 0;
    // The same pointer can be drawn again and stand in the list several times, so entries can only
    // be told apart by position.
    int* item = &pool[std::rand() % 400];
    switch (std::rand() % 5) {
      case 0:
        list.append(item);
        model.push_back(item);
        break;
      case 1:
        list.insert(at, item);
        model.insert(model.begin() + std::min(at, n), item);
        break;
      case 2:
        if (at < n) {
          list.remove(at);
          model.erase(model.begin() + at);
        }
        break;
      case 3:
        if (at < n) {
          list.change(at, item);
          model[static_cast<size_t>(at)] = item;
        }
        break;
      default:
        // The test of n ends the loop at once for an empty list, which also keeps the modulo below
        // from dividing by zero.
        for (int k = 0; k < 5 && n; ++k) {
          int probe = std::rand() % n;
          ASSERT_EQ(list.data(probe), model[static_cast<size_t>(probe)]) << "round " << round << " at " << probe;
        }
    }
    ASSERT_EQ(list.count(), static_cast<int>(model.size()));
  }
  // The two closing walks visit neighbouring indices upwards and then downwards, orders of access
  // that the random probes hardly ever produce.
  for (int i = 0; i < list.count(); ++i) ASSERT_EQ(list.data(i), model[static_cast<size_t>(i)]) << i;
  for (int i = list.count() - 1; i >= 0; --i) ASSERT_EQ(list.data(i), model[static_cast<size_t>(i)]) << i;
}

TEST(LinkedList, DestroyingLeavesItemsAlone) {
  // The item is a heap block of its own, so a list that freed its items would show up in the read
  // and in the qo_free after delete_cLL.
  int* block = static_cast<int*>(qo_malloc(sizeof(int)));
  *block = 77;
  {
    cLL* list = new_cLL();
    ASSERT_NE(list, nullptr);
    list->append(block);
    delete_cLL(list);
  }
  EXPECT_EQ(*block, 77);  // still ours, still readable
  qo_free(block);
  delete_cLL(nullptr);
}

struct ZeroProbe : cBase {
  int a;
  double b;
  char text[16];
  void* pointer;
  ZeroProbe() {}  // sets nothing: the allocation must have
};

TEST(BaseObject, AllocationZeroFillsBeforeConstructor) {
  // Dirty the heap so a non-zeroing allocator would be caught.
  for (int i = 0; i < 16; ++i) {
    // The dirtied block has the size of the probe, so the allocator is likely to hand it out again
    // for the new below.
    void* p = std::malloc(sizeof(ZeroProbe));
    std::memset(p, 0xAB, sizeof(ZeroProbe));
    std::free(p);
  }
  ZeroProbe* probe = new ZeroProbe;
  EXPECT_EQ(probe->a, 0);
  EXPECT_EQ(probe->b, 0.0);
  // The last byte of the array shows that the zeros reach through the whole member.
  EXPECT_EQ(probe->text[15], 0);
  EXPECT_EQ(probe->pointer, nullptr);
  delete probe;
}

TEST(Memory, AllocationFamily) {
  EXPECT_EQ(memClear(nullptr, 4), nullptr);
  char* block = static_cast<char*>(qo_calloc(4, 2));
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(block[i], 0);
  std::memset(block, 'x', 8);
  // Growing from 8 to 16 bytes must keep the old content; byte 7 is the last of it. The upper 8
  // bytes have no known value until memClear.
  block = static_cast<char*>(qo_realloc(block, 16));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block[7], 'x');
  EXPECT_EQ(memClear(block, 16), block);
  EXPECT_EQ(block[7], 0);
  qo_free(block);
  qo_free(nullptr);
}

}  // namespace
