// The MCI command strings: open, play, stop, pause, close, set, status and
// where, with the "notify" and "wait" flags.
// Exercised by tests/platform/media_test.cpp.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files/host_path.h"
#include "platform/media/mci_devices.h"

using namespace qoplat::media;

namespace {

// Splits a command line into words and runs it as verb, device name and options. mciSendStringA
// handles open and "close all" first, since neither needs an existing device; the other verbs look
// the device up by alias and then work on its stream. Options start at the third word, and open
// and play read all of them before touching a stream. Text answers go through answerWith, while
// the return value is 0 or an MCI error. Double quotes keep blanks inside a word, so open "a
// b.mpg" alias x gives four words.
std::vector<std::string> commandWords(const char* command) {
  std::vector<std::string> words;
  const char* p = command;
  while (*p) {
    while (*p == ' ' || *p == '\t') ++p;
    if (!*p) break;
    std::string word;
    if (*p == '"') {
      ++p;
      while (*p && *p != '"') word += *p++;
      if (*p == '"') ++p;
    } else {
      while (*p && *p != ' ' && *p != '\t') word += *p++;
    }
    words.push_back(word);
  }
  return words;
}

bool is(const std::string& word, const char* keyword) { return qoplat::sameNameIgnoringCase(word, keyword); }

MCIERROR answerWith(const std::string& text, LPSTR answer, UINT size) {
  if (answer && size > 0) {
    // One byte is kept for the closing zero and the rest is cut: 12345 in a buffer of 4 becomes
    // 123.
    size_t n = std::min<size_t>(text.size(), size - 1);
    std::memcpy(answer, text.data(), n);
    answer[n] = 0;
  }
  return 0;
}

bool numberOf(const std::string& word, long* value) {
  // strtol on an empty word would leave end at the terminator and pass as 0.
  if (word.empty()) return false;
  char* end = nullptr;
  *value = std::strtol(word.c_str(), &end, 10);
  // The number must fill the word, so 12x fails. Negative values fail too, because playCommand
  // uses -1 for an option not given. The value is written even on failure, so callers must test
  // the result.
  return end && *end == 0 && *value >= 0;
}

// A position of the device's time format in milliseconds: a CD in TMSF
// counts tracks (the low byte), then minutes, seconds and frames.
int64_t positionOf(const MciDevice& device, long value) {
  if (!device.tmsf) return value;
  int track = int(value & 0xFF);
  // Frames are 1/75 second, rounded down. For 622723330 the bytes from the lowest up are track 2,
  // 1 minute, 30 seconds and 37 frames, giving 60000 + 30000 + 493 = 90493 ms into track 2.
  int64_t inside = ((value >> 8) & 0xFF) * 60000 + ((value >> 16) & 0xFF) * 1000 + ((value >> 24) & 0xFF) * 1000 / 75;
  // A track past the last gives -1, which playCommand treats as an error for "from" and as the end
  // of the disc for "to".
  return track > device.stream->trackCount() ? -1 : device.stream->trackStartMs(track) + inside;
}

MCIERROR openCommand(const std::vector<std::string>& w, LPSTR answer, UINT size) {
  if (w.size() < 2) return MCIERR_MISSING_PARAMETER;
  std::string name = w[1];
  std::string type;
  std::string alias;
  for (size_t i = 2; i < w.size(); ++i) {
    // The keyword takes the next word as its value. As the last word it has none, so it falls
    // through to the unrecognized keyword error.
    if (is(w[i], "type") && i + 1 < w.size()) type = w[++i];
    else if (is(w[i], "alias") && i + 1 < w.size()) alias = w[++i];
    else if (!is(w[i], "wait") && !is(w[i], "shareable") && !is(w[i], "notify")) return MCIERR_UNRECOGNIZED_KEYWORD;
  }
  // The bare name cdaudio selects the disc and passes no element. With a type given, the name is
  // handed on as the element and the type decides what is opened.
  bool cd = is(name, "cdaudio") && type.empty();
  if (cd) type = "cdaudio";
  if (type.empty()) type = "mpegvideo";
  if (alias.empty()) alias = name;
  MCIDEVICEID id = 0;
  MCIERROR e = mciOpenDevice(type, cd ? std::string() : name, alias, false, &id);
  return e ? e : answerWith(std::to_string(id), answer, size);
}

MCIERROR waitForEnd(MciDevice& device) {
  // The limit is the full stream length plus kStreamWaitMs, even when only a part is played, so a
  // stream that never reports its end yields MCIERR_HARDWARE instead of hanging the caller.
  int64_t bound = realNowMs() + device.stream->lengthMs() + kStreamWaitMs;
  std::string failure;
  while (!device.stream->ended() && realNowMs() < bound) {
    device.stream->poll(&failure);
    if (!failure.empty()) return MCIERR_INVALID_FILE;
    realSleepMs(10);
  }
  return device.stream->ended() ? 0 : MCIERR_HARDWARE;
}

MCIERROR playCommand(MciDevice& device, const std::vector<std::string>& w, HWND notifyWindow) {
  long from = -1;
  long to = -1;
  bool notify = false;
  bool wait = false;
  for (size_t i = 2; i < w.size(); ++i) {
    if (is(w[i], "from") && i + 1 < w.size()) {
      if (!numberOf(w[++i], &from)) return MCIERR_BAD_INTEGER;
    } else if (is(w[i], "to") && i + 1 < w.size()) {
      if (!numberOf(w[++i], &to)) return MCIERR_BAD_INTEGER;
    } else if (is(w[i], "notify")) {
      notify = true;
    } else if (is(w[i], "wait")) {
      wait = true;
    } else {
      return MCIERR_UNRECOGNIZED_KEYWORD;
    }
  }
  MediaStream& stream = *device.stream;
  // Without "from", play goes on at the current position, or starts over at 0 when the stream has
  // ended.
  int64_t fromMs = from >= 0 ? positionOf(device, from) : (stream.ended() ? 0 : stream.positionMs());
  int64_t toMs = to >= 0 ? positionOf(device, to) : -1;
  if (fromMs < 0) return MCIERR_OUTOFRANGE;
  // A device's tracks end where the disc ends: "to" past the last is the end.
  if (to >= 0 && toMs < 0) toMs = -1;
  // The device remembers a single window, so an earlier waiter is told before a new request takes
  // its place. A play without "notify" leaves the earlier waiter registered.
  if (notify && device.notifyWindow) mciNotify(device, MCI_NOTIFY_SUPERSEDED);
  if (!stream.playRange(fromMs, toMs)) return MCIERR_HARDWARE;
  if (wait) return waitForEnd(device);
  // Without a window to tell, nobody waits for the end.
  if (notify && notifyWindow && IsWindow(notifyWindow)) {
    device.notifyWindow = notifyWindow;
    mciWatchDevices();
  }
  return 0;
}

MCIERROR statusCommand(MciDevice& device, const std::vector<std::string>& w, LPSTR answer, UINT size) {
  std::string what;
  // Joins the remaining words with single blanks and drops "wait", so "status cd number of tracks
  // wait" is matched as "number of tracks".
  for (size_t i = 2; i < w.size(); ++i) {
    if (is(w[i], "wait")) continue;
    if (!what.empty()) what += ' ';
    what += w[i];
  }
  MediaStream& stream = *device.stream;
  // Polled first so that the mode and position below reflect the stream as it is now.
  stream.poll(nullptr);
  // A stream that lists no tracks, such as a plain file, still counts as one.
  if (is(what, "number of tracks")) return answerWith(std::to_string(std::max(stream.trackCount(), 1)), answer, size);
  if (is(what, "length")) return answerWith(std::to_string(stream.lengthMs()), answer, size);
  if (is(what, "position")) return answerWith(std::to_string(stream.positionMs()), answer, size);
  if (is(what, "mode")) return answerWith(stream.isPlaying() ? "playing" : "stopped", answer, size);
  if (is(what, "ready") || is(what, "media present")) return answerWith("true", answer, size);
  return MCIERR_UNRECOGNIZED_KEYWORD;
}

MCIERROR setCommand(MciDevice& device, const std::vector<std::string>& w) {
  if (w.size() >= 5 && is(w[2], "time") && is(w[3], "format")) {
    if (is(w[4], "tmsf")) {
      if (!is(device.type, "cdaudio")) return MCIERR_UNSUPPORTED_FUNCTION;
      device.tmsf = true;
      return 0;
    }
    if (is(w[4], "ms") || is(w[4], "milliseconds")) {
      device.tmsf = false;
      return 0;
    }
    return MCIERR_UNSUPPORTED_FUNCTION;
  }
  return MCIERR_UNRECOGNIZED_KEYWORD;
}

}  // namespace

