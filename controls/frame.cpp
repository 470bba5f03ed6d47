// Exercised by tests/controls/frame_layout_test.cpp.
#include "controls/frame.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "controls/record_navigator.h"
#include "controls/scale_bar.h"
#include "core/document_messages.h"
#include "core/file_name.h"
#include "core/files.h"
#include "core/notification.h"
#include "platform/controls/edit.h"
#include "platform/controls/scroll_bar_control.h"
#include "platform/window/paint.h"
#include "services/app_info.h"
#include "shell/control_wrappers.h"
#include "shell/doc_functions.h"
#include "shell/drawing.h"
#include "shell/library_classes.h"
#include "shell/view.h"
#include "storage/tables/table.h"

namespace {

// The open-request flag that keeps each of the controls 2 to 10 away.
uint16_t suppressingFlag(int index) {
  // The four navigation buttons 2 to 5 share bit 0x0001, so they can be held back only as a group,
  // while the button for a new record has its own bit 0x0020.
  if (index >= FRAME_FIRST && index <= FRAME_LAST) return 0x0001;
  switch (index) {
    case FRAME_NEW: return 0x0020;
    case FRAME_RECNO: return 0x0002;
    case FRAME_ENTRY: return 0x0004;
    case FRAME_HSCROLL: return 0x0008;
    case FRAME_VSCROLL: return 0x0010;
    // The two scale bars (11 and 12) end here: with no bit to test, showControl() cannot be
    // stopped from making them by the frame's flags.
    default: return 0;
  }
}

// The bar is made visible but with zero size, so it shows up only after resize() has placed it.
// Its control index doubles as the child window id.
HWND makeScrollBar(HWND frame, int index) {
  DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | (index == FRAME_VSCROLL ? SBS_VERT : 0);
  return CreateWindowExA(0, "scrollbar", "", style, 0, 0, 0, 0, frame,
                         HMENU(static_cast<uint32_t>(index)), nullptr, nullptr);
}


}  // namespace

cFrame::cFrame(HWND window) { hwnd = window; }

// Valid indexes are 1 to 12. Slot 0 is not a control, and 0, negative or too large values give
// null instead of reading outside the array.
HWND cFrame::control(int index) const {
  return index > 0 && index < FRAME_CONTROL_COUNT ? controls[index] : nullptr;
}

// The view object is looked up from the data window at each call and not cached, so it follows a
// replaced data control. Callers must expect null, both for an empty frame and for a window that
// has no view object.
cView* cFrame::view() const { return controls[FRAME_DATA] ? DocViewClass(controls[FRAME_DATA]) : nullptr; }

int cFrame::viewType() const {
  cView* shown = view();
  return shown ? shown->viewType() : 0;
}

// A null name clears the stored one, and a name longer than 260 characters is cut to fit. The text
// is replaced in place, so a pointer handed out earlier by docfile() or DOC_FRAMEFILE shows the
// new name.
void cFrame::setDocName(const char* name) { std::snprintf(docName, sizeof docName, "%s", name ? name : ""); }

void cFrame::SetTempFile(const char* name) { std::snprintf(tempName, sizeof tempName, "%s", name ? name : ""); }

// Making a control does not lay it out: the caller has to run resize() afterwards, as
// showControlGeneral() does. The flag test comes before the test for an existing control, so a
// suppressed index answers 0 even if its window is there.
int cFrame::showControl(int index) {
  if (index < FRAME_FIRST || index > FRAME_VSCALE) return 0;
  if (frameFlags & suppressingFlag(index)) return 0;
  if (controls[index]) return 1;
  HWND made = nullptr;
  // The order of these tests matters, since each range relies on the earlier ones having taken the
  // lower indexes. Index 4, for example, becomes kRecordFirst + 2, and <= FRAME_VSCROLL is reached
  // only by 9 and 10.
  if (index <= FRAME_NEW)
    made = CreateRecordButton(kRecordFirst + (index - FRAME_FIRST), 0, 0, 20, 20, hwnd, index);
  else if (index == FRAME_RECNO)
    made = CreateRecordNo(hwnd, index);
  else if (index == FRAME_ENTRY)
    made = CreateRecordEntry(hwnd, index);
  else if (index <= FRAME_VSCROLL)
    made = makeScrollBar(hwnd, index);
  else
    made = createScale(hwnd, index, index == FRAME_VSCALE ? 1 : 0);
  controls[index] = made;
  return made ? 1 : 0;
}

