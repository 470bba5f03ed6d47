// The "edit" window class: its procedure hands each message to the part
// of the edit that deals with it; its state lives in the window's first
// extra bytes from WM_NCCREATE to WM_NCDESTROY.
// Exercised by tests/platform/edit_single_line_test.cpp.
#include <algorithm>
#include <cstring>

#include "platform/controls/edit/edit_control.h"
#include "platform/controls/edit/edit_text.h"
#include "platform/controls/system_classes.h"
#include "platform/window/paint.h"

namespace qoplat::controls::edit {

// editProc asks this first for a window that has its state: true means the message is answered and
// *result is what to return, false leaves it to the switch in editProc.
bool editMessage(EditControl& e, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

// Null for a window that is gone, and for one whose slot is still zero before WM_NCCREATE or zero
// again after WM_NCDESTROY. Code that has called out to where the edit may be destroyed asks again
// by handle before it touches the state.
EditControl* editOf(HWND window) {
  if (!IsWindow(window)) return nullptr;
  return reinterpret_cast<EditControl*>(GetWindowLongPtrA(window, 0));
}

namespace {

// The coordinates are signed: while the mouse is captured, a drag left of or above the window
// gives negative values.
POINT pointParam(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// The font is measured before the format rectangle is set, because setting it lays the text out
// with that font's widths. A window name that is a resource number is not a pointer to text, so
// the edit then starts empty.
void create(EditControl& e, const CREATESTRUCTA* cs) {
  e.measure.setFont(nullptr);
  resetFormatRect(e);
  if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) {
    e.text = cs->lpszName;
    e.layout.rebuild(e.text, e.measure);
  }
}

// With an average character width of 7 each margin becomes 3; without a font both are 0. The
// margins must be set before resetFormatRect, which takes them off the client area and lays the
// text out again.
void setFont(EditControl& e, HFONT font, bool redraw) {
  e.font = font;
  e.measure.setFont(font);
  // The margins follow the font, as EC_USEFONTINFO would set them.
  int margin = font ? static_cast<int>(e.measure.metrics().tmAveCharWidth) / 2 : 0;
  e.leftMargin = e.rightMargin = margin;
  resetFormatRect(e);
  // The caret is as tall as a line, so a new font needs a new caret. CreateCaret replaces the old
  // one and starts hidden, hence the ShowCaret.
  if (e.focused) {
    CreateCaret(e.hwnd, nullptr, 1, e.measure.lineHeight());
    placeCaret(e);
    ShowCaret(e.hwnd);
  }
  scrollToCaret(e);
  if (redraw) invalidateText(e);
}

void gainFocus(EditControl& e) {
  // Set before placeCaret, which does nothing while the edit is not focused.
  e.focused = true;
  CreateCaret(e.hwnd, nullptr, 1, e.measure.lineHeight());
  placeCaret(e);
  ShowCaret(e.hwnd);
  // Without ES_NOHIDESEL a selection is painted only while the edit has the focus, so gaining or
  // losing it changes how a non-empty selection looks.
  if (!(e.style() & ES_NOHIDESEL) && e.anchor != e.caret) invalidateText(e);
  notify(e, EN_SETFOCUS);
}

bool isModifierKey(int vk) {
  return vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU || (vk >= VK_LSHIFT && vk <= VK_RMENU);
}

// Commits a syllable still being composed; answers whether the edit is
// still there.
bool settleComposition(EditControl& e) {
  if (!e.composing) return true;
  // Kept apart because the edit may be gone after the commit; then e must not be read, and only
  // the handle can still be asked about.
  HWND self = e.hwnd;
  commitComposition(e);
  return editOf(self) != nullptr;
}

// The composition is settled while the edit still counts as focused, and a drag in progress ends
// with its timer and capture. The parent is told last, when the state is already that of an edit
// without focus.
void loseFocus(EditControl& e) {
  if (!settleComposition(e)) return;
  buttonUp(e);
  e.focused = false;
  e.pendingLead = 0;
  HideCaret(e.hwnd);
  DestroyCaret();
  if (!(e.style() & ES_NOHIDESEL) && e.anchor != e.caret) invalidateText(e);
  notify(e, EN_KILLFOCUS);
}

// Also answers for a window without its state, so e may be null; the style is then read from the
// window itself.
LRESULT dialogCode(const EditControl* e, HWND hwnd, LPARAM lParam) {
  LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  bool multiline = e ? e->multiline() : (styleOf(hwnd) & ES_MULTILINE);
  if (!multiline) return code;
  // Tab is not taken out again below, so a multi-line edit receives it as text, while a
  // single-line edit has returned already and leaves it to the dialog.
  code |= DLGC_WANTALLKEYS;
  // Esc, and Enter without ES_WANTRETURN, stay the dialog's.
  if (const auto* msg = reinterpret_cast<const MSG*>(lParam); msg && msg->message == WM_KEYDOWN) {
    if (msg->wParam == VK_ESCAPE || (msg->wParam == VK_RETURN && !(styleOf(hwnd) & ES_WANTRETURN)))
      code &= ~DLGC_WANTALLKEYS;
  }
  return code;
}

// The size includes the closing zero, the answer does not. With size 4 and two double-byte
// characters, 3 bytes are left for text, fitBytes cuts to 2, and the answer is 2: a character is
// never split.
LRESULT getText(EditControl& e, WPARAM size, LPARAM lParam) {
  char* buffer = reinterpret_cast<char*>(lParam);
  if (!buffer || size == 0) return 0;
  std::string text = visibleText(e);
  size_t n = fitBytes(text, static_cast<size_t>(size) - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = 0;
  return static_cast<LRESULT>(n);
}

void scrollMessage(EditControl& e, bool vertical, WPARAM wParam) {
  int code = LOWORD(wParam);
  if (code == SB_ENDSCROLL) return;
  // When notify answers false the message ends here, before e is read again.
  if (!notify(e, vertical ? EN_VSCROLL : EN_HSCROLL)) return;
  int pos = static_cast<SHORT>(HIWORD(wParam));
  if (vertical) {
    long page = visibleLines(e), top = static_cast<long>(e.topLine);
    // The top line at which the last page is full: 10 lines with 4 visible give 6.
    long last = std::max(0L, static_cast<long>(e.layout.count()) - page);
    switch (code) {
      case SB_LINEUP: top -= 1; break;
      case SB_LINEDOWN: top += 1; break;
      case SB_PAGEUP: top -= page; break;
      case SB_PAGEDOWN: top += page; break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: top = pos; break;
      case SB_TOP: top = 0; break;
      case SB_BOTTOM: top = last; break;
    }
    // Scrolling down stops at the last full page, unless the view is already past it, as a wheel
    // turn or a drag can leave it. With last 6 and the top line at 8, a line up goes to 7 instead
    // of jumping to 6. scrollToLine takes care of the lower end.
    scrollToLine(e, std::min(top, std::max(last, static_cast<long>(e.topLine))));
    return;
  }
  RECT r = e.format;
  int page = std::max(1, static_cast<int>(r.right - r.left)), step = std::max(1, static_cast<int>(e.measure.metrics().tmAveCharWidth));
  int x = e.xOffset;
  switch (code) {
    case SB_LINELEFT: x -= step; break;
    case SB_LINERIGHT: x += step; break;
    case SB_PAGELEFT: x -= page; break;
    case SB_PAGERIGHT: x += page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: x = pos; break;
    case SB_LEFT: x = 0; break;
    case SB_RIGHT: x = e.layout.maxWidth(); break;
  }
  scrollToX(e, x);
}

void wheel(EditControl& e, WPARAM wParam) {
  // A positive turn is away from the user and scrolls up, hence the minus. The division comes
  // first, so 120 gives -3 lines, 180 also -3, and 60 gives none.
  int lines = -static_cast<SHORT>(HIWORD(wParam)) / 120 * 3;
  if (lines == 0) return;
  if (notify(e, EN_VSCROLL)) scrollToLine(e, static_cast<long>(e.topLine) + lines);
}

LRESULT CALLBACK editProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  EditControl* e = editOf(hwnd);
  if (!e) {
    // A window without its state can still be asked for its dialog code; other messages go to the
    // default procedure until WM_NCCREATE makes the state.
    if (message == WM_GETDLGCODE) return dialogCode(nullptr, hwnd, lParam);
    if (message != WM_NCCREATE) return DefWindowProcA(hwnd, message, wParam, lParam);
    e = new (std::nothrow) EditControl(hwnd);
    // FALSE from WM_NCCREATE makes the window's creation fail, so no edit goes on without its
    // state.
    if (!e) return FALSE;
    // Stored before the default procedure runs, so that a message arriving during that call
    // already finds the state.
    SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(e));
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }
  LRESULT result = 0;
  if (editMessage(*e, message, wParam, lParam, &result)) return result;
  switch (message) {
    case WM_CREATE: create(*e, reinterpret_cast<const CREATESTRUCTA*>(lParam)); return 0;
    case WM_NCDESTROY:
      if (e->handle) GlobalFree(e->handle);
      // The slot is cleared before the delete, so editOf answers null from here on; the last call
      // uses only the handle.
      SetWindowLongPtrA(hwnd, 0, 0);
      delete e;
      return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_PAINT: {
      PaintScope painting(hwnd);
      HDC dc = painting.dc();
      paint(*e, dc, painting.area());
      return 0;
    }
    case WM_ERASEBKGND: return 1;  // painting fills the background with the parent's brush
    // scrollToCaret needs the layout for the new size, so the rectangle comes first. It redraws
    // only when it scrolls, but a new width can also move wrapped, centred or right-aligned lines,
    // so the text is always redrawn.
    case WM_SIZE:
      resetFormatRect(*e);
      scrollToCaret(*e);
      invalidateText(*e);
      return 0;
    case WM_SETFONT: setFont(*e, HFONT(static_cast<uint32_t>(wParam)), LOWORD(lParam) != 0); return 0;
    case WM_GETFONT: return static_cast<LRESULT>(e->font.id);
    case WM_SETTEXT: return setText(*e, lParam ? reinterpret_cast<const char*>(lParam) : "");
    case WM_GETTEXT: return getText(*e, wParam, lParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(visibleText(*e).size());
    case WM_SETFOCUS: gainFocus(*e); return 0;
    case WM_KILLFOCUS: loseFocus(*e); return 0;
    // The layout depends on style bits such as ES_MULTILINE, and the colours on whether the edit
    // is enabled, so both messages lay out and redraw everything.
    case WM_ENABLE:
    case WM_STYLECHANGED:
      relayout(*e);
      invalidateText(*e);
      return 0;
    case WM_GETDLGCODE: return dialogCode(e, hwnd, lParam);
    case WM_KEYDOWN:
      // A key the input method did not take ends its syllable first; a
      // modifier alone ends nothing (Shift makes a doubled consonant, or
      // goes with Space to switch the input method, which then commits the
      // syllable itself).
      if (wParam != VK_PROCESSKEY && !isModifierKey(static_cast<int>(wParam)) && !settleComposition(*e)) return 0;
      keyDown(*e, static_cast<int>(wParam));
      return 0;
    case WM_CHAR: charTyped(*e, static_cast<unsigned char>(wParam)); return 0;
    case WM_LBUTTONDOWN:
      // A press would move the caret away from the syllable being composed, so that is committed
      // first; if the edit does not survive it, the press is dropped.
      if (settleComposition(*e)) buttonDown(*e, pointParam(lParam), wParam);
      return 0;
    case WM_LBUTTONDBLCLK: doubleClicked(*e, pointParam(lParam)); return 0;
    case WM_MOUSEMOVE: mouseMoved(*e, pointParam(lParam)); return 0;
    case WM_LBUTTONUP: buttonUp(*e); return 0;
    case WM_MBUTTONDOWN: pasteSelectionAt(*e, pointParam(lParam)); return 0;
    case WM_CAPTURECHANGED:
      // Another window took the capture, so the button's release may never arrive here and the
      // drag ends now. After buttonUp this finds selecting already false.
      if (e->selecting && windowParam(lParam) != hwnd) {
        e->selecting = false;
        KillTimer(hwnd, kSelectTimer);
      }
      return 0;
    case WM_TIMER:
      if (wParam == kSelectTimer) selectTimer(*e);
      return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
      if (e->multiline()) scrollMessage(*e, message == WM_VSCROLL, wParam);
      return 0;
    case WM_MOUSEWHEEL:
      // A single-line edit has nothing to scroll by lines; the default procedure passes the wheel
      // on to the parent.
      if (!e->multiline()) break;
      wheel(*e, wParam);
      return 0;
    case WM_CUT: cutSelection(*e); return 0;
    case WM_COPY: copySelection(*e); return 0;
    case WM_PASTE: paste(*e); return 0;
    case WM_CLEAR: clearSelection(*e); return 0;
    // Not passed on, because the default would open the input method's own window, while the edit
    // paints the composition within its text.
    case WM_IME_STARTCOMPOSITION: return 0;
    case WM_IME_COMPOSITION:
      if (compositionChanged(*e, wParam, lParam)) return 0;
      break;
    case WM_IME_ENDCOMPOSITION:
      dropComposition(*e);
      return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace
}  // namespace qoplat::controls::edit

namespace qoplat::controls {

void registerEditClass() {
  WNDCLASSA wc{};
  // Without CS_DBLCLKS a second click would come as another WM_LBUTTONDOWN and no word would be
  // selected.
  wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
  wc.lpfnWndProc = edit::editProc;
  // Room for the one pointer editOf reads at offset 0. The system fills it with zero, which is how
  // a window without state is recognised.
  wc.cbWndExtra = sizeof(void*);
  wc.hCursor = LoadCursorA(nullptr, IDC_IBEAM);
  wc.lpszClassName = "edit";
  RegisterClassA(&wc);
}

}  // namespace qoplat::controls
