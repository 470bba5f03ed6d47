// Exercised by tests/app/tool_windows_test.cpp.
#include "app/calculator.h"

#include <cstdlib>
#include <string>

#include "app/calculator_expression.h"
#include "controls/typed_edit.h"
#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "core/notification.h"
#include "platform/controls/edit.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/message_box.h"
#include "platform/window/paint.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "shell/doc_functions.h"
#include "shell/drawing.h"
#include "shell/library_classes.h"
#include "shell/library_objects.h"
#include "shell/text_draw.h"

// A label's position is its button's index everywhere: calcButtonRect derives the place from it,
// buttonAt returns it and press acts on it. Labels at indexes not named in CalcButton are also the
// text that press types, so rewording one of those changes what reaches the expression.
const char* const kCalcButtonLabels[kCalcButtonCount] = {
    "7",   "8",   "9",   "Exp", "CA",  "4",   "5",   "6",   "*",  "/",  "1",  "2",
    "3",   "+",   "-",   "0",   ".",   "(",   ")",   "=",   "x^2", "x^y", kMsgCalcRootSign,
    "MR",  "MC",  "sin", "cos", "tan", "M+",  "M-",  "log", "%",  "DEL", "<-", "PB",
};

namespace {

constexpr int kCalcWidth = 207, kCalcHeight = 380;
constexpr int kEditId = 1;
constexpr uint32_t kEditFlags = EDIT_MULTILINE | EDIT_AUTOVSCROLL;  // 0x90
constexpr int kEditBorder = 2;
constexpr int kButtonWidth = 30, kButtonHeight = 20;
constexpr int kRowTops[] = {191, 166, 141, 116, 81, 56, 31};  // distances from the bottom

// Indexes into kCalcButtonLabels, so the two must be reordered together.
enum CalcButton {
  kCalcExp = 3, kCalcClear = 4, kCalcEquals = 19, kCalcSquare = 20, kCalcPower = 21, kCalcRoot = 22,
  kCalcRecall = 23, kCalcMemClear = 24, kCalcSin = 25, kCalcCos = 26, kCalcTan = 27, kCalcMemAdd = 28,
  kCalcMemSub = 29, kCalcLog = 30, kCalcPercent = 31, kCalcDelete = 32, kCalcBackspace = 33, kCalcPlayBack = 34,
};

// The state of one calculator window: allocated in WM_CREATE, reached through the window's extra
// bytes at offset 0 and freed in WM_DESTROY.
struct Calculator {
  HWND window{};
  cEdit* edit = nullptr;
  // The last non-empty line evaluated, kept even when it was refused, so that PB can bring it
  // back.
  std::string lastExpression;
  double memory = 0;
  // The button the mouse went down on, or -1; it keeps its value while the pointer strays off that
  // button.
  int pressed = -1;
  bool held = false;
  // Whether the pressed button is drawn inverted, which follows the pointer on and off it while
  // the mouse is held.
  bool inverted = false;
};

// Null until WM_CREATE has stored the pointer, and again once WM_DESTROY has cleared it.
Calculator* calculatorOf(HWND window) { return reinterpret_cast<Calculator*>(GetWindowLongPtrA(window, 0)); }

RECT clientOf(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  return r;
}

// Covers the register's value but not its "(M)=" caption, which starts 33 pixels further left;
// repaintMemory widens the rectangle to take in both.
RECT memoryRect(const RECT& client) {
  return RECT{client.right - 159, client.bottom - 217, client.right + 1, client.bottom - 201};
}

int buttonAt(HWND window, POINT p) {
  RECT client = clientOf(window);
  for (int i = 0; i < kCalcButtonCount; ++i) {
    RECT r = calcButtonRect(client.right, client.bottom, i);
    if (PtInRect(&r, p)) return i;
  }
  return -1;
}

void repaintButton(Calculator& calc, int index) {
  RECT client = clientOf(calc.window);
  RECT r = calcButtonRect(client.right, client.bottom, index);
  InvalidateRect(calc.window, &r, TRUE);
}

void repaintMemory(Calculator& calc) {
  RECT r = memoryRect(clientOf(calc.window));
  r.left = clientOf(calc.window).right - 192;
  InvalidateRect(calc.window, &r, TRUE);
}

HWND editWindow(const Calculator& calc) { return calc.edit ? calc.edit->wnd() : HWND(); }

// Types the text into the edit line as if it had been typed.
void typeInto(Calculator& calc, const char* text) {
  // The cast keeps a byte above 127 from being sign-extended into a different character code.
  for (const char* c = text; *c; ++c) SendMessageA(editWindow(calc), WM_CHAR, static_cast<unsigned char>(*c), 0);
}

void replaceSelection(Calculator& calc, const char* text) {
  SendMessageA(editWindow(calc), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text));
}

