// The media object on an X display, as a person uses it: the Play button
// clicked with the pointer, the video's pictures on the screen while it
// plays, the buttons swapped back at its end.
#include <gtest/gtest.h>

#include <memory>

#include "controls/media.h"
#include "platform/controls/track_bar.h"
#include "platform/media/mci.h"
#include "platform/testkit/media_files.h"
#include "platform/testkit/temp_folder.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "tests/platform/window_test_support.h"
#include "tests/platform/x_display.h"

namespace {

class MediaOnDisplay : public qotest::XDisplayTest {};

POINT middleOf(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

TEST_F(MediaOnDisplay, APersonPlaysAVideoWithThePlayButton) {
  qoplat::testkit::TempFolder folder;
  std::string clip = folder / "clip.avi";
  ASSERT_TRUE(qoplat::testkit::writeTestVideo(clip, 8, 80, 60));
  qotest::MessageLog log("QoMediaDisplayTop");
  HWND top = qotest::makeTopLevel("QoMediaDisplayTop", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN,
                                  RECT{40, 40, 340, 320});
  ASSERT_TRUE(top);
  std::unique_ptr<cMedia> media(newMedia(top, 7, 2, 0));
  RECT client;
  GetClientRect(top, &client);
  media->movesize(0, 0, client.right, client.bottom);
  media->show();
  ASSERT_EQ(media->open(clip.c_str()), 1);
  shownOnScreen(top);

  // The first picture shows: the pattern's left bar is light, its right one
  // blue.
  RECT movie;
  GetWindowRect(media->mciWindow(), &movie);
  std::vector<uint32_t> row = person->grab(RECT{movie.left, movie.top + 10, movie.right, movie.top + 11});
  ASSERT_EQ(row.size(), size_t(movie.right - movie.left));
  EXPECT_GT((row.front() >> 16) & 0xFF, 150u);
  EXPECT_GT(row[row.size() - 3] & 0xFF, 150u);
  EXPECT_LT((row[row.size() - 3] >> 16) & 0xFF, 80u);

  person->click(middleOf(media->buttonBar()->button(0)->wnd()));
  ASSERT_TRUE(qoplat::testkit::pumpUntil([&] { return media->pos() > 0; }, 5000)) << "playing";
  EXPECT_TRUE(media->buttonBar()->button(0)->isDisabled()) << "Play while playing";
  ASSERT_TRUE(qoplat::testkit::pumpUntil([&] { return !media->buttonBar()->button(0)->isDisabled(); }, 5000))
      << "played to its end";
  EXPECT_EQ(media->pos(), media->length());
  settle();
  EXPECT_EQ(SendMessageA(media->trackBar(), TBM_GETPOS, 0, 0), media->length());
  media.reset();
  DestroyWindow(top);
}

}  // namespace
