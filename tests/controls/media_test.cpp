// The media object: a small video opened, played to its end through the
// button bar, moved through the track bar and the position functions, its
// picture drawn, its mode changes told to the parent, its layout by style
// and its keys and clicks handed on.
#include "controls/media.h"

#include <memory>

#include "control_windows.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "platform/controls/track_bar.h"
#include "platform/media/mci.h"
#include "platform/testkit/media_files.h"
#include "platform/testkit/temp_folder.h"
#include "platform/window/keys.h"
#include "platform/window/window.h"

namespace {

using controltest::ControlWindows;
using controltest::str;

// Objects from `newMedia` go back through `deleteMedia`, so the fixture's smart pointer must not
// fall back on plain `delete`.
struct MediaDeleter {
  void operator()(cMedia* media) const { deleteMedia(media); }
};
using MediaPtr = std::unique_ptr<cMedia, MediaDeleter>;

// One test video serves the whole suite, while every test makes its own control and reads what it
// told the parent from the inherited `notes`.
class Media : public ControlWindows {
 protected:
  static void SetUpTestSuite() {
    video() = std::make_unique<qoplat::testkit::TempFolder>();
    // Ten pictures of 80 x 60, which the tests then see as a length of 1000. The result is kept
    // because tests that need the clip assert it before opening the file.
    made() = qoplat::testkit::writeTestVideo(*video() / "clip.avi", 10, 80, 60);
  }
  // Drops the folder when the suite ends instead of leaving it to the destruction of static
  // objects at program exit.
  static void TearDownTestSuite() { video().reset(); }
  // Returns a reference to a function-local static, so set-up and tear-down can assign through it
  // and no separate definition of a static member is needed.
  static std::unique_ptr<qoplat::testkit::TempFolder>& video() {
    static std::unique_ptr<qoplat::testkit::TempFolder> folder;
    return folder;
  }
  static bool& made() {
    static bool ok = false;
    return ok;
  }
  // Dereferences the folder pointer, so it may be called only between suite set-up and tear-down.
  std::string clip() const { return *video() / "clip.avi"; }

