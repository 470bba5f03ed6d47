// The run time's sound functions: wave and MIDI files by their extension,
// the device in use told to the top window, MCI errors shown over it, the
// audio CD without a drive, and the picture size of a video file.
#include "controls/sound.h"

#include <stdlib.h>

#include "control_windows.h"
#include "controls/sound_family.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "platform/media/mci.h"
#include "platform/testkit/media_files.h"
#include "platform/testkit/message_boxes.h"
#include "platform/testkit/temp_folder.h"

namespace {

using controltest::ControlWindows;
using controltest::str;

// Plays, stops and closes media through the qosound and mci functions. A result can show up in the
// returned value, in the error text of qoErrorGetMsg, in a recorded message box, or as a
// NOTI_SOUNDDEVICE notice to the top window, which devices() collects. SetUp writes the sound
// files and points QO_CD_DEVICE at a path that does not exist, so the CD test does not depend on
// the machine's drive. TearDown stops the sound and closes the open MCI devices, as one left open
// would keep its alias in use for the next test.
class Sound : public ControlWindows {
 protected:
  void SetUp() override {
    ControlWindows::SetUp();
    folder.write("tone.wav", qoplat::testkit::toneWaveBytes(300));
    // The name is upper case on disk while the MIDI test asks for it in lower case.
    folder.write("TUNE.MID", qoplat::testkit::oneNoteMidiBytes());
    folder.write("song.mp3", "ID3");
    setenv("QO_CD_DEVICE", (folder / "no-drive").c_str(), 1);
  }
  void TearDown() override {
    qosoundStop(0);
    mciSendStringA("close all", nullptr, 0, nullptr);
    unsetenv("QO_CD_DEVICE");
  }
  std::vector<int32_t> devices() const {
    std::vector<int32_t> out;
    for (const auto& n : notes)
      if (n.code == NOTI_SOUNDDEVICE) out.push_back(n.value);
    return out;
  }
  // rfind with position 0 can match at the start alone, which makes this a test for a prefix.
  static bool startsWith(const cString& text, const char* head) { return str(text).rfind(head, 0) == 0; }
  qoplat::testkit::TempFolder folder;
  qoplat::testkit::MessageBoxRecorder boxes;
};

TEST_F(Sound, FilesPlayByTheirExtension) {
  EXPECT_EQ(qosoundPlay((folder / "tone.wav").c_str()), 1);
  EXPECT_TRUE(devices().empty()) << "a wave sound is no device";
  EXPECT_EQ(qosoundStop(0), 1);
  // Cleared between the steps, so that the message checked next belongs to the next call.
  qoErrorClear();
  // An extension that is neither wave nor MIDI is refused with its own message, even though the
  // file exists.
  EXPECT_EQ(qosoundPlay((folder / "song.mp3").c_str()), 0);
  EXPECT_TRUE(startsWith(qoErrorGetMsg(), kMsgNoSoundFile));
  EXPECT_NE(str(qoErrorGetMsg()).find("song.mp3"), std::string::npos) << "the file is noted";
  qoErrorClear();
  // A wave file that is missing gets the other message: its extension is accepted and the playing
  // fails.
  EXPECT_EQ(qosoundPlay((folder / "gone.wav").c_str()), 0);
  EXPECT_TRUE(startsWith(qoErrorGetMsg(), kMsgPlaySoundFailed));
  EXPECT_EQ(qosoundClose(5), 5) << "no such device: the value comes back";
  // A quote in a name cannot reach the sequencer's command.
  EXPECT_EQ(qosoundPlay((folder / "a\" alias other type waveaudio \"x.mid").c_str()), 0);
  // One box in total: the refused mp3 and the missing wave file set the error state without
  // showing a box.
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "Cannot find the specified file. Make sure the path and filename are correct.");
  // An id of 0 means that no device is open under that alias, so the text after the quote was not
  // run as part of the command.
  EXPECT_EQ(mciGetDeviceIDA("other"), 0u);
}

