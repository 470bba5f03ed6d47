// ChooseFont: the installed families, a style, a size in points, the
// effects and their colour, with a sample drawn in the choice.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/controls/combobox.h"
#include "platform/controls/static.h"
#include "platform/dialogs/dialog_layout.h"
#include "platform/dialogs/dialog_watch.h"

namespace qoplat::dialogs {
namespace {

using controls::dialogItem;

// The 0x047x controls are combo boxes. kStrikeOut, kUnderline and kColor exist only when the
// template is built with effects, so code that touches them first looks for kStrikeOut in the
// dialog.
constexpr int kFace = 0x0470;       // cmb1
constexpr int kStyle = 0x0471;      // cmb2
constexpr int kSize = 0x0472;       // cmb3
constexpr int kColor = 0x0473;      // cmb4
constexpr int kStrikeOut = 0x0410;  // chx1
constexpr int kUnderline = 0x0411;  // chx2
constexpr int kSample = 0x0444;     // stc5

// The order is a code that fill() and readChoice() share: adding 2 means bold and adding 1 means
// italic, so index 3 is both.
const char* const kStyles[4] = {"보통", "기울임꼴", "굵게", "굵은 기울임꼴"};
// These are only suggestions: the size box is a CBS_DROPDOWN, so another size, such as 10.5, can
// be typed.
const int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
struct NamedColor {
  COLORREF color;
  const char* name;
};
// A row's position here is also its position in the colour list, because that combo box is not
// sorted. Giving it CBS_SORT would make readChoice() pick the wrong colours.
const NamedColor kColors[] = {{RGB(0, 0, 0), "검정"},       {RGB(128, 0, 0), "밤색"},   {RGB(0, 128, 0), "녹색"},
                              {RGB(0, 0, 128), "남색"},     {RGB(128, 128, 128), "회색"}, {RGB(255, 0, 0), "빨강"},
                              {RGB(0, 0, 255), "파랑"},     {RGB(255, 255, 255), "흰색"}};

// The state of one run, kept on the stack of ChooseFontA and reached through DWLP_USER. The dialog
// edits font, pointTenths and color here, and the caller's record is written only after OK. The
// sample font is owned by this struct until WM_DESTROY.
struct FontDialog {
  CHOOSEFONTA* cf;
  LOGFONTA font;
  int pointTenths;
  COLORREF color;
  HFONT sample{};
};

// Without effects the strikeout, underline and colour controls are left out rather than hidden,
// and the sample and the buttons move up into their space.
std::vector<unsigned char> fontTemplate(bool effects) {
  controls::DialogTemplateWriter w(commonTemplate("글꼴", 230, effects ? 150 : 110));
  w.add(dialogItem(nullptr, 0x82, "글꼴(&F):", static_cast<DWORD>(-1), 0, 6, 4, 90, 9));
  w.add(dialogItem(nullptr, 0x85, "", kFace, CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP, 6, 14, 94, 90));
  w.add(dialogItem(nullptr, 0x82, "글꼴 스타일(&Y):", static_cast<DWORD>(-1), 0, 106, 4, 60, 9));
  w.add(dialogItem(nullptr, 0x85, "", kStyle, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 106, 14, 64, 60));
  w.add(dialogItem(nullptr, 0x82, "크기(&S):", static_cast<DWORD>(-1), 0, 176, 4, 40, 9));
  w.add(dialogItem(nullptr, 0x85, "", kSize, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 176, 14, 48, 90));
  if (effects) {
    w.add(dialogItem(nullptr, 0x80, "취소선(&K)", kStrikeOut, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 12, 44, 60, 10));
    w.add(dialogItem(nullptr, 0x80, "밑줄(&U)", kUnderline, BS_AUTOCHECKBOX | WS_TABSTOP, 12, 58, 60, 10));
    w.add(dialogItem(nullptr, 0x82, "색(&C):", static_cast<DWORD>(-1), 0, 12, 74, 40, 9));
    w.add(dialogItem(nullptr, 0x85, "", kColor, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 12, 84, 70, 90));
  }
  short sampleTop = effects ? 44 : 34;
  w.add(dialogItem(nullptr, 0x82, "AaBb가나다", kSample, SS_CENTER | SS_SUNKEN, 96, static_cast<short>(sampleTop + 8), 128, 40));
  short buttons = effects ? 130 : 90;
  w.add(dialogItem(nullptr, 0x80, "확인", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 118, buttons, 50, 14));
  w.add(dialogItem(nullptr, 0x80, "취소", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 174, buttons, 50, 14));
  // The group boxes come after the controls they surround, so that they lie below them in the
  // window order.
  if (effects) w.add(dialogItem(nullptr, 0x80, "효과", static_cast<DWORD>(-1), BS_GROUPBOX, 6, 34, 84, 72));
  w.add(dialogItem(nullptr, 0x80, "보기", static_cast<DWORD>(-1), BS_GROUPBOX, 92, sampleTop, 136, 52));
  return w.bytes();
}

// Called once for each font the enumeration reports. A family can be reported several times, once
// per character set, so a name already in the list is skipped.
int CALLBACK addFamily(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM list) {
  HWND combo = HWND(static_cast<uint32_t>(list));
  if (SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(font->lfFaceName)) < 0)
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(font->lfFaceName));
  // A nonzero answer keeps the enumeration going.
  return 1;
}