  MediaPtr make(uint32_t style = 0, int border = 2) {
    MediaPtr media(newMedia(parent, 50, border, style));
    media->movesize(10, 10, 240, 200);
    media->show();
    ui.runUntilIdle();
    return media;
  }
  // The enabled buttons, as a string of their first letters in bar order
  // ('-' for a disabled one).
  static std::string enabled(const cMedia& media) {
    std::string out;
    // Nine letters for the bar's positions: `kButtonCount` must not grow past them without a new
    // letter here and longer expected strings in the tests.
    const char letters[] = "PASHBFERJ";
    for (int i = 0; i < cMedia::kButtonCount; ++i)
      out += media.buttonBar()->button(i)->isDisabled() ? '-' : letters[i];
    return out;
  }
  // The same notification code carries every mode change the tests look at, not just opening; its
  // value tells open, play and stop apart.
  std::vector<int32_t> modes() const {
    std::vector<int32_t> out;
    for (const auto& n : notes)
      if (n.code == NOTI_MEDIAOPENED) out.push_back(n.value);
    return out;
  }
  // The index is the button's position in the bar, the same one that `enabled()` uses: 0 is Play,
  // 3 Home, 4 and 5 the steps, 6 End.
  void clickButton(const cMedia& media, int index) {
    HWND button = media.buttonBar()->button(index)->wnd();
    click(button, 5, 5);
  }
};

TEST_F(Media, OpensAFileAndPlaysItThroughTheButtons) {
  ASSERT_TRUE(made());
  MediaPtr media = make();
  EXPECT_EQ(enabled(*media), "---------") << "nothing to play";
  EXPECT_EQ(media->play(), 0);
  EXPECT_EQ(media->open("/nowhere/clip.avi"), 0);
  // `rfind` with position 0 tests for a prefix: the message must begin with the file-not-found
  // text, but whatever follows it is left open.
  EXPECT_EQ(str(qoErrorGetMsg()).rfind(kMsgFileNotFound, 0), 0u) << "the file layer's message";
  EXPECT_FALSE(media->isOpened());

  ASSERT_EQ(media->open(clip().c_str()), 1);
  EXPECT_EQ(modes(), std::vector<int32_t>{MCI_MODE_OPEN});
  EXPECT_EQ(enabled(*media), "P--HBFE--");
  EXPECT_EQ(media->length(), 1000);
  // The track bar's range equals the media length, so its positions can be compared with media
  // positions without scaling.
  EXPECT_EQ(SendMessageA(media->trackBar(), TBM_GETRANGEMAX, 0, 0), 1000);
  ui.runUntilIdle();
  // The first picture is in the window before anything plays.
  COLORREF first = ui.pixel(media->mciWindow(), 3, 10);
  EXPECT_GT(GetRValue(first), 150);

  clickButton(*media, 0);
  EXPECT_EQ(modes(), (std::vector<int32_t>{MCI_MODE_OPEN, MCI_MODE_PLAY}));
  EXPECT_EQ(enabled(*media), "-ASHBFE--") << "while playing";
  // Open and play are already in the list, so a third entry means that the play has ended or
  // changed mode; the next check says which.
  ASSERT_TRUE(qoplat::testkit::playUntil(ui, [&] { return modes().size() >= 3; }));
  EXPECT_EQ(modes().back(), MCI_MODE_STOP) << "the end of the play is told";
  EXPECT_EQ(enabled(*media), "P--HBFE--");
  EXPECT_EQ(SendMessageA(media->trackBar(), TBM_GETPOS, 0, 0), 1000) << "the track bar followed";
  EXPECT_TRUE(ui.writePng(top, std::string(QO_TEST_BINARY_DIR) + "/media_control.png"));

  // Stops and seeks outside a play tell nothing.
  notes.clear();
  EXPECT_EQ(media->stop(), 1);
  EXPECT_EQ(media->home(), 1);
  ui.advance(200);
  EXPECT_TRUE(modes().empty());
  media->close();
  EXPECT_EQ(enabled(*media), "---------");
  // The track had reached 1000 before, so this shows that closing resets the position.
  EXPECT_EQ(media->pos(), 0);
}

TEST_F(Media, PositionsAreKeptWithinTheFile) {
  ASSERT_TRUE(made());
  MediaPtr media = make();
  EXPECT_EQ(media->step(0), 1) << "even with nothing open";
  EXPECT_EQ(media->setPos(100), 0);
  ASSERT_EQ(media->open(clip().c_str()), 1);
  struct Case {
    long to;
    long at;
  } cases[] = {{400, 400}, {-5, 0}, {5000, 1000}, {0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(media->setPos(c.to), 1) << c.to;
    EXPECT_EQ(media->pos(), c.at) << c.to;
  }
  EXPECT_EQ(media->setPos(300), 1);
  EXPECT_EQ(media->step(0), 1);
  EXPECT_EQ(media->pos(), 300);
  // A step button moves by 200 here: 300 + 200 = 500, and two steps back from there give 100.
  clickButton(*media, 5);  // Step Forward
  EXPECT_EQ(media->pos(), 500);
  clickButton(*media, 4);  // Step Backward
  clickButton(*media, 4);
  EXPECT_EQ(media->pos(), 100);
  clickButton(*media, 6);  // End
  EXPECT_EQ(media->pos(), 1000);
  clickButton(*media, 3);  // Home
  EXPECT_EQ(media->pos(), 0);
  EXPECT_EQ(media->end(), 1);
  EXPECT_EQ(media->pos(), 1000);

  // Dragging the track bar's thumb to the middle seeks there.
  media->home();
  // The thumb's rectangle depends on the position, so it is read only after `home()` has moved it
  // to the start.
  RECT thumb{};
  SendMessageA(media->trackBar(), TBM_GETTHUMBRECT, 0, LPARAM(&thumb));
  RECT channel{};
  SendMessageA(media->trackBar(), TBM_GETCHANNELRECT, 0, LPARAM(&channel));
  POINT from{(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
  POINT to{(channel.left + channel.right) / 2, from.y};
  ui.drag(media->trackBar(), from, to);
  ui.runUntilIdle();
  // The control is 240 pixels wide for 1000 units, so one pixel is worth more than four units and
  // the drop cannot hit 500 exactly.
  EXPECT_NEAR(media->pos(), 500, 60);
  EXPECT_EQ(media->speed(), 1000);
  EXPECT_EQ(media->setSpeed(2000), 1);
  EXPECT_EQ(media->speed(), 2000);
  EXPECT_EQ(media->setVolume(500), 1);
  EXPECT_EQ(media->volume(), 500);
}

TEST_F(Media, TheVideoTakesTheRoomTheBarsLeaveByStyle) {
  ASSERT_TRUE(made());
  // The two flags choose which layout rule is checked below; with both false the video must fill
  // the free room, and the visibility and focus checks run as well.
  struct Case {
    uint32_t style;
    bool natural;
    bool fit;
  } cases[] = {{0, false, false}, {cMedia::kNaturalSize, true, false}, {cMedia::kFitKeepingAspect, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    MediaPtr media = make(c.style);
    ASSERT_EQ(media->open(clip().c_str()), 1);
    RECT client;
    GetClientRect(media->wnd(), &client);
    // What remains for the video once the button bar and the track bar have taken their heights
    // from the client area.
    int freeHeight = client.bottom - media->buttonBar()->size().cy - cMedia::kTrackHeight;
    RECT movie;
    GetWindowRect(media->mciWindow(), &movie);
    // `GetWindowRect` answers in screen coordinates, while the centring below is worked out inside
    // the control.
    POINT at{movie.left, movie.top};
    ScreenToClient(media->wnd(), &at);
    int width = movie.right - movie.left;
    int height = movie.bottom - movie.top;
    if (c.natural) {
      EXPECT_EQ(width, 80);
      EXPECT_EQ(height, 60);
      EXPECT_EQ(at.x, (client.right - 80) / 2);
      EXPECT_EQ(at.y, (freeHeight - 60) / 2);
    } else if (c.fit) {
      // The smaller ratio wins, so neither side overflows. With a client 236 wide and 120 free
      // rows the ratios are 2.95 and 2.0, which gives 160 x 120.
      double scale = std::min(client.right / 80.0, freeHeight / 60.0);
      EXPECT_EQ(width, int(80 * scale));
      EXPECT_EQ(height, int(60 * scale));
    } else {
      EXPECT_EQ(width, client.right);
      EXPECT_EQ(height, freeHeight);
      // Hiding the track bar gives its room to the video, and the focus
      // stays with the control.
      media->showTrack(0);
      EXPECT_FALSE(media->isTrackVisible());
      GetWindowRect(media->mciWindow(), &movie);
      EXPECT_EQ(movie.bottom - movie.top, freeHeight + cMedia::kTrackHeight);
      notes.clear();
      SetFocus(media->wnd());
      ui.runUntilIdle();
      EXPECT_EQ(codes(), std::vector<WPARAM>{NOTI_ACTIVATED});
      media->showTrack(1);
      // The focus must leave first, so that the next `SetFocus` is a real change that the control
      // can hand to its visible track bar.
      SetFocus(parent);
      SetFocus(media->wnd());
      EXPECT_EQ(GetFocus(), media->trackBar());
      media->showButtons(0);
      EXPECT_FALSE(media->isButtonVisible());
      EXPECT_FALSE(IsWindowVisible(media->buttonBar()->wnd()));
      media->showButtons(1);
      EXPECT_TRUE(IsWindowVisible(media->buttonBar()->wnd()));
    }
  }
}

TEST_F(Media, TheVideoWindowHandsKeysAndClicksToTheForm) {
  ASSERT_TRUE(made());
  MediaPtr media = make();
  ASSERT_EQ(media->open(clip().c_str()), 1);
  notes.clear();
  click(media->mciWindow(), 12, 7);
  ASSERT_FALSE(notes.empty());
  EXPECT_EQ(notes.back().code, WPARAM(NOTI_MOUSEDOWN));
  // The point arrives in the video window's own coordinates, not shifted by its place in the
  // control or the parent.
  EXPECT_EQ(notes.back().x, 12);
  EXPECT_EQ(notes.back().y, 7);
  SetFocus(media->mciWindow());
  notes.clear();
  pressKey(VK_HOME);
  // A letter key produces no notification at all, so the single note expected below must come from
  // Home.
  pressKey('A');
  ASSERT_EQ(notes.size(), 1u) << "only the keys that leave the control";
  EXPECT_EQ(notes[0].code, WPARAM(NOTI_KEYDOWN));
  EXPECT_EQ(notes[0].key, VK_HOME);
}

TEST_F(Media, AFileThatCannotBePlayedLeavesTheControlEmpty) {
  MediaPtr media = make();
  qoplat::testkit::TempFolder folder;
  // The explicit length 16 keeps the zero bytes, which would otherwise end the string early. The
  // literal is split before `AVI` because `A` is a hex digit and would be read as part of the
  // `\x00` escape. A plausible header followed by filler makes a file that exists but cannot be
  // played.
  folder.write("broken.avi", std::string("RIFF\x10\x00\x00\x00" "AVI LIST", 16) + std::string(200, '\x07'));
  EXPECT_EQ(media->open((folder / "broken.avi").c_str()), 0);
  EXPECT_FALSE(media->isOpened());
  EXPECT_EQ(media->mciWindow(), nullptr);
  // A failed open is reported by the return value alone; the parent hears of no mode change.
  EXPECT_TRUE(modes().empty());
  EXPECT_EQ(enabled(*media), "---------");
}

}  // namespace
