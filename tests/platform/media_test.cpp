// Sound and video through the multimedia services: wave files, MIDI on the
// sequencer, the audio CD, media files asked for their picture size, and
// the MCI window drawing a video. Sound plays to nothing (the test
// programs are headless), at its real pace.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/media/mci.h"
#include "platform/media/media_stream.h"
#include "platform/testkit/media_files.h"
#include "platform/testkit/temp_folder.h"
#include "platform/window/window_styles.h"
#include "tests/platform/focused_window.h"

using qoplat::testkit::playUntil;

namespace {

// Fixture that pairs a 400 ms tone in a temporary folder with the base's window. Tests send
// commands through `answer` or straight to MCI, then read the outcome from the message log, so
// whatever they leave open or set in the environment is undone in TearDown.
struct MediaFiles : qotest::FocusedWindow {
  qoplat::testkit::TempFolder folder;
  std::string wave;
  void SetUp() override {
    FocusedWindow::SetUp();
    wave = folder / "tone.wav";
    folder.write("tone.wav", qoplat::testkit::toneWaveBytes(400));
  }
  // Open devices, a playing sound and environment variables belong to the process, not the
  // fixture, and would leak into the next test. Devices are closed while `w` still exists, since a
  // play may have named it for its notification.
  void TearDown() override {
    mciSendStringA("close all", nullptr, 0, nullptr);
    PlaySoundA(nullptr, nullptr, 0);
    unsetenv("QO_AUDIO_SINK");
    unsetenv("QO_CD_DEVICE");
    DestroyWindow(w);
  }
  // Returns the reply text and hands the error code out through `error` when asked. The buffer
  // starts empty, so a command that writes no reply yields "".
  std::string answer(const std::string& command, MCIERROR* error = nullptr) {
    char text[128] = "";
    MCIERROR e = mciSendStringA(command.c_str(), text, sizeof text, w);
    if (error) *error = e;
    return text;
  }
  // Scans the log from its start and reports the first notification found; `how` stays untouched
  // when there is none. A second notification in the same test would be hidden by the first.
  bool notified(WPARAM* how) {
    for (const auto& l : log.entries)
      if (l.message == MM_MCINOTIFY) {
        *how = l.wParam;
        return true;
      }
    return false;
  }
  std::string errorText(MCIERROR e) {
    char text[300];
    mciGetErrorStringA(e, text, sizeof text);
    return text;
  }
};

TEST_F(MediaFiles, AWaveFilePlaysToItsEndAndTellsTheWindow) {
  MCIERROR e = 0;
  // The reply to an open is the device number. Expecting 1 means numbering must start over if an
  // earlier test in the same process opened devices.
  EXPECT_EQ(answer("open \"" + wave + "\" type waveaudio alias tone wait", &e), "1");
  ASSERT_EQ(e, 0u) << errorText(e);
  EXPECT_NEAR(std::stol(answer("status tone length")), 400, 5) << "the duration in milliseconds";
  int64_t started = qoplat::media::realNowMs();
  ASSERT_EQ(mciSendStringA("play tone notify", nullptr, 0, w), 0u);
  WPARAM how = 0;
  ASSERT_TRUE(playUntil(ui, [&] { return notified(&how); }));
  EXPECT_EQ(how, WPARAM(MCI_NOTIFY_SUCCESSFUL));
  // The 50 ms below the tone's 400 allow for timing slack, while a play that skips through the
  // data still fails.
  EXPECT_GE(qoplat::media::realNowMs() - started, 350) << "played at its real pace";
  EXPECT_EQ(answer("status tone position"), "400");
  EXPECT_EQ(mciSendStringA("close tone", nullptr, 0, nullptr), 0u);
  EXPECT_EQ(mciSendStringA("close tone", nullptr, 0, nullptr), MCIERR_INVALID_DEVICE_NAME);
}

TEST_F(MediaFiles, StoppingAPlayTellsTheWindowItWasAborted) {
  ASSERT_EQ(mciSendStringA(("open \"" + wave + "\" alias tone").c_str(), nullptr, 0, nullptr), 0u);
  ASSERT_EQ(mciSendStringA("play tone notify", nullptr, 0, w), 0u);
  EXPECT_EQ(mciSendStringA("stop tone", nullptr, 0, nullptr), 0u);
  // The notification arrives as a window message, so the queue has to run before the log is
  // searched.
  ui.runUntilIdle();
  WPARAM how = 0;
  ASSERT_TRUE(notified(&how));
  EXPECT_EQ(how, WPARAM(MCI_NOTIFY_ABORTED));
}

TEST_F(MediaFiles, TheWavePlayerPlaysAndStops) {
  EXPECT_TRUE(PlaySoundA(wave.c_str(), nullptr, SND_FILENAME | SND_ASYNC));
  // The asynchronous call returns while the tone is still sounding; stopping it here keeps it out
  // of the timed play below.
  EXPECT_TRUE(PlaySoundA(nullptr, nullptr, 0)) << "stops the sound";
  int64_t started = qoplat::media::realNowMs();
  EXPECT_TRUE(PlaySoundA(wave.c_str(), nullptr, SND_FILENAME | SND_SYNC));
  EXPECT_GE(qoplat::media::realNowMs() - started, 350) << "a synchronous sound returns at its end";
  EXPECT_FALSE(PlaySoundA((folder / "missing.wav").c_str(), nullptr, SND_FILENAME | SND_ASYNC));
  // Set after the plays that need a sink, because it holds for the rest of the test. The missing
  // device then shows up in MCI at the open, before any play.
  setenv("QO_AUDIO_SINK", "none", 1);
  EXPECT_FALSE(PlaySoundA(wave.c_str(), nullptr, SND_FILENAME | SND_ASYNC)) << "no sound device";
  MCIERROR e = 0;
  answer("open \"" + wave + "\" alias tone", &e);
  EXPECT_EQ(e, MCIERR_WAVE_OUTPUTSUNSUITABLE);
  EXPECT_EQ(errorText(e), "No sound device is available to play this file.");
}

// Damaged and foreign files are refused with an MCI error, promptly, and
// leave nothing open.
TEST_F(MediaFiles, DamagedFilesAreRefusedWithoutHanging) {
  std::string good = qoplat::testkit::toneWaveBytes(300);
  std::string badSizes = good;
  // Bytes 40 to 43 hold the data length in a plain 44-byte wave header. Little-endian, these four
  // read 0x7FFFFFFF, about 2 GB, for a 300 ms tone.
  std::memcpy(&badSizes[40], "\xFF\xFF\xFF\x7F", 4);  // data longer than the file
  std::string badFormat = good;
  std::memcpy(&badFormat[20], "\x55\x00", 2);  // a format code nobody decodes
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty.wav", ""},
      {"text.wav", "this is no sound at all, only some words\n"},
      {"header.wav", good.substr(0, 30)},
      {"zeros.avi", std::string(4096, '\0')},
      {"badformat.wav", badFormat},
      {"midi.mid", "MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xE0MTrk\xFF\xFF\xFF\xFF"},
  };
  for (const Case& c : cases) {
    folder.write(c.name, c.bytes);
    int64_t started = qoplat::media::realNowMs();
    MCIERROR e = 0;
    answer("open \"" + folder / c.name + "\" alias damaged", &e);
    EXPECT_NE(e, 0u) << c.name;
    // The open may use up the stream's own waiting time, plus one second of slack for a busy
    // machine.
    EXPECT_LT(qoplat::media::realNowMs() - started, qoplat::media::kStreamWaitMs + 1000) << c.name;
    // A refused open must release its alias. The next round uses the same one, and a leftover
    // would make it fail as a duplicate instead of for its damaged file.
    EXPECT_EQ(mciGetDeviceIDA("damaged"), 0u) << c.name;
    EXPECT_FALSE(PlaySoundA((folder / c.name).c_str(), nullptr, SND_FILENAME | SND_ASYNC)) << c.name;
  }
  // A wave whose sizes claim more than there is still plays what there is.
  folder.write("long.wav", badSizes);
  MCIERROR e = 0;
  answer("open \"" + folder / "long.wav" + "\" alias long", &e);
  // A refusal is accepted too, but once the file opens, its play must end with a notification,
  // whatever code that carries.
  if (e == 0) {
    ASSERT_EQ(mciSendStringA("play long notify", nullptr, 0, w), 0u);
    WPARAM how = 0;
    EXPECT_TRUE(playUntil(ui, [&] { return notified(&how); }));
  }
}

