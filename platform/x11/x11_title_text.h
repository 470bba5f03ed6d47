// A window's title in the encodings of the window manager's older title
// property (WM_NAME), made without Xlib's locale.
#pragma once

#include <string>
#include <string_view>

namespace qoplat::x11 {

// The CP949 title as a STRING (ASCII alone) or as COMPOUND_TEXT (ASCII and
// the Hangul syllables of KS X 1001), byte for byte what Xlib's conversion
// from UTF-8 makes of it; false for a title with any other character, which
// Xlib converts. Reading its locale for that conversion took 2-6 ms, the
// first window's to wait for, and the Korean input method needs it only
// once the program waits for the person.
bool titleWithoutLocale(std::string_view cp949, std::string* bytes, bool* compound);

}  // namespace qoplat::x11
