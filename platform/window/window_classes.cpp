// Window classes: registration, look-up by name or atom, class words.
// Exercised by tests/platform/window_lifecycle_test.cpp.
#include <algorithm>
#include <cstring>

#include "platform/system/last_error.h"
#include "platform/text/charcase.h"
#include "platform/window/system_class_maker.h"
#include "platform/window/window_state.h"


namespace qoplat::win {
namespace {

// Keeps the registered window classes in the window system's shared state and answers for them by
// name, by atom or through a window. Both registering calls end in registerClass, which checks the
// description, copies its strings and hands out an atom. Look-ups go through findClass, which
// first lets the system's own classes register. Windows point straight at their class, so a
// changed class word is seen through all its windows, and a class cannot go while it has any.
SystemClassMaker systemClassMaker = nullptr;

// Ignores the case of ASCII letters but respects double-byte text: a byte from 0x80 up starts a
// pair whose second byte must match exactly. So "Button" equals "BUTTON", while B0 41 and B0 61
// differ, although 41 and 61 alone are A and a.
bool sameName(const std::string& a, LPCSTR b) {
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  bool trail = false;
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = a[i], y = b[i];
    if (trail) {
      if (x != y) return false;
      trail = false;
      continue;
    }
    if (asciiLower(x) != asciiLower(y)) return false;
    trail = x >= 0x80;
  }
  return true;
}

ATOM registerClass(const WNDCLASSEXA& wc) {
  // The null test comes first because null also passes IS_INTRESOURCE; the first character is read
  // only from a real pointer.
  if (!wc.lpszClassName || !wc.lpfnWndProc || wc.cbClsExtra < 0 || wc.cbWndExtra < 0 ||
      (!IS_INTRESOURCE(wc.lpszClassName) && !*wc.lpszClassName)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // A new class needs a name in text, so a packed number is refused with the same error as a name
  // already taken.
  if (IS_INTRESOURCE(wc.lpszClassName) || findClass(wc.lpszClassName)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  auto cls = std::make_unique<WindowClass>();
  // Taken after the checks, so a refused registration uses up no atom.
  cls->atom = state().nextAtom++;
  cls->name = wc.lpszClassName;
  cls->style = wc.style;
  cls->proc = wc.lpfnWndProc;
  cls->clsExtra = wc.cbClsExtra;
  cls->wndExtra = wc.cbWndExtra;
  cls->instance = wc.hInstance;
  cls->icon = wc.hIcon;
  cls->iconSmall = wc.hIconSm;
  cls->cursor = wc.hCursor;
  cls->background = wc.hbrBackground;
  // A number is kept as text, 101 as "#101", so the field holds a string in both cases.
  if (wc.lpszMenuName && IS_INTRESOURCE(wc.lpszMenuName)) {
    cls->menuName.assign(1, '#');
    cls->menuName += std::to_string(static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(wc.lpszMenuName)));
  } else if (wc.lpszMenuName) {
    cls->menuName = wc.lpszMenuName;
  }
  cls->extra.assign(static_cast<size_t>(wc.cbClsExtra), 0);
  // Read before the move below, which leaves cls null.
  ATOM atom = cls->atom;
  state().classes.push_back(std::move(cls));
  return atom;
}

WindowClass* classOf(HWND hwnd) {
  Window* w = findOrFail(hwnd);
  return w ? w->cls : nullptr;
}

// The strings point into the class itself and hold until it is unregistered. cbSize is left as the
// caller set it.
void fillClassInfo(const WindowClass* cls, WNDCLASSEXA* out) {
  out->style = cls->style;
  out->lpfnWndProc = cls->proc;
  out->cbClsExtra = cls->clsExtra;
  out->cbWndExtra = cls->wndExtra;
  out->hInstance = cls->instance;
  out->hIcon = cls->icon;
  out->hCursor = cls->cursor;
  out->hbrBackground = cls->background;
  out->lpszMenuName = cls->menuName.empty() ? nullptr : cls->menuName.c_str();
  out->lpszClassName = cls->name.c_str();
  out->hIconSm = cls->iconSmall;
}

}  // namespace

void setSystemClassMaker(SystemClassMaker maker) { systemClassMaker = maker; }

// The pointer survives later registrations, since the list owns the classes through pointers and
// growing it moves only those. Unregistering the class ends it.
WindowClass* findClass(LPCSTR name) {
  if (!name) return nullptr;
  // The maker registers classes and so comes back here; it must do nothing on that inner call, or
  // the two would call each other without end.
  if (systemClassMaker) systemClassMaker();
  for (auto& c : state().classes) {
    if (IS_INTRESOURCE(name) ? c->atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name))
                             : sameName(c->name, name))
      return c.get();
  }
  return nullptr;
}

}  // namespace qoplat::win

using namespace qoplat::win;

