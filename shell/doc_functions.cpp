// The Doc functions that wrap one document message each.
#include "shell/doc_functions.h"

#include <cstdint>

#include "core/document_messages.h"
#include "platform/window/window.h"

namespace {

// The null check lives here so that the wrappers need none of their own. SendMessageA returns only
// after the receiver has handled the message, so buffers passed by pointer need to live no longer
// than the call.
LRESULT sendDoc(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  if (!window) return 0;
  return SendMessageA(window, message, wParam, lParam);
}

// Arguments the receiver reads as 16-bit values.
WPARAM as16(int value) { return static_cast<WPARAM>(static_cast<uint16_t>(value)); }
// Keeps the sign across the full width of WPARAM: -1 arrives as -1, whereas as16 turns it into
// 65535. Both keep only the low 16 bits, so 70000 becomes 4464.
WPARAM as16Signed(int value) { return static_cast<WPARAM>(static_cast<intptr_t>(static_cast<int16_t>(value))); }

// Any nonzero answer counts as success, including a negative one. Testing it before narrowing
// keeps a value with only high bits set from becoming 0.
int asFlag(LRESULT answer) { return answer ? 1 : 0; }

}  // namespace

extern "C" {

cWnd* DocWndClass(HWND window) { return reinterpret_cast<cWnd*>(sendDoc(window, DOC_WNDCLASS)); }

cView* DocViewClass(HWND window) { return reinterpret_cast<cView*>(sendDoc(window, DOC_VIEWCLASS)); }

LRESULT DocAlign(HWND window, int kind) { return sendDoc(window, DOC_ALIGN, as16Signed(kind)); }

LRESULT DocAppEnvChanged(HWND window, int kind) { return sendDoc(window, DOC_APPENVCHANGED, as16(kind)); }

LRESULT DocDeleteAll(HWND window, WPARAM w) { return sendDoc(window, DOC_DELETEALL, w); }

LRESULT DocDeleteIf(HWND window, LPARAM second, WPARAM third) {
  return sendDoc(window, DOC_DELETEIF, third, second);
}

int DocGetFldValue(HWND window, int field, void* buffer) {
  return asFlag(sendDoc(window, DOC_GETFLDVALUE, as16Signed(field), reinterpret_cast<LPARAM>(buffer)));
}

int DocSetFldValue(HWND window, int field, void* value) {
  return asFlag(sendDoc(window, DOC_SETFLDVALUE, as16(field), reinterpret_cast<LPARAM>(value)));
}

int DocMoveFld(HWND window, int field) { return asFlag(sendDoc(window, DOC_MOVEFLD, as16(field))); }

LRESULT DocReset(HWND window, int kind) { return sendDoc(window, DOC_RESET, as16(kind)); }

int DocSortFld(HWND window, WPARAM w) { return asFlag(sendDoc(window, DOC_SORTFLD, w)); }

// The position is passed as a whole int, not cut to 16 bits, so 100000 and negative values arrive
// unchanged.
LRESULT DocScaleSetTop(HWND window, int top) {
  return sendDoc(window, DOC_SCALESETTOP, static_cast<WPARAM>(static_cast<intptr_t>(top)));
}

int DocUiSetBorderStyle(HWND window, int style) {
  return asFlag(sendDoc(window, DOC_UISETBORDERSTYLE, as16(style)));
}

LRESULT DocRepShowBandDlg(HWND window) { return sendDoc(window, DOC_REPSHOWBANDDLG); }

int DocQueryAvailRepPage(HWND window, int page) {
  return asFlag(sendDoc(window, DOC_QUERYAVAILREPPAGE, as16Signed(page)));
}

LRESULT qoDefDocProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The system's default procedure answers 0 to messages it does not know, which would read as a
  // refusal here.
  if (message == DOC_SAVECURREC || message == DOC_QUERYCLOSE) return 1;
  return DefWindowProcA(window, message, wParam, lParam);
}
}