TEST_F(MediaFiles, AMidiSequenceHoldsItsAliasWhilePlaying) {
  folder.write("tune.mid", qoplat::testkit::oneNoteMidiBytes());
  std::string open = "open \"" + folder / "tune.mid" + "\" type sequencer alias myseq wait";
  MCIERROR e = mciSendStringA(open.c_str(), nullptr, 0, w);
  // Whether a synthesizer exists depends on the machine, so its absence skips the test; other
  // errors still fail it.
  if (e == MCIERR_SEQ_NOMIDIPRESENT) GTEST_SKIP() << "no MIDI synthesizer: " << errorText(e);
  ASSERT_EQ(e, 0u) << errorText(e);
  ASSERT_EQ(mciSendStringA("play myseq notify", nullptr, 0, w), 0u);
  // The identical command is sent while the tune plays. The success code checked at the end also
  // shows that this refused open did not disturb the running play.
  e = mciSendStringA(open.c_str(), nullptr, 0, w);
  EXPECT_EQ(e, MCIERR_DUPLICATE_ALIAS);
  EXPECT_EQ(errorText(e), "The specified alias is already being used in this application. Use a unique alias.");
  WPARAM how = 0;
  EXPECT_TRUE(playUntil(ui, [&] { return notified(&how); }));
  EXPECT_EQ(how, WPARAM(MCI_NOTIFY_SUCCESSFUL));
}

