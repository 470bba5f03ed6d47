// Small controls for dialog tests that answer the dialog manager as the
// system's button, edit and static do (WM_GETDLGCODE, BM_SETSTYLE, BM_CLICK,
// BM_GETCHECK/BM_SETCHECK, EM_SETSEL), and log what reaches them.
#pragma once

#include <string>
#include <vector>

#include "platform/controls/dialog.h"
#include "platform/controls/static.h"

namespace qotest {

// Registers three window classes for the length of a test and records chosen messages sent to
// their windows. A test builds template bytes from item() and dialogBytes(), creates the dialog
// while a DialogTestControls object lives, then reads events() or eventsOf(). The window
// procedures are static, so they share one log, in order of arrival; constructing or destroying a
// DialogTestControls empties it. Windows of these classes must be gone before that object is
// destroyed, since a class with open windows cannot be unregistered.
struct ControlEvent {
  HWND control;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

#define QT_BS_CHECKBOX 0x3L
#define QT_BS_AUTORADIO 0x9L
#define QT_BS_GROUPBOX 0x7L

class DialogTestControls {
 public:
  DialogTestControls() {
    events() = {};
    registerClass("QoTestButton", buttonProc);
    registerClass("QoTestEdit", editProc);
    registerClass("QoTestLabel", labelProc);
  }
  ~DialogTestControls() {
    for (const char* name : {"QoTestButton", "QoTestEdit", "QoTestLabel"}) UnregisterClassA(name, nullptr);
    events().clear();
  }
  static std::vector<ControlEvent>& events() {
    static std::vector<ControlEvent> list;
    return list;
  }
  // Returns copies in arrival order, so the result stays valid when later messages grow the log.
  static std::vector<ControlEvent> eventsOf(UINT message) {
    std::vector<ControlEvent> out;
    for (const ControlEvent& e : events())
      if (e.message == message) out.push_back(e);
    return out;
  }

 private:
  static void registerClass(const char* name, WNDPROC proc) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.lpszClassName = name;
    RegisterClassA(&wc);
  }
  // The type is the low four bits of the current style: 0x50010009 gives 9, an auto radio button.
  static DWORD type(HWND w) { return static_cast<DWORD>(GetWindowLongPtrA(w, GWL_STYLE)) & BS_TYPEMASK; }

  static LRESULT CALLBACK buttonProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
      case WM_GETDLGCODE:
        switch (type(w)) {
          case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
          case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
          case QT_BS_AUTORADIO: return DLGC_BUTTON | DLGC_RADIOBUTTON;
          case QT_BS_GROUPBOX: return DLGC_STATIC;
          default: return DLGC_BUTTON;
        }
      case BM_SETSTYLE: {
        events().push_back({w, m, wp, lp});
        LONG_PTR style = GetWindowLongPtrA(w, GWL_STYLE);
        // Replaces the low 16 bits and keeps the window bits above them. With wp = 1, 0x50010000
        // becomes 0x50010001, and the next WM_GETDLGCODE answers DLGC_DEFPUSHBUTTON.
        SetWindowLongPtrA(w, GWL_STYLE, (style & ~0xFFFF) | (wp & 0xFFFF));
        return 0;
      }
      // The check state lives in GWLP_USERDATA, so a test cannot keep its own data there.
      case BM_GETCHECK: return GetWindowLongPtrA(w, GWLP_USERDATA);
      case BM_SETCHECK: SetWindowLongPtrA(w, GWLP_USERDATA, static_cast<LONG_PTR>(wp)); return 0;
      case BM_CLICK:
        events().push_back({w, m, wp, lp});
        if (type(w) == QT_BS_AUTORADIO) {
          HWND dialog = GetParent(w);
          // Checks the clicked radio button and clears its siblings before WM_COMMAND goes out, so
          // the parent's handler already sees the new state. WS_GROUP is not consulted: all auto
          // radio buttons of one parent form a single group.
          for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            if (type(c) == QT_BS_AUTORADIO) SendMessageA(c, BM_SETCHECK, c == w, 0);
        }
        SendMessageA(GetParent(w), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(w), BN_CLICKED),
                     static_cast<LPARAM>(static_cast<uint32_t>(w)));
        return 0;
      case WM_SETFOCUS:
      case WM_SETFONT:
        events().push_back({w, m, wp, lp});
        break;
    }
    return DefWindowProcA(w, m, wp, lp);
  }

  static LRESULT CALLBACK editProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
      case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      case WM_CHAR: {
        events().push_back({w, m, wp, lp});
        char text[256];
        // At most 254 characters are copied, which leaves room for the new one at index 254 and
        // the terminator at 255.
        int n = GetWindowTextA(w, text, sizeof text - 1);
        // The character goes at the end whatever the selection: "ab" and 'c' give "abc".
        text[n] = static_cast<char>(wp);
        text[n + 1] = '\0';
        SetWindowTextA(w, text);
        return 0;
      }
      case EM_SETSEL:
      case WM_SETFOCUS:
      case WM_SETFONT:
        events().push_back({w, m, wp, lp});
        break;
    }
    return DefWindowProcA(w, m, wp, lp);
  }

  static LRESULT CALLBACK labelProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_GETDLGCODE) return DLGC_STATIC;
    return DefWindowProcA(w, m, wp, lp);
  }
};

// A control line of a test template.
inline qoplat::controls::DialogItemTemplate item(const char* cls, const char* text, DWORD id, DWORD style,
                                                 short x, short y, short cx, short cy) {
  return qoplat::controls::dialogItem(cls, 0, text, id, style, x, y, cx, cy);
}

// A dialog template in "굴림" 9 point with the given controls.
inline std::vector<unsigned char> dialogBytes(std::vector<qoplat::controls::DialogItemTemplate> items,
                                              DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME |
                                                            WS_VISIBLE,
                                              const char* caption = "시험") {
  qoplat::controls::DialogTemplate t;
  // DS_SETFONT is added even to a caller's own style, because the font fields set below belong to
  // a template only with it.
  t.style = style | DS_SETFONT;
  t.x = 10;
  t.y = 10;
  t.cx = 200;
  t.cy = 100;
  t.caption = caption;
  t.pointSize = 9;
  t.weight = 400;
  t.charset = 129;
  t.face = "굴림";
  qoplat::controls::DialogTemplateWriter writer(t);
  for (auto& i : items) writer.add(i);
  return writer.bytes();
}

}  // namespace qotest