extern "C" {

ATOM RegisterClassA(const WNDCLASSA* wc) {
  if (!wc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  WNDCLASSEXA ex{sizeof(WNDCLASSEXA), wc->style, wc->lpfnWndProc, wc->cbClsExtra, wc->cbWndExtra,
                 wc->hInstance, wc->hIcon, wc->hCursor, wc->hbrBackground, wc->lpszMenuName,
                 wc->lpszClassName, nullptr};
  return registerClass(ex);
}

ATOM RegisterClassExA(const WNDCLASSEXA* wc) {
  if (!wc || wc->cbSize != sizeof(WNDCLASSEXA)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return registerClass(*wc);
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
  WindowClass* cls = findClass(className);
  if (!cls) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  // Windows hold a plain pointer to their class, which erasing would leave dangling.
  if (cls->windows > 0) {
    SetLastError(ERROR_CLASS_HAS_WINDOWS);
    return FALSE;
  }
  auto& list = state().classes;
  list.erase(std::find_if(list.begin(), list.end(), [cls](auto& c) { return c.get() == cls; }));
  return TRUE;
}

BOOL GetClassInfoExA(HINSTANCE, LPCSTR className, WNDCLASSEXA* out) {
  WindowClass* cls = findClass(className);
  if (!cls || !out) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  fillClassInfo(cls, out);
  // Success is the atom, not 1, so compare the result with zero rather than TRUE.
  return cls->atom;
}

BOOL GetClassInfoA(HINSTANCE instance, LPCSTR className, WNDCLASSA* out) {
  WNDCLASSEXA ex{};
  ex.cbSize = sizeof ex;
  BOOL ok = GetClassInfoExA(instance, className, &ex);
  if (ok && out)
    *out = WNDCLASSA{ex.style, ex.lpfnWndProc, ex.cbClsExtra, ex.cbWndExtra, ex.hInstance,
                     ex.hIcon, ex.hCursor, ex.hbrBackground, ex.lpszMenuName, ex.lpszClassName};
  return ok;
}

int GetClassNameA(HWND window, LPSTR buffer, int size) {
  WindowClass* cls = classOf(window);
  if (!cls || !buffer || size <= 0) return 0;
  // Leaves room for the closing zero: "Button" into 4 bytes gives "But" and returns 3.
  int n = std::min<int>(static_cast<int>(cls->name.size()), size - 1);
  std::memcpy(buffer, cls->name.data(), n);
  buffer[n] = 0;
  return n;
}

ULONG_PTR GetClassLongPtrA(HWND window, int index) {
  WindowClass* cls = classOf(window);
  if (!cls) return 0;
  if (index >= 0) return static_cast<ULONG_PTR>(readExtraWord(cls->extra, index, sizeof(ULONG_PTR)));
  switch (index) {
    case GCL_STYLE: return cls->style;
    case GCLP_WNDPROC: return reinterpret_cast<ULONG_PTR>(cls->proc);
    case GCL_CBWNDEXTRA: return cls->wndExtra;
    case GCL_CBCLSEXTRA: return cls->clsExtra;
    case GCLP_HMODULE: return cls->instance.id;
    case GCLP_HICON: return cls->icon.id;
    case GCLP_HCURSOR: return cls->cursor.id;
    case GCLP_HBRBACKGROUND: return cls->background.id;
    case GCW_ATOM: return cls->atom;
  }
  SetLastError(ERROR_INVALID_INDEX);
  return 0;
}

ULONG_PTR SetClassLongPtrA(HWND window, int index, LONG_PTR value) {
  WindowClass* cls = classOf(window);
  if (!cls) return 0;
  if (index >= 0) return static_cast<ULONG_PTR>(writeExtraWord(cls->extra, index, sizeof(ULONG_PTR), value));
  // Read before the switch overwrites it, because the caller gets the previous value.
  ULONG_PTR old = GetClassLongPtrA(window, index);
  switch (index) {
    case GCL_STYLE: cls->style = static_cast<UINT>(value); break;
    case GCLP_WNDPROC: cls->proc = reinterpret_cast<WNDPROC>(value); break;
    case GCLP_HICON: cls->icon = HICON(static_cast<uint32_t>(value)); break;
    case GCLP_HCURSOR: cls->cursor = HCURSOR(static_cast<uint32_t>(value)); break;
    case GCLP_HBRBACKGROUND: cls->background = HBRUSH(static_cast<uint32_t>(value)); break;
    case GCLP_HMODULE: cls->instance = HINSTANCE(static_cast<uint32_t>(value)); break;
    // The extra-byte counts and the atom end here too: they can be read but not set, as the
    // storage and look-ups depend on them.
    default: SetLastError(ERROR_INVALID_INDEX); return 0;
  }
  return old;
}

DWORD GetClassLongA(HWND window, int index) {
  WindowClass* cls = classOf(window);
  // Reads 4 bytes, where the pointer-sized call would read sizeof(ULONG_PTR) at the same offset.
  // Negative indexes go on to that call and their answer is cut to 32 bits.
  if (cls && index >= 0) return static_cast<DWORD>(readExtraWord(cls->extra, index, 4));
  return static_cast<DWORD>(GetClassLongPtrA(window, index));
}

DWORD SetClassLongA(HWND window, int index, LONG value) {
  WindowClass* cls = classOf(window);
  if (cls && index >= 0) return static_cast<DWORD>(writeExtraWord(cls->extra, index, 4, value));
  return static_cast<DWORD>(SetClassLongPtrA(window, index, value));
}

WORD GetClassWord(HWND window, int index) {
  WindowClass* cls = classOf(window);
  if (!cls) return 0;
  if (index == GCW_ATOM) return cls->atom;
  return static_cast<WORD>(readExtraWord(cls->extra, index, 2));
}
}

