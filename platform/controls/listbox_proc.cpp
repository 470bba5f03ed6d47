// The "listbox" window class: the object lives in the window's first extra
// bytes (a superclass adds its own after them); every LB_ message and the
// window messages a list box answers.
// Exercised by tests/platform/listbox_test.cpp.
#include <algorithm>

#include "platform/controls/control_common.h"
#include "platform/controls/list_box.h"
#include "platform/controls/system_classes.h"
#include "platform/window/paint.h"

namespace qoplat::controls {
namespace {

// Turns window messages and LB_ requests into calls on the ListBox that belongs to the window.
// message() decodes the parameters, checks index and selection mode, then answers from the fields
// or calls the methods for items, input, selection and view; what it does not handle goes to
// DefWindowProcA. Mouse moves and the scroll timer act only while tracking is set, from button
// down until release, loss of capture or loss of focus. Sends to other windows can end with this
// one destroyed, so several steps look the object up again before going on.
POINT pointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// The signed conversion keeps -1 as -1, which callers pass to append, to clear the selection or to
// search from the top.
int index(WPARAM wParam) { return static_cast<int>(static_cast<INT_PTR>(wParam)); }

// Applied once, in the constructor, so later tests of style meet at most one flag of each pair.
DWORD normalStyle(DWORD style) {
  // Extended selection wins over multiple, per-item heights over fixed ones.
  if (style & LBS_EXTENDEDSEL) style &= ~LBS_MULTIPLESEL;
  if (style & LBS_OWNERDRAWVARIABLE) style &= ~LBS_OWNERDRAWFIXED;
  return style;
}

}  // namespace

// A list that belongs to a combo box gets the combo's window through lpCreateParams. Without
// LBS_COMBOBOX or that parameter, combo stays empty and the list works on its own.
ListBox::ListBox(HWND window, const CREATESTRUCTA& cs)
    : hwnd(window),
      combo((cs.style & LBS_COMBOBOX) && cs.lpCreateParams
                ? HWND(static_cast<uint32_t>(reinterpret_cast<UINT_PTR>(cs.lpCreateParams)))
                : HWND()),
      style(normalStyle(static_cast<DWORD>(cs.style))),
      redraw(!(cs.style & LBS_NOREDRAW)),
      wantsVBar(cs.style & WS_VSCROLL),
      wantsHBar(cs.style & WS_HSCROLL) {}

// Gives null once the window no longer exists, which is how callers find out after a send whether
// they may go on.
ListBox* ListBox::of(HWND window) { return IsWindow(window) ? controlObject<ListBox>(window) : nullptr; }

// For a combo's list this is the parent of the combo, so measure, compare, draw and delete
// messages go past the combo to the window that owns it.
HWND ListBox::ownerWindow() const { return GetParent(combo ? combo : hwnd); }

UINT ListBox::controlId() const { return static_cast<UINT>(GetDlgCtrlID(itemWindow())); }

LRESULT ListBox::message(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      // The order matters: the font's height is the proposal measureFixed offers the owner, the
      // window is then trimmed to the resulting height, and the scroll bars count the rows that
      // fit in it.
      itemHeight = textItemHeight();
      if (ownerDraw() && !variable()) measureFixed();
      // The owner may have destroyed the window while measuring; -1 makes the creation fail.
      if (!ListBox::of(hwnd)) return -1;
      keepIntegralHeight();
      updateScrollBars();
      return 0;
    case WM_DESTROY:
      // The owner hears of the items still in the list. Each send may remove the object, hence the
      // check on every round.
      for (int i = 0; i < count() && ListBox::of(hwnd); ++i) deleted(i);
      return 0;
    case WM_SIZE:
      // Showing or hiding a bar resizes the client area and brings this message back while
      // updateScrollBars is still at work; its own loop then settles the size.
      if (!barsChanging) {
        keepIntegralHeight();
        updateScrollBars();
      }
      invalidateAll();
      return 0;
    case WM_SETFONT: fontChanged(HFONT(static_cast<uint32_t>(wParam)), LOWORD(lParam) != 0); return 0;
    case WM_GETFONT: return static_cast<LRESULT>(font.id);
    case WM_SETREDRAW:
      redraw = wParam != 0;
      // While redraw was off, bar updates and invalidations were skipped, so both are made up for
      // here.
      if (redraw) {
        updateScrollBars();
        invalidateAll();
      }
      return 0;
    case WM_ERASEBKGND: return 1;  // painting fills the background
    case WM_PAINT: {
      PaintScope painting(hwnd);
      HDC dc = painting.dc();
      if (redraw) paint(dc, painting.area());
      return 0;
    }
    case WM_SETFOCUS:
      focused = true;
      // With items, only the row with the focus rectangle changes. An empty list draws its focus
      // on a blank row that invalidateItem would reject, so everything is repainted.
      if (count()) invalidateItem(caretItem());
      else invalidateAll();
      notify(LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      focused = false;
      if (count()) invalidateItem(caretItem());
      else invalidateAll();
      // Ends a drag in progress, so that capture and the scroll timer do not outlast the focus.
      buttonUp();
      if (ListBox::of(hwnd)) notify(LBN_KILLFOCUS);
      return 0;
    case WM_ENABLE: invalidateAll(); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN: keyDown(static_cast<int>(wParam)); return 0;
    case WM_CHAR: charTyped(static_cast<unsigned char>(wParam)); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: buttonDown(pointOf(lParam), msg == WM_LBUTTONDBLCLK, wParam); return 0;
    case WM_MOUSEMOVE:
      if (tracking) mouseMove(pointOf(lParam));
      return 0;
    case WM_LBUTTONUP: buttonUp(); return 0;
    // Capture has already gone, so only the tracking state is cleared. When buttonUp released it,
    // tracking is already false.
    case WM_CAPTURECHANGED: stopTracking(); return 0;
    case WM_TIMER:
      if (wParam != kAutoScrollTimer) break;
      if (tracking) autoScroll();
      return 0;
    case WM_CANCELMODE: buttonUp(); return 0;
    case WM_VSCROLL: scroll(true, LOWORD(wParam)); return 0;
    case WM_HSCROLL: scroll(false, LOWORD(wParam)); return 0;
    // One wheel notch is 120 and moves three items: 120 lowers top by 3, -240 raises it by 6. The
    // cast to short keeps the sign, and setTop clamps the result.
    case WM_MOUSEWHEEL: setTop(top - static_cast<short>(HIWORD(wParam)) / 120 * 3); return 0;

    case LB_ADDSTRING: return add(lParam);
    case LB_INSERTSTRING: return insert(index(wParam), lParam);
    case LB_DELETESTRING: return remove(index(wParam));
    case LB_RESETCONTENT: reset(); return LB_OKAY;
    case LB_GETCOUNT: return count();
    case LB_GETTEXT: return getText(index(wParam), reinterpret_cast<char*>(lParam));
    case LB_GETTEXTLEN: return textLength(index(wParam));
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT: {
      int found = find(index(wParam), lParam, msg == LB_FINDSTRINGEXACT);
      return found < 0 ? LB_ERR : found;
    }
    case LB_SELECTSTRING: {
      int found = find(index(wParam), lParam, false);
      if (found < 0) return LB_ERR;
      // With several selections allowed, the found item is added to the marks already set. Like
      // the other LB_ requests, this sends no LBN_SELCHANGE, because only user input goes through
      // userChanged.
      if (multi()) {
        setSelected(found, true);
        setCaret(found);
      } else {
        setCurSel(found);
      }
      ensureVisible(found);
      return found;
    }
    case LB_SETCURSEL:
      if (multi()) return LB_ERR;
      // Clearing the selection answers LB_ERR even though it succeeds.
      if (index(wParam) == -1) {
        setCurSel(-1);
        return LB_ERR;
      }
      // Rejected here because setCurSel would take an invalid index as a wish to clear the
      // selection.
      if (!valid(index(wParam))) return LB_ERR;
      setCurSel(index(wParam));
      ensureVisible(index(wParam));
      return index(wParam);
    case LB_GETCURSEL:
      // With several selections allowed, this is the caret item, whether it is selected or not.
      if (multi()) return count() ? caretItem() : LB_ERR;
      return valid(cur) ? cur : LB_ERR;
    case LB_SETSEL: {
      if (!multi()) return LB_ERR;
      // The index comes in lParam and the on or off state in wParam; index -1 stands for all
      // items.
      int at = static_cast<int>(lParam);
      if (at == -1) selectRange(0, count() - 1, wParam != 0);
      else if (valid(at)) setSelected(at, wParam != 0);
      else return LB_ERR;
      return LB_OKAY;
    }
    case LB_GETSEL: return valid(index(wParam)) ? (isSelected(index(wParam)) ? 1 : 0) : LB_ERR;
    case LB_GETSELCOUNT: return multi() ? selectedCount() : LB_ERR;
    case LB_GETSELITEMS: {
      if (!multi() || !lParam) return LB_ERR;
      INT* out = reinterpret_cast<INT*>(lParam);
      int n = 0, room = static_cast<int>(std::min<WPARAM>(wParam, 0x7FFFFFFF));
      for (int i = 0; i < count() && n < room; ++i)
        if (items[i].selected) out[n++] = i;
      // The number written, not the number selected: with items 1, 4 and 7 marked and room for
      // two, it stores 1 and 4 and returns 2.
      return n;
    }
    case LB_SELITEMRANGE:
      if (!multi()) return LB_ERR;
      selectRange(LOWORD(lParam), HIWORD(lParam), wParam != 0);
      return LB_OKAY;
    case LB_SELITEMRANGEEX: {
      if (!multi()) return LB_ERR;
      int first = index(wParam), last = static_cast<int>(lParam);
      // The order of the ends carries the state: 2 to 5 selects those items, 5 to 2 deselects the
      // same ones.
      selectRange(first, last, first <= last);
      return LB_OKAY;
    }
    case LB_SETCARETINDEX:
      if (!valid(index(wParam))) return LB_ERR;
      if (multi()) setCaret(index(wParam));
      else setCurSel(index(wParam));
      // Asked for partial visibility, an item already partly shown stays put.
      if (!lParam || itemRect(index(wParam)).bottom <= 0 || itemRect(index(wParam)).top >= clientHeight())
        ensureVisible(index(wParam));
      return LB_OKAY;
    case LB_GETCARETINDEX: return valid(caret) ? caret : 0;
    case LB_SETANCHORINDEX:
      if (!valid(index(wParam))) return LB_ERR;
      anchor = index(wParam);
      return LB_OKAY;
    case LB_GETANCHORINDEX: return valid(anchor) ? anchor : 0;
    case LB_SETTOPINDEX:
      // Index 0 is accepted on an empty list, although no item has it.
      if (!valid(index(wParam)) && !(wParam == 0 && count() == 0)) return LB_ERR;
      setTop(index(wParam));
      return LB_OKAY;
    case LB_GETTOPINDEX: return top;
    case LB_GETITEMDATA: return valid(index(wParam)) ? static_cast<LRESULT>(items[index(wParam)].data) : LB_ERR;
    case LB_SETITEMDATA:
      if (!valid(index(wParam))) return LB_ERR;
      items[index(wParam)].data = static_cast<ULONG_PTR>(lParam);
      return LB_OKAY;
    case LB_GETITEMRECT:
      if (!valid(index(wParam)) || !lParam) return LB_ERR;
      *reinterpret_cast<RECT*>(lParam) = itemRect(index(wParam));
      return LB_OKAY;
    case LB_ITEMFROMPOINT: {
      bool outside;
      int at = itemAt(pointOf(lParam), &outside);
      // The low word is the item, the high word is 1 when the point lies outside. An empty list
      // gives item 0 with the high word 1.
      return MAKELRESULT(std::max(at, 0), outside || at < 0 ? 1 : 0);
    }
    case LB_SETITEMHEIGHT: {
      int height = LOWORD(lParam);
      // The same limits, 1 to 255, that heights measured by the owner are clamped to.
      if (height < 1 || height > 255) return LB_ERR;
      if (variable()) {
        if (!valid(index(wParam))) return LB_ERR;
        items[index(wParam)].height = height;
      } else {
        itemHeight = height;
        keepIntegralHeight();
      }
      updateScrollBars();
      invalidateAll();
      return LB_OKAY;
    }
    case LB_GETITEMHEIGHT:
      if (variable()) return valid(index(wParam)) ? items[index(wParam)].height : LB_ERR;
      return itemHeight;
    case LB_SETHORIZONTALEXTENT:
      extent = static_cast<int>(std::min<WPARAM>(wParam, 0x7FFFFFFF));
      // Also pulls the horizontal offset back when the new extent is smaller.
      updateScrollBars();
      invalidateAll();
      return 0;
    case LB_GETHORIZONTALEXTENT: return extent;
    case LB_SETTABSTOPS: {
      if (!(style & LBS_USETABSTOPS)) return FALSE;
      // Stops come in quarters of the average character width.
      int quarter = std::max<int>(fontMetrics(hwnd, font).tmAveCharWidth, 1);
      const INT* stops = reinterpret_cast<const INT*>(lParam);
      tabStops.clear();
      // With an average width of 8 pixels, a stop at 10 lands at 10 * 8 / 4 = 20 pixels. A null
      // pointer leaves the list without stops.
      for (WPARAM i = 0; stops && i < wParam; ++i) tabStops.push_back(stops[i] * quarter / 4);
      invalidateAll();
      return TRUE;
    }
    case LB_INITSTORAGE:
      try {
        // Room is asked for beyond the items already present. A request too large for the
        // container throws length_error rather than bad_alloc, so the handler catches their common
        // base.
        items.reserve(items.size() + static_cast<size_t>(std::min<WPARAM>(wParam, 0x7FFFFFFF)));
      } catch (const std::exception&) {
        return LB_ERRSPACE;
      }
      return static_cast<LRESULT>(items.capacity());
    case LB_SETCOUNT:  // only lists without data (LBS_NODATA) take a count
    case LB_DIR:
    case LB_ADDFILE:
    case LB_SETCOLUMNWIDTH: return LB_ERR;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK listBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return objectWindowProc<ListBox>(hwnd, msg, wParam, lParam);
}

// Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK, and so LBN_DBLCLK would not be
// sent.
void registerListBoxClass() { registerSystemClass("listbox", CS_DBLCLKS, listBoxProc); }

}  // namespace qoplat::controls
