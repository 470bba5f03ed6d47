// What every system control does the same way: telling its parent what
// happened, asking the parent for its colours, and reading its own id and
// style. One place, so every control behaves alike.
#pragma once

#include <new>
#include <string>
#include <string_view>

#include "platform/gdi/gdi.h"
#include "platform/window/paint.h"
#include "platform/window/window.h"

namespace qoplat::controls {

// WM_COMMAND to the parent: the control's id and `code` in wParam, the
// control in lParam. Answers what the parent answered.
LRESULT notifyParent(HWND control, WORD code);

// WM_CTLCOLOR<kind> to the parent (or to the control's owner when it has no
// parent) with the control's DC; answers the brush to paint the background
// with. A parent that answers no brush gets the default one of the kind, as
// DefWindowProc would give it.
HBRUSH controlColor(HWND control, HDC dc, UINT ctlColorMessage);

// The handle as a message parameter (lParam of WM_COMMAND, WM_CTLCOLOR*...)
// and back.
inline LPARAM handleParam(HWND window) { return static_cast<LPARAM>(static_cast<uint32_t>(window)); }
inline HWND windowParam(LPARAM value) { return HWND(static_cast<uint32_t>(value)); }
inline WPARAM dcParam(HDC dc) { return static_cast<WPARAM>(static_cast<uint32_t>(dc)); }

// A control's state is a C++ object whose pointer sits in its first window
// word (the class's extra bytes; a superclass adds its own after them).
// WM_NCCREATE makes it, WM_NCDESTROY frees it.
template <class T>
T* controlObject(HWND control) {
  return reinterpret_cast<T*>(GetWindowLongPtrA(control, 0));
}
template <class T>
void freeControlObject(HWND control) {
  delete controlObject<T>(control);
  SetWindowLongPtrA(control, 0, 0);
}

// The window procedure of a control whose object is made from the window and
// its creation record at WM_NCCREATE (creation fails without it), answers
// the messages in between (T::message) and is freed at WM_NCDESTROY.
template <class T>
LRESULT CALLBACK objectWindowProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
    T* object = cs ? new (std::nothrow) T(control, *cs) : nullptr;
    if (!object) return FALSE;
    SetWindowLongPtrA(control, 0, reinterpret_cast<LONG_PTR>(object));
    return DefWindowProcA(control, message, wParam, lParam);
  }
  T* object = controlObject<T>(control);
  if (!object) return DefWindowProcA(control, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    freeControlObject<T>(control);
    return DefWindowProcA(control, message, wParam, lParam);
  }
  return object->message(message, wParam, lParam);
}

// WM_PAINT of a control that paints the whole of itself with `paint(dc)`.
template <class Paint>
LRESULT paintMessage(HWND control, Paint paint) {
  PaintScope painting(control);
  HDC dc = painting.dc();
  paint(dc);
  return 0;
}

// A control kept as a plain record of its state and a function answering
// its messages, for objectWindowProc.
template <class State, LRESULT (*Answer)(HWND, State*, UINT, WPARAM, LPARAM)>
struct StateControl {
  StateControl(HWND window, const CREATESTRUCTA&) : self(window) {}
  LRESULT message(UINT message, WPARAM wParam, LPARAM lParam) { return Answer(self, &state, message, wParam, lParam); }
  HWND self;
  State state;
};

// The font a control draws with: the one WM_SETFONT gave, else the default
// GUI font.
inline HFONT fontOrDefault(HFONT font) { return font ? font : HFONT(GetStockObject(DEFAULT_GUI_FONT)); }
// That font's metrics.
TEXTMETRICA fontMetrics(HWND control, HFONT font);

// Copies `text` into a caller's buffer of `size` bytes, ended by a NUL and
// cut so that no double-byte character is split; answers the bytes copied.
// Nothing is written when the buffer is null or has no room.
int copyTextOut(std::string_view text, char* buffer, int size);
// The window's text.
std::string windowText(HWND window);

// WM_SETTEXT, WM_SETFONT and WM_GETFONT of a control that shows its text in
// a font it keeps in `font`: the window keeps the text, and either change
// repaints (a font only when asked). Answers whether `message` was one of
// them, with its answer in `result`.
bool textAndFontMessage(HWND control, HFONT& font, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

// The picture a button or a static shows (BM_SETIMAGE, STM_SETIMAGE): a
// bitmap or an icon, by IMAGE_ kind.
struct ControlImages {
  HBITMAP bitmap;
  HICON icon;
  // Keeps `image` as the picture of its kind; answers the one it replaces
  // (0 for an unknown kind, which changes nothing).
  LRESULT set(WPARAM kind, LPARAM image);
  LRESULT get(WPARAM kind) const;
};

// A bitmap's size ({0, 0} for a bad handle), and the bitmap copied whole
// onto `dc` with its top-left corner at (x, y).
SIZE bitmapSize(HBITMAP bitmap);
void drawBitmapAt(HDC dc, HBITMAP bitmap, int x, int y);

inline DWORD styleOf(HWND control) { return static_cast<DWORD>(GetWindowLongPtrA(control, GWL_STYLE)); }

}  // namespace qoplat::controls
