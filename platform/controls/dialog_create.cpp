// Making a dialog from its template: the font and its dialog units, the
// dialog window placed as the template says, its controls in template
// order, WM_INITDIALOG and the first focus.
// Exercised by tests/platform/dialog_test.cpp.
#include <cstdio>

#include "platform/controls/control_common.h"
#include "platform/controls/dialog_state.h"
#include "platform/system/last_error.h"
#include "platform/system/resources.h"

namespace qoplat::controls {
namespace {

// `owned` is true only for a font made here by CreateFontA. The stock font used without
// DS_SETFONT, or when creation fails, is not the dialog's to delete.
HFONT templateFont(const DialogTemplate& t, bool* owned) {
  *owned = false;
  if (!(t.style & DS_SETFONT)) return HFONT(GetStockObject(SYSTEM_FONT));
  HDC screen = GetDC(nullptr);
  // A negative height asks for the character height without internal leading. 9 points at 96 dots
  // per inch give -(9 * 96 / 72) = -12.
  int height = -MulDiv(t.pointSize, GetDeviceCaps(screen, LOGPIXELSY), 72);
  ReleaseDC(nullptr, screen);
  HFONT font = CreateFontA(height, 0, 0, 0, t.weight, t.italic, FALSE, FALSE, t.charset, 0, 0, 0, 0, t.face.c_str());
  if (!font) return HFONT(GetStockObject(SYSTEM_FONT));
  *owned = true;
  return font;
}

// MulDiv rounds to the nearest pixel: with a base width of 6, 50 units are 75 pixels; with a base
// height of 13, 14 units are 22.75, so 23.
int toPixelsX(int units, const SIZE& base) { return MulDiv(units, base.cx, 4); }
int toPixelsY(int units, const SIZE& base) { return MulDiv(units, base.cy, 8); }

// The dialog's window rectangle: the template gives the client area in
// dialog units, from the owner's client origin (the screen with
// DS_ABSALIGN, the parent's client area for a child dialog).
RECT dialogWindowRect(const DialogTemplate& t, const SIZE& base, HWND owner, DWORD style, DWORD exStyle,
                      bool hasMenu) {
  RECT r{0, 0, toPixelsX(t.cx, base), toPixelsY(t.cy, base)};
  // The rectangle grows outwards from a client area at (0, 0), so its left and top may become
  // negative. The offset below then puts the client area, not the frame, at the template's
  // position.
  AdjustWindowRectEx(&r, style, hasMenu, exStyle);
  POINT origin{toPixelsX(t.x, base), toPixelsY(t.y, base)};
  if (!(style & WS_CHILD) && owner && !(t.style & DS_ABSALIGN)) ClientToScreen(owner, &origin);
  OffsetRect(&r, origin.x, origin.y);
  if (style & WS_CHILD) return r;
  RECT work = workArea();
  int width = r.right - r.left, height = r.bottom - r.top;
  if (t.style & DS_CENTER) {
    r.left = work.left + (work.right - work.left - width) / 2;
    r.top = work.top + (work.bottom - work.top - height) / 2;
  } else if (t.style & DS_CENTERMOUSE) {
    POINT mouse;
    GetCursorPos(&mouse);
    r.left = mouse.x - width / 2;
    r.top = mouse.y - height / 2;
  }
  // A top-level dialog stays on the screen.
  if (r.left + width > work.right) r.left = work.right - width;
  if (r.top + height > work.bottom) r.top = work.bottom - height;
  // Left and top are checked last, so a dialog too big for the work area keeps its top-left corner
  // in view. With a work area from 0 to 800 and a width of 1000, the right-edge check gives left =
  // -200 and this one brings it back to 0.
  if (r.left < work.left) r.left = work.left;
  if (r.top < work.top) r.top = work.top;
  r.right = r.left + width;
  r.bottom = r.top + height;
  return r;
}

std::string nameText(const TemplateName& n) {
  if (!n.number) return n.text;
  // Appended rather than "#" + text, which g++ 12 warns about falsely (-Wrestrict).
  std::string name(1, '#');
  return name += std::to_string(n.number);
}

// The answer may point into `n.text`, so `n` must outlive its use. A number with no system class
// name is passed on as an atom.
LPCSTR className(const TemplateName& n) {
  if (!n.number) return n.text.c_str();
  if (const char* system = systemClassOfNumber(n.number)) return system;
  return MAKEINTATOM(n.number);
}

bool createControl(HWND dialog, HINSTANCE instance, const DialogItemTemplate& item, const SIZE& base,
                   HFONT font, bool setFont) {
  // Creation data reaches WM_CREATE as Windows hands it: a size word, then the bytes.
  std::vector<unsigned char> data;
  if (!item.data.empty()) {
    // The size word is stored low byte first and counts its own two bytes: three bytes of data
    // give 5, 0 and then the data. An item without data passes a null pointer instead.
    data.push_back(static_cast<unsigned char>(item.data.size() + 2));
    data.push_back(static_cast<unsigned char>((item.data.size() + 2) >> 8));
    data.insert(data.end(), item.data.begin(), item.data.end());
  }
  std::string text = nameText(item.text);
  // WS_CHILD is forced because only for a child window is the menu argument read as the control's
  // id. WS_EX_NOPARENTNOTIFY keeps the dialog from getting WM_PARENTNOTIFY for its controls.
  HWND control = CreateWindowExA(item.exStyle | WS_EX_NOPARENTNOTIFY, className(item.className), text.c_str(),
                                 item.style | WS_CHILD, toPixelsX(item.x, base), toPixelsY(item.y, base),
                                 toPixelsX(item.cx, base), toPixelsY(item.cy, base), dialog,
                                 HMENU(static_cast<uint32_t>(item.id)), instance, data.empty() ? nullptr : data.data());
  if (!control) return false;
  if (setFont) SendMessageA(control, WM_SETFONT, static_cast<WPARAM>(static_cast<uint32_t>(font)), FALSE);
  DialogInfo* info = dialogInfo(dialog);
  // The first control that reports itself as a default push button sets the id; once it is
  // non-zero, later ones leave it alone.
  if (info && !info->defaultId && (dialogCode(control) & DLGC_DEFPUSHBUTTON)) info->defaultId = item.id;
  return true;
}

// Builds the window hidden, fills its DialogInfo, makes the controls, sends WM_INITDIALOG and only
// then shows it. Each of these messages can run program code that destroys the dialog, hence the
// repeated IsWindow checks. `modal` is only recorded; the DialogBox functions run the loop
// afterwards.
HWND createDialog(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param,
                  bool modal) {
  bool ownsFont;
  HFONT font = templateFont(t, &ownsFont);
  // Measured before any window exists, since the dialog's own size depends on it.
  SIZE base = fontBaseUnits(font);
  HMENU menu;
  if (!t.menu.empty()) {
    std::string name = nameText(t.menu);
    menu = LoadMenuA(instance, t.menu.number ? MAKEINTRESOURCEA(t.menu.number) : name.c_str());
  }
  DWORD style = t.style & ~WS_VISIBLE;
  DWORD exStyle = t.exStyle;
  if (t.style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;
  if (t.style & DS_CONTROL) exStyle |= WS_EX_CONTROLPARENT;
  // Done before the rectangle is worked out, so the template's position counts from the client
  // area of the top-level owner.
  if (!(style & WS_CHILD) && owner) owner = GetAncestor(owner, GA_ROOT);  // a child dialog keeps its parent
  RECT r = dialogWindowRect(t, base, owner, style, exStyle, menu != nullptr);
  LPCSTR classArg = t.className.empty() ? WC_DIALOG : className(t.className);
  HWND dialog = CreateWindowExA(exStyle, classArg, t.caption.c_str(), style, r.left, r.top, r.right - r.left,
                                r.bottom - r.top, owner, menu, instance, nullptr);
  if (!dialog) {
    // No window took over the font or the menu, so both are freed here. After a successful
    // creation the font's ownership is noted in DialogInfo instead.
    if (ownsFont) DeleteObject(font);
    if (menu) DestroyMenu(menu);
    return nullptr;
  }
  DialogInfo* info = dialogInfo(dialog);
  if (!info) info = attachDialogInfo(dialog);  // a class whose procedure passes WM_NCCREATE elsewhere
  info->font = font;
  info->ownsFont = ownsFont;
  info->baseUnits = base;
  info->modal = modal;
  // Set only after CreateWindowExA has returned, so the dialog procedure does not see the messages
  // of the window's creation.
  SetWindowLongPtrA(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
  if (t.style & DS_SETFONT) SendMessageA(dialog, WM_SETFONT, static_cast<WPARAM>(static_cast<uint32_t>(font)), FALSE);
  for (const DialogItemTemplate& item : t.items) {
    if (!IsWindow(dialog)) return nullptr;
    if (!createControl(dialog, instance, item, base, font, t.style & DS_SETFONT) && !(t.style & DS_NOFAILCREATE)) {
      // DestroyWindow may change the last error, so the reason the control failed is kept across
      // it.
      DWORD error = GetLastError();
      DestroyWindow(dialog);
      SetLastError(error);
      return nullptr;
    }
  }
  // With no starting control the search begins at the first one; it answers null when no usable
  // tab stop exists.
  HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  // A non-zero answer asks for the default focus; zero means the procedure has placed the focus
  // itself. `first` may have been destroyed during the message.
  if (SendMessageA(dialog, WM_INITDIALOG, static_cast<WPARAM>(static_cast<uint32_t>(first)), param) && first &&
      IsWindow(first)) {
    focusDialogControl(dialog, first);
  }
  if (!IsWindow(dialog)) return nullptr;
  info = dialogInfo(dialog);
  // If WM_INITDIALOG called EndDialog, the window stays hidden but is still returned.
  // runModalDialog then skips its loop, takes the stored result and destroys the dialog.
  if ((t.style & WS_VISIBLE) && !(info && info->ended)) ShowWindow(dialog, SW_SHOWNORMAL);
  return dialog;
}

bool loadTemplate(HINSTANCE instance, LPCSTR name, DialogTemplate* out) {
  ResourceBytes bytes;
  if (!findResource(instance, RT_DIALOG, name, &bytes)) return false;
  if (parseDialogTemplate(bytes.data, bytes.size, out)) return true;
  SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
  return false;
}

bool readIndirect(const void* bytes, DialogTemplate* out) {
  // The caller gives no length, so it is worked out from the template itself; 0 is treated as a
  // bad template.
  size_t size = dialogTemplateSize(bytes);
  if (size && parseDialogTemplate(bytes, size, out)) return true;
  SetLastError(ERROR_INVALID_PARAMETER);
  return false;
}

}  // namespace

SIZE fontBaseUnits(HFONT font) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SIZE extent{0, 0};
  GetTextExtentPoint32A(dc, letters, 52, &extent);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  // The width of 52 letters divided by 26 is twice the average, and adding 1 before halving rounds
  // it. An extent of 390 gives 15, then 16 / 2 = 8.
  return SIZE{(extent.cx / 26 + 1) / 2, tm.tmHeight};
}

}  // namespace qoplat::controls

using namespace qoplat::controls;

extern "C" {

HWND CreateDialogIndirectParamA(HINSTANCE instance, const void* dialogTemplate, HWND owner, DLGPROC proc,
                                LPARAM param) {
  DialogTemplate t;
  if (!readIndirect(dialogTemplate, &t)) return nullptr;
  return createDialog(instance, t, owner, proc, param, false);
}

HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param) {
  DialogTemplate t;
  if (!loadTemplate(instance, templateName, &t)) return nullptr;
  return createDialog(instance, t, owner, proc, param, false);
}

HWND CreateDialogA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc) {
  return CreateDialogParamA(instance, templateName, owner, proc, 0);
}

INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, const void* dialogTemplate, HWND owner, DLGPROC proc,
                                LPARAM param) {
  DialogTemplate t;
  if (!readIndirect(dialogTemplate, &t)) return -1;
  HWND dialog = createDialog(instance, t, owner, proc, param, true);
  // runModalDialog also destroys the dialog, so no handle is left for the caller to free.
  return dialog ? runModalDialog(dialog) : -1;
}

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param) {
  DialogTemplate t;
  if (!loadTemplate(instance, templateName, &t)) return -1;
  HWND dialog = createDialog(instance, t, owner, proc, param, true);
  return dialog ? runModalDialog(dialog) : -1;
}

INT_PTR DialogBoxA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc) {
  return DialogBoxParamA(instance, templateName, owner, proc, 0);
}

BOOL MapDialogRect(HWND dialog, RECT* rect) {
  DialogInfo* info = dialogInfo(dialog);
  if (!info || !rect) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Each edge is converted on its own. With base units of 7 by 16, a right edge of 50 becomes 88
  // and a bottom edge of 14 becomes 28.
  rect->left = toPixelsX(rect->left, info->baseUnits);
  rect->right = toPixelsX(rect->right, info->baseUnits);
  rect->top = toPixelsY(rect->top, info->baseUnits);
  rect->bottom = toPixelsY(rect->bottom, info->baseUnits);
  return TRUE;
}

LONG GetDialogBaseUnits(void) {
  // Measured once, on the first call. The width goes in the low word and the height in the high
  // word.
  static SIZE base = fontBaseUnits(HFONT(GetStockObject(SYSTEM_FONT)));
  return MAKELONG(base.cx, base.cy);
}
}
