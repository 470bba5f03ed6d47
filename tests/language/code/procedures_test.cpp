/*
 * Exercises a list of named code texts by adding, changing, removing and copying entries, then
 * checking return values (1 for success, 0 for failure), the error message and what remains in the
 * list.
 */
#include "language/code/procedures.h"

#include <gtest/gtest.h>

#include "core/error_state.h"
#include "tests/support/error_text.h"

namespace {

TEST(Procedures, LastOfANameWins) {
  cProcList list;
  EXPECT_EQ(list.add("p", "first"), 1);
  EXPECT_EQ(list.add("p", "second"), 1);
  EXPECT_EQ(list.count(), 2);
  cString out;
  EXPECT_EQ(list.code("p", out), 1);
  EXPECT_STREQ(out.data(), "second");
  // Removal takes out just the newest "p", so the earlier entry answers the next lookup.
  EXPECT_EQ(list.remove("p"), 1);
  EXPECT_EQ(list.code("p", out), 1);
  EXPECT_STREQ(out.data(), "first");
  EXPECT_EQ(list.code("P", out), 0);  // names compare exactly
  EXPECT_EQ(message(), "Specified procedure 'P' does not exist.");
  EXPECT_EQ(out.data(), nullptr);
}

TEST(Procedures, NamesMustBeGiven) {
  cProcList list;
  // Starts non-empty so that the null check below proves a failed lookup resets the output.
  cString out = "stale";
  qoErrorClear();
  EXPECT_EQ(list.code("", out), 0);
  EXPECT_EQ(out.data(), nullptr);
  EXPECT_EQ(message(), "Procedure name is not specified.");
  EXPECT_EQ(list.add(nullptr, "x"), 0);
  EXPECT_EQ(list.remove(""), 0);
  EXPECT_EQ(list.remove("none"), 0);
  EXPECT_EQ(message(), "Specified procedure 'none' does not exist.");
}

TEST(Procedures, ChangeReplacesOrAdds) {
  cProcList list;
  EXPECT_EQ(list.change("a", "x = 1;"), 1);
  EXPECT_EQ(list.count(), 1);
  EXPECT_EQ(list.change("a", "x = 2;"), 1);
  EXPECT_EQ(list.count(), 1);
  EXPECT_STREQ(list.item(0)->code.data(), "x = 2;");
  EXPECT_STREQ(list.name(0), "a");
  // With one entry, index 1 is just past the end; out-of-range indexes yield null.
  EXPECT_EQ(list.name(1), nullptr);
  EXPECT_EQ(list.item(-1), nullptr);
  EXPECT_EQ(list.change("", "x"), 0);
}

TEST(Procedures, AssignmentCopies) {
  cProcList a;
  a.add("one", "1");
  a.add("two", "2");
  cProcList b;
  b.add("old", "0");
  b = a;
  // Two, not three: assignment drops "old" first.
  ASSERT_EQ(b.count(), 2);
  EXPECT_STREQ(b.name(1), "two");
  // Emptying the source shows that b keeps its own entries.
  a.removeAll();
  EXPECT_STREQ(b.item(1)->code.data(), "2");
}

}  // namespace
