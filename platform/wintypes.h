// The Windows-style base types that the run time's code is written against.
// Sizes follow the Win32 data model where files or records depend on them
// (LONG and DWORD are 32 bits); message parameters are pointer wide.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

typedef int BOOL;
typedef unsigned char BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef unsigned int UINT;
typedef int INT;
typedef int16_t SHORT;
typedef uint16_t USHORT;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef uintptr_t DWORD_PTR;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef uint32_t COLORREF;
typedef char CHAR;
typedef const char* LPCSTR;
typedef char* LPSTR;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef void* HANDLE;
typedef WORD ATOM;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#ifndef CALLBACK
#define CALLBACK
#endif
#ifndef WINAPI
#define WINAPI
#endif
#ifndef MAX_PATH
#define MAX_PATH 260
#endif

// A handle is a 32-bit id (slot and generation, see handles/handle_table.h),
// never a pointer, so that handles fit the 32-bit fields of records and a
// stale handle is recognised. Each kind is its own type; all of them compare
// with and convert from null, and casts to and from integers are explicit.
// Which kinds convert into which: every drawing object is also a generic
// drawing object (implicitly, as in C), and a generic one is cast back to its
// kind explicitly.
template <class From, class To>
struct QoHandleWidens : std::false_type {};
template <class From, class To>
struct QoHandleNarrows : std::false_type {};

template <class Tag>
struct QoHandle {
  uint32_t id = 0;

  template <class Other, std::enable_if_t<QoHandleWidens<Other, Tag>::value, int> = 0>
  constexpr QoHandle(QoHandle<Other> other) : id(other.id) {}
  template <class Other, std::enable_if_t<QoHandleNarrows<Other, Tag>::value, int> = 0>
  constexpr explicit QoHandle(QoHandle<Other> other) : id(other.id) {}

  constexpr QoHandle() = default;
  constexpr QoHandle(std::nullptr_t) {}
  constexpr explicit QoHandle(uint32_t value) : id(value) {}
  constexpr explicit QoHandle(int value) : id(static_cast<uint32_t>(value)) {}
  constexpr explicit QoHandle(long value) : id(static_cast<uint32_t>(value)) {}
  constexpr explicit QoHandle(unsigned long value) : id(static_cast<uint32_t>(value)) {}
  constexpr explicit QoHandle(long long value) : id(static_cast<uint32_t>(value)) {}
  constexpr explicit QoHandle(unsigned long long value) : id(static_cast<uint32_t>(value)) {}

  constexpr explicit operator bool() const { return id != 0; }
  constexpr bool operator!() const { return id == 0; }
  constexpr explicit operator uint32_t() const { return id; }
  constexpr explicit operator int() const { return static_cast<int>(id); }
  constexpr explicit operator long() const { return static_cast<long>(id); }
  constexpr explicit operator unsigned long() const { return id; }
  constexpr explicit operator long long() const { return static_cast<long long>(id); }
  constexpr explicit operator unsigned long long() const { return id; }

  friend constexpr bool operator==(QoHandle a, QoHandle b) { return a.id == b.id; }
  friend constexpr bool operator==(QoHandle a, std::nullptr_t) { return a.id == 0; }
  friend constexpr bool operator<(QoHandle a, QoHandle b) { return a.id < b.id; }
};

#define QO_DECLARE_HANDLE(name) \
  struct name##__tag;           \
  typedef QoHandle<name##__tag> name

QO_DECLARE_HANDLE(HWND);
QO_DECLARE_HANDLE(HMENU);
QO_DECLARE_HANDLE(HACCEL);
QO_DECLARE_HANDLE(HICON);
QO_DECLARE_HANDLE(HCURSOR);
QO_DECLARE_HANDLE(HMODULE);
QO_DECLARE_HANDLE(HFONT);
QO_DECLARE_HANDLE(HGDIOBJ);
QO_DECLARE_HANDLE(HDC);
QO_DECLARE_HANDLE(HPEN);
QO_DECLARE_HANDLE(HBRUSH);
QO_DECLARE_HANDLE(HBITMAP);
QO_DECLARE_HANDLE(HRGN);
QO_DECLARE_HANDLE(HPALETTE);
typedef HMODULE HINSTANCE;

// Drawing objects share one id space (see gdi/gdi_objects.h).
#define QO_GDI_KIND(name)                                              \
  template <>                                                          \
  struct QoHandleWidens<name##__tag, HGDIOBJ__tag> : std::true_type {}; \
  template <>                                                          \
  struct QoHandleNarrows<HGDIOBJ__tag, name##__tag> : std::true_type {}
QO_GDI_KIND(HFONT);
QO_GDI_KIND(HPEN);
QO_GDI_KIND(HBRUSH);
QO_GDI_KIND(HBITMAP);
QO_GDI_KIND(HRGN);
QO_GDI_KIND(HPALETTE);
QO_GDI_KIND(HDC);
#undef QO_GDI_KIND

// Packs and unpacks 16-bit halves of message parameters.
#define LOWORD(l) ((WORD)(((DWORD_PTR)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((DWORD_PTR)(l)) >> 16) & 0xffff))
#define MAKELONG(a, b) ((LONG)(((WORD)(((DWORD_PTR)(a)) & 0xffff)) | ((DWORD)((WORD)(((DWORD_PTR)(b)) & 0xffff))) << 16))
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#define MAKELRESULT(l, h) ((LRESULT)(DWORD)MAKELONG(l, h))

struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};

struct POINT {
  LONG x;
  LONG y;
};

struct SIZE {
  LONG cx;
  LONG cy;
};

struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};
