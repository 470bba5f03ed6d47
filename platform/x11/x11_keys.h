// X keys as Windows keys: the virtual-key code of a keysym (the key's
// unshifted symbol, so the code does not depend on Shift or Caps Lock) and
// the scan code and extended-key flag of an X keycode (evdev numbering, as
// the X servers on Linux give it).
#pragma once

namespace qoplat::x11 {

// 0 for a keysym with no virtual key.
int virtualKeyOfKeysym(unsigned long keysym);

struct ScanCode {
  unsigned code = 0;
  bool extended = false;
};
ScanCode scanCodeOfKeycode(unsigned keycode);

}  // namespace qoplat::x11
