/*
 * Shows one picture in a child window and handles its scrolling, keys, focus, palette and
 * clipboard traffic. Messages arrive through ShowImageProc and are sorted out in handle, which
 * passes what it does not treat itself to qoDefDocProc. New pictures go through setPicture, which
 * resets the scroll offset, size and file name before painting and setting the bars. The paint
 * code and the scroll code share scrollPosX/Y, the margins and scale_, while rangeX/Y hold the
 * furthest offsets and are worked out from the client area. The show-only flag stops the user's
 * editing commands, not copying or the setImage calls.
 */
#include "controls/image_window.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "controls/object_window.h"
#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "core/notification.h"
#include "platform/gdi/gdi.h"
#include "platform/system/global_memory.h"
#include "platform/ui/clipboard.h"
#include "platform/window/caret.h"
#include "platform/window/keys.h"
#include "platform/window/messages.h"
#include "platform/window/paint.h"
#include "platform/window/scroll_bars.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "services/wait_cursor.h"
#include "shell/file_dialogs.h"
#include "shell/doc_functions.h"
#include "shell/library_classes.h"
#include "shell/library_objects.h"

namespace {

constexpr int kPictureBorderThin = 1;

// The DOC_QUERYAVAIL codes the window answers.
enum : int { kAskCut = 0, kAskCopy = 1, kAskPaste = 2, kAskDelete = 3, kAskEditable = 10 };

// Transparency wins over the border kind: such a window gets no frame, whatever borderKind says.
// Only kind 1 is drawn by WS_BORDER; the sunken kinds come from imageWindowExStyle.
DWORD imageWindowStyle(int borderKind, uint32_t flags) {
  DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  if (!(flags & IMAGEWND_TRANSPARENT) && borderKind == kPictureBorderThin) style |= WS_BORDER;
  if (flags & IMAGEWND_SCROLLBARS) style |= WS_HSCROLL | WS_VSCROLL;
  return style;
}

DWORD imageWindowExStyle(int borderKind, uint32_t flags) {
  if (flags & IMAGEWND_TRANSPARENT) return 0;
  return borderKind == 2 || borderKind == 3 || borderKind == 5 ? WS_EX_CLIENTEDGE : 0;
}

// A copy of a palette, for the clipboard to own.
HPALETTE copyOfPalette(HPALETTE palette) {
  // Called without a buffer, GetPaletteEntries answers the number of entries, which sizes the
  // block for the second call. A count of 0 gives null instead of an empty palette.
  UINT count = GetPaletteEntries(palette, 0, 0, nullptr);
  if (!count) return nullptr;
  std::vector<unsigned char> block(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * count);
  auto* copy = reinterpret_cast<LOGPALETTE*>(block.data());
  copy->palVersion = 0x300;
  copy->palNumEntries = static_cast<WORD>(count);
  GetPaletteEntries(palette, 0, count, copy->palPalEntry);
  return CreatePalette(copy);
}

// Paste can start from either format, so one of them is enough for the command to be offered.
bool clipboardHasPicture() { return IsClipboardFormatAvailable(CF_BITMAP) || IsClipboardFormatAvailable(CF_DIB); }

}  // namespace

// The class procedure is set before CreateWindowExA, since messages arrive while that call is
// still running; the object goes along as the creation parameter. For a child window the menu
// argument carries the control id.
cImageWnd::cImageWnd(HWND parent, unsigned short id, int borderKind, uint32_t styleFlags)
    : parentWnd(parent), style(styleFlags), cursor_(LoadCursorA(nullptr, IDC_ARROW)) {
  ctrlId = id;
  border = styleFlags & IMAGEWND_TRANSPARENT ? 0 : borderKind;
  setFillColor(GetSysColor(COLOR_APPWORKSPACE));
  qolSetClassProc("qoSHOWIMAGECLASS", ShowImageProc);
  hwnd = CreateWindowExA(imageWindowExStyle(borderKind, styleFlags), "qoSHOWIMAGECLASS", "",
                         imageWindowStyle(borderKind, styleFlags), -100, -100, 90, 90, parent,
                         HMENU(static_cast<uint32_t>(id)), qolObjects().instance, this);
}