// setLine replaces the whole text, so callers use this afterwards to let typing go on behind it.
void caretToEnd(Calculator& calc) {
  int end = GetWindowTextLengthA(editWindow(calc));
  SendMessageA(editWindow(calc), EM_SETSEL, static_cast<WPARAM>(end), end);
}

void setLine(Calculator& calc, const std::string& text) {
  SetWindowTextA(editWindow(calc), text.c_str());
  InvalidateRect(editWindow(calc), nullptr, TRUE);
}

std::string lineText(const Calculator& calc) {
  HWND edit = editWindow(calc);
  // GetWindowTextA counts the terminator in the size it is given, hence the extra byte; the resize
  // then drops it.
  std::string text(static_cast<size_t>(GetWindowTextLengthA(edit)) + 1, '\0');
  text.resize(static_cast<size_t>(GetWindowTextA(edit, text.data(), static_cast<int>(text.size()))));
  return text;
}

// Replaces the line by its value: "12*3" becomes "36" while lastExpression holds "12*3". An empty
// line changes nothing, and a refused one stays in the edit after its message.
void evaluate(Calculator& calc) {
  std::string text = lineText(calc);
  if (text.empty()) return;
  CalcOutcome outcome = calcEvaluate(text.c_str());
  calc.lastExpression = text;
  if (!outcome.ok) {
    MessageBoxA(calc.window, outcome.message, nullptr, MB_OK);
    return;
  }
  setLine(calc, calcValueText(outcome.value));
}

void press(Calculator& calc, int index) {
  switch (index) {
    // Supplies only the letter of an exponent: the evaluator reads "2e3" as 2000.
    case kCalcExp: typeInto(calc, "e"); break;
    case kCalcClear: setLine(calc, ""); break;
    case kCalcEquals:
      evaluate(calc);
      caretToEnd(calc);
      break;
    case kCalcSquare: typeInto(calc, "^2"); break;
    case kCalcPower: typeInto(calc, "^"); break;
    case kCalcRoot: replaceSelection(calc, kMsgCalcRootSign); break;
    case kCalcSin: replaceSelection(calc, "SIN"); break;
    case kCalcCos: replaceSelection(calc, "COS"); break;
    case kCalcTan: replaceSelection(calc, "TAN"); break;
    case kCalcLog: replaceSelection(calc, "LOG"); break;
    case kCalcPercent: typeInto(calc, "%"); break;
    case kCalcRecall:
      // A negative memory is not recalled.
      if (calc.memory < 0) break;
      setLine(calc, calcValueText(calc.memory));
      caretToEnd(calc);
      break;
    case kCalcMemClear:
      if (calc.memory != 0) {
        calc.memory = 0;
        repaintMemory(calc);
      }
      break;
    case kCalcMemAdd:
    case kCalcMemSub: {
      // strtod takes just the number the line begins with and evaluates nothing: "12*3" counts as
      // 12, and a line that starts with a bracket as 0.
      double number = std::strtod(lineText(calc).c_str(), nullptr);
      calc.memory += index == kCalcMemAdd ? number : -number;
      repaintMemory(calc);
      break;
    }
    // An edit control takes Delete as a key press but backspace as a character, hence the two
    // different messages.
    case kCalcDelete: SendMessageA(editWindow(calc), WM_KEYDOWN, VK_DELETE, 0); break;
    case kCalcBackspace: SendMessageA(editWindow(calc), WM_CHAR, VK_BACK, 0); break;
    case kCalcPlayBack:
      // Without this test, PB before the first evaluation would wipe the line.
      if (calc.lastExpression.empty()) break;
      setLine(calc, calc.lastExpression);
      caretToEnd(calc);
      break;
    default: typeInto(calc, kCalcButtonLabels[index]); break;  // digits, operators, brackets
  }
  // The cases that break early come here too, so typing can go on after any button.
  SetFocus(editWindow(calc));
}

