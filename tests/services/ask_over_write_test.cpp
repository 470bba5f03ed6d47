/*
 * Checks that the overwrite question is put only when the file exists, and that its Yes or No
 * comes back as 1 or 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/error_state.h"
#include "platform/testkit/message_boxes.h"
#include "platform/testkit/temp_folder.h"
#include "platform/ui/message_box.h"
#include "services/message_boxes.h"

namespace {

TEST(AskOverWrite, AsksOnlyForAnExistingFile) {
  qoplat::testkit::TempFolder dir;
  qoplat::testkit::MessageBoxRecorder boxes;
  EXPECT_EQ(MbAskOverWrite(HWND(), (dir / "none.fd").c_str()), 1);
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_FALSE(qoErrorPending());
  dir.write("form.fd", "FD");
  boxes.script({IDNO, IDYES});
  // The disk holds form.fd, so the name is found whatever its case. The script is used in order:
  // IDNO gives 0, then IDYES gives 1.
  EXPECT_EQ(MbAskOverWrite(HWND(), (dir / "FORM.FD").c_str()), 0);
  EXPECT_EQ(MbAskOverWrite(HWND(), (dir / "FORM.FD").c_str()), 1);
  ASSERT_EQ(boxes.shown().size(), 2u);
  EXPECT_EQ(boxes.shown()[0].text, "\"" + (dir / "FORM.FD") + "\"\n같은 이름의 서류가 있습니다.\n겹쳐 쓸까요?");
  EXPECT_EQ(boxes.shown()[0].style, static_cast<UINT>(MB_ICONQUESTION | MB_YESNO));
}

}  // namespace
