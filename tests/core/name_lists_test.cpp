/*
 * Checks two lists of texts reached by index: cAliasList with pairs of alias and path, and
 * cFileList with file names. Both keep copies, so later changes to the caller's buffer or to the
 * list copied from do not show. Adding returns the index of the new entry, and removing returns
 * the new count.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/alias_list.h"
#include "core/file_list.h"

namespace {

TEST(AliasList, KeepsOrderCutsFieldsAndCopies) {
  cAliasList list;
  EXPECT_EQ(list.append("B", "C:\\b"), 0);
  EXPECT_EQ(list.insert(0, "A", "C:\\a"), 0);
  EXPECT_EQ(list.insert(9, "C", "C:\\c"), 2);  // past the end: appended
  ASSERT_EQ(list.count(), 3);
  EXPECT_STREQ(list.alias(0), "A");
  EXPECT_STREQ(list.alias(2), "C");
  list.setPath(1, "D:\\bb");
  // There is no entry 7, so this call must change nothing.
  list.setAlias(7, "ignored");
  EXPECT_STREQ(list.path(1), "D:\\bb");
  // 39 bytes and a two-byte character do not fit in 40: the character is dropped whole.
  std::string longAlias = std::string(39, 'x') + "가";
  list.setAlias(0, longAlias.c_str());
  EXPECT_EQ(list.alias(0).length(), 39);
  cAliasList copy(list);
  list.removeAll();
  EXPECT_EQ(list.count(), 0);
  ASSERT_EQ(copy.count(), 3);
  EXPECT_STREQ(copy.path(2), "C:\\c");
  EXPECT_EQ(copy.remove(1), 2);
  EXPECT_EQ(copy.remove(5), -1);
  EXPECT_STREQ(copy.alias(1), "C");
  list = copy;
  EXPECT_EQ(list.count(), 2);
}

TEST(FileList, OwnsCopiesOfNames) {
  cFileList files;
  char name[] = "a.yb";
  EXPECT_EQ(files.append(name), 0);
  // Changes the caller's buffer between two appends; the first entry must still read a.yb.
  name[0] = 'b';
  EXPECT_EQ(files.append(name), 1);
  EXPECT_STREQ(files.item(0), "a.yb");
  EXPECT_STREQ(files.item(1), "b.yb");
  EXPECT_EQ(files.item(2), nullptr);
  EXPECT_EQ(files.remove(0), 1);
  EXPECT_STREQ(files.item(0), "b.yb");
  files.removeAll();
  EXPECT_EQ(files.count(), 0);
}

}  // namespace
