// Window words, properties, window text and control ids.
// Exercised by tests/platform/window_lifecycle_test.cpp.
#include <algorithm>
#include <cstring>

#include "platform/system/last_error.h"
#include "platform/text/charcase.h"
#include "platform/window/window_state.h"

using namespace qoplat::win;

namespace {

// Reads and writes what is attached to a window: its words, named properties, text and control id.
// The exported word functions differ only in the size they pass to getLong and setLong, which do
// the work. Text instead goes through messages, so the window's own procedure decides what is
// stored and returned. Property calls all compare names here, where an atom matches only an entry
// stored under an atom.
bool propMatches(const Prop& p, LPCSTR name) {
  if (IS_INTRESOURCE(name)) return p.name.empty() && p.atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name));
  // Equal lengths are required first, which keeps name[i] inside the string in the loop. Only
  // ASCII letters are compared without case.
  if (p.name.size() != std::strlen(name)) return false;
  for (size_t i = 0; i < p.name.size(); ++i)
    if (qoplat::asciiLower(p.name[i]) != qoplat::asciiLower(name[i])) return false;
  return true;
}

// An index of zero or more addresses the window's extra bytes, where size matters. Negative
// indexes name fields of the record and ignore size; the exported callers narrow the result.
LONG_PTR getLong(HWND window, int index, int size) {
  Window* w = findOrFail(window);
  if (!w) return 0;
  if (index >= 0) return readExtraWord(w->extra, index, size);
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE: return w->instance.id;
    case GWLP_HWNDPARENT: return (w->parent ? w->parent : w->owner).id;
    case GWLP_ID: return static_cast<LONG_PTR>(w->id);
    // The cast through LONG extends the sign, so a style of 0x80000000 is answered as -2147483648
    // where LONG_PTR is wider.
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
    case GWLP_USERDATA: return w->userData;
  }
  SetLastError(ERROR_INVALID_INDEX);
  return 0;
}

// Passed by address with the style messages, so a WM_STYLECHANGING handler can alter styleNew
// before it is stored.
struct STYLESTRUCT {
  DWORD styleOld;
  DWORD styleNew;
};

LONG_PTR setLong(HWND window, int index, int size, LONG_PTR value) {
  Window* w = findOrFail(window);
  if (!w) return 0;
  if (index >= 0) return writeExtraWord(w->extra, index, size, value);
  // Read before the switch, since the answer is the value from before the change.
  LONG_PTR old = getLong(window, index, size);
  switch (index) {
    case GWLP_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); break;
    case GWLP_HINSTANCE: w->instance = HINSTANCE(static_cast<uint32_t>(value)); break;
    case GWLP_ID: w->id = static_cast<UINT_PTR>(value); break;
    case GWLP_USERDATA: w->userData = value; break;
    case GWLP_HWNDPARENT:
      // Only a window without a parent takes a new owner here. For a child the call changes
      // nothing and still answers the current parent; SetParent is what moves it.
      if (!w->parent) w->owner = HWND(static_cast<uint32_t>(value));
      break;
    case GWL_STYLE:
    case GWL_EXSTYLE: {
      STYLESTRUCT ss{static_cast<DWORD>(old), static_cast<DWORD>(value)};
      SendMessageA(window, WM_STYLECHANGING, index, reinterpret_cast<LPARAM>(&ss));
      if (!(w = find(window))) return old;
      // Taken after the handler has run, so a change the handler itself made to the style is not
      // counted as part of this one.
      const DWORD before = w->style;
      // WS_VISIBLE can be switched on here but not off: a visible window given a style without the
      // bit stays visible. Hiding goes through ShowWindow, which also moves the focus and repaints
      // through SetWindowPos.
      if (index == GWL_STYLE)
        w->style = (ss.styleNew & ~WS_VISIBLE) | (w->style & WS_VISIBLE) | (ss.styleNew & WS_VISIBLE);
      else
        w->exStyle = ss.styleNew;
      // Only these bits of the styles say what a window's drawing may
      // reach (an edit made read-only and back changes no region).
      if ((before ^ w->style) & (WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN))
        windowAreaChanged(w, w->rect, before & WS_VISIBLE);
      SendMessageA(window, WM_STYLECHANGED, index, reinterpret_cast<LPARAM>(&ss));
      break;
    }
    default: SetLastError(ERROR_INVALID_INDEX); return 0;
  }
  return old;
}

}  // namespace

