// A window's title text and class name as strings, for tests that check
// what a person would see of a window.
#pragma once

#include <string>

#include "platform/window/window.h"

namespace shelltest {

inline std::string textOf(HWND window) {
  char text[256] = "";
  GetWindowTextA(window, text, sizeof text);
  return text;
}

inline std::string classOf(HWND window) {
  char name[64] = "";
  GetClassNameA(window, name, sizeof name);
  return name;
}

}  // namespace shelltest
