// Exercised by tests/platform/media_test.cpp.
#include "platform/media/mci_devices.h"

#include <map>

#include "platform/files/host_path.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"

namespace qoplat::media {

namespace {

// Keeps the open devices in one map from id to device and turns the end of a play into a posted
// notice. mciOpenDevice refuses an alias already in use, opens the stream and adds the entry only
// after that succeeds. Once a caller has set notifyWindow, mciWatchDevices starts the shared
// timer, whose callback polls the waiting streams and reports through mciNotify. Closing a device
// reports too, before its entry goes.
std::map<MCIDEVICEID, MciDevice>& devices() {
  static std::map<MCIDEVICEID, MciDevice> open;
  return open;
}

MCIDEVICEID nextId = 0;
UINT_PTR watchTimer = 0;
constexpr UINT kWatchMs = 50;

bool sameAlias(const std::string& a, const std::string& b) { return qoplat::sameNameIgnoringCase(a, b); }

// A failure is tested before the end, so a stream that stops on an error is not reported as played
// through. mciNotify clears notifyWindow, so a reported device is skipped on the next tick, and
// the timer is killed once nothing is waiting.
void CALLBACK watchDevices(HWND, UINT, UINT_PTR, DWORD) {
  bool waiting = false;
  for (auto& [id, device] : devices()) {
    if (!device.notifyWindow || !device.stream) continue;
    std::string failure;
    bool changed = device.stream->poll(&failure);
    if (changed && !failure.empty()) mciNotify(device, MCI_NOTIFY_FAILURE);
    else if (device.stream->ended()) mciNotify(device, MCI_NOTIFY_SUCCESSFUL);
    else waiting = true;
  }
  if (!waiting && watchTimer) {
    KillTimer(nullptr, watchTimer);
    watchTimer = 0;
  }
}

}  // namespace

MCIERROR mciErrorOf(StreamFailure failure, const std::string& type) {
  switch (failure) {
    case StreamFailure::None: return 0;
    case StreamFailure::FileNotFound: return MCIERR_FILE_NOT_FOUND;
    case StreamFailure::NoDecoder:
      return sameAlias(type, "sequencer") ? MCIERR_SEQ_NOMIDIPRESENT : MCIERR_CANNOT_LOAD_DRIVER;
    case StreamFailure::NoSoundDevice: return MCIERR_WAVE_OUTPUTSUNSUITABLE;
    case StreamFailure::NoDrive: return MCIERR_DEVICE_NOT_READY;
    case StreamFailure::BadFile: return MCIERR_INVALID_FILE;
    case StreamFailure::Timeout: return MCIERR_HARDWARE;
  }
  return MCIERR_HARDWARE;
}

MCIERROR mciOpenDevice(const std::string& type, const std::string& element, const std::string& alias, bool video,
                       MCIDEVICEID* id) {
  if (mciDeviceByAlias(alias)) return sameAlias(type, "cdaudio") ? MCIERR_DEVICE_OPEN : MCIERR_DUPLICATE_ALIAS;
  StreamFailure why = StreamFailure::None;
  std::string detail;
  std::unique_ptr<MediaStream> stream;
  if (sameAlias(type, "cdaudio")) {
    stream = MediaStream::openCd(&why, &detail);
  } else {
    std::string host;
    if (!qoplat::hostPathOf(element.c_str(), host)) return MCIERR_FILE_NOT_FOUND;
    stream = MediaStream::openFile(host, video, &why, &detail);
  }
  if (!stream) return mciErrorOf(why, type);
  // Counting up before use makes the first id 1, which leaves 0 free to mean no device in
  // mciGetDeviceIDA.
  MCIDEVICEID given = ++nextId;
  MciDevice& device = devices()[given];
  device.id = given;
  device.alias = alias;
  device.type = type;
  device.stream = std::move(stream);
  if (id) *id = given;
  return 0;
}

MciDevice* mciDeviceById(MCIDEVICEID id) {
  auto it = devices().find(id);
  return it == devices().end() ? nullptr : &it->second;
}

MciDevice* mciDeviceByAlias(const std::string& alias) {
  for (auto& [id, device] : devices())
    if (sameAlias(device.alias, alias)) return &device;
  return nullptr;
}

void mciCloseDeviceById(MCIDEVICEID id) {
  auto it = devices().find(id);
  if (it == devices().end()) return;
  // The notice needs the window and id held in the entry, so it goes out before erase destroys
  // them.
  mciNotify(it->second, MCI_NOTIFY_ABORTED);
  devices().erase(it);
}

void mciCloseAllDevices() {
  while (!devices().empty()) mciCloseDeviceById(devices().begin()->first);
}

void mciNotify(MciDevice& device, WPARAM how) {
  HWND window = device.notifyWindow;
  // Cleared even when the window is gone, so one request yields at most one notice.
  device.notifyWindow = nullptr;
  if (window && IsWindow(window)) PostMessageA(window, MM_MCINOTIFY, how, LPARAM(device.id));
}

void mciWatchDevices() {
  // A timer already running serves a newly waiting device as well; starting a second would
  // overwrite the id needed to kill the first.
  if (!watchTimer) watchTimer = SetTimer(nullptr, 0, kWatchMs, watchDevices);
}

}  // namespace qoplat::media