// The window may already be gone, for instance destroyed together with its parent. WM_DESTROY
// leaves hwnd as it was, so IsWindow has to be asked first.
cImageWnd::~cImageWnd() {
  if (hwnd && IsWindow(hwnd)) DestroyWindow(hwnd);
}

// Every setImage ends here. The offset and size are reset before paintDirect, because paint places
// the picture by them, and the bars follow last. The file name is dropped, so a caller that has
// one must store it after this call.
void cImageWnd::setPicture(const cImage& image) {
  picture = image;
  scrollPosX = scrollPosY = 0;
  pictureWidth = picture.width();
  pictureHeight = picture.height();
  fileName[0] = 0;
  modified_ = 1;
  paintDirect();
  ShowScroll();
}

void cImageWnd::setImage(const cImage& image) { setPicture(image); }

void cImageWnd::setImage(const char* name, const char* folder) {
  setPicture(cImage(name, folder));
  // The name is kept whether or not a picture was loaded from it. strncpy does not end a name that
  // fills the buffer, hence the zero put in the last byte; at most 260 characters are kept.
  if (name) {
    std::strncpy(fileName, name, sizeof fileName - 1);
    fileName[sizeof fileName - 1] = 0;
  }
}

void cImageWnd::setImage() { setPicture(cImage()); }

// Only the bars are brought up to date here; the picture itself takes the new scale at the next
// paint.
void cImageWnd::setScale(int newScale) {
  scale_ = newScale;
  ShowScroll();
}

const char* cImageWnd::GetFileName() const { return fileName[0] ? fileName : nullptr; }

// Fills the background itself, because WM_ERASEBKGND is answered without erasing. A transparent
// window leaves alone what its parent has drawn. An empty picture leaves just the background.
void cImageWnd::paint(HDC dc, int foreground) {
  RECT client;
  GetClientRect(hwnd, &client);
  if (!(style & IMAGEWND_TRANSPARENT)) {
    HBRUSH fill = CreateSolidBrush(colorFill);
    FillRect(dc, &client, fill);
    DeleteObject(fill);
  }
  if (picture.isEmpty()) return;
  RECT destination = client;
  // Scrolling applies at the picture's own size only. With a left margin of 10 and an offset of 30
  // the picture starts at -20, so its first 20 columns fall outside the window.
  if (scale_ == IMAGE_SCALE_ACTUAL) {
    destination.left = leftMargin - scrollPosX;
    destination.top = topMargin - scrollPosY;
  }
  picture.show(dc, &destination, scale_, (style & IMAGEWND_CENTRED) != 0, foreground);
}

// Right after a picture is set: a transparent window has its parent paint
// the place under it first; others paint themselves at once.
void cImageWnd::paintDirect() {
  if (!hwnd) return;
  if (style & IMAGEWND_TRANSPARENT) {
    RECT r;
    GetWindowRect(hwnd, &r);
    // GetWindowRect answers in screen coordinates while InvalidateRect wants the parent's client
    // coordinates. The 2 stands for the rectangle's two corners, converted as points.
    MapWindowPoints(nullptr, parentWnd, reinterpret_cast<POINT*>(&r), 2);
    InvalidateRect(parentWnd, &r, TRUE);
    return;
  }
  HDC dc = GetDC(hwnd);
  paint(dc, 0);
  ReleaseDC(hwnd, dc);
}