// Destroys the window but leaves the slot alone: the child's destruction reaches the frame as
// WM_PARENTNOTIFY, and forgetControl() then clears it. The data control is excluded because
// switchView() manages its lifetime.
void cFrame::hideControl(int index) {
  HWND child = control(index);
  if (child && index != FRAME_DATA) DestroyWindow(child);
}

void cFrame::forgetControl(HWND child) {
  for (HWND& held : controls)
    if (held == child) held = nullptr;
}

// Covers 2 to 10 and leaves the scale bars out. One resize() after the loop places all the new
// windows together instead of once for each.
void cFrame::showControlGeneral() {
  for (int i = FRAME_FIRST; i <= FRAME_VSCROLL; ++i) showControl(i);
  resize();
}

// By the time resize() runs, the destroyed children have been cleared from their slots through
// WM_PARENTNOTIFY, so the view is given the room they occupied.
void cFrame::hideControlGeneral() {
  for (int i = FRAME_FIRST; i <= FRAME_VSCROLL; ++i) hideControl(i);
  resize();
}

// Cuts the client area into a bottom strip, a right-hand scroll bar, optional scale bars and the
// view, which gets the rest. With a 400 by 300 client area, no border, bars 17 thick and controls
// 2 to 10 present, the view is 383 by 283; the buttons end at x 85, the two boxes at 203, and the
// horizontal bar takes the remaining 180 pixels.
void cFrame::resize() {
  RECT area{};
  GetClientRect(hwnd, &area);
  if (border != 0) {
    int width = borderWidth();
    InflateRect(&area, -width, -width);
    // The border lies along the edges of the client area, so a new size moves it and the whole
    // frame has to be painted again.
    InvalidateRect(hwnd, nullptr, FALSE);
  }
  const int barWidth = GetSystemMetrics(SM_CXVSCROLL);
  const int barHeight = GetSystemMetrics(SM_CYHSCROLL);
  bool hasV = controls[FRAME_VSCROLL] != nullptr;
  bool hasH = false;
  // Any one of the controls 2 to 9 is enough to reserve the bottom strip, so a frame with a record
  // box but no horizontal scroll bar still gives up that height.
  for (int i = FRAME_FIRST; i <= FRAME_HSCROLL; ++i) hasH = hasH || controls[i] != nullptr;

  RECT view = area;
  if (hasV) view.right -= barWidth;
  if (hasH) view.bottom -= barHeight;
  // The vertical bar stops above the bottom strip when there is one, which leaves the corner below
  // it free of both scroll bars.
  if (hasV)
    MoveWindow(controls[FRAME_VSCROLL], area.right - barWidth, area.top, barWidth,
               (hasH ? area.bottom - barHeight : area.bottom) - area.top, TRUE);

  if (controls[FRAME_HSCALE]) {
    // The scale starts 18 pixels in and ends 2 pixels beyond the view's right edge: with a view
    // from 0 to 383 it is placed at x 18 with width 367. The view then moves down by the scale's
    // full 21 pixels.
    MoveWindow(controls[FRAME_HSCALE], view.left + 18, view.top, view.right + 2 - (view.left + 18), 21, TRUE);
    // A vertical scale is placed only together with a horizontal one. It must be handled before
    // view.top changes, because its own position is counted from the old top.
    if (controls[FRAME_VSCALE]) {
      MoveWindow(controls[FRAME_VSCALE], view.left, view.top + 18, 21, view.bottom + 2 - (view.top + 18), TRUE);
      view.left += 21;
    }
    view.top += 21;
  }

  if (hasH) {
    int x = area.left;
    const int y = area.bottom - barHeight;
    const int stripRight = hasV ? area.right - barWidth : area.right;
    for (int i = FRAME_FIRST; i <= FRAME_NEW; ++i) {
      // Missing buttons leave no gap, as x advances only for windows that exist.
      if (!controls[i]) continue;
      MoveWindow(controls[i], x, y, barHeight, barHeight, TRUE);
      x += barHeight;
    }
    for (int i = FRAME_RECNO; i <= FRAME_ENTRY; ++i) {
      if (!controls[i]) continue;
      MoveWindow(controls[i], x, y, 60, barHeight, TRUE);
      // The step is one pixel less than the width of 60, so neighbouring boxes overlap by one
      // pixel.
      x += 59;
    }
    if (controls[FRAME_HSCROLL]) MoveWindow(controls[FRAME_HSCROLL], x, y, stripRight - x, barHeight, TRUE);
  }
  if (controls[FRAME_DATA])
    MoveWindow(controls[FRAME_DATA], view.left, view.top, view.right - view.left, view.bottom - view.top, TRUE);
}

