// The labels of a dialog whose text does not fit them: what a person would
// read clipped.
#pragma once

#include <strings.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/controls/static.h"
#include "platform/window/window.h"

namespace qotest {

// The texts of the dialog's static labels that are wider, in their own font,
// than the label.
inline std::vector<std::string> clippedLabels(HWND dialog) {
  std::vector<std::string> clipped;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    char kind[32] = {};
    GetClassNameA(c, kind, sizeof kind);
    if (strcasecmp(kind, "Static") != 0 || !IsWindowVisible(c)) continue;
    // A label with an ellipsis shortens what does not fit itself.
    if (GetWindowLongA(c, GWL_STYLE) & SS_ELLIPSISMASK) continue;
    char text[256] = {};
    GetWindowTextA(c, text, sizeof text);
    RECT room{}, need{};
    GetClientRect(c, &room);
    HDC dc = GetDC(c);
    HGDIOBJ old = SelectObject(dc, HFONT(static_cast<uint32_t>(SendMessageA(c, WM_GETFONT, 0, 0))));
    DrawTextA(dc, text, -1, &need, DT_SINGLELINE | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(c, dc);
    if (need.right > room.right) clipped.push_back(text);
  }
  return clipped;
}

}  // namespace qotest
