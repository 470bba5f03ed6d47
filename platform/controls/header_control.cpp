// The header control's window procedure: its HDM_ messages, the mouse and
// painting, with the state in a HeaderControl object in its extra bytes.
// Exercised by tests/platform/header_test.cpp.
#include "platform/controls/header_control.h"

#include "platform/controls/control_common.h"
#include "platform/controls/system_classes.h"

namespace qoplat::controls {

// The index and the point are decoded before the switch for every message, but mean something only
// in the cases that use them. Cases that break, and messages not listed, end in DefWindowProcA.
LRESULT HeaderControl::message(UINT msg, WPARAM wParam, LPARAM lParam) {
  int index = static_cast<int>(wParam);
  // The macros keep the sign, which a captured drag needs: a low word of 0xFFFB is x = -5, left of
  // the window.
  POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (msg) {
    case HDM_GETITEMCOUNT: return count();
    case HDM_INSERTITEMA: return insertItem(index, reinterpret_cast<const HDITEMA*>(lParam));
    case HDM_DELETEITEM: return deleteItem(index);
    case HDM_GETITEMA: return getItem(index, reinterpret_cast<HDITEMA*>(lParam));
    case HDM_SETITEMA: return setItem(index, reinterpret_cast<const HDITEMA*>(lParam));
    case HDM_LAYOUT: return layout(reinterpret_cast<HDLAYOUT*>(lParam));
    case HDM_HITTEST: {
      auto* info = reinterpret_cast<HDHITTESTINFO*>(lParam);
      if (!info) return -1;
      info->iItem = hitTest(info->pt, &info->flags);
      return info->iItem;
    }
    case HDM_GETITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (!rect || !valid(index)) return FALSE;
      *rect = itemRect(index);
      return TRUE;
    }
    case HDM_ORDERTOINDEX:
      // A position outside the range comes back unchanged. With order_ {2, 0, 1}, position 0 gives
      // item 2 and position 5 gives 5.
      return index >= 0 && index < count() ? order_[index] : index;
    case HDM_GETORDERARRAY: return getOrder(index, reinterpret_cast<int*>(lParam));
    case HDM_SETORDERARRAY: return setOrder(index, reinterpret_cast<const int*>(lParam));
    case WM_SETFONT:
      font_ = HFONT(static_cast<uint32_t>(wParam));
      if (LOWORD(lParam)) InvalidateRect(hwnd_, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return static_cast<LRESULT>(font_.id);
    case WM_LBUTTONDOWN: buttonDown(pt, false); return 0;
    case WM_LBUTTONDBLCLK: buttonDown(pt, true); return 0;
    case WM_MOUSEMOVE: mouseMove(pt); return 0;
    case WM_LBUTTONUP: buttonUp(pt); return 0;
    case WM_CAPTURECHANGED:
      // Another window took the mouse: the press or the drag ends unfinished.
      if (windowParam(lParam) == hwnd_ || mouse_ == Mouse::Idle) return 0;
      if (mouse_ == Mouse::Tracking) {
        // Passing false skips HDN_ENDTRACK and the final width change.
        endTracking(false);
      } else {
        // The index is saved because redrawItem needs it after active_ is cleared; the state goes
        // to Idle first so that the repaint draws the item raised.
        int pressed = active_;
        mouse_ = Mouse::Idle;
        active_ = -1;
        redrawItem(pressed);
      }
      return 0;
    case WM_SETCURSOR:
      // Away from a divider setCursor answers false, and the default procedure picks the cursor.
      if (windowParam(static_cast<LPARAM>(wParam)) == hwnd_ && LOWORD(lParam) == HTCLIENT && setCursor()) return TRUE;
      break;
    case WM_ERASEBKGND: return TRUE;  // the paint covers every pixel
    case WM_PAINT: return paintMessage(hwnd_, [this](HDC dc) { paint(dc); });
  }
  return DefWindowProcA(hwnd_, msg, wParam, lParam);
}

// Without CS_DBLCLKS Windows sends no WM_LBUTTONDBLCLK, and the parent would never hear of double
// clicks.
void registerHeaderClass() { registerSystemClass(WC_HEADERA, CS_DBLCLKS, objectWindowProc<HeaderControl>); }

}  // namespace qoplat::controls