// Shows the count alone, or with the number selected in the table's order in brackets, as in "120
// (2)". That number is looked up only for view types 1 to 3 with a base table; otherwise it counts
// as 0 and the brackets are left out.
void cFrame::setEntry(long count) {
  if (!controls[FRAME_ENTRY]) return;
  char text[48];
  int type = viewType();
  cView* shown = view();
  int depth = (type >= 1 && type <= 3 && shown && shown->baseTable()) ? shown->baseTable()->order().selected() : 0;
  if (depth > 0)
    std::snprintf(text, sizeof text, "%ld (%d)", count, depth);
  else
    std::snprintf(text, sizeof text, "%ld", count);
  SetWindowTextA(controls[FRAME_ENTRY], text);
}

// Records are counted from 0 inside and from 1 on screen, so record 0 is shown as "1".
// onRecNoKey() does the reverse.
void cFrame::setRecNo(long record) {
  if (!controls[FRAME_RECNO]) return;
  char text[32];
  std::snprintf(text, sizeof text, "%ld", record + 1);
  // A move tells the frame twice (its notice and the view itself): a box
  // that shows the number already is not laid out and painted again.
  char shown[32] = {};
  GetWindowTextA(controls[FRAME_RECNO], shown, sizeof shown);
  if (std::strcmp(shown, text) == 0) return;
  SetWindowTextA(controls[FRAME_RECNO], text);
}

// This and the other scroll calls below act on the two scroll bar slots only. Other indexes are
// ignored, or answered with 0 by the getters, so that SB_CTL is not used on a window that is no
// scroll bar.
void cFrame::enableScrollBar(int index) {
  if (index == FRAME_HSCROLL || index == FRAME_VSCROLL) EnableScrollBar(controls[index], SB_CTL, ESB_ENABLE_BOTH);
}

void cFrame::disableScrollBar(int index) {
  if (index == FRAME_HSCROLL || index == FRAME_VSCROLL) EnableScrollBar(controls[index], SB_CTL, ESB_DISABLE_BOTH);
}

void cFrame::setScrollPos(int index, int position, int redraw) {
  if (index == FRAME_HSCROLL || index == FRAME_VSCROLL)
    sbmSetPos(controls[index], SB_CTL, position, redraw);
}

void cFrame::setScrollPage(int index, int page, int redraw) {
  if (index == FRAME_HSCROLL || index == FRAME_VSCROLL)
    sbmSetPage(controls[index], SB_CTL, page, redraw);
}

void cFrame::setScrollRange(int index, int min, int max, int redraw) {
  if (index == FRAME_HSCROLL || index == FRAME_VSCROLL)
    sbmSetRange(controls[index], SB_CTL, min, max, redraw);
}

int cFrame::scrollPos(int index) const {
  if (index != FRAME_HSCROLL && index != FRAME_VSCROLL) return 0;
  return sbmGetPos(controls[index], SB_CTL);
}

int cFrame::scrollRange(int index, int* min, int* max) const {
  if (index != FRAME_HSCROLL && index != FRAME_VSCROLL) return 0;
  return sbmGetRange(controls[index], SB_CTL, min, max);
}

// Focus goes to the view object if there is one, else to the bare data window, and stays on the
// frame only when it is empty.
void cFrame::setFocus() {
  if (cView* shown = view()) {
    shown->setFocus();
    return;
  }
  if (controls[FRAME_DATA]) {
    SetFocus(controls[FRAME_DATA]);
    return;
  }
  // SetFocus() brings WM_SETFOCUS back into this method, so the test for focus already held is
  // what ends the recursion.
  if (GetFocus() != hwnd) SetFocus(hwnd);
  qoNotifyActivated(hwnd);
}

void cFrame::deleteRow(int row) {
  if (cWnd* object = DocWndClass(controls[FRAME_DATA])) object->deleteRow(row);
}

// An empty frame, or a data window without an object, answers false, meaning that rows cannot be
// changed.
bool cFrame::rowChangeable(int deleteFlag) const {
  const cWnd* object = DocWndClass(controls[FRAME_DATA]);
  return object ? object->rowChangeable(deleteFlag) : false;
}

void cFrame::paint() {
  PaintScope painting(hwnd);
  HDC dc = painting.dc();
  RECT area{};
  GetClientRect(hwnd, &area);
  qoFillRect(dc, area.left, area.top, area.right, area.bottom, GetSysColor(COLOR_BTNFACE));
  painting.end();
  drawBorder();
}