extern "C" {

LONG_PTR GetWindowLongPtrA(HWND window, int index) { return getLong(window, index, sizeof(LONG_PTR)); }
LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value) {
  return setLong(window, index, sizeof(LONG_PTR), value);
}
LONG GetWindowLongA(HWND window, int index) { return static_cast<LONG>(getLong(window, index, 4)); }
LONG SetWindowLongA(HWND window, int index, LONG value) { return static_cast<LONG>(setLong(window, index, 4, value)); }
WORD GetWindowWord(HWND window, int index) {
  return static_cast<WORD>(getLong(window, index, 2));
}
WORD SetWindowWord(HWND window, int index, WORD value) { return static_cast<WORD>(setLong(window, index, 2, value)); }

BOOL SetPropA(HWND window, LPCSTR name, HANDLE data) {
  Window* w = findOrFail(window);
  if (!w || !name) return FALSE;
  // Replacing the data of a matching entry keeps one entry per name, so RemovePropA leaves no
  // older value behind.
  for (Prop& p : w->props)
    if (propMatches(p, name)) {
      p.data = data;
      return TRUE;
    }
  Prop p;
  if (IS_INTRESOURCE(name))
    p.atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name));
  else
    p.name = name;
  p.data = data;
  w->props.push_back(p);
  return TRUE;
}

// A missing property and one stored with null data give the same answer, and no error is set for a
// bad handle.
HANDLE GetPropA(HWND window, LPCSTR name) {
  Window* w = find(window);
  if (!w || !name) return nullptr;
  for (Prop& p : w->props)
    if (propMatches(p, name)) return p.data;
  return nullptr;
}

HANDLE RemovePropA(HWND window, LPCSTR name) {
  Window* w = find(window);
  if (!w || !name) return nullptr;
  for (auto it = w->props.begin(); it != w->props.end(); ++it)
    if (propMatches(*it, name)) {
      // The data is copied out first because erase invalidates the iterator.
      HANDLE data = it->data;
      w->props.erase(it);
      return data;
    }
  return nullptr;
}

BOOL SetWindowTextA(HWND window, LPCSTR text) {
  if (!findOrFail(window)) return FALSE;
  return static_cast<BOOL>(SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextA(HWND window, LPSTR buffer, int size) {
  // Ends the buffer before the handle is checked, so a caller that ignores the result finds an
  // empty string for a bad handle.
  if (buffer && size > 0) buffer[0] = 0;
  if (!findOrFail(window) || !buffer || size <= 0) return 0;
  return static_cast<int>(SendMessageA(window, WM_GETTEXT, size, reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND window) {
  if (!findOrFail(window)) return 0;
  return static_cast<int>(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0));
}

int GetDlgCtrlID(HWND window) {
  Window* w = findOrFail(window);
  // Only child windows answer, because for a top-level window the same field holds its menu.
  return w && (w->style & WS_CHILD) ? static_cast<int>(w->id) : 0;
}

// Searches direct children only, topmost first, so of two controls with the same id the upper one
// is found. Ids are compared as int, so one stored as 0xFFFFFFFF is found by -1.
HWND GetDlgItem(HWND dialog, int id) {
  Window* d = findOrFail(dialog);
  if (!d) return nullptr;
  for (HWND c : d->children) {
    Window* w = find(c);
    if (w && static_cast<int>(w->id) == id) return c;
  }
  SetLastError(1421);  // ERROR_CONTROL_ID_NOT_FOUND
  return nullptr;
}
}
