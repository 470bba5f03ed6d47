// What a window does with a message its procedure leaves to the system.
// Exercised by tests/platform/window_lifecycle_test.cpp.
// Exercised by tests/platform/focus_input_test.cpp.
#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/gdi/region.h"
#include "platform/window/backend.h"
#include "platform/window/beep.h"
#include "platform/window/caret.h"
#include "platform/window/menu_data.h"
#include "platform/window/menus.h"
#include "platform/window/message_queue.h"
#include "platform/window/nonclient.h"
#include "platform/window/paint.h"
#include "platform/window/scroll_bars.h"
#include "platform/window/window_state.h"

namespace qoplat::win {
namespace {

// The window whose caption the right button went down on, through this
// procedure: its release there opens the window menu.
HWND captionRightPress{};

// Ids 1 to 31 are read as a colour index plus one, so id 6 gives the brush of colour 5. A null or
// real brush passes through unchanged, and WM_ERASEBKGND relies on null staying null.
HBRUSH classBrush(HBRUSH b) {
  // Class backgrounds may name a system colour as its index plus one.
  if (b.id >= 1 && b.id <= 31) return GetSysColorBrush(static_cast<int>(b.id) - 1);
  return b;
}

// Opposite edges and corners share a cursor, since they size along the same line; a hit that sizes
// nothing, the caption included, gets the arrow.
HCURSOR cursorForHit(int hit) {
  switch (hit) {
    case HTLEFT: case HTRIGHT: return LoadCursorA(nullptr, IDC_SIZEWE);
    case HTTOP: case HTBOTTOM: return LoadCursorA(nullptr, IDC_SIZENS);
    case HTTOPLEFT: case HTBOTTOMRIGHT: return LoadCursorA(nullptr, IDC_SIZENWSE);
    case HTTOPRIGHT: case HTBOTTOMLEFT: return LoadCursorA(nullptr, IDC_SIZENESW);
  }
  return LoadCursorA(nullptr, IDC_ARROW);
}

// Moving (edge 0) or sizing (WMSZ_ edge 1..8) by the mouse: a modal loop that
// follows the captured mouse until the button goes up; Escape puts it back.
void moveSizeLoop(HWND hwnd, int edge, POINT start) {
  Window* w = find(hwnd);
  if (!w) return;
  // Copied before a message is sent, because a handler may destroy the window and w must not be
  // read after that.
  RECT orig = w->rect;
  SetCapture(hwnd);
  SendMessageA(hwnd, WM_ENTERSIZEMOVE, 0, 0);
  int minW = GetSystemMetrics(SM_CXMINTRACK), minH = GetSystemMetrics(SM_CYMINTRACK);
  for (;;) {
    MSG m;
    if (!PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      // With the queue empty, a button that is already up ends the loop even if its WM_LBUTTONUP
      // never arrived here.
      if (GetAsyncKeyState(VK_LBUTTON) >= 0 || !WaitMessage()) break;
      continue;
    }
    if (m.message == WM_LBUTTONUP || m.message == WM_QUIT) {
      // The quit was taken off the queue by this inner loop, so it is posted again for the outer
      // message loop to see.
      if (m.message == WM_QUIT) PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) {
      SetWindowPos(hwnd, nullptr, orig.left, orig.top, orig.right - orig.left, orig.bottom - orig.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      break;
    }
    if (m.message != WM_MOUSEMOVE) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
      continue;
    }
    // Each step is measured from the press and the original rectangle, not from the previous step,
    // so a change a handler made to one step does not add up over the drag.
    int dx = m.pt.x - start.x, dy = m.pt.y - start.y;
    RECT r = orig;
    if (edge == 0) {
      r = RECT{orig.left + dx, orig.top + dy, orig.right + dx, orig.bottom + dy};
    } else {
      // Edges count 1 left, 2 right, 3 top, 4 top left, 5 top right, 6 bottom, 7 bottom left, 8
      // bottom right. The opposite side stays fixed and the minimum holds the moving one back:
      // with left 100, right 300 and minW 120, a dx of 150 gives 180, not 250.
      if (edge == 1 || edge == 4 || edge == 7) r.left = std::min(orig.left + dx, orig.right - minW);
      if (edge == 2 || edge == 5 || edge == 8) r.right = std::max(orig.right + dx, orig.left + minW);
      if (edge == 3 || edge == 4 || edge == 5) r.top = std::min(orig.top + dy, orig.bottom - minH);
      if (edge == 6 || edge == 7 || edge == 8) r.bottom = std::max(orig.bottom + dy, orig.top + minH);
    }
    // The window's procedure may change r through the pointer before it is applied below.
    SendMessageA(hwnd, edge == 0 ? WM_MOVING : WM_SIZING, static_cast<WPARAM>(edge), reinterpret_cast<LPARAM>(&r));
    SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    if (!find(hwnd)) return;
  }
  // A handler may have moved the capture to another window, which then keeps it.
  if (GetCapture() == hwnd) ReleaseCapture();
  if (find(hwnd)) SendMessageA(hwnd, WM_EXITSIZEMOVE, 0, 0);
}

// Moving by the keys (the window menu's Move): each arrow moves the window
// 8 pixels, Enter or a click leaves it there, Escape puts it back.
void keyMoveLoop(HWND hwnd) {
  Window* w = find(hwnd);
  if (!w) return;
  const RECT orig = w->rect;
  RECT r = orig;
  SendMessageA(hwnd, WM_ENTERSIZEMOVE, 0, 0);
  for (;;) {
    MSG m;
    if (!PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (!WaitMessage()) break;
      continue;
    }
    if (m.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    // The click that ends the move is taken off the queue and not dispatched, so it presses
    // nothing under the mouse.
    bool click = m.message == WM_LBUTTONDOWN || m.message == WM_RBUTTONDOWN || m.message == WM_NCLBUTTONDOWN ||
                 m.message == WM_NCRBUTTONDOWN;
    if (click || (m.message == WM_KEYDOWN && m.wParam == VK_RETURN)) break;
    if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) {
      r = orig;
      SetWindowPos(hwnd, nullptr, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      break;
    }
    if (m.message == WM_KEYDOWN) {
      int dx = m.wParam == VK_LEFT ? -8 : m.wParam == VK_RIGHT ? 8 : 0;
      int dy = m.wParam == VK_UP ? -8 : m.wParam == VK_DOWN ? 8 : 0;
      if (dx || dy) {
        // Unlike the mouse loop, r carries over from step to step, with what a WM_MOVING handler
        // changed in it: two Rights and a Down end 16 pixels right and 8 down.
        r = RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
        SendMessageA(hwnd, WM_MOVING, 0, reinterpret_cast<LPARAM>(&r));
        SetWindowPos(hwnd, nullptr, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (!find(hwnd)) return;
      }
      continue;
    }
    // The keys belong to the move; what else comes is handled as usual.
    if (m.message == WM_KEYUP || m.message == WM_CHAR || m.message == WM_SYSKEYDOWN || m.message == WM_SYSKEYUP ||
        m.message == WM_SYSCHAR)
      continue;
    // Paints, timers and the like go on during the move; any of them may destroy the window, hence
    // the check that follows.
    DispatchMessageA(&m);
    if (!find(hwnd)) return;
  }
  if (find(hwnd)) SendMessageA(hwnd, WM_EXITSIZEMOVE, 0, 0);
}

// Turns a press on a frame part into the matching WM_SYSCOMMAND, sent through the window's own
// procedure so that it can step in before DefWindowProcA acts on it. The menu bar is tracked
// directly, and other hits do nothing.
void ncButtonDown(HWND hwnd, int hit, POINT screen) {
  Window* w = find(hwnd);
  if (!w) return;
  switch (hit) {
    case HTCLOSE: SendMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, MAKELPARAM(screen.x, screen.y)); break;
    case HTMINBUTTON: SendMessageA(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, MAKELPARAM(screen.x, screen.y)); break;
    case HTMAXBUTTON:
      SendMessageA(hwnd, WM_SYSCOMMAND, (w->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE,
                   MAKELPARAM(screen.x, screen.y));
      break;
    case HTMENU: {
      NcLayout l = ncLayout(w);
      POINT o = windowOriginOnScreen(w);
      // The item rectangles are relative to the window's outer corner, so the screen point is
      // brought there first.
      POINT p{screen.x - o.x, screen.y - o.y};
      std::vector<RECT> items = menuBarItemRects(HMENU(static_cast<uint32_t>(w->id)), hwnd, l.menuBar);
      for (size_t i = 0; i < items.size(); ++i)
        if (p.x >= items[i].left && p.x < items[i].right && p.y >= items[i].top && p.y < items[i].bottom)
          trackMenuBarItem(hwnd, static_cast<int>(i));
      break;
    }
    case HTVSCROLL:
    case HTHSCROLL:
      // The hit code goes in the low four bits, which the WM_SYSCOMMAND case masks off before it
      // compares.
      SendMessageA(hwnd, WM_SYSCOMMAND, (hit == HTVSCROLL ? SC_VSCROLL : SC_HSCROLL) | hit,
                   MAKELPARAM(screen.x, screen.y));
      break;
  }
}

}  // namespace
}  // namespace qoplat::win

using namespace qoplat::win;

extern "C" {

LRESULT CallWindowProcA(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(window, message, wParam, lParam) : 0;
}

// Many cases answer by sending a further message, which the window's procedure may handle itself.
// Such a message can destroy the window, so w has to be looked up again before it is used after
// one. A window that is gone and a message not listed both give 0.
LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = find(hwnd);
  if (!w) return 0;
  switch (message) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
      // A name that is a resource number is no pointer to text and must not be read as a string.
      if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
      return TRUE;
    }
    case WM_NCCALCSIZE: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (!r) return 0;
      // The layout is worked out from the size alone, with the outer corner at 0,0, then shifted
      // back: a client corner at 4,23 in a window at 50,40 becomes 54,63.
      NcLayout l = ncLayout(w->style, w->exStyle, hasMenuBar(w), r->right - r->left, r->bottom - r->top);
      *r = qoplat::rectOffset(l.client, r->left, r->top);
      return 0;
    }
    case WM_NCHITTEST: return ncHitTest(w, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCPAINT: ncPaint(w); return 0;
    case WM_NCACTIVATE:
      // The caption shows what it is told, also while the activation moves.
      // A frame without a caption looks the same either way and is not
      // painted again: the logo, left up while the main window takes the
      // focus, would otherwise send all its pixels to the screen once more.
      w->frameActive = wParam != 0;
      if (!qoplat::rectEmpty(ncLayout(w).caption)) {
        w->frameNeeded = true;
        sendFramePaint(w);
      }
      return TRUE;
    case WM_SETTEXT: {
      const char* text = reinterpret_cast<const char*>(lParam);
      w->text = text ? text : "";
      if (!w->parent) qoplat::displayBackend().topLevelTextChanged(hwnd);
      // WS_CAPTION is two bits, one of them WS_BORDER, so both are compared; a plain nonzero test
      // would take a window with only a border for one with a caption.
      if ((w->style & WS_CAPTION) == WS_CAPTION && (w->style & WS_VISIBLE)) {
        w->frameNeeded = true;
        sendFramePaint(w);
      }
      return TRUE;
    }
    case WM_GETTEXT: {
      char* buffer = reinterpret_cast<char*>(lParam);
      // A size of 0 must stop here, or wParam - 1 below would wrap round to a huge count.
      if (!buffer || wParam == 0) return 0;
      // The size counts the closing zero: "Hello" into 4 bytes copies "Hel", ends it and returns
      // 3.
      size_t n = std::min<size_t>(w->text.size(), wParam - 1);
      std::memcpy(buffer, w->text.data(), n);
      buffer[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_PAINT: {
      PaintScope painting(hwnd);
      return 0;
    }
    case WM_ERASEBKGND: {
      HBRUSH brush = w->cls ? classBrush(w->cls->background) : HBRUSH();
      // Without a class brush nothing is filled, and 0 tells the sender that the background was
      // not erased.
      if (!brush) return 0;
      HDC dc(static_cast<uint32_t>(wParam));
      RECT r;
      GetClipBox(dc, &r);
      FillRect(dc, &r, brush);
      return 1;
    }
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SETREDRAW: {
      // Off, the window counts as hidden (nothing it draws or invalidates
      // reaches the screen) without being hidden; on, it shows again and the
      // program repaints it.
      const bool wasVisible = w->style & WS_VISIBLE;
      if (wParam) w->style |= WS_VISIBLE;
      else w->style &= ~WS_VISIBLE;
      // The style has already changed by now, so the earlier visibility is passed along with it.
      windowAreaChanged(w, w->rect, wasVisible);
      return 0;
    }
    case WM_SETCURSOR: {
      // The parent is asked first, and so on up the chain; an ancestor that answers TRUE has
      // settled the cursor.
      if ((w->style & WS_CHILD) && w->parent && SendMessageA(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
      if (!(w = find(hwnd))) return FALSE;
      // Hit codes can be negative, so the low word is widened as a signed short.
      int hit = static_cast<short>(LOWORD(lParam));
      if (hit == HTCLIENT) {
        if (w->cls && w->cls->cursor) SetCursor(w->cls->cursor);
        // FALSE even when the cursor was set: a child that asked its parent first then goes on to
        // set its own class cursor over the parent's.
        return FALSE;
      }
      SetCursor(cursorForHit(hit));
      return TRUE;
    }
    case WM_MOUSEACTIVATE:
      if ((w->style & WS_CHILD) && w->parent) {
        LRESULT r = SendMessageA(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
        if (r) return r;
      }
      return MA_ACTIVATE;
    case WM_ACTIVATE:
      // The high word is nonzero for a minimized window, which takes no focus. Focus already on
      // the window or inside it stays where it is.
      if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam) && GetFocus() != hwnd && !IsChild(hwnd, GetFocus()))
        SetFocus(hwnd);
      return 0;
    case WM_WINDOWPOSCHANGED: {
      auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
      if (!wp) return 0;
      // WM_MOVE and WM_SIZE are derived here and describe the client area, not the frame; a
      // procedure that keeps WM_WINDOWPOSCHANGED to itself does not get them from this case.
      if (!(wp->flags & SWP_NOMOVE))
        SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(w->rect.left + w->client.left, w->rect.top + w->client.top));
      if (!(wp->flags & SWP_NOSIZE) && (w = find(hwnd)))
        SendMessageA(hwnd, WM_SIZE,
                     (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : (w->style & WS_MINIMIZE) ? SIZE_MINIMIZED : SIZE_RESTORED,
                     MAKELPARAM(w->client.right - w->client.left, w->client.bottom - w->client.top));
      return 0;
    }
    case WM_SYSCOMMAND:
      // The low four bits carry a hit code or a sizing edge, so they are left out of the
      // comparison.
      switch (wParam & 0xFFF0) {
        case SC_CLOSE:
          if (!(w->cls && (w->cls->style & CS_NOCLOSE)) && systemCommandAllowed(hwnd, SC_CLOSE))
            SendMessageA(hwnd, WM_CLOSE, 0, 0);
          return 0;
        case SC_MOUSEMENU: openSystemMenu(hwnd, true); return 0;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); return 0;
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_SHOWMAXIMIZED); return 0;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); return 0;
        case SC_MOVE:
        case SC_SIZE:
          // Move chosen in the window menu: by the keys.
          if (wParam == SC_MOVE && !(w->style & (WS_MAXIMIZE | WS_MINIMIZE))) {
            keyMoveLoop(hwnd);
            return 0;
          }
          // A caption press comes as SC_MOVE | HTCAPTION, 0xF012, which is not plain SC_MOVE and
          // so moves by the mouse, as edge 0. For sizing the low digit is the edge: 0xF008 drags
          // the bottom right corner.
          if (!(w->style & (WS_MAXIMIZE | WS_MINIMIZE)))
            moveSizeLoop(hwnd, (wParam & 0xFFF0) == SC_MOVE ? 0 : static_cast<int>(wParam & 0x000F),
                         POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
          return 0;
        case SC_VSCROLL:
        case SC_HSCROLL:
          trackScrollBar(hwnd, (wParam & 0xFFF0) == SC_VSCROLL, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
          return 0;
        case SC_KEYMENU: {
          // F10 or Alt alone opens the first menu; Alt with a letter the item it marks.
          unsigned char key = static_cast<unsigned char>(lParam);
          // Alt+Space: the window menu.
          if (key == ' ') {
            openSystemMenu(hwnd, false);
            return 0;
          }
          if (!hasMenuBar(w)) return 0;
          HMENU bar(static_cast<uint32_t>(w->id));
          // A key of 0 stands for F10 or Alt alone and picks item 0; a negative result means that
          // no item marks the letter.
          int item = key ? menuBarMnemonic(bar, key) : 0;
          if (item < 0) {
            // No item has the letter: the window may say which (WM_MENUCHAR).
            LRESULT answer = SendMessageA(hwnd, WM_MENUCHAR, MAKEWPARAM(key, 0), static_cast<LPARAM>(bar.id));
            if (HIWORD(answer) == MNC_CLOSE) return 0;
            // The low word of the answer is the item to open. With any other answer item stays
            // negative, so the beep is all that happens.
            if (HIWORD(answer) == MNC_EXECUTE || HIWORD(answer) == MNC_SELECT) item = LOWORD(answer);
            else MessageBeep(0);
          }
          // F10 and Alt alone only select the first item: the keys walk the bar.
          if (item >= 0 && find(hwnd)) trackMenuBarItem(hwnd, item, key != 0);
          return 0;
        }
      }
      return 0;
    case WM_NCLBUTTONDOWN:
      if (static_cast<int>(wParam) == HTCAPTION || static_cast<int>(wParam) == HTSYSMENU) {
        // Activation runs handlers that may destroy the window, hence the find before either
        // command is sent.
        SetActiveWindow(topLevelOf(w)->self);
        if (static_cast<int>(wParam) == HTCAPTION && find(hwnd))
          SendMessageA(hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam);
        else if (find(hwnd))
          SendMessageA(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU | HTSYSMENU, lParam);
        return 0;
      }
      if (static_cast<int>(wParam) >= HTLEFT && static_cast<int>(wParam) <= HTBOTTOMRIGHT && (w->style & WS_THICKFRAME)) {
        // The hit codes run from HTLEFT, 10, to HTBOTTOMRIGHT, 17, in the order of the edges
        // moveSizeLoop takes, so they map to 1 to 8.
        SendMessageA(hwnd, WM_SYSCOMMAND, SC_SIZE | (static_cast<int>(wParam) - HTLEFT + 1), lParam);
        return 0;
      }
      ncButtonDown(hwnd, static_cast<int>(wParam), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_NCLBUTTONDBLCLK:
      if (static_cast<int>(wParam) == HTCAPTION && (w->style & WS_MAXIMIZEBOX))
        SendMessageA(hwnd, WM_SYSCOMMAND, (w->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, lParam);
      else if (static_cast<int>(wParam) == HTSYSMENU)
        SendMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
      else if (static_cast<int>(wParam) == HTVSCROLL || static_cast<int>(wParam) == HTHSCROLL)
        ncButtonDown(hwnd, static_cast<int>(wParam), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_RBUTTONUP: {
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // WM_CONTEXTMENU carries screen coordinates while this message has client ones; the
      // non-client release below is on the screen already and goes on as it is.
      ClientToScreen(hwnd, &p);
      SendMessageA(hwnd, WM_CONTEXTMENU, static_cast<WPARAM>(hwnd.id), MAKELPARAM(p.x, p.y));
      return 0;
    }
    case WM_NCRBUTTONDOWN:
      // A window that keeps this press to itself keeps its caption's menu shut.
      captionRightPress = (static_cast<int>(wParam) == HTCAPTION || static_cast<int>(wParam) == HTSYSMENU) ? hwnd : HWND{};
      return 0;
    case WM_NCRBUTTONUP:
      SendMessageA(hwnd, WM_CONTEXTMENU, static_cast<WPARAM>(hwnd.id), lParam);
      return 0;
    case WM_CONTEXTMENU:
      // A right click on a caption: the window menu.
      if (!(w->style & WS_CHILD)) {
        // The press is read and cleared before the hit test is sent, so one press opens the menu
        // at most once. The release must hit the caption too.
        bool pressedHere = captionRightPress == hwnd;
        captionRightPress = HWND{};
        LRESULT hit = SendMessageA(hwnd, WM_NCHITTEST, 0, lParam);
        if (pressedHere && (hit == HTCAPTION || hit == HTSYSMENU)) openSystemMenu(hwnd, false);
        return 0;
      }
      [[fallthrough]];
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      // Wheel turns, and context menus falling through from above, climb from child to parent
      // until a procedure handles them; wParam still names the window first clicked.
      if ((w->style & WS_CHILD) && w->parent) return SendMessageA(w->parent, message, wParam, lParam);
      return 0;
    case WM_SYSKEYDOWN:
      // Bit 29 of lParam says that Alt was down.
      if (wParam == VK_F4 && (lParam & (1 << 29))) SendMessageA(topLevelOf(w)->self, WM_SYSCOMMAND, SC_CLOSE, 0);
      else if (wParam == VK_F10) SendMessageA(topLevelOf(w)->self, WM_SYSCOMMAND, SC_KEYMENU, 0);
      return 0;
    case WM_SYSKEYUP:
      if ((wParam == VK_MENU || wParam == VK_LMENU || wParam == VK_RMENU) && altLetGoAlone())
        SendMessageA(topLevelOf(w)->self, WM_SYSCOMMAND, SC_KEYMENU, 0);
      return 0;
    case WM_SYSCHAR:
      // Character 27 is Escape, which is not looked up as a menu letter. Others travel in lParam,
      // where SC_KEYMENU reads the key.
      if (wParam != 27 && (lParam & (1 << 29)))
        SendMessageA(topLevelOf(w)->self, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam & 0xFF));
      return 0;
    case WM_IME_COMPOSITION:
      // A committed character comes to the window as WM_IME_CHAR.
      if ((lParam & GCS_RESULTSTR) && wParam) SendMessageA(hwnd, WM_IME_CHAR, wParam, 1);
      return 0;
    case WM_IME_CHAR:
      // A two-byte character goes out as two WM_CHARs, lead byte first: 0x82A0 sends 0x82, then
      // 0xA0, while 0x41 sends only itself.
      if (wParam > 0xFF) SendMessageA(hwnd, WM_CHAR, (wParam >> 8) & 0xFF, lParam);
      if (find(hwnd)) SendMessageA(hwnd, WM_CHAR, wParam & 0xFF, lParam);
      return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: {
      HDC dc(static_cast<uint32_t>(wParam));
      // Edits and list boxes get the window colour, the rest the button face. Text background and
      // returned brush use the same colour, so text does not stand in a box of another shade.
      bool window = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(dc, GetSysColor(window ? COLOR_WINDOW : COLOR_BTNFACE));
      return static_cast<LRESULT>(GetSysColorBrush(window ? COLOR_WINDOW : COLOR_BTNFACE).id);
    }
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM: return -1;  // the list box does what the key or character does by default
    case WM_QUERYENDSESSION: return TRUE;
  }
  return 0;
}
}
