/*
 * Runs the rich text editor's child windows: each window handle is mapped to an EditorWindow,
 * whose Editor holds the text, caret and layout. Messages enter through the window procedure,
 * which finds that state, lets a handler act on the Editor, and then tells the parent if the
 * text's revision moved. Edits end in refresh, which lays out, scrolls to the caret, updates the
 * bar and repaints; pure scrolling skips the layout. Layout coordinates start at the page's top
 * left, so every conversion to window pixels adds kMargin and subtracts scrollY. Copy keeps an RTF
 * twin of the clipboard text inside the library, and paste uses it when the texts match.
 */
#include "outside/qote/editor_window.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "outside/qote/rtf.h"
#include "platform/controls/dialog_codes.h"
#include "platform/gdi/gdi.h"
#include "platform/system/global_memory.h"
#include "platform/ui/clipboard.h"
#include "platform/window/caret.h"
#include "platform/window/keys.h"
#include "platform/window/messages.h"
#include "platform/window/paint.h"
#include "platform/window/scroll_bars.h"
#include "platform/window/window_styles.h"

namespace qote {
namespace {

constexpr char kEditorClass[] = "qoRichTextEditor";

// Owns each editor from the end of createEditorWindow until WM_NCDESTROY erases it. The map holds
// pointers, so an EditorWindow stays at its address when other editors are added or removed.
std::unordered_map<uint32_t, std::unique_ptr<EditorWindow>>& editors() {
  static std::unordered_map<uint32_t, std::unique_ptr<EditorWindow>> all;
  return all;
}

// Text copied from an editor, with its looks: pasting the same text into
// an editor again brings the looks back.
struct RichClipboard {
  std::string text;
  std::string rtf;
};
RichClipboard& richClipboard() {
  static RichClipboard clip;
  return clip;
}

int pageWidth(HWND hwnd) {
  RECT client{};
  GetClientRect(hwnd, &client);
  return std::max(1, static_cast<int>(client.right - client.left) - 2 * kMargin);
}

int clientHeight(HWND hwnd) {
  RECT client{};
  GetClientRect(hwnd, &client);
  return static_cast<int>(client.bottom - client.top);
}

// Clamps scrollY to the text before showing it, so callers may set any value first. With a layout
// 992 high, the total is 1000; in a window 300 high scrollY then ends between 0 and 700. A text
// shorter than the window gives 0.
void updateScrollBar(EditorWindow& w) {
  int total = w.editor.layout().height() + 2 * kMargin;
  int page = clientHeight(w.hwnd);
  w.scrollY = std::clamp(w.scrollY, 0, std::max(0, total - page));
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  info.nMax = total;
  info.nPage = static_cast<UINT>(std::max(0, page));
  info.nPos = w.scrollY;
  SetScrollInfo(w.hwnd, SB_VERT, &info, TRUE);
}

// Does nothing without the focus, because the caret exists only between WM_SETFOCUS and
// WM_KILLFOCUS.
void placeCaret(EditorWindow& w) {
  if (GetFocus() != w.hwnd) return;
  RECT box = w.editor.caretBox();
  SetCaretPos(box.left + kMargin, box.top + kMargin - w.scrollY);
}

// Moves scrollY by the least that shows the caret and leaves the bar and the repaint to the
// caller. With a client height of 208 the page is 200; a caret bottom at 260 with scrollY 0 gives
// scrollY 60, which draws that bottom at 260 + 4 - 60 = 204, one margin above the edge.
void showCaretPlace(EditorWindow& w) {
  RECT box = w.editor.caretBox();
  int page = clientHeight(w.hwnd) - 2 * kMargin;
  if (box.top < w.scrollY) w.scrollY = box.top;
  else if (box.bottom > w.scrollY + page) w.scrollY = box.bottom - page;
}

void scrollTo(EditorWindow& w, int y) {
  w.scrollY = y;
  updateScrollBar(w);
  InvalidateRect(w.hwnd, nullptr, TRUE);
  placeCaret(w);
}

// The reverse of the sum in placeCaret. The casts to short keep the sign: while the mouse is
// captured it can be left of or above the window, and -5 arrives as 0xFFFB.
Position pointToPosition(EditorWindow& w, LPARAM lParam) {
  int x = static_cast<short>(LOWORD(lParam)) - kMargin;
  int y = static_cast<short>(HIWORD(lParam)) - kMargin + w.scrollY;
  Editor& e = w.editor;
  return e.layout().hit(e.doc(), e.fonts(), x, y);
}

// GetKeyState sets the high bit of its short result while a key is down, which makes the value
// negative.
bool controlHeld() { return GetKeyState(VK_CONTROL) < 0; }
bool shiftHeld() { return GetKeyState(VK_SHIFT) < 0; }

// The keys the editor has no use for go to its parent, which may act on
// them (Escape ends a full-screen text; the function keys are the
// application's).
bool handedToParent(WPARAM key) { return key == VK_ESCAPE || (key >= VK_F1 && key < VK_F1 + 24); }

void keyDown(EditorWindow& w, WPARAM key) {
  if (handedToParent(key)) {
    SendMessageA(w.parent, kNotifyKeyDown, 0, static_cast<LPARAM>(key));
    return;
  }
  Editor& e = w.editor;
  bool extend = shiftHeld();
  bool ctrl = controlHeld();
  Position caret = e.caret();
  auto move = [&](Position to) {
    e.setCaret(to, extend);
    refresh(w);
  };
  // A page is counted in lines of 20 pixels, the same step vscroll uses: a window 400 high moves
  // 20 lines, and one lower than 20 pixels still moves one.
  int pageLines = std::max(1, clientHeight(w.hwnd) / 20);
  switch (key) {
    case VK_LEFT:
      // Without Shift, an arrow key on a selection only collapses it to the end the arrow points
      // to; the caret does not step any further.
      if (!extend && e.hasSelection()) return move(e.selectionStart());
      return move(ctrl ? e.wordStart(e.doc().previous(caret)) : e.doc().previous(caret));
    case VK_RIGHT:
      if (!extend && e.hasSelection()) return move(e.selectionEnd());
      return move(ctrl ? e.wordEnd(e.doc().next(caret)) : e.doc().next(caret));
    case VK_UP: {
      Position to = e.lineMove(caret, -1);
      e.setCaret(to, extend);
      return refresh(w);
    }
    case VK_DOWN: {
      Position to = e.lineMove(caret, 1);
      e.setCaret(to, extend);
      return refresh(w);
    }
    case VK_PRIOR: return move(e.lineMove(caret, -pageLines));
    case VK_NEXT: return move(e.lineMove(caret, pageLines));
    case VK_HOME: return move(ctrl ? e.doc().start() : e.lineHome(caret));
    case VK_END: return move(ctrl ? e.doc().end() : e.lineEnd(caret));
    case VK_DELETE:
      if (shiftHeld()) cutSelection(w);
      else if (e.deleteForward()) refresh(w);
      return;
    case VK_INSERT:
      if (ctrl) copySelection(w);
      else if (shiftHeld()) pasteClipboard(w);
      return;
    default:
      break;
  }
  if (!ctrl) return;
  switch (key) {
    case 'A': e.selectAll(); return refresh(w);
    case 'C': copySelection(w); return;
    case 'X': cutSelection(w); return;
    case 'V': pasteClipboard(w); return;
    case 'Z': if (e.undo()) refresh(w); return;
    // The style at the start of the selection decides the direction for the whole of it: if the
    // first character is bold, Ctrl+B takes bold away, otherwise it sets it. With no selection, or
    // one that starts at a paragraph's end where no character has a style, the typing style
    // decides.
    case 'B': case 'I': case 'U': {
      uint8_t bit = key == 'B' ? kStyleBold : key == 'I' ? kStyleItalic : kStyleUnderline;
      const RichDocument& d = e.doc();
      Position at = e.selectionStart();
      uint16_t style = e.hasSelection() && at.offset < d.paragraphs[at.para].style.size()
                           ? d.paragraphs[at.para].style[at.offset] : e.typingStyle();
      if (e.setStyleBit(bit, !(d.styles[style].bits & bit))) refresh(w);
      return;
    }
    case 'E': if (e.setAlign(Align::kCenter)) refresh(w); return;
    case 'L': if (e.setAlign(Align::kLeft)) refresh(w); return;
    case 'R': if (e.setAlign(Align::kRight)) refresh(w); return;
    case 'J': if (e.setAlign(Align::kJustify)) refresh(w); return;
    default: return;
  }
}

void characterTyped(EditorWindow& w, unsigned char c) {
  Editor& e = w.editor;
  // This check must come before all others, since the second byte of a two-byte character can lie
  // in the ASCII range and would otherwise be typed as a letter by itself.
  if (w.pendingLead) {
    char bytes[2] = {w.pendingLead, static_cast<char>(c)};
    w.pendingLead = 0;
    if (e.typeText(std::string_view(bytes, 2))) refresh(w);
    return;
  }
  // The first byte of a two-byte character is held until the next WM_CHAR brings the second: 0xB0
  // is kept, then 0xA1 makes typeText receive both at once.
  if (c >= 0x81) {
    w.pendingLead = static_cast<char>(c);
    return;
  }
  // Ctrl+I, for one, also arrives here as 0x09 and would type a tab after keyDown has set italic.
  if (controlHeld() && c < 0x20) return;  // the Ctrl keys were taken as keys
  bool changed = false;
  if (c == '\r') changed = e.typeText("\r\n");
  else if (c == '\t') changed = e.typeText("\t");
  else if (c == '\b') changed = e.deleteBackward();
  else if (c >= 0x20 && c < 0x7F) changed = e.typeText(std::string(1, static_cast<char>(c)));
  if (changed) refresh(w);
}

void paint(EditorWindow& w) {
  PaintScope painting(w.hwnd);
  HDC dc = painting.dc();
  RECT client{};
  GetClientRect(w.hwnd, &client);
  // The whole update area is filled here because WM_ERASEBKGND reports the erasing as done and the
  // window class has no brush.
  HBRUSH page = CreateSolidBrush(w.background);
  FillRect(dc, &painting.area(), page);
  DeleteObject(page);
  Editor& e = w.editor;
  const Layout& layout = e.layout();
  drawDocument(dc, e.doc(), layout, e.fonts(), POINT{kMargin, kMargin - w.scrollY}, painting.area(), e.selectionStart(),
               e.selectionEnd());
}

void vscroll(EditorWindow& w, WPARAM wParam) {
  int line = 20;
  // A page leaves one line of the old view in sight: a window 300 high moves 280. In windows under
  // 40 pixels high it falls back to a single line.
  int page = std::max(line, clientHeight(w.hwnd) - line);
  int y = w.scrollY;
  switch (LOWORD(wParam)) {
    case SB_LINEUP: y -= line; break;
    case SB_LINEDOWN: y += line; break;
    case SB_PAGEUP: y -= page; break;
    case SB_PAGEDOWN: y += page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: y = static_cast<short>(HIWORD(wParam)); break;
    case SB_TOP: y = 0; break;
    // Lies beyond the last valid position on purpose of simplicity; scrollTo has updateScrollBar
    // clamp it.
    case SB_BOTTOM: y = w.editor.layout().height(); break;
    default: return;
  }
  scrollTo(w, y);
}

// Returns through DefWindowProcA for messages it does not know. After WM_NCDESTROY neither w nor e
// may be touched, since the editor has been freed.
LRESULT handleMessage(EditorWindow* w, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Editor& e = w->editor;
  switch (msg) {
    case WM_SIZE:
      e.setWidth(pageWidth(hwnd));
      updateScrollBar(*w);
      InvalidateRect(hwnd, nullptr, TRUE);
      placeCaret(*w);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      paint(*w);
      return 0;
    case WM_SETFOCUS: {
      RECT box = e.caretBox();
      CreateCaret(hwnd, nullptr, 2, std::max(1, static_cast<int>(box.bottom - box.top)));
      placeCaret(*w);
      ShowCaret(hwnd);
      SendMessageA(w->parent, kNotifyState, kStateActivated, 0);
      return 0;
    }
    case WM_KILLFOCUS:
      DestroyCaret();
      return 0;
    case WM_GETDLGCODE:
      // Inside a dialog this keeps Tab, Enter, Escape and the arrows from being taken for dialog
      // navigation, so they reach keyDown.
      return DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_WANTTAB;
    case WM_LBUTTONDOWN:
      SetFocus(hwnd);
      // Capture keeps the moves and the button release coming while the mouse is outside the
      // window, so a drag cannot be left open there.
      SetCapture(hwnd);
      w->dragging = true;
      e.setCaret(pointToPosition(*w, lParam), shiftHeld());
      InvalidateRect(hwnd, nullptr, TRUE);
      placeCaret(*w);
      return 0;
    case WM_MOUSEMOVE:
      if (w->dragging) {
        e.setCaret(pointToPosition(*w, lParam), true);
        InvalidateRect(hwnd, nullptr, TRUE);
        placeCaret(*w);
      }
      return 0;
    case WM_LBUTTONUP:
      if (w->dragging) {
        w->dragging = false;
        ReleaseCapture();
      }
      return 0;
    case WM_LBUTTONDBLCLK: {
      Position at = pointToPosition(*w, lParam);
      // The caret goes to the word's start without extending, which sets the anchor, and then
      // extends to its end. Both are worked out from the same clicked position.
      e.setCaret(e.wordStart(at));
      e.setCaret(e.wordEnd(at), true);
      InvalidateRect(hwnd, nullptr, TRUE);
      placeCaret(*w);
      return 0;
    }
    case WM_MOUSEWHEEL:
      // One wheel notch of 120 scrolls 60 pixels; turning forward is positive and moves towards
      // the top.
      scrollTo(*w, w->scrollY - static_cast<short>(HIWORD(wParam)) * 60 / 120);
      return 0;
    case WM_VSCROLL:
      vscroll(*w, wParam);
      return 0;
    case WM_KEYDOWN:
      keyDown(*w, wParam);
      return 0;
    case WM_CHAR:
      characterTyped(*w, static_cast<unsigned char>(wParam));
      return 0;
    case WM_CUT: cutSelection(*w); return 0;
    case WM_COPY: copySelection(*w); return 0;
    case WM_PASTE: pasteClipboard(*w); return 0;
    case WM_CLEAR:
      if (e.deleteSelection()) refresh(*w);
      return 0;
    case WM_UNDO:
      if (e.undo()) refresh(*w);
      return 0;
    // The last message a window gets, so the state is freed here and not at WM_DESTROY, after
    // which messages still arrive.
    case WM_NCDESTROY: {
      LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
      editors().erase(static_cast<uint32_t>(hwnd));
      return r;
    }
    default:
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

// The parent hears of each change a person makes and of the editor's end.
LRESULT CALLBACK editorProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  EditorWindow* w = editorOf(hwnd);
  if (!w) return DefWindowProcA(hwnd, msg, wParam, lParam);
  // Read before the message is handled, because handling may free w.
  HWND parent = w->parent;
  if (msg == WM_DESTROY) SendMessageA(parent, kNotifyEditEnd, WPARAM(hwnd), 0);
  if (msg == kFindText) {
    const char* text = reinterpret_cast<const char*>(lParam);
    if (!text || !w->editor.find(text, wParam != 0)) return 0;
    refresh(*w);
    return 1;
  }
  const uint64_t before = w->editor.revision();
  LRESULT result = handleMessage(w, hwnd, msg, wParam, lParam);
  // The handle is looked up again first: if the window ended during the message, w dangles and its
  // revision must not be read. The comparison catches edits by key, mouse command or clipboard in
  // one place.
  if (editorOf(hwnd) == w && w->editor.revision() != before) SendMessageA(parent, kNotifyTextChanged, WPARAM(hwnd), 0);
  return result;
}

bool registerClass(HINSTANCE instance) {
  // Set only on success, so a failed registration is tried again by the next call.
  static bool registered = false;
  if (registered) return true;
  WNDCLASSA wc{};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = editorProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorA(nullptr, IDC_IBEAM);
  wc.lpszClassName = kEditorClass;
  registered = RegisterClassA(&wc) != 0;
  return registered;
}

}  // namespace

EditorWindow* createEditorWindow(HINSTANCE instance, HWND parent, DWORD style, RECT box, bool readOnly) {
  if (!registerClass(instance)) return nullptr;
  auto made = std::make_unique<EditorWindow>();
  made->parent = parent;
  made->editor.setReadOnly(readOnly);
  uint32_t size = kSettingsSize;
  // The settings record begins with its own size, 924, as a 32-bit number; the rest starts as
  // zeros.
  std::memcpy(made->settings.data(), &size, 4);
  // Messages before the window is known here (creation, the first size)
  // go to the default procedure; its size is taken once it exists.
  HWND hwnd = CreateWindowExA(0, kEditorClass, "", style | WS_VSCROLL, box.left, box.top, box.right - box.left,
                              box.bottom - box.top, parent, nullptr, instance, nullptr);
  if (!hwnd) return nullptr;
  made->hwnd = hwnd;
  EditorWindow* w = made.get();
  // Ownership passes to the map here; on the failure return above, made still frees the state.
  // From this line on editorProc finds the editor.
  editors()[static_cast<uint32_t>(hwnd)] = std::move(made);
  w->editor.setWidth(pageWidth(hwnd));
  updateScrollBar(*w);
  return w;
}

EditorWindow* editorOf(HWND window) {
  auto found = editors().find(static_cast<uint32_t>(window));
  return found == editors().end() ? nullptr : found->second.get();
}

void refresh(EditorWindow& w) {
  // The layout comes first because the caret's box depends on it; the scroll position follows from
  // the box, and the caret is placed last, from the clamped scrollY.
  w.editor.setWidth(pageWidth(w.hwnd));
  showCaretPlace(w);
  updateScrollBar(w);
  InvalidateRect(w.hwnd, nullptr, TRUE);
  placeCaret(w);
}

bool clipboardHasText() { return IsClipboardFormatAvailable(CF_TEXT); }

bool copySelection(EditorWindow& w) {
  Editor& e = w.editor;
  if (!e.hasSelection()) return false;
  std::string text = e.selectedText();
  // One byte more than the text, for the NUL that ends CF_TEXT data.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  if (!block) return false;
  char* bytes = static_cast<char*>(GlobalLock(block));
  std::memcpy(bytes, text.c_str(), text.size() + 1);
  GlobalUnlock(block);
  if (!OpenClipboard(w.hwnd)) {
    // The block is still ours here. Once SetClipboardData has accepted it, the system owns it and
    // it must not be freed.
    GlobalFree(block);
    return false;
  }
  EmptyClipboard();
  SetClipboardData(CF_TEXT, block);
  CloseClipboard();
  richClipboard() = {text, writeRtf(e.selectedDocument())};
  return true;
}

bool cutSelection(EditorWindow& w) {
  // Copying comes first, so a text that could not reach the clipboard is not deleted.
  if (w.editor.readOnly() || !copySelection(w)) return false;
  w.editor.deleteSelection();
  refresh(w);
  return true;
}

bool pasteClipboard(EditorWindow& w) {
  Editor& e = w.editor;
  if (e.readOnly() || !OpenClipboard(w.hwnd)) return false;
  std::string text;
  if (HGLOBAL block{GetClipboardData(CF_TEXT)}) {
    const char* bytes = static_cast<const char*>(GlobalLock(block));
    // The length is bounded by the block, which may be larger than its text or lack a NUL. The
    // bytes are copied out before the clipboard closes, as the handle belongs to it.
    if (bytes) text.assign(bytes, strnlen(bytes, GlobalSize(block)));
    GlobalUnlock(block);
  }
  CloseClipboard();
  if (text.empty()) return false;
  bool done;
  // A match means the clipboard still holds what an editor last copied, so the RTF twin is
  // inserted; any other text is typed in plain.
  if (text == richClipboard().text) {
    RichDocument pasted;
    readRtf(richClipboard().rtf, pasted);
    done = e.insertDocument(pasted);
  } else {
    done = e.typeText(text);
  }
  if (done) refresh(w);
  return done;
}

}  // namespace qote