void layOut(Calculator& calc) {
  RECT client = clientOf(calc.window);
  // The 231 keeps the edit clear of the memory line, which starts 217 from the bottom, and of the
  // buttons below it.
  if (calc.edit) calc.edit->movesize(7, 11, client.right - 14, client.bottom - 231);
}

void paint(Calculator& calc) {
  PaintScope painting(calc.window);
  HDC dc = painting.dc();
  RECT client = clientOf(calc.window);
  HGDIOBJ oldFont = SelectObject(dc, qolObjects().fontQOL);
  for (int i = 0; i < kCalcButtonCount; ++i) {
    RECT r = calcButtonRect(client.right, client.bottom, i);
    qoButton(dc, r.left, r.top, r.right, r.bottom, kCalcButtonLabels[i]);
    // Inverting flips the pixels already there, so it has to follow qoButton.
    if (calc.inverted && calc.pressed == i) InvertRect(dc, &r);
  }
  // The rule lies between row 3, whose buttons end 96 from the bottom, and row 4, which starts at
  // 81.
  qoLine(dc, client.right - 191, client.bottom - 90, client.right - 9, client.bottom - 90, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  qoTextOut(dc, client.right - 192, client.bottom - 217, "(M)=");
  qoTextOut(dc, client.right - 159, client.bottom - 217, calcMemoryText(calc.memory).c_str());
  SelectObject(dc, oldFont);
}

void mouseDown(Calculator& calc, POINT p) {
  int index = buttonAt(calc.window, p);
  if (index < 0) return;
  // With the capture, the release arrives here even when the mouse is let go outside the window;
  // otherwise held would stay set.
  SetCapture(calc.window);
  calc.pressed = index;
  calc.held = calc.inverted = true;
  repaintButton(calc, index);
}

void mouseMove(Calculator& calc, POINT p) {
  if (!calc.held || calc.pressed < 0) return;
  RECT client = clientOf(calc.window);
  RECT r = calcButtonRect(client.right, client.bottom, calc.pressed);
  bool inside = PtInRect(&r, p) != FALSE;
  // Repaints only when the pointer crosses the button's edge, not on every move.
  if (inside == calc.inverted) return;
  calc.inverted = inside;
  repaintButton(calc, calc.pressed);
}

void mouseUp(Calculator& calc, POINT p) {
  if (!calc.held) return;
  ReleaseCapture();
  calc.held = false;
  if (calc.inverted) {
    calc.inverted = false;
    repaintButton(calc, calc.pressed);
  }
  // The press state is cleared before press runs, because "=" can open a message box whose message
  // loop may repaint this window meanwhile.
  calc.pressed = -1;
  // Looked up from the release point; in a gap or outside the buttons this is -1 and nothing is
  // pressed.
  int index = buttonAt(calc.window, p);
  if (index >= 0) press(calc, index);
}

LRESULT onNotify(Calculator& calc, WPARAM code, LPARAM lParam) {
  auto* noti = reinterpret_cast<cNoti*>(lParam);
  if (code == NOTI_KEYDOWN && noti && noti->hwndFrom == editWindow(calc) && noti->key == VK_RETURN) {
    evaluate(calc);
    caretToEnd(calc);
    return 1;
  }
  // Esc puts the calculator away, as it does a dialog.
  if (code == NOTI_KEYDOWN && noti && noti->hwndFrom == editWindow(calc) && noti->key == VK_ESCAPE) {
    // Posted, not sent, so the window closes only after the edit's notification has returned.
    PostMessageA(calc.window, WM_CLOSE, 0, 0);
    return 1;
  }
  return passNotiToParent(calc.window, code, noti);
}

}  // namespace