int screenDpi() {
  HDC dc = GetDC(HWND());
  int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(HWND(), dc);
  return dpi;
}

// Heights are for the caller's device when it gives one (a printer), else the screen.
int dpiOf(const FontDialog& s) { return s.cf->hDC ? GetDeviceCaps(s.cf->hDC, LOGPIXELSY) : screenDpi(); }

// The dialog's choice into the font record.
void readChoice(HWND d, FontDialog& s) {
  char text[LF_FACESIZE] = "";
  GetDlgItemTextA(d, kFace, text, sizeof text);
  // The whole buffer: the name and its ending zero, whatever the record held before.
  if (*text) std::memcpy(s.font.lfFaceName, text, sizeof text);
  // With no style selected, weight and slant stay as they were. Otherwise the index is taken
  // apart: 1 gives normal and italic, 2 gives bold and upright.
  LRESULT style = SendDlgItemMessageA(d, kStyle, CB_GETCURSEL, 0, 0);
  if (style >= 0) {
    s.font.lfWeight = style >= 2 ? FW_BOLD : FW_NORMAL;
    s.font.lfItalic = (style % 2) ? 1 : 0;
  }
  char size[16] = "";
  GetDlgItemTextA(d, kSize, size, sizeof size);
  // Text that is empty or not a number reads as 0, and the previous size is kept. "10.5" becomes
  // 105 tenths.
  double points = std::strtod(size, nullptr);
  if (points > 0) s.pointTenths = static_cast<int>(points * 10 + 0.5);
  // 720 is 72 points per inch times the tenths. 120 tenths at 96 dots per inch give 16, stored as
  // -16 because a negative height means the character height without internal leading.
  s.font.lfHeight = -MulDiv(s.pointTenths, dpiOf(s), 720);
  // A zero width lets the font mapper choose one that suits the new height.
  s.font.lfWidth = 0;
  if (GetDlgItem(d, kStrikeOut)) {
    s.font.lfStrikeOut = IsDlgButtonChecked(d, kStrikeOut) ? 1 : 0;
    s.font.lfUnderline = IsDlgButtonChecked(d, kUnderline) ? 1 : 0;
    // A colour that is not in the table leaves nothing selected, and the caller's own colour then
    // survives.
    LRESULT c = SendDlgItemMessageA(d, kColor, CB_GETCURSEL, 0, 0);
    if (c >= 0) s.color = kColors[c].color;
  }
}

void showSample(HWND d, FontDialog& s) {
  readChoice(d, s);
  LOGFONTA shown = s.font;
  // s.font may be sized for a printer, so the sample's height is worked out again for the screen
  // in a copy.
  shown.lfHeight = -MulDiv(s.pointTenths, screenDpi(), 720);
  HFONT old = s.sample;
  s.sample = CreateFontIndirectA(&shown);
  // The control gets the new font before the old one is deleted, so it never holds a deleted
  // handle.
  SendDlgItemMessageA(d, kSample, WM_SETFONT, static_cast<WPARAM>(s.sample.id), TRUE);
  if (old) DeleteObject(old);
}

