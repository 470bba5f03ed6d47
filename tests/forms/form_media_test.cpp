// A media object of a running form: its player made with the object's
// border and placement, and the form's media events run as the player
// opens a file and plays it to its end.
#include <gtest/gtest.h>

#include "controls/media.h"
#include "core/document_messages.h"
#include "core/alias_list.h"
#include "core/event.h"
#include "language/actions/action.h"
#include "platform/testkit/media_files.h"
#include "platform/testkit/temp_folder.h"
#include "services/app_info.h"
#include "storage/dictionary/dictionary_kinds.h"
#include "tests/forms/running_form_fixture.h"

namespace formtest {
namespace {

// The player is driven from both sides: the tests call the control directly and watch the form's
// procedures react, or run procedures and compare what they report with the control. Both ways the
// result arrives in the Count box, read after the message loop has gone idle. The media item and
// its event actions are set up before the form opens, while procedures are given to the open view.
class FormMedia : public RunningForm {
 protected:
  void SetUp() override {
    RunningForm::SetUp();
    buildPeopleForm();
  }
  // Runs a procedure of the form, as a button does.
  void run(cFormView* view, const std::string& source) {
    // Each call stores its source under the same name, replacing the last one. A failed assertion
    // leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(view->procSet(1, DIC_PROC, "Step", source.c_str())) << message();
    cAction action("Proc", "Step;1");
    // The action lives on the stack, so it has to be sent and not posted: the call returns once
    // the message is handled.
    SendMessageA(view->wnd(), DOC_RUNACTION, 0, reinterpret_cast<LPARAM>(&action));
    ui.runUntilIdle();
  }
  // What the Count box shows, "" for nothing.
  std::string counted() const { return text(edit("Count")->text()); }
  qoplat::testkit::TempFolder clips;
};

TEST_F(FormMedia, ThePlayerRunsTheMediaEvents) {
  std::string clip = clips / "clip.avi";
  ASSERT_TRUE(qoplat::testkit::writeTestVideo(clip, 5, 64, 48));
  cUserItem* player = add(ITEM_MEDIA, "Player", RECT{430, 10, 590, 170});
  player->addFlag(ITEMF_STYLE2);
  player->addFlag(ITEMF_MEDIA_STYLE2);
  // All three events run the same procedure, so Count tells how many have fired: 1 after opening,
  // 2 once playing, 3 at the end.
  for (uint16_t code : {EVENT_MEDIAOPEN, EVENT_MEDIAPLAYING, EVENT_MEDIASTOPPED})
    player->eventSetAction(code, "Proc", "Bump;1");
  cFormView* view = open(0);
  ASSERT_NE(view, nullptr) << message();
  // Bump is stored after the events were bound to it by name, but before open() on the player can
  // raise the first of them.
  ASSERT_TRUE(view->procSet(1, DIC_PROC, "Bump", "Count = Count + 1;")) << message();
  auto* media = static_cast<cMedia*>(view->objects.objMediaControl("Player"));
  ASSERT_NE(media, nullptr);
  EXPECT_EQ(media->borderStyle(), 2);
  EXPECT_TRUE(IsWindowVisible(media->wnd()));
  EXPECT_EQ(view->objects.objMediaControl("Name"), nullptr) << "not a media object";

  ASSERT_EQ(media->open(clip.c_str()), 1);
  ui.runUntilIdle();
  EXPECT_EQ(shown("Count"), "1.00") << "opened";
  ASSERT_EQ(media->play(), 1);
  ui.runUntilIdle();
  EXPECT_EQ(shown("Count"), "2.00") << "playing";
  // Nothing calls for a stop; the third event has to come from the clip running out.
  ASSERT_TRUE(qoplat::testkit::playUntil(ui, [&] { return shown("Count") == "3.00"; })) << "stopped at the end";
  EXPECT_TRUE(ui.writePng(top, std::string(QO_TEST_BINARY_DIR) + "/form_media.png"));
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(FormMedia, ProceduresOpenMoveAndShapeThePlayerThroughItsMethods) {
  // A file name without a folder is the form's neighbour.
  std::string clip = folder / "clip.avi";
  ASSERT_TRUE(qoplat::testkit::writeTestVideo(clip, 5, 64, 48));
  add(ITEM_MEDIA, "Player", RECT{430, 10, 590, 170});
  cFormView* view = open(0);
  ASSERT_NE(view, nullptr) << message();
  auto* media = static_cast<cMedia*>(view->objects.objMediaControl("Player"));
  ASSERT_NE(media, nullptr);
  // Not open yet gives 0 * 10, and a successful open adds 1; a player already open would make it
  // 11.
  run(view, "Count = Player.isOpened() * 10 + Player.open(\"clip.avi\");");
  EXPECT_EQ(counted(), "1.00") << message();
  EXPECT_TRUE(media->isOpened());
  run(view, "Count = Player.length();");
  EXPECT_EQ(counted(), std::to_string(media->length()) + ".00");
  // Guards the comparison above, which would also hold if both lengths were 0.
  EXPECT_GT(media->length(), 0);
  // The leading 100 keeps both flags readable as digits: 100 means both hidden, and 101 below
  // means the track is back while the buttons stay hidden.
  run(view, "Player.hideButtons(); Player.hideTrack(); Count = 100 + Player.isButtonVisible() * 10 + Player.isTrackVisible();");
  EXPECT_EQ(counted(), "100.00");
  EXPECT_FALSE(media->isButtonVisible());
  run(view, "Player.showTrack(); Count = 100 + Player.isButtonVisible() * 10 + Player.isTrackVisible();");
  EXPECT_EQ(counted(), "101.00");
  // The set returns 1, giving the 10000. The volume is compared with what the control reports, not
  // with 300.
  run(view, "Count = Player.setVolume(300) * 10000 + Player.volume();");
  EXPECT_EQ(counted(), std::to_string(10000 + media->volume()) + ".00");
  run(view, "Player.setPosition(200); Count = Player.position();");
  EXPECT_EQ(counted(), std::to_string(media->pos()) + ".00");
  run(view, "Player.close(); Count = Player.isOpened() + 7;");
  EXPECT_EQ(counted(), "7.00");
  EXPECT_FALSE(media->isOpened());

  // A name under a path alias opens the file the alias stands for.
  ASSERT_TRUE(qoplat::testkit::writeTestVideo(clips / "aliased.avi", 3, 32, 24));
  cAliasList aliases;
  aliases.append("CLIPS", clips.path().c_str());
  qoApp()->setAliasPath(aliases);
  run(view, "Count = Player.open(\"CLIPS:aliased.avi\") + 20;");
  // The alias list belongs to the whole application, so it is emptied before other tests can see
  // it, but only after the run above has resolved the name.
  qoApp()->setAliasPath(cAliasList());
  EXPECT_EQ(counted(), "21.00") << message();
  EXPECT_TRUE(media->isOpened());
  EXPECT_TRUE(boxes.shown().empty());
}

}  // namespace
}  // namespace formtest