RECT calcButtonRect(int width, int height, int index) {
  // Index 7 is column 2, row 1: in a client area 200 wide and 350 high, left is 200 - 189 + 74 =
  // 85 and top is 350 - 166 = 184. The index must be 0 to 34, as kRowTops has seven rows.
  int column = index % 5, row = index / 5;
  int left = width - 189 + 37 * column, top = height - kRowTops[row];
  return RECT{left, top, left + kButtonWidth, top + kButtonHeight};
}

cModeless& calculatorPlace() {
  static cModeless place;
  return place;
}

double calcMemory(HWND calculator) {
  Calculator* calc = calculator ? calculatorOf(calculator) : nullptr;
  return calc ? calc->memory : 0;
}

HWND createCalcDialog(HWND owner, int x, int y) {
  // CreateWindowExA runs WM_CREATE before it returns, and that handler passes the window to the
  // place, so the position is set first.
  calculatorPlace().mlSetPos(x, y, 0, 0);
  qolSetClassProc("qoCALCULATOR", CalculatorProc);
  return CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME, "qoCALCULATOR", kMsgCalcTitle,
                         WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME, -kCalcWidth, -kCalcHeight, kCalcWidth,
                         kCalcHeight, owner, HMENU(), qolObjects().instance, nullptr);
}

extern "C" LRESULT CALLBACK CalculatorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Calculator* calc = calculatorOf(window);
  if (message == WM_CREATE) {
    calc = new Calculator;
    calc->window = window;
    // Stored before the edit is created, so a message arriving during that creation finds the
    // calculator with edit still null, which layOut and editWindow allow for.
    SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(calc));
    calc->edit = new cEdit(window, kEditId, kEditBorder, kEditFlags);
    calc->edit->setNotifyKey(VK_RETURN);
    layOut(*calc);
    calculatorPlace().mlSetWnd(window);
    return 0;
  }
  // WM_NCCREATE comes before WM_CREATE and WM_NCDESTROY after WM_DESTROY, when there is no
  // calculator to serve them.
  if (!calc) return qoDefDocProc(window, message, wParam, lParam);
  switch (message) {
    case WM_SIZE:
      layOut(*calc);
      calculatorPlace().mlDlgProc(message, wParam, lParam);
      return 0;
    case WM_PAINT: paint(*calc); return 0;
    case WM_SETFOCUS: SetFocus(editWindow(*calc)); return 0;
    case WM_LBUTTONDOWN:
    // The second click of a fast pair can arrive as a double click; taking it as a press lets "7"
    // clicked twice quickly give 77.
    case WM_LBUTTONDBLCLK: mouseDown(*calc, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
    case WM_MOUSEMOVE: mouseMove(*calc, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
    case WM_LBUTTONUP: mouseUp(*calc, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
    case DOC_NOTIFY: return onNotify(*calc, wParam, lParam);
    // Its place, for the main window to reopen it there: answered as a
    // window answers, not through a dialog's result.
    case DOC_MODELESSRECT: return calculatorPlace().mlDlgProc(message, wParam, lParam);
    case WM_DESTROY:
      // Cleared before the deletes, so that later messages find no calculator instead of freed
      // memory.
      SetWindowLongPtrA(window, 0, 0);
      delete calc->edit;
      delete calc;
      return 0;
    default: break;
  }
  if (calculatorPlace().mlDlgProc(message, wParam, lParam)) return 0;
  return qoDefDocProc(window, message, wParam, lParam);
}