TEST_F(MediaFiles, WithoutADriveTheCdIsNotReady) {
  // Points at a path that was not created in the temporary folder, so a real drive in the machine
  // cannot change the result.
  setenv("QO_CD_DEVICE", (folder / "no-drive").c_str(), 1);
  MCIERROR e = 0;
  answer("open cdaudio", &e);
  EXPECT_EQ(e, MCIERR_DEVICE_NOT_READY);
  EXPECT_EQ(errorText(e), "The device is not ready: no audio CD drive was found or it holds no audio CD.");
  // The failed open left no device named cdaudio, so the play fails on the name, not on the drive.
  EXPECT_EQ(mciSendStringA("play cdaudio from 1 to 2 notify", nullptr, 0, w), MCIERR_INVALID_DEVICE_NAME);
}

TEST_F(MediaFiles, AVideoFileTellsItsPictureSize) {
  std::string video = folder / "clip.avi";
  ASSERT_TRUE(qoplat::testkit::writeTestVideo(video, 10, 64, 48));
  MCI_OPEN_PARMSA open{};
  open.lpstrElementName = video.c_str();
  ASSERT_EQ(mciSendCommandA(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_WAIT, DWORD_PTR(&open)), 0u);
  EXPECT_NE(open.wDeviceID, 0u);
  MCI_DGV_RECT_PARMS where{};
  // Asks for the source rectangle, the picture's own size, whose right and bottom carry width and
  // height: 64 and 48 as written above.
  ASSERT_EQ(mciSendCommandA(open.wDeviceID, MCI_WHERE, MCI_DGV_WHERE_SOURCE | MCI_WAIT, DWORD_PTR(&where)), 0u);
  EXPECT_EQ(where.rc.right, 64);
  EXPECT_EQ(where.rc.bottom, 48);
  EXPECT_EQ(mciSendCommandA(open.wDeviceID, MCI_CLOSE, MCI_WAIT, 0), 0u);
  EXPECT_EQ(mciSendCommandA(open.wDeviceID, MCI_CLOSE, MCI_WAIT, 0), MCIERR_INVALID_DEVICE_ID);
  // A sound has no picture.
  open.lpstrElementName = wave.c_str();
  // Reuses the structure, so `wDeviceID` now names the sound. It stays open until TearDown closes
  // all devices.
  ASSERT_EQ(mciSendCommandA(0, MCI_OPEN, MCI_OPEN_ELEMENT, DWORD_PTR(&open)), 0u);
  EXPECT_EQ(mciSendCommandA(open.wDeviceID, MCI_WHERE, MCI_DGV_WHERE_SOURCE, DWORD_PTR(&where)),
            MCIERR_UNSUPPORTED_FUNCTION);
}

