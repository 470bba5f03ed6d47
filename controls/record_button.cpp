// The navigator buttons' window procedure: plain windows with a block of
// state in window word 0, not button objects.
// Exercised by tests/controls/record_navigator_test.cpp.
#include "controls/bubble.h"
#include "controls/hover_comment.h"
#include "controls/record_navigator.h"
#include "core/memory.h"
#include "platform/gdi/gdi.h"
#include "platform/window/messages.h"
#include "platform/window/paint.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window.h"
#include "shell/drawing.h"

namespace {

constexpr UINT kRecordHoverMilliseconds = 50;
// The first click is posted on the press itself. A button held for 650 ms then waits out these 500
// and repeats at about 550, 600 and 650.
constexpr UINT kRecordStartMilliseconds = 500;
constexpr UINT kRecordRepeatMilliseconds = 50;

// Allocated zeroed on WM_CREATE and freed on WM_DESTROY. The `TimerOn` fields mirror SetTimer and
// KillTimer, so each must change together with its timer.
struct RecordButtonBlock {
  int32_t kind;
  const char* caption;
  int32_t repeats;
  int32_t hoverTimerOn;
  int32_t startTimerOn;
  int32_t repeatTimerOn;
  // Set while the cursor is dragged off the held button: the timer keeps running but posts no
  // clicks until the cursor returns.
  int32_t repeatPaused;
  int32_t pressed;
  // The window that had the focus before the press, given it back on release.
  HWND previousFocus;
};

// Null before WM_CREATE has stored the block and after `destroy` has cleared it; callers test for
// that.
RecordButtonBlock* blockOf(HWND window) {
  return reinterpret_cast<RecordButtonBlock*>(GetWindowLongPtrA(window, 0));
}

// A vertical black run of `length` pixels from (x, y).
void column(HDC dc, int x, int y, int length) {
  MoveToEx(dc, x, y, nullptr);
  LineTo(dc, x, y + length);
}

// A triangle as a run of columns, each one further by `step`, one row lower
// and two shorter; answers the x of its last column.
int triangle(HDC dc, int x, int y0, int length, int step) {
  // A length of 7 gives columns of 7, 5, 3 and 1, so the answer is x + 3 * step. The callers use
  // it to set the bar of the first and last glyphs beyond the tip.
  int last = x;
  for (; length > 0; x += step, ++y0, length -= 2) {
    column(dc, x, y0, length);
    last = x;
  }
  return last;
}

void drawGlyph(HDC dc, int kind, int l, int t, int r, int b) {
  // Sizes follow the height. With h = 18 the glyph starts 4 rows down and is 12 high, so
  // kRecordFirst draws six columns from r - 6 to r - 11 and its bar at r - 13. A kind not listed,
  // such as the initial -1, draws nothing.
  int h = b - t, y0 = t + h / 6 + 1, n = (2 * h) / 3;
  HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_PEN));
  switch (kind) {
    case kRecordFirst:
      column(dc, triangle(dc, r - (2 * h) / 6, y0, n, -1) - 2, y0, n);
      break;
    case kRecordPrevious:
      triangle(dc, r - (2 * h) / 6 - 1, y0, n, -1);
      break;
    case kRecordNext:
      triangle(dc, l + (2 * h) / 6 + 1, y0, n, 1);
      break;
    case kRecordLast:
      column(dc, triangle(dc, l + (2 * h) / 6, y0, n, 1) + 2, y0, n);
      break;
    case kRecordNew:
      column(dc, (l + r) / 2, y0, n);
      MoveToEx(dc, l + h / 6 + 1, (t + b) / 2 + 1, nullptr);
      LineTo(dc, l + h / 6 + 1 + n, (t + b) / 2 + 1);
      break;
  }
  SelectObject(dc, old);
}

