// Paper: the system's paper codes, their sizes and the media names a print
// server knows them by.
#pragma once

#include <string>

namespace qoplat::print {

struct Paper {
  int code = 0;        // DMPAPER_*
  int width = 0;       // tenths of a millimetre, portrait
  int length = 0;
  const char* media = "";  // the standard media name ("iso_a4_210x297mm")
};

// The paper of a code; null for a code the table does not hold.
const Paper* paperOfCode(int code);
// The paper a media name names; null when none does.
const Paper* paperOfMedia(const std::string& media);
// The media name for a settings' paper: the code's name, or for a
// user-defined size (code 256) "custom_<w>x<l>mm" in whole millimetres.
std::string mediaName(int code, int width, int length);

}  // namespace qoplat::print