void cImageWnd::ShowScroll() {
  if (!hwnd) return;
  // A fitted picture has nothing to scroll, so both bars go, even in a window made with them.
  if (scale_ <= 0) {
    ShowScrollBar(hwnd, SB_BOTH, FALSE);
    return;
  }
  if (!(style & IMAGEWND_SCROLLBARS)) return;
  // A bar that comes or goes changes the room the other direction has:
  // the ranges are taken again from the client area the bars leave.
  for (int pass = 0; pass < 2; ++pass) {
    RECT client;
    GetClientRect(hwnd, &client);
    // The range is the part that does not fit. A picture 300 wide with margins of 10 in a client
    // area 200 wide gives 300 + 20 - 200 = 120. If a vertical bar then takes 17 pixels, the second
    // pass finds 137.
    rangeX = pictureWidth + 2 * leftMargin - client.right;
    rangeY = pictureHeight + 2 * topMargin - client.bottom;
    if (rangeX > 0) {
      SetScrollRange(hwnd, SB_HORZ, 0, rangeX, FALSE);
      SetScrollPos(hwnd, SB_HORZ, scrollPosX, TRUE);
    }
    ShowScrollBar(hwnd, SB_HORZ, rangeX > 0);
    if (rangeY > 0) {
      SetScrollRange(hwnd, SB_VERT, 0, rangeY, FALSE);
      SetScrollPos(hwnd, SB_VERT, scrollPosY, TRUE);
    }
    ShowScrollBar(hwnd, SB_VERT, rangeY > 0);
  }
}

// Clamps the wanted offset to 0..range, so callers may pass any number; a negative range also ends
// at 0. When nothing changes it returns before any drawing.
void cImageWnd::scrollTo(int x, int y) {
  if (!(style & IMAGEWND_SCROLLBARS)) x = y = 0;
  x = std::max(0, std::min(x, rangeX));
  y = std::max(0, std::min(y, rangeY));
  int dx = scrollPosX - x, dy = scrollPosY - y;
  if (!dx && !dy) return;
  scrollPosX = x;
  scrollPosY = y;
  // The shift is old minus new: going from 0 to 50 moves the contents by -50, to the left.
  // ScrollWindow invalidates the uncovered strip, which WM_PAINT then fills from the new offsets,
  // so these must be stored first.
  ScrollWindow(hwnd, dx, dy, nullptr, nullptr);
  ShowScroll();
  // ScrollWindow carries the caret along with the contents; this puts it back in the corner.
  if (GetFocus() == hwnd) SetCaretPos(0, 0);
}

// Steps follow the window's size: in a client area 320 wide a line is 20 pixels and a page 160.
// The result may lie outside the range, as scrollTo clamps it. The request codes have the same
// numbers for both bars, so the vertical names serve for both.
void cImageWnd::onScroll(int bar, int request, int track) {
  RECT client;
  GetClientRect(hwnd, &client);
  bool horizontal = bar == SB_HORZ;
  int extent = horizontal ? client.right : client.bottom;
  int at = horizontal ? scrollPosX : scrollPosY;
  switch (request) {
    case SB_LINEUP: at -= extent / 16; break;
    case SB_LINEDOWN: at += extent / 16; break;
    case SB_PAGEUP: at -= extent / 2; break;
    case SB_PAGEDOWN: at += extent / 2; break;
    case SB_THUMBTRACK: at = track; break;
    case SB_TOP: at = 0; break;
    default: return;
  }
  if (horizontal) scrollTo(at, scrollPosY);
  else scrollTo(scrollPosX, at);
}

// The editing keys come first and work at any scale. The scroll keys are used only when scale_ is
// above 0; for a fitted picture they go on to the notification like any other key. Home goes to
// the left edge, Ctrl+Home to the top.
LRESULT cImageWnd::onKeyDown(int key) {
  bool control = GetKeyState(VK_CONTROL) < 0;
  if (key == VK_DELETE) {
    clear();
    return 0;
  }
  if (control && key == 'C') {
    copy();
    return 0;
  }
  if (control && key == 'V') {
    pasteByUser();
    return 0;
  }
  if (control && key == 'X') {
    cut();
    return 0;
  }
  if (scale_ > 0) {
    switch (key) {
      case VK_PRIOR: onScroll(SB_VERT, SB_PAGEUP, 0); return 0;
      case VK_NEXT: onScroll(SB_VERT, SB_PAGEDOWN, 0); return 0;
      case VK_HOME: onScroll(control ? SB_VERT : SB_HORZ, SB_TOP, 0); return 0;
      case VK_LEFT: onScroll(SB_HORZ, SB_LINEUP, 0); return 0;
      case VK_RIGHT: onScroll(SB_HORZ, SB_LINEDOWN, 0); return 0;
      case VK_UP: onScroll(SB_VERT, SB_LINEUP, 0); return 0;
      case VK_DOWN: onScroll(SB_VERT, SB_LINEDOWN, 0); return 0;
      default: break;
    }
  }
  cNoti noti;
  return noti.keyDown(hwnd, key);
}

