// A media object of a running form: its player made with the object's
// border and placement, and the form's media events run as the player
// opens a file and plays it to its end.
#include <gtest/gtest.h>

#include "controls/media.h"
#include "core/event.h"
#include "platform/testkit/media_files.h"
#include "platform/testkit/temp_folder.h"
#include "storage/dictionary/dictionary_kinds.h"
#include "tests/forms/running_form_fixture.h"

namespace formtest {
namespace {

class FormMedia : public RunningForm {
 protected:
  void SetUp() override {
    RunningForm::SetUp();
    buildPeopleForm();
  }
  qoplat::testkit::TempFolder clips;
};

TEST_F(FormMedia, ThePlayerRunsTheMediaEvents) {
  std::string clip = clips / "clip.avi";
  ASSERT_TRUE(qoplat::testkit::writeTestVideo(clip, 5, 64, 48));
  cUserItem* player = add(ITEM_MEDIA, "Player", RECT{430, 10, 590, 170});
  player->addFlag(ITEMF_STYLE2);
  player->addFlag(ITEMF_MEDIA_STYLE2);
  for (uint16_t code : {EVENT_MEDIAOPEN, EVENT_MEDIAPLAYING, EVENT_MEDIASTOPPED})
    player->eventSetAction(code, "Proc", "Bump;1");
  cFormView* view = open(0);
  ASSERT_NE(view, nullptr) << message();
  ASSERT_TRUE(view->procSet(1, DIC_PROC, "Bump", "Count = Count + 1;")) << message();
  auto* media = static_cast<cMedia*>(view->objMediaControl("Player"));
  ASSERT_NE(media, nullptr);
  EXPECT_EQ(media->borderStyle(), 2);
  EXPECT_TRUE(IsWindowVisible(media->wnd()));
  EXPECT_EQ(view->objMediaControl("Name"), nullptr) << "not a media object";

  ASSERT_EQ(media->open(clip.c_str()), 1);
  ui.runUntilIdle();
  EXPECT_EQ(shown("Count"), "1.00") << "opened";
  ASSERT_EQ(media->play(), 1);
  ui.runUntilIdle();
  EXPECT_EQ(shown("Count"), "2.00") << "playing";
  ASSERT_TRUE(qoplat::testkit::playUntil(ui, [&] { return shown("Count") == "3.00"; })) << "stopped at the end";
  EXPECT_TRUE(ui.writePng(top, std::string(QO_TEST_BINARY_DIR) + "/form_media.png"));
  EXPECT_TRUE(boxes.shown().empty());
}

}  // namespace
}  // namespace formtest