TEST_F(MediaFiles, TheMciWindowDrawsTheVideoAndTellsItsOwner) {
  ASSERT_TRUE(MCIWndRegisterClass());
  std::string video = folder / "clip.avi";
  ASSERT_TRUE(qoplat::testkit::writeTestVideo(video, 10, 80, 60));
  // The two notify styles make the window report mode and position changes to its parent `w`,
  // where the log picks them up. Without them the waits below would find nothing.
  DWORD styles = MCIWNDF_NOPLAYBAR | MCIWNDF_NOMENU | MCIWNDF_NOOPEN | MCIWNDF_NOTIFYMODE | MCIWNDF_NOTIFYPOS;
  HWND movie = CreateWindowExA(0, "MCIWndClass", "", WS_CHILD | WS_VISIBLE | styles, 10, 10, 160, 120, w,
                               HMENU(3u), nullptr, nullptr);
  ASSERT_TRUE(movie);
  ASSERT_EQ(SendMessageA(movie, MCIWNDM_OPENA, 0, LPARAM(video.c_str())), 0);
  RECT client;
  GetClientRect(movie, &client);
  EXPECT_EQ(client.right, 80) << "the window takes the video's size";
  EXPECT_EQ(SendMessageA(movie, MCIWNDM_GETLENGTH, 0, 0), 1000);
  // Opening shrank the window to 80 by 60. Doubling it again makes the picture stretch, and brings
  // x = 155, read later, inside the window.
  SetWindowPos(movie, nullptr, 10, 10, 160, 120, SWP_NOZORDER);
  // Sets the period of position reports to 100 ms, short enough for several to arrive during the
  // 1000 ms clip.
  SendMessageA(movie, MCIWNDM_SETACTIVETIMER, 100, 0);
  ui.runUntilIdle();
  // The first picture is there before playing: the test pattern's white bar
  // on the left, its blue one on the right, stretched to the window.
  COLORREF left = ui.pixel(movie, 5, 30);
  EXPECT_GT(GetRValue(left), 150);
  EXPECT_NEAR(GetRValue(left), GetBValue(left), 30) << "grey-white";
  EXPECT_EQ(SendMessageA(movie, MCI_PLAY, 0, 0), 0);
  EXPECT_EQ(SendMessageA(movie, MCIWNDM_GETMODEA, 0, 0), MCI_MODE_PLAY);
  // Collects the reported modes in order of arrival, including the one sent at the open, before
  // the play began.
  auto modes = [&] {
    std::vector<LPARAM> out;
    for (const auto& l : log.entries)
      if (l.message == MCIWNDM_NOTIFYMODE) out.push_back(l.lParam);
    return out;
  };
  // Waiting for three covers open, play and end. Waiting for a stop alone would succeed at once on
  // the report from the open.
  ASSERT_TRUE(playUntil(ui, [&] { return modes().size() >= 3; }));
  EXPECT_EQ(modes(), (std::vector<LPARAM>{MCI_MODE_STOP, MCI_MODE_PLAY, MCI_MODE_STOP}))
      << "opened stopped, played to its end";
  EXPECT_EQ(SendMessageA(movie, MCIWNDM_GETPOSITIONA, 0, 0), 1000);
  // Positions above zero are required, since a report of 0 would not show that the play moved on.
  bool positions = std::any_of(log.entries.begin(), log.entries.end(),
                               [](const auto& l) { return l.message == MCIWNDM_NOTIFYPOS && l.lParam > 0; });
  EXPECT_TRUE(positions);
  // The target travels in lParam, in the clip's milliseconds: 300 of 1000. Coming after the end,
  // it also shows that a finished clip can be repositioned and drawn again.
  EXPECT_EQ(SendMessageA(movie, MCI_SEEK, 0, 300), 0);
  EXPECT_EQ(SendMessageA(movie, MCIWNDM_GETPOSITIONA, 0, 0), 300);
  ui.runUntilIdle();
  COLORREF right = ui.pixel(movie, 155, 30);
  EXPECT_GT(GetBValue(right), 150) << "the pattern's last bar is blue";
  EXPECT_LT(GetRValue(right), 80);
  EXPECT_TRUE(ui.writePng(w, std::string(QO_TEST_BINARY_DIR) + "/mci_window_video.png"));
  // Closes the file but keeps the window, which must go on answering: it can play nothing, and a
  // play returns an error.
  SendMessageA(movie, MCI_CLOSE, 0, 0);
  EXPECT_EQ(SendMessageA(movie, MCIWNDM_CAN_PLAY, 0, 0), 0);
  EXPECT_NE(SendMessageA(movie, MCI_PLAY, 0, 0), 0) << "nothing to play";
  DestroyWindow(movie);
}

}  // namespace
