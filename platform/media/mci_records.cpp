// The MCI commands sent as records, the error texts and the wave player.
// Exercised by tests/platform/media_test.cpp.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/files/host_path.h"
#include "platform/media/mci_devices.h"

using namespace qoplat::media;

namespace {

// Answers MCI requests that arrive as codes and structs, and plays single wave files. The records
// use the same device table as the command strings, so a device opened by string can be queried or
// closed here by its id. The wave player stays outside that table: it keeps at most one stream
// between calls, for asynchronous play, and drops it at the start of the next PlaySoundA. Error
// texts come from a fixed table searched by code.
struct ErrorText {
  MCIERROR code;
  const char* text;
};

constexpr ErrorText kErrorTexts[] = {
    {MCIERR_INVALID_DEVICE_ID, "Invalid MCI device ID. Use the ID returned when opening the MCI device."},
    {MCIERR_UNRECOGNIZED_KEYWORD, "The driver cannot recognize the specified command parameter."},
    {MCIERR_UNRECOGNIZED_COMMAND, "The driver cannot recognize the specified command."},
    {MCIERR_HARDWARE, "There is a problem with your media device. Make sure it is working correctly."},
    {MCIERR_INVALID_DEVICE_NAME, "The specified device is not open or is not recognized by MCI."},
    {MCIERR_DEVICE_OPEN, "The device name is already being used as an alias by this application. Use a unique alias."},
    {MCIERR_CANNOT_LOAD_DRIVER,
     "The media cannot be played: no decoder for its format is installed on this computer."},
    {MCIERR_MISSING_COMMAND_STRING, "No command was specified."},
    {MCIERR_BAD_INTEGER, "The specified integer is invalid for this command."},
    {MCIERR_MISSING_PARAMETER, "The specified command requires a parameter. Please supply one."},
    {MCIERR_UNSUPPORTED_FUNCTION, "The MCI device you are using does not support the specified command."},
    {MCIERR_FILE_NOT_FOUND, "Cannot find the specified file. Make sure the path and filename are correct."},
    {MCIERR_DEVICE_NOT_READY, "The device is not ready: no audio CD drive was found or it holds no audio CD."},
    {MCIERR_OUTOFRANGE, "The specified parameter is out of range for the specified command."},
    {MCIERR_DUPLICATE_ALIAS, "The specified alias is already being used in this application. Use a unique alias."},
    {MCIERR_INVALID_FILE, "The file is damaged or is not in a format this device can play."},
    {MCIERR_NO_WINDOW, "There is no display window."},
    {MCIERR_WAVE_OUTPUTSUNSUITABLE, "No sound device is available to play this file."},
    {MCIERR_SEQ_NOMIDIPRESENT, "No MIDI synthesizer is installed to play this file."},
};

// The wave player's one sound.
std::unique_ptr<MediaStream>& waveSound() {
  static std::unique_ptr<MediaStream> sound;
  return sound;
}

}  // namespace

extern "C" {

// An unknown code still fills the buffer with a general text but returns FALSE. snprintf cuts a
// long text to fit and ends it with a zero; with a null buffer or size 0 the result still tells
// whether the code is known.
BOOL mciGetErrorStringA(MCIERROR error, LPSTR buffer, UINT size) {
  const char* text = nullptr;
  for (const ErrorText& e : kErrorTexts)
    if (e.code == error) text = e.text;
  if (buffer && size) std::snprintf(buffer, size, "%s", text ? text : "Unknown MCI error.");
  return text != nullptr;
}

MCIERROR mciSendCommandA(MCIDEVICEID device, UINT message, DWORD_PTR flags, DWORD_PTR parameters) {
  switch (message) {
    case MCI_OPEN: {
      auto* open = reinterpret_cast<MCI_OPEN_PARMSA*>(parameters);
      if (!open || !(flags & MCI_OPEN_ELEMENT) || !open->lpstrElementName) return MCIERR_MISSING_PARAMETER;
      // An element without an alias is known by an alias of its own.
      static unsigned unnamed = 0;
      // The counter moves on even when the open fails. Successive calls get qo-element-1,
      // qo-element-2 and so on, so opening the same file twice does not run into the duplicate
      // alias check.
      std::string alias = "qo-element-" + std::to_string(++unnamed);
      MCIDEVICEID id = 0;
      MCIERROR e = mciOpenDevice("mpegvideo", open->lpstrElementName, alias, true, &id);
      // On failure the caller's record keeps the id it came with.
      if (!e) open->wDeviceID = id;
      return e;
    }
    case MCI_WHERE: {
      MciDevice* d = mciDeviceById(device);
      auto* where = reinterpret_cast<MCI_DGV_RECT_PARMS*>(parameters);
      if (!d) return MCIERR_INVALID_DEVICE_ID;
      if (!where || !(flags & MCI_DGV_WHERE_SOURCE)) return MCIERR_MISSING_PARAMETER;
      if (!d->stream->hasVideo()) return MCIERR_UNSUPPORTED_FUNCTION;
      // The rectangle holds the origin and then the width and height.
      where->rc = RECT{0, 0, d->stream->videoWidth(), d->stream->videoHeight()};
      return 0;
    }
    case MCI_CLOSE:
      // mciCloseDeviceById returns silently for an id it does not find, so this check is what
      // gives the caller an error.
      if (!mciDeviceById(device)) return MCIERR_INVALID_DEVICE_ID;
      mciCloseDeviceById(device);
      return 0;
  }
  return MCIERR_UNSUPPORTED_FUNCTION;
}

BOOL PlaySoundA(LPCSTR sound, HMODULE, DWORD flags) {
  // Runs before any check, so the previous sound is released even when the new one turns out to be
  // unplayable.
  waveSound().reset();
  if (!sound || (flags & SND_PURGE)) return TRUE;
  std::string host;
  if (!(flags & SND_FILENAME) || !qoplat::hostPathOf(sound, host)) return FALSE;
  auto stream = MediaStream::openFile(host, false, nullptr, nullptr);
  if (!stream || !stream->play()) return FALSE;
  if (!(flags & SND_ASYNC)) {
    // Played to its end here, within its length and the usual bound.
    int64_t bound = realNowMs() + stream->lengthMs() + kStreamWaitMs;
    // The clock bound keeps a stream that never reports its end from blocking the caller for good:
    // a sound of 3000 ms is waited for at most about 3 seconds plus kStreamWaitMs.
    while (!stream->ended() && realNowMs() < bound) {
      stream->poll(nullptr);
      realSleepMs(10);
    }
    return TRUE;
  }
  // Ownership moves to the static holder, since a stream left in the local variable would be
  // destroyed on return.
  waveSound() = std::move(stream);
  return TRUE;
}
}
