// The calculator and the quick-select window driven as a person drives
// them: expressions typed and built with the calculator's buttons, its
// refusals and its memory; the quick-select request a document receives for
// each mode and box, its field list following the bound document, and what
// it keeps between showings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/calculator.h"
#include "app/calculator_expression.h"
#include "app/quick_select_dialog.h"
#include "core/document_messages.h"
#include "core/messages.h"
#include "core/notification.h"
#include "platform/controls/button.h"
#include "platform/controls/combobox.h"
#include "platform/controls/dialog.h"
#include "platform/controls/edit.h"
#include "platform/gdi/gdi.h"
#include "platform/window/keys.h"
#include "shell/control_wrappers.h"
#include "shell/resources/dialog_ids.h"
#include "storage/sorting/record_search.h"
#include "tests/app/seen_find_request.h"
#include "tests/forms/form_table_fixture.h"

namespace toolwindowstest {

using namespace qo::dlg;

TEST(CalculatorExpressions, AreComputedByTheirGrammarOrRefusedWithTheirMessage) {
  struct Case {
    const char* text;
    double value;            // when message is null
    const char* message;
  } cases[] = {
      {"2*3^2", 36, nullptr},   // power binds like multiplication, left to right
      {"2^-1", 0.5, nullptr},   {"-3^2", 9, nullptr},     {"50%", 0.5, nullptr},
      {"1e3+1", 1001, nullptr}, {".5*2", 1, nullptr},     {"3 4", 3, nullptr},
      {"(1+2)*(3+4)", 21, nullptr}, {"2@3", 8, nullptr}, {"sin(0)", 0, nullptr},
      {"Cos 0", 1, nullptr},    {"\xa1\xee" "16+1", 5, nullptr}, {"log(-1)", -9999.9999, nullptr},
      {"10*1e307", 1e308, nullptr},  // the left operand is checked, not the product
      {"10*2e307", 0, kMsgCalcCannot},  // past the largest number: no value
      {"--3", 0, kMsgCalcUnknown},
      {"1/0", 0, kMsgCalcDivideByZero},
      {"(1+2", 0, kMsgCalcMissingBracket},
      {"2e307*10", 0, kMsgCalcTooLarge},
      {"1e154^2", 0, kMsgCalcTooLarge},
      {"0^-1", 0, kMsgCalcZeroBase},
      {"2*", 0, kMsgCalcUnknown},
      {"sqrt(4)", 0, kMsgCalcUnknown},
      {"3 abc", 0, kMsgCalcUnknown},
      {"3)", 3, nullptr},  // the rest after what the grammar takes is left
      {"4#", 0, kMsgCalcUnknown},
      // "=" ends the expression as the "=" key of a pocket calculator does.
      {"12*3=", 36, nullptr},
      {"12*3 = 5", 36, nullptr},
      {"=", 0, kMsgCalcUnknown},
  };
  for (const Case& c : cases) {
    CalcOutcome outcome = calcEvaluate(c.text);
    if (c.message) {
      EXPECT_FALSE(outcome.ok) << c.text;
      EXPECT_STREQ(outcome.message ? outcome.message : "", c.message) << c.text;
    } else {
      ASSERT_TRUE(outcome.ok) << c.text << ": " << (outcome.message ? outcome.message : "");
      EXPECT_NEAR(outcome.value, c.value, 1e-9 * std::max(1.0, std::fabs(c.value))) << c.text;
    }
  }
  // Deep nesting is refused, not a crash.
  EXPECT_FALSE(calcEvaluate((std::string(5000, '(') + "1").c_str()).ok);
}

TEST(CalculatorExpressions, ValuesAndTheMemoryAreShownAsTheCalculatorShowsThem) {
  EXPECT_EQ(calcValueText(36), "36");
  EXPECT_EQ(calcValueText(0.1 + 0.2), "0.3");
  EXPECT_EQ(calcValueText(-0.0), "0");
  EXPECT_EQ(calcMemoryText(0), "0");
  EXPECT_EQ(calcMemoryText(123456), "123,456");
  EXPECT_EQ(calcMemoryText(-1234), "-1,234");
  EXPECT_EQ(calcMemoryText(999), "999");
  EXPECT_EQ(calcMemoryText(1234567), "1.23457e+06");  // a decimal point: no commas
  EXPECT_EQ(calcMemoryText(1e6), "1e+06");
  EXPECT_EQ(calcMemoryText(1.0 / 3), kMsgCalcTooLarge);  // 15 digits and more
}

class ToolWindows : public formtest::FormTable {
 protected:
  void SetUp() override {
    FormTable::SetUp();
    calculatorPlace().mlSetPos(0, 0, 0, 0);
    cQuickSelectState& state = quickSelectState();
    state.text = "";
    state.mode = 1;
    state.place.mlSetPos(0, 0, 0, 0);
  }
  void TearDown() override {
    for (HWND w : {calc, dialog})
      if (IsWindow(w)) DestroyWindow(w);
    FormTable::TearDown();
  }
  void openCalculator() {
    calc = createCalcDialog(top, 30, 40);
    ASSERT_TRUE(calc);
    ShowWindow(calc, SW_SHOW);
    SetFocus(calc);
    ui.runUntilIdle();
    edit = GetDlgItem(calc, 1);
    ASSERT_TRUE(edit);
  }
  void pressButton(const char* label) {
    RECT client{};
    GetClientRect(calc, &client);
    for (int i = 0; i < kCalcButtonCount; ++i) {
      if (std::string(kCalcButtonLabels[i]) != label) continue;
      RECT r = calcButtonRect(client.right, client.bottom, i);
      ui.click(calc, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
      ui.runUntilIdle();
      return;
    }
    ADD_FAILURE() << label;
  }
  std::string line() {
    char text[256] = {};
    GetWindowTextA(edit, text, sizeof text);
    return text;
  }

  HWND calc{}, edit{}, dialog{};
};

TEST_F(ToolWindows, TheCalculatorEvaluatesWhatIsTypedAndBuiltWithItsButtons) {
  openCalculator();
  EXPECT_EQ(GetFocus(), edit);
  char title[32] = {};
  GetWindowTextA(calc, title, sizeof title);
  EXPECT_STREQ(title, "계산기");

  ui.typeText("2*3^2");
  ui.pressKey(VK_RETURN);
  ui.runUntilIdle();
  EXPECT_EQ(line(), "36");

  for (const char* b : {"CA", "1", "2", "+", "3", "x^2", "="}) pressButton(b);
  EXPECT_EQ(line(), "21");
  pressButton("PB");
  EXPECT_EQ(line(), "12+3^2");

  // The root sign and the function names replace the selection.
  for (const char* b : {"CA", kMsgCalcRootSign, "1", "6", "="}) pressButton(b);
  EXPECT_EQ(line(), "4");
  for (const char* b : {"CA", "sin", "0", "<-", "(", "0", ")", "="}) pressButton(b);
  EXPECT_EQ(line(), "0");

  // The memory: M+ adds the number the line starts with, MR recalls it.
  for (const char* b : {"CA", "1", "2", "3", "4", "5", "6", "M+"}) pressButton(b);
  EXPECT_EQ(calcMemory(calc), 123456);
  ui.writePng(calc, std::string(QO_TEST_BINARY_DIR) + "/calculator.png");
  pressButton("CA");
  pressButton("MR");
  EXPECT_EQ(line(), "123456");
  pressButton("DEL");  // nothing after the caret
  pressButton("<-");
  EXPECT_EQ(line(), "12345");
  for (const char* b : {"MC", "CA", "5", "M-", "CA", "MR"}) pressButton(b);
  EXPECT_EQ(calcMemory(calc), -5);
  EXPECT_EQ(line(), "");  // a negative memory is not recalled
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(ToolWindows, ARefusedExpressionIsSaidOverTheCalculatorAndKeptAsTyped) {
  openCalculator();
  ui.typeText("1/0");
  ui.pressKey(VK_RETURN);
  ui.runUntilIdle();
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, kMsgCalcDivideByZero);
  EXPECT_EQ(boxes.shown()[0].owner, calc);
  EXPECT_EQ(line(), "1/0");
  // The refused text is still the one "PB" brings back.
  pressButton("CA");
  pressButton("PB");
  EXPECT_EQ(line(), "1/0");
}

TEST_F(ToolWindows, APressReleasedOffTheButtonDoesNothingAndClosingIsReported) {
  openCalculator();
  RECT client{};
  GetClientRect(calc, &client);
  RECT seven = calcButtonRect(client.right, client.bottom, 0);
  ui.drag(calc, POINT{seven.left + 5, seven.top + 5}, POINT{3, 3});
  ui.runUntilIdle();
  EXPECT_EQ(line(), "");
  SendMessageA(calc, WM_CLOSE, 0, 0);
  ui.runUntilIdle();
  EXPECT_FALSE(IsWindow(calc));
  EXPECT_NE(std::find(notes.begin(), notes.end(), int(NOTI_MODELESSCLOSING)), notes.end());
}

TEST_F(ToolWindows, EqualsThenEnterComputesAndEscapePutsTheCalculatorAway) {
  openCalculator();
  ui.typeText("12*3=");
  ui.pressKey(VK_RETURN);
  ui.runUntilIdle();
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_EQ(line(), "36");
  ui.pressKey(VK_ESCAPE);
  ui.runUntilIdle();
  EXPECT_FALSE(IsWindow(calc));
  EXPECT_NE(std::find(notes.begin(), notes.end(), int(NOTI_MODELESSCLOSING)), notes.end());
}

// A document window that offers the people table and notes what it is asked
// to gather.
TEST_F(ToolWindows, QuickSelectSendsTheTextFieldAndModeToTheBoundDocument) {
  cTable table;
  std::string path = tablePath();
  makePeople(table);
  std::vector<qotest::SeenFindRequest> seen;
  cTable* offered = &table;
  HWND document = windows.child(top, 7, RECT{0, 0, 50, 50}, [&](HWND self, UINT message, WPARAM, LPARAM l) -> std::optional<LRESULT> {
    switch (message) {
      case DOC_WINDOW: return LRESULT(static_cast<uint32_t>(self));
      case DOC_TABLE2: return reinterpret_cast<LRESULT>(offered);
      case DOC_CURFLD: return 1;
      case DOC_SELECTQUICK: {
        seen.push_back(qotest::seenFindRequest(l));
        return 1;
      }
      default: return std::nullopt;
    }
  });
  dialog = createQuickSelectDialog(top, 0, 0, document);
  ASSERT_TRUE(dialog);
  ShowWindow(dialog, SW_SHOW);
  ui.runUntilIdle();
  HWND fields = GetDlgItem(dialog, kSelectField);
  cString chosenField;
  CbGetLBString(fields, static_cast<short>(CbGetCurSel(fields)), chosenField);
  EXPECT_STREQ(chosenField, "AGE");
  EXPECT_EQ(CbGetCurSel(GetDlgItem(dialog, kSelectMode)), 1);  // a new dialog: part of the value

  auto press = [&](int id) {
    RECT r{};
    GetClientRect(GetDlgItem(dialog, id), &r);
    ui.click(GetDlgItem(dialog, id), r.right / 2, r.bottom / 2);
    ui.runUntilIdle();
  };
  SetFocus(GetDlgItem(dialog, kSelectText));
  ui.typeText("4");
  press(kSelectRun);
  SetFocus(GetDlgItem(dialog, kSelectMode));
  ui.pressKey(VK_HOME);  // the whole value
  press(kSelectCase);
  press(kSelectRun);
  SetFocus(GetDlgItem(dialog, kSelectMode));
  ui.pressKey(VK_END);  // the start of the value
  CbSetCurSel(fields, -1);
  press(kSelectRun);
  ui.writePng(dialog, std::string(QO_TEST_BINARY_DIR) + "/quick_select.png");
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].text, "4");
  EXPECT_EQ(seen[0].field, "AGE");
  EXPECT_EQ(seen[0].flags, 0);
  EXPECT_EQ(seen[0].word, 1);
  EXPECT_EQ(seen[1].flags, FIND_BEGINNING | FIND_WHOLE | FIND_WITH_CASE);
  EXPECT_EQ(seen[2].flags, FIND_BEGINNING | FIND_WITH_CASE);
  EXPECT_EQ(seen[2].field, "");  // no field chosen

