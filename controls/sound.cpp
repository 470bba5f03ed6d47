/*
 * Plays wave files through PlaySoundA, runs MIDI sequences and CD tracks by MCI command strings,
 * and opens media files by MCI messages so that their picture size can be read. Between calls the
 * string commands share only the MCI names "myseq" and "cdaudio": a successful play leaves the
 * device open under its name, and stopping does not close it. Whoever started a sequence or a
 * track therefore has to call qosoundClose afterwards. A media file opened by mciOpenFile is
 * addressed by the returned id instead and is given back through mciCloseDevice.
 */
#include "controls/sound.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/app_identity.h"
#include "core/error_state.h"
#include "core/file_name.h"
#include "core/messages.h"
#include "core/notification.h"
#include "platform/media/mci.h"
#include "services/message_boxes.h"
#include "services/wait_cursor.h"

namespace {

constexpr int kMciErrorTextSize = 300;
constexpr int kCdAnswerSize = 60;

// Shows the MCI error text over the top window; answers 0.
int showMciError(MCIERROR error) {
  char text[kMciErrorTextSize + 1] = "";
  mciGetErrorStringA(error, text, sizeof text);
  MbError(QueryAppTopWindow(), text);
  return 0;
}

// Called only after the play command has succeeded, so the window is not told of a device that
// failed to start.
void tellSoundDevice(int device) {
  cNoti noti;
  noti.value = device;
  noti.sendTop(NOTI_SOUNDDEVICE);
}

cFileName resolved(const char* path) {
  cFileName name(path ? path : "");
  name.parseAlias();
  return name;
}

int playMidi(const cFileName& file) {
  // The name goes into a command string between quotes: one that holds a
  // quote itself cannot be named there, and is not let change the command.
  if (std::strchr(file, '"')) return showMciError(MCIERR_FILE_NOT_FOUND);
  // The quotes keep a path with spaces together as one word of the command, and "wait" makes the
  // open finish before the play command uses the alias.
  std::string open = "open \"" + std::string(static_cast<const char*>(file)) + "\" type sequencer alias myseq wait";
  MCIERROR error = mciSendStringA(open.c_str(), nullptr, 0, nullptr);
  if (error) return showMciError(error);
  // With "notify" the call returns at once and MCI posts its completion message to the window
  // given here, which is why this command needs a handle and the others pass null.
  error = mciSendStringA("play myseq notify", nullptr, 0, QueryAppTopWindow());
  if (error) {
    // An alias left open would make the next open of "myseq" fail.
    mciSendStringA("close myseq", nullptr, 0, nullptr);
    return showMciError(error);
  }
  tellSoundDevice(SOUND_DEVICE_MIDI);
  return 1;
}

}  // namespace

extern "C" {

int qosoundPlay(const char* path) {
  cFileName file = resolved(path);
  if (file.isExtension("WAV")) {
    // SND_NODEFAULT keeps a file that cannot be found silent instead of playing the system's
    // default sound.
    if (PlaySoundA(file, nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT)) return 1;
    qoErrorSetMsg(kMsgPlaySoundFailed);
    qoErrorSetFile(file);
    return 0;
  }
  if (file.isExtension("MID") || file.isExtension("RMI")) return playMidi(file);
  qoErrorSetMsg(kMsgNoSoundFile);
  qoErrorSetFile(file);
  return 0;
}

int qosoundPlayCD(int track) {
  char answer[kCdAnswerSize] = "";
  MCIERROR error = mciSendStringA("open cdaudio", answer, sizeof answer, nullptr);
  if (error) return showMciError(error);
  // In this format a bare number in a play command means the start of that track, so it has to be
  // set before the play command is sent.
  mciSendStringA("set cdaudio time format tmsf", nullptr, 0, nullptr);
  mciSendStringA("status cdaudio number of tracks", answer, sizeof answer, nullptr);
  int tracks = std::atoi(answer);
  if (tracks < track) {
    MbError(QueryAppTopWindow(), kMsgCdTrackInvalid);
    return 0;
  }
  char command[80];
  // The last track has no following track to stop at. On a disc of 10, track 3 gives "from 3 to 4"
  // and track 10 gives "from 10", which runs to the end.
  if (track < tracks) std::snprintf(command, sizeof command, "play cdaudio from %d to %d notify", track, track + 1);
  else std::snprintf(command, sizeof command, "play cdaudio from %d notify", track);
  error = mciSendStringA(command, nullptr, 0, QueryAppTopWindow());
  if (error) {
    mciSendStringA("close cdaudio", nullptr, 0, nullptr);
    return showMciError(error);
  }
  tellSoundDevice(SOUND_DEVICE_CD);
  return 1;
}

int qosoundStop(int device) {
  const char* command = device == SOUND_DEVICE_MIDI ? "stop myseq" : device == SOUND_DEVICE_CD ? "stop cdaudio" : nullptr;
  if (command) {
    MCIERROR error = mciSendStringA(command, nullptr, 0, nullptr);
    return error ? showMciError(error) : 1;
  }
  // A null name stops the wave sound that is playing.
  if (PlaySoundA(nullptr, nullptr, 0)) return 1;
  return qoErrorSetMsg(kMsgPlaySoundFailed);
}

int qosoundClose(int device) {
  // Success is 0 here, the opposite of the play and stop functions.
  if (device == SOUND_DEVICE_MIDI) return int(mciSendStringA("close myseq", nullptr, 0, nullptr));
  if (device == SOUND_DEVICE_CD) return int(mciSendStringA("close cdaudio", nullptr, 0, nullptr));
  return device;
}

UINT mciOpenFile(const char* path) {
  cWaitCursor wait;
  cFileName file = resolved(path);
  MCI_OPEN_PARMSA open{};
  open.lpstrElementName = file;
  // No device type is given, so MCI chooses the driver by the file's extension.
  MCIERROR error = mciSendCommandA(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_WAIT, DWORD_PTR(&open));
  if (error) return UINT(showMciError(error));
  return open.wDeviceID;
}

int mciSourceRect(UINT device, RECT* rect) {
  MCI_DGV_RECT_PARMS where{};
  MCIERROR error = mciSendCommandA(device, MCI_WHERE, MCI_DGV_WHERE_SOURCE | MCI_WAIT, DWORD_PTR(&where));
  if (rect) *rect = error ? RECT{} : where.rc;
  return error ? 0 : 1;
}

UINT mciCloseDevice(UINT device) { return UINT(mciSendCommandA(device, MCI_CLOSE, MCI_WAIT, 0)); }
}
