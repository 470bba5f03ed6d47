// ChooseColor: forty-eight basic colours and the caller's sixteen custom
// ones as swatches to click, the red, green and blue of the choice to type,
// and the choice shown beside them.
// Exercised by tests/platform/choice_dialogs_test.cpp.
#include <string>

#include "platform/dialogs/dialog_layout.h"
#include "platform/dialogs/dialog_watch.h"
#include "platform/window/paint.h"

namespace qoplat::dialogs {
namespace {

using controls::dialogItem;

constexpr int kRed = 0x02C2;    // 706
constexpr int kGreen = 0x02C3;  // 707
constexpr int kBlue = 0x02C4;   // 708
constexpr int kColumns = 8;
constexpr int kSwatch = 18;     // pixels, with its gap
// Client pixels, whereas colorTemplate places its controls in dialog units. Six basic rows from 22
// end at 22 + 6 * 18 - 4 = 126, which leaves room for a label above the custom rows at 150.
constexpr int kLeft = 8, kBasicTop = 22, kCustomTop = 150;

// Row by row, eight to a row. The count 48 is also the split between basic and custom indexes in
// swatchColor and swatchRect.
const COLORREF kBasic[48] = {
    RGB(255, 128, 128), RGB(255, 255, 128), RGB(128, 255, 128), RGB(0, 255, 128), RGB(128, 255, 255), RGB(0, 128, 255), RGB(255, 128, 192), RGB(255, 128, 255),
    RGB(255, 0, 0), RGB(255, 255, 0), RGB(128, 255, 0), RGB(0, 255, 64), RGB(0, 255, 255), RGB(0, 128, 192), RGB(128, 128, 192), RGB(255, 0, 255),
    RGB(128, 64, 64), RGB(255, 128, 64), RGB(0, 255, 0), RGB(0, 128, 128), RGB(0, 64, 128), RGB(128, 128, 255), RGB(128, 0, 64), RGB(255, 0, 128),
    RGB(128, 0, 0), RGB(255, 128, 0), RGB(0, 128, 0), RGB(0, 128, 64), RGB(0, 0, 255), RGB(0, 0, 160), RGB(128, 0, 128), RGB(128, 0, 255),
    RGB(64, 0, 0), RGB(128, 64, 0), RGB(0, 64, 0), RGB(0, 64, 64), RGB(0, 0, 128), RGB(0, 0, 64), RGB(64, 0, 64), RGB(64, 0, 128),
    RGB(0, 0, 0), RGB(128, 128, 0), RGB(128, 128, 64), RGB(128, 128, 128), RGB(64, 128, 128), RGB(192, 192, 192), RGB(64, 0, 64), RGB(255, 255, 255),
};

// Lives on ChooseColorA's stack while the dialog runs. The working choice stays in `current`, so a
// cancel leaves the caller's rgbResult alone.
struct ColorDialog {
  CHOOSECOLORA* cc;
  COLORREF current;
};

// Index 0 to 47 is a basic colour, 48 to 63 a custom one; custom swatches are white when the
// caller gave no array.
COLORREF swatchColor(const ColorDialog& s, int index) {
  if (index < 48) return kBasic[index];
  return s.cc->lpCustColors ? s.cc->lpCustColors[index - 48] : RGB(255, 255, 255);
}

RECT swatchRect(int index) {
  int top = index < 48 ? kBasicTop : kCustomTop;
  int i = index < 48 ? index : index - 48;
  // Index 10 is column 2, row 1: x = 8 + 36 = 44, y = 22 + 18 = 40. Index 50 becomes 2 in the
  // custom block, so x = 44, y = 150.
  int x = kLeft + (i % kColumns) * kSwatch, y = top + (i / kColumns) * kSwatch;
  return RECT{x, y, x + kSwatch - 4, y + kSwatch - 4};
}

RECT previewRect() { return RECT{170, 22, 230, 82}; }

std::vector<unsigned char> colorTemplate() {
  controls::DialogTemplateWriter w(commonTemplate("색", 164, 140));
  w.add(dialogItem(nullptr, 0x82, "기본 색(&B):", static_cast<DWORD>(-1), 0, 5, 4, 100, 9));
  w.add(dialogItem(nullptr, 0x82, "사용자 지정 색(&C):", static_cast<DWORD>(-1), 0, 5, 86, 100, 9));
  const char* labels[3] = {"빨강(&R):", "녹색(&G):", "파랑(&U):"};
  int ids[3] = {kRed, kGreen, kBlue};
  for (int i = 0; i < 3; ++i) {
    short y = static_cast<short>(60 + i * 15);
    w.add(dialogItem(nullptr, 0x82, labels[i], static_cast<DWORD>(-1), 0, 110, static_cast<short>(y + 2), 30, 9));
    // Only the first edit opens a group, so the three fields form one group that ends at the OK
    // button.
    w.add(dialogItem(nullptr, 0x81, "", static_cast<DWORD>(ids[i]), ES_NUMBER | WS_BORDER | WS_TABSTOP | (i ? 0 : WS_GROUP),
                     140, y, 20, 12));
  }
  w.add(dialogItem(nullptr, 0x80, "확인", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 5, 122, 50, 14));
  w.add(dialogItem(nullptr, 0x80, "취소", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 60, 122, 50, 14));
  return w.bytes();
}

// The colour is taken by value on purpose: each SetDlgItemInt can raise EN_CHANGE, whose handler
// rebuilds `current` from fields that are only partly updated. Going from black to (255, 128, 0),
// `current` may pass through (255, 0, 0) before the last field settles it.
void showValues(HWND d, COLORREF c) {
  SetDlgItemInt(d, kRed, GetRValue(c), FALSE);
  SetDlgItemInt(d, kGreen, GetGValue(c), FALSE);
  SetDlgItemInt(d, kBlue, GetBValue(c), FALSE);
}

void paint(HWND d, const ColorDialog& s) {
  PaintScope painting(d);
  HDC dc = painting.dc();
  for (int i = 0; i < 64; ++i) {
    RECT r = swatchRect(i);
    HBRUSH b = CreateSolidBrush(swatchColor(s, i));
    FillRect(dc, &r, b);
    DeleteObject(b);
    DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
  }
  RECT p = previewRect();
  HBRUSH b = CreateSolidBrush(s.current);
  FillRect(dc, &p, b);
  DeleteObject(b);
  DrawEdge(dc, &p, EDGE_SUNKEN, BF_RECT);
}

void choose(HWND d, ColorDialog& s, COLORREF c) {
  // Custom colours come from the caller and may carry bits in the top byte; only the three colour
  // bytes are kept.
  s.current = c & 0xFFFFFF;
  showValues(d, s.current);
  RECT p = previewRect();
  // No erase is needed, since paint fills the whole rectangle again.
  InvalidateRect(d, &p, FALSE);
}

UINT_PTR hookOf(const ColorDialog& s, HWND d, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!(s.cc->Flags & CC_ENABLEHOOK) || !s.cc->lpfnHook) return 0;
  return s.cc->lpfnHook(d, message, wParam, lParam);
}

INT_PTR CALLBACK colorProc(HWND d, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* s = reinterpret_cast<ColorDialog*>(GetWindowLongPtrA(d, DWLP_USER));
  if (message == WM_INITDIALOG) {
    s = reinterpret_cast<ColorDialog*>(lParam);
    // Stored before showValues, so that notifications raised by filling the fields already find
    // the state.
    SetWindowLongPtrA(d, DWLP_USER, lParam);
    showValues(d, s->current);
    centreDialog(d);
    // The hook gets the caller's record, not our ColorDialog, and its answer is ignored here.
    hookOf(*s, d, WM_INITDIALOG, wParam, reinterpret_cast<LPARAM>(s->cc));
    return TRUE;
  }
  // Messages can arrive before WM_INITDIALOG, when no state is stored yet.
  if (!s) return FALSE;
  // A nonzero answer from the hook ends the handling, even for painting and clicks.
  if (hookOf(*s, d, message, wParam, lParam)) return TRUE;
  switch (message) {
    case WM_PAINT: paint(d, *s); return TRUE;
    case WM_LBUTTONDOWN: {
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      for (int i = 0; i < 64; ++i) {
        RECT r = swatchRect(i);
        // Swatches never overlap, so at most one matches; a click in a gap changes nothing.
        if (PtInRect(&r, p)) choose(d, *s, swatchColor(*s, i));
      }
      return TRUE;
    }
    case WM_COMMAND:
      if (endOnOkOrCancel(d, wParam)) return TRUE;
      switch (LOWORD(wParam)) {
        case kRed:
        case kGreen:
        case kBlue:
          if (HIWORD(wParam) == EN_CHANGE) {
            // An empty field reads as 0 and a typed 300 counts as 255. The field itself is not
            // rewritten, so typing is undisturbed.
            auto part = [d](int id) { return std::min(255u, GetDlgItemInt(d, id, nullptr, FALSE)); };
            s->current = RGB(part(kRed), part(kGreen), part(kBlue));
            RECT p = previewRect();
            InvalidateRect(d, &p, FALSE);
          }
          return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

}  // namespace
}  // namespace qoplat::dialogs

using namespace qoplat::dialogs;

extern "C" {

BOOL ChooseColorA(CHOOSECOLORA* cc) {
  if (!cc || cc->lStructSize < sizeof(CHOOSECOLORA)) return refuseRecord();
  qoplat::DialogChoice unused;
  switch (qoplat::askCommonDialogWatcher(qoplat::CommonDialog::Color, cc, &unused)) {
    case qoplat::DialogAnswer::Cancel: return FALSE;
    case qoplat::DialogAnswer::Confirm: return TRUE;
    case qoplat::DialogAnswer::Show: break;
  }
  // Without CC_RGBINIT the choice starts at black, whatever rgbResult holds.
  ColorDialog s{cc, (cc->Flags & CC_RGBINIT) ? cc->rgbResult & 0xFFFFFF : RGB(0, 0, 0)};
  if (runOwnDialog(colorTemplate(), cc->hwndOwner, colorProc, &s) != IDOK) return FALSE;
  cc->rgbResult = s.current;
  return TRUE;
}
}
