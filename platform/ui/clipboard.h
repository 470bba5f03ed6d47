// The clipboard of the process: one set of data by format, opened by one
// window at a time. It takes over the memory blocks, bitmaps and palettes
// set into it and frees them when it is emptied.
#pragma once

#include <cstdint>

#include "platform/wintypes.h"

#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_PALETTE 9
#define CF_DIB 8

#define ERROR_CLIPBOARD_NOT_OPEN 1418

// The data of one format: a memory block (HGLOBAL) for CF_TEXT and CF_DIB,
// a bitmap for CF_BITMAP, a palette for CF_PALETTE, as its 32-bit id. Any
// handle converts to it; it converts back to a handle kind explicitly.
struct QoClipData {
  uint32_t id = 0;
  constexpr QoClipData() = default;
  constexpr QoClipData(std::nullptr_t) {}
  template <class Tag>
  constexpr QoClipData(QoHandle<Tag> handle) : id(handle.id) {}
  template <class Tag>
  constexpr explicit operator QoHandle<Tag>() const {
    return QoHandle<Tag>(id);
  }
  constexpr explicit operator bool() const { return id != 0; }
  constexpr bool operator!() const { return id == 0; }
};

// Opens the clipboard for a window (null: for the process); false while
// it is open already.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// Frees all data; the opener becomes the owner. Needs the clipboard open.
BOOL EmptyClipboard();
// Puts data of a format in place of what the format held (which is freed);
// the clipboard owns it from then on. Null when the clipboard is not open.
QoClipData SetClipboardData(UINT format, QoClipData data);
// The data of a format, still owned by the clipboard; null when the
// clipboard is not open or holds nothing of the format. Data another
// program put on the display's clipboard is a copy that lives until the
// clipboard is closed.
QoClipData GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
HWND GetClipboardOwner();