// Button ids become negative record positions: -1 for first, -2 previous, -3 next, -4 last and -5
// new. Values from 0 up are real record numbers, as onRecNoKey() sends them.
void cFrame::onCommand(int id, int code) {
  HWND data = controls[FRAME_DATA];
  if (id >= FRAME_FIRST && id <= FRAME_NEW) {
    DocMoveRecord(data, -(id - FRAME_FIRST + 1));
    return;
  }
  // Leaving the box without Enter drops what was typed: the view's current record number is
  // fetched again and written over it.
  if (id == FRAME_RECNO && code == EN_KILLFOCUS && data) {
    char text[32];
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(SendMessageA(data, DOC_CURRNO, 0, 0)) + 1);
    SetWindowTextA(controls[FRAME_RECNO], text);
  }
}

// Takes the view's wish, width in the low word and height in the high word, and adds the frame's
// share. A wish of 200 by 100 with a strip 17 high gives 204 by 121.
LRESULT cFrame::preferredSize() {
  HWND data = controls[FRAME_DATA];
  LRESULT size = data ? SendMessageA(data, DOC_PREFSIZE, 0, 0) : 0;
  int width = LOWORD(size);
  int height = HIWORD(size);
  for (int i = FRAME_FIRST; i <= FRAME_HSCROLL; ++i) {
    if (!controls[i]) continue;
    height += GetSystemMetrics(SM_CYHSCROLL);
    // The strip is one row however many controls it holds, so its height is added once.
    break;
  }
  return MAKELONG(width + 4, height + 4);
}

LRESULT cFrame::onRecNoKey(cNoti* noti) {
  HWND data = controls[FRAME_DATA];
  // Tab and Escape only hand the focus back to the view. The number typed is then undone by the
  // EN_KILLFOCUS handling in onCommand().
  if (noti->key == VK_TAB || noti->key == VK_ESCAPE) {
    if (data) SetFocus(data);
  } else if (noti->key == VK_RETURN) {
    char text[21] = {};
    GetWindowTextA(controls[FRAME_RECNO], text, sizeof text);
    // Typing 5 moves to record 4. Text that is not a number reads as 0 and gives -1, the same
    // value the first-record button sends.
    long n = std::strtol(text, nullptr, 10);
    DocMoveRecord(data, n - 1);
    if (data) SetFocus(data);
  }
  return 0;
}

// Notices from the children are absorbed, replaced by one sent from the frame itself, or passed on
// to the parent unchanged. Cases that break out of the switch, such as NOTI_RENAMED, still go on
// to the parent.
LRESULT cFrame::onDocNotify(WPARAM code, cNoti* noti) {
  if (!noti) return 0;
  switch (code) {
    case NOTI_QUERYFONT: {
      if (LOWORD(noti->value) == FRAME_ENTRY) return LRESULT(qoApp()->fontQOL());
      cNoti ask;
      // The parent may supply a font; the application's default is used only if it answers 0.
      if (LRESULT answer = ask.send(hwnd, NOTI_QUERYFONT)) return answer;
      return LRESULT(qoApp()->fontDef());
    }
    case NOTI_ENTRIES: {
      cView* shown = view();
      setEntry(shown ? shown->entries() : 0);
      endNotiWay(noti);
      cNoti fresh;
      fresh.send(hwnd, NOTI_ENTRIES);
      return 0;
    }
    case NOTI_RECNO: {
      // The value is taken out before endNotiWay() is called, so nothing is read from the notice
      // afterwards.
      int32_t value = noti->value;
      setRecNo(value);
      endNotiWay(noti);
      cNoti fresh;
      fresh.value = value;
      fresh.send(hwnd, NOTI_RECNO);
      return 0;
    }
    case NOTI_RENAMED:
      // A rich-text view saves itself; the frame takes its new name.
      if (noti->hwndFrom && noti->hwndFrom == controls[FRAME_DATA] && viewType() == VIEW_RICH_TEXT) {
        if (cView* shown = view()) setDocName(shown->filename());
      }
      break;
    case NOTI_KEYDOWN: {
      LRESULT answer = noti->hwndFrom && noti->hwndFrom == controls[FRAME_RECNO] ? onRecNoKey(noti) : 0;
      endNotiWay(noti);
      return answer;
    }
    default: break;
  }
  // Open and close requests are copied and posted on, not sent, so the sender gets 1 at once and
  // cannot learn from it whether the document was opened or closed.
  if (code >= NOTI_OPENDOC && code <= NOTI_CLOSEDOC) {
    cNoti copy(*noti);
    copy.hwndFrom = noti->hwndFrom;
    endNotiWay(noti);
    copy.post(hwnd, static_cast<WORD>(code));
    return 1;
  }
  return passNotiToParent(hwnd, code, noti);
}