TEST_F(Sound, AMidiFilePlaysOnTheSequencerOnceAtATime) {
  std::string tune = folder / "tune.mid";  // found whatever the case on disk
  int played = qosoundPlay(tune.c_str());
  if (!played && !boxes.shown().empty() &&
      boxes.shown()[0].text == "No MIDI synthesizer is installed to play this file.")
    GTEST_SKIP() << "no MIDI synthesizer";
  ASSERT_EQ(played, 1);
  EXPECT_EQ(devices(), std::vector<int32_t>{SOUND_DEVICE_MIDI});
  // The first play still holds the sequencer's alias, so a second one fails until the device is
  // closed.
  EXPECT_EQ(qosoundPlay(tune.c_str()), 0) << "the sequence is still open";
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text,
            "The specified alias is already being used in this application. Use a unique alias.");
  EXPECT_EQ(boxes.shown()[0].owner, top);
  // The end of the play reaches the top window, which closes the sequence
  // (as the main window does); then it plays again.
  bool ended = false;
  windows.setHandler(top, [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message != MM_MCINOTIFY) return std::nullopt;
    ended = true;
    // Closing here frees the alias, which is what lets the play after the wait succeed.
    return qosoundClose(SOUND_DEVICE_MIDI);
  });
  ASSERT_TRUE(qoplat::testkit::playUntil(ui, [&] { return ended; }));
  EXPECT_EQ(qosoundPlay(tune.c_str()), 1);
  EXPECT_EQ(qosoundStop(SOUND_DEVICE_MIDI), 1);
  // Stopping does not close the sequence. The close still finds it and answers 0, and a second
  // close gets an error code.
  EXPECT_EQ(qosoundClose(SOUND_DEVICE_MIDI), 0);
  EXPECT_NE(qosoundClose(SOUND_DEVICE_MIDI), 0) << "already closed";
}

TEST_F(Sound, WithoutACdDriveTheErrorIsShown) {
  EXPECT_EQ(qosoundPlayCD(3), 0);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "The device is not ready: no audio CD drive was found or it holds no audio CD.");
  // The top window hears of a device only when one is in use, so a failed play sends no notice.
  EXPECT_TRUE(devices().empty());
  EXPECT_EQ(qosoundStop(SOUND_DEVICE_CD), 0) << "nothing to stop: the error is shown";
  EXPECT_EQ(boxes.shown().size(), 2u);
}

TEST_F(Sound, AVideoFileGivesItsPictureSize) {
  std::string clip = folder / "clip.AVI";
  ASSERT_TRUE(qoplat::testkit::writeTestVideo(clip, 5, 64, 48));
  UINT device = mciOpenFile(clip.c_str());
  ASSERT_NE(device, 0u);
  // Filled with ones, so that both the 64 by 48 result and the later zeros must have been written
  // by the call.
  RECT source{1, 1, 1, 1};
  EXPECT_EQ(mciSourceRect(device, &source), 1);
  EXPECT_EQ(source.right, 64);
  EXPECT_EQ(source.bottom, 48);
  EXPECT_EQ(mciCloseDevice(device), 0u);
  EXPECT_EQ(mciSourceRect(device, &source), 0);
  EXPECT_EQ(source.right, 0) << "an empty rectangle";
  int width = 0;
  int height = 0;
  // Takes the file name and works after the device above was closed, so the caller needs no open
  // device.
  EXPECT_EQ(builtSoundFunctions().videoSize(clip.c_str(), &width, &height), 1);
  EXPECT_EQ(width, 64);
  EXPECT_EQ(height, 48);
  EXPECT_EQ(mciOpenFile((folder / "missing.avi").c_str()), 0u);
  ASSERT_FALSE(boxes.shown().empty());
  EXPECT_EQ(boxes.shown().back().text, "Cannot find the specified file. Make sure the path and filename are correct.");
}

}  // namespace
