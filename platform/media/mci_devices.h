// The MCI devices open in the process, shared by the command strings, the
// command records and the wave player: each has an id, an alias and a
// stream, and remembers the window waiting for the end of its play.
#pragma once

#include <memory>
#include <string>

#include "platform/media/media_stream.h"
#include "platform/media/mci.h"

namespace qoplat::media {

struct MciDevice {
  MCIDEVICEID id = 0;
  std::string alias;  // as given, compared ignoring ASCII case
  std::string type;   // "cdaudio", "sequencer", "waveaudio", ...
  std::unique_ptr<MediaStream> stream;
  bool tmsf = false;                // CD positions as tracks
  HWND notifyWindow = nullptr;      // waiting for the end of a play
};

// The MCI error of a stream that could not open or play.
MCIERROR mciErrorOf(StreamFailure failure, const std::string& type);
// Opens a device under an alias (a name already in use fails); the file is
// a CP949 Windows-style name. `video` keeps the device's pictures.
MCIERROR mciOpenDevice(const std::string& type, const std::string& element, const std::string& alias, bool video,
                       MCIDEVICEID* id);
MciDevice* mciDeviceById(MCIDEVICEID id);
MciDevice* mciDeviceByAlias(const std::string& alias);
// Closes a device; a window still waiting is told its play was aborted.
void mciCloseDeviceById(MCIDEVICEID id);
void mciCloseAllDevices();
// Tells a waiting window how the play ended, and forgets it.
void mciNotify(MciDevice& device, WPARAM how);
// Starts watching the devices with waiting windows (a thread timer of the
// window thread); it stops by itself when none waits.
void mciWatchDevices();

}  // namespace qoplat::media
