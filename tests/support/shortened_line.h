// A one-line static that shows a path too long for it, as a person sees
// it: the path shortened in the middle to the line's width in the line's
// own font, and whether the line's pixels are those of that shortened text
// drawn as it stands.
// Exercised by tests/platform/file_dialog_test.cpp and
// tests/shell/copy_and_document_dialogs_test.cpp.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/controls/static.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/testkit/ui_driver.h"
#include "platform/window/messages.h"
#include "platform/window/paint.h"
#include "platform/window/window.h"

namespace qotest {

// The line's text shortened in the middle, before its last folder, to the
// line's width in its font ("/dev/...\/name"); the text itself when it fits.
inline std::string pathShortened(HWND line) {
  char text[600] = {};  // room for the text and the ellipsis
  GetWindowTextA(line, text, 512);
  RECT box;
  GetClientRect(line, &box);
  HDC dc = GetDC(line);
  HGDIOBJ before = SelectObject(dc, HFONT(static_cast<uint32_t>(SendMessageA(line, WM_GETFONT, 0, 0))));
  DrawTextExA(dc, text, -1, &box, DT_SINGLELINE | DT_NOPREFIX | DT_PATH_ELLIPSIS | DT_MODIFYSTRING, nullptr);
  SelectObject(dc, before);
  ReleaseDC(line, dc);
  InvalidateRect(line, nullptr, TRUE);  // what was drawn to measure goes
  return text;
}

// Whether the line, as it is shown now, looks as the text drawn plainly
// (no shortening asked) in the same place and font. The line is left
// showing the text plainly.
inline bool showsAsPlainText(qoplat::testkit::UiDriver& ui, HWND line, const std::string& text) {
  RECT box;
  GetClientRect(line, &box);
  auto pixels = [&] {
    std::vector<COLORREF> out;
    for (int y = 0; y < box.bottom; ++y)
      for (int x = 0; x < box.right; ++x) out.push_back(ui.pixel(line, x, y));
    return out;
  };
  const std::vector<COLORREF> seen = pixels();
  SetWindowLongPtrA(line, GWL_STYLE, GetWindowLongPtrA(line, GWL_STYLE) & ~static_cast<LONG_PTR>(SS_ELLIPSISMASK));
  SetWindowTextA(line, text.c_str());
  InvalidateRect(line, nullptr, TRUE);
  return !seen.empty() && seen == pixels();
}

}  // namespace qotest