int cImageWnd::copy() {
  if (picture.isEmpty() || !OpenClipboard(hwnd)) return 0;
  EmptyClipboard();
  // SetClipboardData hands the object over to the system, so the clipboard gets a bitmap made for
  // it and a copy of the palette, never the palette the picture still uses.
  SetClipboardData(CF_BITMAP, picture.createBitmap());
  if (picture.palette()) SetClipboardData(CF_PALETTE, copyOfPalette(picture.palette()));
  CloseClipboard();
  return 1;
}

// Clears on the user's behalf and tells the owner, unlike setImage(), which sends no notification.
void cImageWnd::clear() {
  if (showOnly) return;
  setImage();
  cNoti noti;
  noti.send(hwnd, NOTI_IMAGECLEARED);
}

// If the copy fails the picture stays, so it is not lost. In a show-only window the copy is made
// and clear does nothing.
void cImageWnd::cut() {
  if (copy()) clear();
}

// Sends no notification; pasteByUser adds that for the user's own commands. The picture shown is
// replaced only once a usable one has been read, so a failure leaves it as it was.
int cImageWnd::paste() {
  if (showOnly) return 0;
  cWaitCursor wait;
  if (!OpenClipboard(hwnd)) return 0;
  cImage pasted;
  // The handles belong to the clipboard: they are used only while it is open and not freed here.
  if (HBITMAP bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP))) {
    pasted.set(bitmap, static_cast<HPALETTE>(GetClipboardData(CF_PALETTE)));
  } else if (HGLOBAL dib = static_cast<HGLOBAL>(GetClipboardData(CF_DIB))) {
    if (const void* bytes = GlobalLock(dib)) {
      // The length is passed as a signed 32-bit number, so larger blocks are capped at its
      // maximum.
      pasted.setCopy(bytes, static_cast<int32_t>(std::min<size_t>(GlobalSize(dib), 0x7fffffff)));
      GlobalUnlock(dib);
    }
  }
  CloseClipboard();
  if (pasted.isEmpty()) return 0;
  setImage(pasted);
  return 1;
}

// A picture the user pasted is told to the owner, which may store it (a
// form's picture field keeps it in its record).
void cImageWnd::pasteByUser() {
  if (!paste()) return;
  cNoti noti;
  noti.send(hwnd, NOTI_IMAGEPASTED);
}

// The file's contents are taken but not its name, so GetFileName answers null afterwards;
// selectAndLink is the one that keeps the name.
int cImageWnd::selectAndPaste() {
  if (showOnly) return 0;
  cString file;
  if (!DlgOpenFileImage(hwnd, kMsgImagePasteTitle, file) || file.isBlank()) return 0;
  cImage loaded;
  if (!loaded.loadFile(file, nullptr)) {
    qoErrorShow(hwnd);
    return 0;
  }
  setImage(loaded);
  return 1;
}

int cImageWnd::selectAndLink(const char* folder) {
  if (showOnly) return 0;
  char name[261];
  // The dialog works on a copy, so cancelling leaves the stored name alone. The copy also outlives
  // setPicture, which empties fileName before setImage stores the new name.
  std::memcpy(name, fileName, sizeof name);
  if (!DlgLinkFile(hwnd, name, LINKFILE_IMAGE, 0, nullptr)) return 0;
  setImage(name, folder);
  return 1;
}

