/*
 * Wraps the standard messages of combo boxes, list boxes, edit controls and scroll bars in typed
 * functions. What both box kinds share sits in the helpers: addText sends a text and reports a
 * failure, fill reloads a box through such an adder and selects an entry, and readItem asks for
 * the length before fetching the text. The exported functions choose the messages and error texts
 * for them. Nothing is stored between calls; the state lives in the controls.
 */
#include "shell/control_wrappers.h"

#include <cstring>

#include "core/error_state.h"
#include "core/memory.h"
#include "core/messages.h"
#include "platform/controls/combobox.h"
#include "platform/controls/edit.h"
#include "platform/controls/listbox.h"
#include "platform/window/scroll_bars.h"

namespace {

// The messages of an adder that refuses empty texts.
struct AdderMessages {
  const char* empty;
  const char* noRoom;
  const char* failed;
};

constexpr AdderMessages kCbAdd{kMsgCbNullString, kMsgCbNoSpace, kMsgCbError};
constexpr AdderMessages kLbAdd{kMsgLbNullString, kMsgLbNoSpace, kMsgLbError};
constexpr AdderMessages kLbInsert{kMsgLbInsertNullString, kMsgLbInsertNoSpace, kMsgLbInsertError};

int addText(HWND window, UINT message, WPARAM wParam, const char* text, const AdderMessages& messages) {
  if (!text || !*text) {
    qoErrorSetMsg(messages.empty);
    return -1;
  }
  short answer = static_cast<short>(SendMessageA(window, message, wParam, reinterpret_cast<LPARAM>(text)));
  // Combo and list boxes share these answers: -2 for no room, -1 for any other error.
  if (answer == -2)
    qoErrorSetMsg(messages.noRoom);
  else if (answer < 0)
    qoErrorSetMsg(messages.failed);
  return answer;
}

LRESULT fill(HWND window, UINT reset, UINT select, int (*add)(HWND, const char*), const char* const* texts,
             const char* selectText) {
  SendMessageA(window, reset, 0, 0);
  int chosen = -1;
  for (const char* const* text = texts; text && *text; ++text) {
    // The adder's answer is kept rather than a loop count, because a refused text takes no place:
    // in "a", "", "b" the text "b" has index 1, not 2.
    int index = add(window, *text);
    if (selectText && std::strcmp(*text, selectText) == 0) chosen = index;
  }
  // With nothing chosen, -1 clears the selection. A null array ends here too, leaving the box
  // empty.
  return SendMessageA(window, select, static_cast<WPARAM>(chosen), 0);
}

int readItem(HWND window, UINT lengthMessage, UINT textMessage, short index, cString& out) {
  int length = static_cast<int>(SendMessageA(window, lengthMessage, static_cast<WPARAM>(index), 0));
  // Covers both an empty text (0) and the error answer (-1), so the allocation below gets a
  // positive length.
  if (length <= 0) {
    out = "";
    return 0;
  }
  char* buffer = static_cast<char*>(qo_malloc(static_cast<unsigned>(length) + 1));
  if (!buffer) {
    out = "";
    return 0;
  }
  buffer[0] = 0;
  int read = static_cast<int>(
      SendMessageA(window, textMessage, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)));
  // Ends the text where the control says it stopped. For length 5 the buffer has 6 bytes, and an
  // answer outside 1 to 5 gives an empty text, though the answer itself is still returned.
  buffer[read > 0 && read <= length ? read : 0] = 0;
  out = buffer;
  qo_free(buffer);
  return read;
}

// The mask tells SetScrollInfo which fields to take, so the callers pass 0 for the others without
// changing them in the bar.
void setScroll(HWND window, int bar, UINT mask, int min, int max, int page, int position, BOOL redraw) {
  if (!window) return;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = mask;
  info.nMin = min;
  info.nMax = max;
  info.nPage = static_cast<UINT>(page);
  info.nPos = position;
  SetScrollInfo(window, bar, &info, redraw);
}

// Widens with the sign kept, so -1 reaches the control as -1 and not as 65535.
WPARAM index16(short index) { return static_cast<WPARAM>(static_cast<LPARAM>(index)); }

}  // namespace

extern "C" {

LRESULT CbResetContent(HWND combo) { return SendMessageA(combo, CB_RESETCONTENT, 0, 0); }

int CbAddString(HWND combo, const char* text) { return addText(combo, CB_ADDSTRING, 0, text, kCbAdd); }

LRESULT CbAddStringArr(HWND combo, const char* const* texts, const char* select) {
  return fill(combo, CB_RESETCONTENT, CB_SETCURSEL, CbAddString, texts, select);
}

LRESULT CbSetCurSel(HWND combo, short index) { return SendMessageA(combo, CB_SETCURSEL, index16(index), 0); }
int CbGetCurSel(HWND combo) { return static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0)); }
int CbGetCount(HWND combo) { return static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0)); }

