// Exercised by tests/controls/sound_test.cpp.
#include "controls/sound_family.h"

#include "controls/sound.h"
#include "services/environment.h"
#include "services/telephone.h"

namespace {

// The sound in use is the one the main window was last told of.
void stopCurrentSound() { qosoundStop(QuerySound()); }

void stopCd() { qosoundStop(SOUND_DEVICE_CD); }

int videoSizeOf(const char* path, int* width, int* height) {
  *width = *height = 0;
  UINT device = mciOpenFile(path);
  if (!device) return 0;
  RECT source{};
  int known = mciSourceRect(device, &source);
  mciCloseDevice(device);
  if (!known) return 0;
  // The source rectangle holds the origin, then the width and height.
  *width = source.right;
  *height = source.bottom;
  return 1;
}

}  // namespace

const cSoundFunctions& builtSoundFunctions() {
  static const cSoundFunctions functions{qosoundPlay, stopCurrentSound, qoTelDial, qosoundPlayCD, stopCd, videoSizeOf};
  return functions;
}