// Lets menus and buttons enable their commands. Copying stays possible in a show-only window; the
// paste answer depends on what the clipboard holds at that moment.
LRESULT cImageWnd::queryAvailable(int code) const {
  switch (code) {
    case kAskCut:
    case kAskDelete: return !picture.isEmpty() && !showOnly;
    case kAskCopy: return !picture.isEmpty();
    case kAskPaste: return !showOnly && clipboardHasPicture();
    case kAskEditable: return !showOnly;
    default: return 0;
  }
}

LRESULT cImageWnd::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      if (!(style & IMAGEWND_CENTRED)) {
        RECT client;
        GetClientRect(hwnd, &client);
        rangeX = pictureWidth + 2 * leftMargin - client.right;
        rangeY = pictureHeight + 2 * topMargin - client.bottom;
        // When the window has grown enough to hold the whole picture, an old offset would leave it
        // shifted with no bar to bring it back.
        if (rangeX <= 0) scrollPosX = 0;
        if (rangeY <= 0) scrollPosY = 0;
        ShowScroll();
      }
      return 0;
    case WM_SETFOCUS: {
      RECT client;
      GetClientRect(hwnd, &client);
      CreateCaret(hwnd, nullptr, 1, client.bottom);
      SetCaretPos(0, 0);
      qoNotifyActivated(hwnd);
      return 0;
    }
    case WM_KILLFOCUS: {
      // The caret is shared by the windows of a message queue, so it is held only as long as the
      // focus is.
      DestroyCaret();
      cNoti noti;
      noti.send(hwnd, NOTI_IMAGEKILLFOCUS);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PaintScope painting(hwnd);
      HDC dc = painting.dc();
      paint(dc, 0);
      return 0;
    }
    case WM_NCPAINT:
      if (style & IMAGEWND_TRANSPARENT) return 0;
      // The default procedure draws the scroll bars and the standard frame, so it runs before
      // drawBorder adds to them.
      DefWindowProcA(hwnd, message, wParam, lParam);
      drawBorder();
      return 0;
    case WM_QUERYNEWPALETTE: {
      HDC dc = GetDC(hwnd);
      paint(dc, 1);
      ReleaseDC(hwnd, dc);
      return 1;
    }
    case WM_PALETTECHANGED:
      // wParam names the window that changed the palette. Repainting for its own change could set
      // off another change, and so on without end.
      if (HWND(static_cast<uint32_t>(wParam)) != hwnd) InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_KEYDOWN: return onKeyDown(static_cast<int>(wParam));
    case WM_HSCROLL: onScroll(SB_HORZ, LOWORD(wParam), static_cast<int16_t>(HIWORD(wParam))); return 0;
    case WM_VSCROLL: onScroll(SB_VERT, LOWORD(wParam), static_cast<int16_t>(HIWORD(wParam))); return 0;
    case WM_MOUSEMOVE: {
      SetCursor(cursor_);
      cNoti noti;
      // With the mouse captured the pointer can be left of or above the window, so the coordinates
      // are read as signed 16-bit numbers.
      noti.mouseMove(hwnd, static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam)));
      return 0;
    }
    case WM_LBUTTONDOWN:
      SetFocus(hwnd);
      // Capture brings the release here even when the pointer has left the window. A release
      // counts only while the capture is still held.
      SetCapture(hwnd);
      return 0;
    case WM_LBUTTONUP:
      if (GetCapture() == hwnd) {
        ReleaseCapture();
        cNoti noti;
        noti.send(hwnd, NOTI_IMAGEBUTTONUP);
      }
      return 0;
    case WM_RBUTTONDOWN: SetFocus(hwnd); return 0;
    case WM_CUT: cut(); return 0;
    case WM_COPY: copy(); return 0;
    case WM_PASTE: pasteByUser(); return 0;
    case WM_CLEAR: clear(); return 0;
    case DOC_WNDCLASS: return reinterpret_cast<LRESULT>(this);
    case DOC_QUERYAVAIL: return queryAvailable(LOWORD(wParam));
    case WM_DESTROY: SetWindowLongPtrA(hwnd, 0, 0); return 0;
  }
  return qoDefDocProc(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK ShowImageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return objectWindowProc<cImageWnd>(window, message, wParam, lParam, DefWindowProcA);
}