extern "C" MCIERROR mciSendStringA(LPCSTR command, LPSTR answer, UINT answerSize, HWND notifyWindow) {
  // Emptied before anything can fail, so a caller who reads the answer after an error finds an
  // empty string, not old contents.
  if (answer && answerSize) answer[0] = 0;
  if (!command) return MCIERR_MISSING_COMMAND_STRING;
  std::vector<std::string> w = commandWords(command);
  if (w.empty()) return MCIERR_MISSING_COMMAND_STRING;
  const std::string& verb = w[0];
  if (is(verb, "open")) return openCommand(w, answer, answerSize);
  if (w.size() < 2) return MCIERR_MISSING_PARAMETER;
  if (is(verb, "close") && is(w[1], "all")) {
    mciCloseAllDevices();
    return 0;
  }
  MciDevice* device = mciDeviceByAlias(w[1]);
  if (!device) return MCIERR_INVALID_DEVICE_NAME;
  if (is(verb, "close")) {
    mciCloseDeviceById(device->id);
    return 0;
  }
  if (is(verb, "play")) return playCommand(*device, w, notifyWindow);
  if (is(verb, "stop") || is(verb, "pause")) {
    // Both verbs pause the stream and keep it open, so a later play without "from" can go on from
    // there. The waiting window is told first that its play was cut short; otherwise the timer
    // would keep watching a paused stream.
    if (device->notifyWindow) mciNotify(*device, MCI_NOTIFY_ABORTED);
    return device->stream->pause() ? 0 : MCIERR_HARDWARE;
  }
  if (is(verb, "status")) return statusCommand(*device, w, answer, answerSize);
  if (is(verb, "set")) return setCommand(*device, w);
  if (is(verb, "where") && w.size() >= 3 && is(w[2], "source")) {
    if (!device->stream->hasVideo()) return MCIERR_UNSUPPORTED_FUNCTION;
    return answerWith("0 0 " + std::to_string(device->stream->videoWidth()) + " " +
                          std::to_string(device->stream->videoHeight()),
                      answer, answerSize);
  }
  return MCIERR_UNRECOGNIZED_COMMAND;
}

extern "C" MCIDEVICEID mciGetDeviceIDA(LPCSTR alias) {
  MciDevice* device = alias ? mciDeviceByAlias(alias) : nullptr;
  return device ? device->id : 0;
}
