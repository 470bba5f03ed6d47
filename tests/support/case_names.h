// Names for the cases of a parameterised test, made from the text that
// describes each case: its letters and digits only, as GoogleTest wants.
#pragma once

#include <cctype>
#include <string>

inline std::string caseName(const char* text) {
  std::string name;
  for (const char* c = text; *c; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  return name;
}
