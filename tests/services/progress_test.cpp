/*
 * Drives the progress display through a recorder that stands in for the status window and notes
 * titles, positions and endings. The handle from initProgress goes to paintProgress and finally to
 * termProgress, and until that last call a second initProgress is refused. The running state and
 * the stop request outlive a single call, so each test ends the progress it starts.
 */
#include "services/progress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error_state.h"


namespace {

TEST(Progress, WithoutAStatusWindowNothingRuns) {
  EXPECT_FALSE(initProgress("복사"));
  paintProgress(HWND(), 10, 5);
  termProgress(HWND());
}

TEST(Progress, RepaintsInFiftiethsAndEndsAtAHundred) {
  cProgressRecorder recorder;
  HWND bar = initProgress(std::string(40, 'T').c_str());
  ASSERT_TRUE(bar);
  EXPECT_FALSE(initProgress("second"));  // one progress at a time
  ASSERT_EQ(recorder.titles.size(), 1u);
  EXPECT_EQ(recorder.titles[0], std::string(30, 'T'));
  EXPECT_EQ(recorder.positions, (std::vector<int>{1, 0}));
  recorder.positions.clear();
  for (int done = 0; done < 1000; ++done) paintProgress(bar, 1000, done);
  // Every 20 counts from done 20 (21 * 100 / 1000 = 2) to done 980.
  ASSERT_EQ(recorder.positions.size(), 49u);
  EXPECT_EQ(recorder.positions.front(), 2);
  EXPECT_EQ(recorder.positions.back(), 98);
  recorder.positions.clear();
  paintProgress(HWND(12345u), 1000, 999);     // not the running bar
  // A total of 0 paints nothing, so the percentage is not worked out from it.
  paintProgress(bar, 0, 5);
  EXPECT_TRUE(recorder.positions.empty());
  termProgress(bar);
  EXPECT_EQ(recorder.ended, 1);
  HWND again = initProgress("again");  // a new one may start once the last ended
  EXPECT_TRUE(again);
  termProgress(again);
}

TEST(Progress, ATitleIsCutBeforeADoubleByteCharacterThatWouldNotFit) {
  cProgressRecorder recorder;
  std::string korean;
  for (int i = 0; i < 20; ++i) korean += "가";
  // One byte for the "a" and fourteen characters of two bytes make 29, one short of the limit of
  // 30.
  HWND bar = initProgress(("a" + korean).c_str());
  ASSERT_TRUE(bar);
  // 30 bytes would end in the first half of the fifteenth character.
  EXPECT_EQ(recorder.titles.at(0), "a" + korean.substr(0, 28));
  termProgress(bar);
}

TEST(Progress, AStopAskedForIsAnsweredOnceWithTheRunCancelledMessage) {
  cProgressRecorder recorder;
  HWND bar = initProgress("x");
  EXPECT_EQ(progressRunning(), 1);
  EXPECT_EQ(progressCancelAsked(), 0);
  progressAskCancel();
  // Asking takes the request away: this call answers 1 and leaves the message, the next one
  // answers 0.
  EXPECT_EQ(progressCancelAsked(), 1);
  EXPECT_STREQ(qoErrorGetMsg().data(), "실행이 취소되었습니다 !!");
  qoErrorClear();
  EXPECT_EQ(progressCancelAsked(), 0);
  termProgress(bar);
  EXPECT_EQ(progressRunning(), 0);
}

TEST(Progress, SmallTotalsRepaintAtEveryCount) {
  cProgressRecorder recorder;
  HWND bar = initProgress("x");
  recorder.positions.clear();
  // A fiftieth of 10 is less than one count, so no call is skipped: done 0 gives 1 * 100 / 10 = 10
  // and done 9 gives 100.
  for (int done = 0; done < 10; ++done) paintProgress(bar, 10, done);
  EXPECT_EQ(recorder.positions, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
  termProgress(bar);
}

}  // namespace
