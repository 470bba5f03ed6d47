// The tab control's window procedure: its TCM_ messages, keys, mouse and
// painting, with the state in a TabControl object in its extra bytes.
#include "platform/controls/control_common.h"
#include "platform/controls/dialog_codes.h"
#include "platform/controls/system_classes.h"
#include "platform/controls/tab_state.h"

namespace qoplat::controls {

// Turns each message into a call on the control's item, layout, input or paint methods and answers
// with their result. wParam is read as a tab index up front, which has meaning only for messages
// that carry one. Messages that change tab sizes store the new value, run layout() and then
// invalidate, because painting and hit-testing read the rectangles that layout() leaves in the
// items. Messages not handled here go to DefWindowProcA.
LRESULT TabControl::message(UINT msg, WPARAM wParam, LPARAM lParam) {
  int index = static_cast<int>(wParam);
  switch (msg) {
    case TCM_GETITEMCOUNT: return count();
    case TCM_INSERTITEMA: return insertItem(index, reinterpret_cast<const TCITEMA*>(lParam));
    case TCM_DELETEITEM: return deleteItem(index);
    case TCM_DELETEALLITEMS: deleteAll(); return TRUE;
    case TCM_GETITEMA: return getItem(index, reinterpret_cast<TCITEMA*>(lParam));
    case TCM_SETITEMA: return setItem(index, reinterpret_cast<const TCITEMA*>(lParam));
    case TCM_GETITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (!rect || !valid(index)) return FALSE;
      *rect = items_[index].rect;
      return TRUE;
    }
    case TCM_GETCURSEL: return selected_;
    case TCM_SETCURSEL: {
      // An invalid index, -1 included, leaves the selection as it is.
      if (!valid(index)) return -1;
      int old = selected_;
      // False keeps the parent from being notified, so it also cannot refuse the change.
      select(index, false);
      return old;
    }
    case TCM_GETCURFOCUS: return focused_;
    case TCM_SETCURFOCUS: return setFocusItem(index);
    case TCM_HITTEST: {
      auto* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
      if (!info) return -1;
      int hit = hitTest(info->pt);
      info->flags = hit < 0 ? TCHT_NOWHERE : TCHT_ONITEMLABEL;
      return hit;
    }
    case TCM_ADJUSTRECT:
      if (auto* rect = reinterpret_cast<RECT*>(lParam)) adjustRect(wParam != 0, rect);
      return 0;
    case TCM_SETITEMSIZE: {
      // Read before fixed_ is replaced, since tabHeight() depends on it.
      SIZE old{items_.empty() ? fixed_.cx : items_[0].rect.right - items_[0].rect.left, tabHeight()};
      // A zero height returns to the font's height plus padding; the width counts only with
      // TCS_FIXEDWIDTH.
      fixed_ = SIZE{LOWORD(lParam), HIWORD(lParam)};
      layout();
      InvalidateRect(hwnd_, nullptr, TRUE);
      return MAKELONG(old.cx, old.cy);
    }
    case TCM_SETPADDING:
      padding_ = SIZE{LOWORD(lParam), HIWORD(lParam)};
      layout();
      InvalidateRect(hwnd_, nullptr, TRUE);
      return 0;
    case TCM_GETROWCOUNT: return rows_;
    case WM_SETFONT:
      font_ = HFONT(static_cast<uint32_t>(wParam));
      layout();
      if (LOWORD(lParam)) InvalidateRect(hwnd_, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return static_cast<LRESULT>(font_.id);
    case WM_SIZE:
      layout();
      InvalidateRect(hwnd_, nullptr, TRUE);
      return 0;
    case WM_LBUTTONDOWN: buttonDown(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
    case WM_KEYDOWN: keyDown(wParam, lParam); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // Only the focused tab shows the dotted rectangle, so it alone is repainted, including its
      // raised edges.
      if (valid(focused_)) {
        RECT r = shownRect(focused_);
        InvalidateRect(hwnd_, &r, TRUE);
      }
      return 0;
    case WM_ERASEBKGND: return TRUE;  // the paint covers every pixel
    case WM_PAINT: return paintMessage(hwnd_, [this](HDC dc) { paint(dc); });
  }
  return DefWindowProcA(hwnd_, msg, wParam, lParam);
}

void registerTabControlClass() { registerSystemClass(WC_TABCONTROLA, CS_DBLCLKS, objectWindowProc<TabControl>); }

}  // namespace qoplat::controls