int CbGetLBString(HWND combo, short index, cString& out) {
  return readItem(combo, CB_GETLBTEXTLEN, CB_GETLBTEXT, index, out);
}

LRESULT CbSetItemData(HWND combo, short index, LPARAM value) {
  return SendMessageA(combo, CB_SETITEMDATA, index16(index), value);
}

LRESULT CbGetItemData(HWND combo, short index) { return SendMessageA(combo, CB_GETITEMDATA, index16(index), 0); }

int CbFindStringExact(HWND combo, const char* text) {
  // A start of -1 makes the search cover the list from its first item.
  return static_cast<int>(
      SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)));
}

LRESULT LbModifyString(HWND list, short index, const char* text) {
  // Read before the deletion, because deleting the selected item clears the selection.
  LRESULT selected = SendMessageA(list, LB_GETCURSEL, 0, 0);
  SendMessageA(list, LB_DELETESTRING, index16(index), 0);
  // A list box has no message to replace a text, so the item is deleted and inserted again at the
  // same index. Inserting by index does not sort, which keeps the place.
  LbInsertString(list, index, text);
  return SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

int LbGetString(HWND list, short index, cString& out) {
  return readItem(list, LB_GETTEXTLEN, LB_GETTEXT, index, out);
}

int LbAddString(HWND list, const char* text) { return addText(list, LB_ADDSTRING, 0, text, kLbAdd); }

LRESULT LbAddStringArr(HWND list, const char* const* texts, const char* select) {
  return fill(list, LB_RESETCONTENT, LB_SETCURSEL, LbAddString, texts, select);
}

int LbInsertString(HWND list, short index, const char* text) {
  return addText(list, LB_INSERTSTRING, index16(index), text, kLbInsert);
}

int LbFindStringExact(HWND list, const char* text) {
  return static_cast<int>(
      SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)));
}

LRESULT EmGetSel(HWND edit, DWORD* start, DWORD* end) {
  return SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(start), reinterpret_cast<LPARAM>(end));
}

LRESULT EmSetSel(HWND edit, int start, int end) {
  SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
  // EM_SETSEL alone does not scroll. A start of 0 with an end of -1 selects the whole text.
  return SendMessageA(edit, EM_SCROLLCARET, 0, 0);
}

LRESULT EmGetModify(HWND edit) { return SendMessageA(edit, EM_GETMODIFY, 0, 0); }
LRESULT EmSetModify(HWND edit, BOOL modified) {
  return SendMessageA(edit, EM_SETMODIFY, static_cast<WPARAM>(modified), 0);
}
LRESULT EmSetLimitText(HWND edit, int limit) { return SendMessageA(edit, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0); }
LRESULT EmSetRect(HWND edit, const RECT* rect) {
  return SendMessageA(edit, EM_SETRECT, 0, reinterpret_cast<LPARAM>(rect));
}
LRESULT EmSetReadOnly(HWND edit, BOOL readOnly) {
  return SendMessageA(edit, EM_SETREADONLY, static_cast<WPARAM>(readOnly), 0);
}

int sbmGetPos(HWND window, int bar) {
  if (!window) return 0;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  // SIF_ALL includes the tracking position, which is the field returned. The zeroed structure
  // makes the answer 0 if the call fills nothing in.
  info.fMask = SIF_ALL;
  GetScrollInfo(window, bar, &info);
  return info.nTrackPos;
}

BOOL sbmGetRange(HWND window, int bar, int* min, int* max) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE;
  // A null window answers FALSE with the range 0 to 0; either output pointer may be null.
  BOOL done = window ? GetScrollInfo(window, bar, &info) : FALSE;
  if (!window) info.nMin = info.nMax = 0;
  if (min) *min = info.nMin;
  if (max) *max = info.nMax;
  return done;
}

// The system limits the position to the current range and page, so these are set first when all
// change. With range 0 to 99 and page 10 the highest position is 99 - 9 = 90.
void sbmSetPos(HWND window, int bar, int position, BOOL redraw) {
  setScroll(window, bar, SIF_POS, 0, 0, 0, position, redraw);
}

void sbmSetPage(HWND window, int bar, int page, BOOL redraw) {
  setScroll(window, bar, SIF_PAGE, 0, 0, page, 0, redraw);
}

void sbmSetRange(HWND window, int bar, int min, int max, BOOL redraw) {
  // The page size stays as it was, since the mask names the range alone.
  setScroll(window, bar, SIF_RANGE, min, max, 0, 0, redraw);
}
}