LRESULT cFrame::wndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND data = controls[FRAME_DATA];
  switch (message) {
    case WM_SIZE: resize(); return 0;
    case WM_SETFOCUS: setFocus(); return 0;
    case WM_PAINT: paint(); return 0;
    // A nonzero answer tells Windows that the background is done. paint() fills the whole client
    // area itself, so erasing first would only add flicker.
    case WM_ERASEBKGND: return -1;
    case WM_COMMAND: onCommand(LOWORD(wParam), HIWORD(wParam)); return 0;
    case WM_HSCROLL:
    case WM_VSCROLL: return data ? SendMessageA(data, message, wParam, lParam) : 0;
    case WM_PARENTNOTIFY:
      // Keeps the slots in step with the child windows. hideControl() depends on this, and without
      // it resize() would go on moving windows that no longer exist.
      if (LOWORD(wParam) == WM_DESTROY) forgetControl(HWND(lParam));
      return 0;
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
      if (data) SendMessageA(data, message, wParam, lParam);
      return 0;
    default: return qoDefDocProc(hwnd, message, wParam, lParam);
  }
}

LRESULT cFrame::wndProcDocm(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND data = controls[FRAME_DATA];
  switch (message) {
    case DOC_WNDCLASS: return reinterpret_cast<LRESULT>(this);
    case DOC_NOTIFY: return onDocNotify(wParam, reinterpret_cast<cNoti*>(lParam));
    case DOC_PREFSIZE: return preferredSize();
    case DOC_PATH: {
      // The path of the table the view works on (0 without one).
      cTable* table = data ? reinterpret_cast<cTable*>(SendMessageA(data, DOC_TABLE, 0, 0)) : nullptr;
      return table ? reinterpret_cast<LRESULT>(table->path()) : 0;
    }
    case DOC_QUERYCLOSE:
      // For view types that handlesSaving() turns down, the message falls through to the end and
      // the view answers it itself.
      if (handlesSaving()) return queryClose();
      break;
    case DOC_SAVE:
      if (handlesSaving()) return save();
      break;
    case DOC_SAVEAS:
      if (handlesSaving()) return saveAs();
      break;
    case DOC_SAVEASOTHERBASE: {
      int type = viewType();
      if (type != VIEW_FORM_DESIGN && type != VIEW_REPORT_DESIGN) return 0;
      return saveForOtherBase();
    }
    case DOC_FRAMEFILE: return reinterpret_cast<LRESULT>(docName);
    case DOC_TODESIGN:
    case DOC_TORUN: return switchView(message);
    default: break;
  }
  return data ? SendMessageA(data, message, wParam, lParam) : 0;
}

extern "C" {

// The class name is checked first because window word 0 holds a cFrame pointer only in windows of
// this class; in another class it could be anything.
cFrame* frameGet(HWND window) {
  char name[32] = {};
  if (!window || !GetClassNameA(window, name, sizeof name) || std::strcmp(name, "qoVIEWFRAME") != 0) return nullptr;
  return reinterpret_cast<cFrame*>(GetWindowLongPtrA(window, 0));
}

// Owns the frame object: made in WM_CREATE, deleted in WM_DESTROY and kept in window word 0
// between the two.
LRESULT CALLBACK TableFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  cFrame* frame = reinterpret_cast<cFrame*>(GetWindowLongPtrA(window, 0));
  switch (message) {
    case WM_CREATE:
      frame = new cFrame(window);
      SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(frame));
      return 0;
    case WM_DESTROY:
      // The slot is cleared before the object is deleted, because messages still arrive later,
      // among them the notices of children being destroyed. They then find no frame and go to
      // DefWindowProcA.
      SetWindowLongPtrA(window, 0, 0);
      if (frame) {
        // The temporary copy lives as long as the frame, so edits not saved by now are lost with
        // it.
        if (frame->tempfile()[0] && cFileName(frame->tempfile()).isExistNoError()) qoDeleteFile(frame->tempfile());
        delete frame;
      }
      return 0;
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_SETCONTEXT: return 0;
    default: break;
  }
  // Windows sends messages before WM_CREATE too, when there is no object yet.
  if (!frame) return DefWindowProcA(window, message, wParam, lParam);
  if (message >= WM_APP) return frame->wndProcDocm(message, wParam, lParam);
  return frame->wndProc(message, wParam, lParam);
}
}

void registerFrameProc() { qolSetClassProc("qoVIEWFRAME", TableFrameProc); }