  // Another document without a table empties the list; "sfind" sets the text.
  offered = nullptr;
  HWND other = windows.child(top, 8, RECT{0, 0, 50, 50}, [&](HWND self, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == DOC_WINDOW) return LRESULT(static_cast<uint32_t>(self));
    return std::nullopt;
  });
  SendMessageA(dialog, DOC_TOOLUPDATE, static_cast<WPARAM>(static_cast<uint32_t>(other)), 0);
  EXPECT_EQ(CbGetCount(fields), 0);
  SendMessageA(dialog, kQuickSelectSetText, reinterpret_cast<WPARAM>("sfind"), reinterpret_cast<LPARAM>("Lee"));
  char text[64] = {};
  GetDlgItemTextA(dialog, kSelectText, text, sizeof text);
  EXPECT_STREQ(text, "Lee");

  // "닫기" keeps the text and the mode for the next showing.
  press(IDCANCEL);
  EXPECT_FALSE(IsWindow(dialog));
  dialog = createQuickSelectDialog(top, 0, 0, document);
  GetDlgItemTextA(dialog, kSelectText, text, sizeof text);
  EXPECT_STREQ(text, "Lee");
  EXPECT_EQ(CbGetCurSel(GetDlgItem(dialog, kSelectMode)), 2);
  // The close box does not keep what was typed since.
  SetDlgItemTextA(dialog, kSelectText, "Park");
  SendMessageA(dialog, WM_CLOSE, 0, 0);
  dialog = createQuickSelectDialog(top, 0, 0, document);
  GetDlgItemTextA(dialog, kSelectText, text, sizeof text);
  EXPECT_STREQ(text, "Lee");
}

}  // namespace toolwindowstest
