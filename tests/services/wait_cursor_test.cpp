#include "services/wait_cursor.h"

#include <gtest/gtest.h>

#include "platform/window/caret.h"
#include "platform/window/window.h"

namespace {

// A long operation shows the wait cursor for as long as it runs, also when
// it runs inside another, and the person gets back the cursor they had.
TEST(WaitCursor, ShowsTheWaitCursorWhileItLivesAndGivesBackTheCursorBefore) {
  const HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT);
  const HCURSOR before = LoadCursorA(nullptr, IDC_IBEAM);
  const HCURSOR kept = SetCursor(before);
  {
    cWaitCursor outer;
    EXPECT_EQ(GetCursor(), wait);
    {
      cWaitCursor inner;
      EXPECT_EQ(GetCursor(), wait);
    }
    EXPECT_EQ(GetCursor(), wait);
  }
  EXPECT_EQ(GetCursor(), before);
  SetCursor(kept);
}

}  // namespace