// Puts the record into the controls. The lists must be filled and selected before showSample() at
// the end, which reads the controls back into s.
void fill(HWND d, FontDialog& s) {
  LOGFONTA any{};
  any.lfCharSet = DEFAULT_CHARSET;
  HDC screen = GetDC(HWND());
  EnumFontFamiliesExA(screen, &any, addFamily, static_cast<LPARAM>(GetDlgItem(d, kFace).id), 0);
  ReleaseDC(HWND(), screen);
  SendDlgItemMessageA(d, kFace, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(s.font.lfFaceName));
  for (const char* style : kStyles) SendDlgItemMessageA(d, kStyle, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(style));
  // The reverse of readChoice(): weight 700 with italic gives 2 + 1 = 3. Weights from FW_SEMIBOLD
  // up count as bold.
  int style = (s.font.lfWeight >= FW_SEMIBOLD ? 2 : 0) + (s.font.lfItalic ? 1 : 0);
  SendDlgItemMessageA(d, kStyle, CB_SETCURSEL, static_cast<WPARAM>(style), 0);
  for (int size : kSizes) SendDlgItemMessageA(d, kSize, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(size).c_str()));
  char size[16];
  std::snprintf(size, sizeof size, "%g", s.pointTenths / 10.0);
  SetDlgItemTextA(d, kSize, size);
  if (GetDlgItem(d, kStrikeOut)) {
    CheckDlgButton(d, kStrikeOut, s.font.lfStrikeOut ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(d, kUnderline, s.font.lfUnderline ? BST_CHECKED : BST_UNCHECKED);
    for (const NamedColor& c : kColors) {
      SendDlgItemMessageA(d, kColor, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c.name));
      if (c.color == s.color) SendDlgItemMessageA(d, kColor, CB_SETCURSEL, static_cast<WPARAM>(&c - kColors), 0);
    }
  }
  showSample(d, s);
  centreDialog(d);
}

// The dialog's state arrives as lParam of WM_INITDIALOG and is stored for later messages, so
// messages that come earlier find a null pointer and are left alone.
INT_PTR CALLBACK fontProc(HWND d, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* s = reinterpret_cast<FontDialog*>(GetWindowLongPtrA(d, DWLP_USER));
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(d, DWLP_USER, lParam);
    fill(d, *reinterpret_cast<FontDialog*>(lParam));
    return TRUE;
  }
  if (!s) return FALSE;
  if (message == WM_COMMAND) {
    int code = HIWORD(wParam);
    // The controls must be read before endOnOkOrCancel() ends the dialog.
    if (LOWORD(wParam) == IDOK) readChoice(d, *s);
    if (endOnOkOrCancel(d, wParam)) return TRUE;
    if (code == CBN_SELCHANGE || code == CBN_EDITCHANGE || code == BN_CLICKED) showSample(d, *s);
    return FALSE;
  }
  if (message == WM_DESTROY && s->sample) {
    DeleteObject(s->sample);
    // Cleared so that the handle cannot be deleted a second time.
    s->sample = HFONT();
  }
  return FALSE;
}

}  // namespace
}  // namespace qoplat::dialogs

using namespace qoplat::dialogs;

extern "C" {

BOOL ChooseFontA(CHOOSEFONTA* cf) {
  if (!cf || cf->lStructSize < sizeof(CHOOSEFONTA) || !cf->lpLogFont) return refuseRecord();
  qoplat::DialogChoice unused;
  // Starts at 100 tenths, 10 points, which stays when the record gives no height.
  FontDialog s{cf, {}, 100, cf->rgbColors};
  if (cf->Flags & CF_INITTOLOGFONTSTRUCT) s.font = *cf->lpLogFont;
  if (!s.font.lfFaceName[0]) std::strcpy(s.font.lfFaceName, "굴림");
  // Height may be negative or positive, so its size alone counts: -16 at 96 dots per inch gives 16
  // * 720 / 96 = 120 tenths, or 12 points.
  if (s.font.lfHeight) s.pointTenths = MulDiv(std::abs(static_cast<int>(s.font.lfHeight)), 720, dpiOf(s));
  switch (qoplat::askCommonDialogWatcher(qoplat::CommonDialog::Font, cf, &unused)) {
    case qoplat::DialogAnswer::Cancel: return FALSE;
    // The watcher was handed cf itself, so nothing is copied from s here.
    case qoplat::DialogAnswer::Confirm: return TRUE;
    case qoplat::DialogAnswer::Show: break;
  }
  if (runOwnDialog(fontTemplate(cf->Flags & CF_EFFECTS), cf->hwndOwner, fontProc, &s) != IDOK) return FALSE;
  *cf->lpLogFont = s.font;
  // iPointSize is in tenths of a point, the same unit as pointTenths.
  cf->iPointSize = s.pointTenths;
  cf->rgbColors = s.color;
  cf->nFontType = static_cast<WORD>(SCREEN_FONTTYPE | (s.font.lfWeight >= FW_BOLD ? BOLD_FONTTYPE : REGULAR_FONTTYPE) |
                                    (s.font.lfItalic ? ITALIC_FONTTYPE : 0));
  return TRUE;
}
}