void paint(HWND window, HDC dc, const RecordButtonBlock& block) {
  RECT c;
  GetClientRect(window, &c);
  FillRect(dc, &c, GetSysColorBrush(COLOR_BTNFACE));
  int l = c.left, t = c.top, r = c.right, b = c.bottom;
  if (!block.pressed) {
    qoLine(dc, l, t, r - 1, t, GetSysColor(COLOR_BTNHIGHLIGHT));
    qoLine(dc, l, t, l, b - 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    qoLine(dc, l + 1, b - 2, r - 1, b - 2, GetSysColor(COLOR_BTNSHADOW));
    qoLine(dc, r - 2, t + 1, r - 2, b - 1, GetSysColor(COLOR_BTNSHADOW));
    qoLine(dc, l, b - 1, r, b - 1, GetSysColor(COLOR_3DDKSHADOW));
    qoLine(dc, r - 1, t, r - 1, b, GetSysColor(COLOR_3DDKSHADOW));
    drawGlyph(dc, block.kind, l + 1, t + 1, r - 2, b - 2);
  } else {
    qoLine(dc, l, t, r, t, GetSysColor(COLOR_3DDKSHADOW));
    qoLine(dc, l, t, l, b, GetSysColor(COLOR_3DDKSHADOW));
    qoLine(dc, l + 1, t + 1, r - 1, t + 1, GetSysColor(COLOR_BTNSHADOW));
    qoLine(dc, l + 1, t + 1, l + 1, b - 1, GetSysColor(COLOR_BTNSHADOW));
    qoLine(dc, l, b - 1, r, b - 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    qoLine(dc, r - 1, t, r - 1, b, GetSysColor(COLOR_BTNHIGHLIGHT));
    // The glyph's box lies one pixel further right and down than in the raised look, so the sign
    // moves with the press.
    drawGlyph(dc, block.kind, l + 2, t + 2, r - 1, b - 1);
  }
}

// Draws at once instead of waiting for WM_PAINT, so the press shows even if the work it starts
// holds up painting.
void paintNow(HWND window, const RecordButtonBlock& block) {
  HDC dc = GetDC(window);
  paint(window, dc, block);
  ReleaseDC(window, dc);
}

void stopRepeatTimers(HWND window, RecordButtonBlock& block) {
  if (block.startTimerOn) KillTimer(window, kRecordStartTimer);
  if (block.repeatTimerOn) KillTimer(window, kRecordRepeatTimer);
  block.startTimerOn = block.repeatTimerOn = 0;
  // KillTimer does not take back a WM_TIMER already queued; the pause and the cleared flags make
  // `onTimer` post no click for it.
  block.repeatPaused = 1;
}

// Starts a repeating button's timer unless it runs already.
void startTimer(HWND window, RecordButtonBlock& block, UINT_PTR id, UINT elapse, int32_t& runs) {
  // `runs` is the block's own flag for this timer, so testing and setting it here prevents a
  // second start.
  if (!block.repeats || runs) return;
  SetTimer(window, id, elapse, nullptr);
  runs = 1;
}

void setPressed(HWND window, RecordButtonBlock& block, int pressed) {
  if (block.pressed == pressed) return;
  block.pressed = pressed;
  paintNow(window, block);
}

void onMouseMove(HWND window, RecordButtonBlock& block, WPARAM keys, LPARAM position) {
  // While the button holds the capture, moves decide whether it looks pressed and whether
  // repeating is paused. Without the capture, the first move starts the hover watch and shows the
  // comment.
  if (GetCapture() == window) {
    if (!(keys & MK_LBUTTON)) return;
    bool inside = insideClient(window, position);
    setPressed(window, block, inside ? 1 : 0);
    block.repeatPaused = inside ? 0 : 1;
    return;
  }
  if (block.hoverTimerOn) return;
  SetTimer(window, kRecordHoverTimer, kRecordHoverMilliseconds, nullptr);
  block.hoverTimerOn = 1;
  showHoverComment(window, block.caption);
}

void onLeftDown(HWND window, RecordButtonBlock& block) {
  SetCapture(window);
  block.previousFocus = SetFocus(window);
  bubbleHide(window);
  block.pressed = 1;
  paintNow(window, block);
  postClick(window, static_cast<unsigned short>(GetDlgCtrlID(window)));
  // Clears what an earlier press may have left running. It also sets `repeatPaused`, so the next
  // line must follow it or the button would not repeat.
  stopRepeatTimers(window, block);
  block.repeatPaused = 0;
  startTimer(window, block, kRecordStartTimer, kRecordStartMilliseconds, block.startTimerOn);
}

void onLeftUp(HWND window, RecordButtonBlock& block) {
  if (GetCapture() != window) return;
  ReleaseCapture();
  block.pressed = 0;
  paintNow(window, block);
  stopRepeatTimers(window, block);
  HWND back = block.previousFocus;
  // Cleared before the focus moves, because SetFocus sends this window WM_KILLFOCUS from within
  // the call. The IsWindow test covers a window destroyed while the button was held.
  block.previousFocus = nullptr;
  if (back && IsWindow(back)) SetFocus(back);
}

// The button is held only while the mouse button is really down: a release
// already read from the device but not yet handed to the button (the form
// was busy with the first move, or a loop inside it ran the timers first)
// must not make a quick click move twice.
bool stillHeld(HWND window, RecordButtonBlock& block) {
  // A negative answer means the high bit is set: the button is down at this moment, whatever
  // messages are still queued.
  if (GetAsyncKeyState(VK_LBUTTON) < 0) return true;
  stopRepeatTimers(window, block);
  return false;
}

void onTimer(HWND window, RecordButtonBlock& block, UINT_PTR id) {
  switch (id) {
    case kRecordHoverTimer:
      // The hover timer polls every 50 ms until the cursor has left, then ends itself and the
      // comment.
      if (!cursorOutsideWindow(window)) return;
      KillTimer(window, kRecordHoverTimer);
      block.hoverTimerOn = 0;
      endHoverComment(window);
      return;
    case kRecordStartTimer:
      // SetTimer repeats by nature, so the start delay is stopped at its first tick and the faster
      // repeat timer takes over.
      KillTimer(window, kRecordStartTimer);
      block.startTimerOn = 0;
      if (!stillHeld(window, block)) return;
      startTimer(window, block, kRecordRepeatTimer, kRecordRepeatMilliseconds, block.repeatTimerOn);
      return;
    case kRecordRepeatTimer:
      // `stillHeld` comes last because it stops the timers when the button is up.
      if (block.repeatTimerOn && !block.repeatPaused && stillHeld(window, block))
        postClick(window, static_cast<unsigned short>(GetDlgCtrlID(window)));
      return;
  }
}

// The timers go before the block, as their flags are read from it. Clearing the window word sends
// later messages to the default procedure instead of freed memory.
void destroy(HWND window, RecordButtonBlock* block) {
  endHoverComment(window);
  if (block->hoverTimerOn) KillTimer(window, kRecordHoverTimer);
  stopRepeatTimers(window, *block);
  qo_free(block);
  SetWindowLongPtrA(window, 0, 0);
}

}  // namespace

void setRecordButtonKind(HWND button, int kind) {
  RecordButtonBlock* block = blockOf(button);
  if (!block) return;
  block->kind = kind;
  block->caption = recordButtonCaption(kind);
  // Previous and next repeat while held; the other kinds click once per press, since `startTimer`
  // refuses them.
  block->repeats = kind == kRecordPrevious || kind == kRecordNext;
}

int recordButtonPressed(HWND button) {
  RecordButtonBlock* block = blockOf(button);
  return block ? block->pressed : 0;
}

LRESULT CALLBACK qoRecordButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    auto* block = static_cast<RecordButtonBlock*>(qo_calloc(1, sizeof(RecordButtonBlock)));
    // Answering -1 to WM_CREATE makes the window's creation fail, so no button exists without its
    // block.
    if (!block) return -1;
    block->kind = -1;
    SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(block));
    return 0;
  }
  RecordButtonBlock* block = blockOf(window);
  if (!block) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_DESTROY:
      destroy(window, block);
      return 0;
    case WM_ERASEBKGND:
      // No erasing is needed, as `paint` fills the whole client area itself.
      return 0;
    case WM_PAINT: {
      PaintScope painting(window);
      HDC dc = painting.dc();
      paint(window, dc, *block);
      return 0;
    }
    // Losing the focus ends the press: the button is drawn raised and its repeating stops even if
    // the mouse button is still down.
    case WM_KILLFOCUS:
      block->pressed = 0;
      paintNow(window, *block);
      stopRepeatTimers(window, *block);
      return 0;
    case WM_MOUSEMOVE:
      onMouseMove(window, *block, wParam, lParam);
      return 0;
    case WM_LBUTTONDOWN:
      onLeftDown(window, *block);
      return 0;
    case WM_LBUTTONUP:
      onLeftUp(window, *block);
      return 0;
    case WM_TIMER:
      onTimer(window, *block, wParam);
      return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
