// The find window driven as a person drives it: a text typed, a mode and a
// field chosen, "처음부터" and "다음찾기" pressed against a grid over a
// small table; the request it hands a document for each mode and box; a
// document that offers no field controls; and what it remembers between
// showings.
#include "app/find_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/document_messages.h"
#include "core/messages.h"
#include "platform/controls/button.h"
#include "platform/controls/combobox.h"
#include "platform/controls/dialog.h"
#include "platform/controls/edit.h"
#include "platform/gdi/gdi.h"
#include "platform/window/keys.h"
#include "platform/window/paint.h"
#include "shell/control_wrappers.h"
#include "shell/resources/dialog_ids.h"
#include "storage/sorting/record_search.h"
#include "tests/app/seen_find_request.h"
#include "tests/forms/form_table_fixture.h"
#include "tests/support/find_dialog_memory.h"
#include "tests/support/grid_frame.h"

namespace finddialogtest {

using namespace qo::dlg;

std::string windowText(HWND window) {
  char text[128] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

class FindDialog : public formtest::FormTable {
 protected:
  void SetUp() override {
    FormTable::SetUp();
    forgetRemembered();
  }
  // What an earlier test left remembered.
  static void forgetRemembered() { qotest::forgetFindDialogMemory(); }
  void TearDown() override {
    if (IsWindow(dialog)) DestroyWindow(dialog);
    if (frame && IsWindow(frame)) DestroyWindow(frame);
    FormTable::TearDown();
  }

  void openGrid(const std::vector<formtest::Person>& rows) {
    makePeople(table, rows);
    frame = qotest::openGridFrame(top, table, path.c_str());
    ASSERT_TRUE(frame) << message();
    ui.runUntilIdle();
    grid = qotest::gridOfFrame(frame);
    ASSERT_TRUE(grid);
  }
  // A document window that offers what it is told and notes the requests;
  // its table is the people table, its current field AGE.
  HWND standIn(bool fields, bool inField) {
    if (!table.fldCount()) makePeople(table);
    return windows.child(top, 7, RECT{0, 0, 50, 50}, [=, this](HWND, UINT message, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
      switch (message) {
        case DOC_QUERYAVAIL: return LRESULT(w == 33 ? fields : w == 34 ? inField : false);
        case DOC_TABLE: return reinterpret_cast<LRESULT>(&table);
        case DOC_CURFLD: return 1;
        case DOC_FIND: {
          seen.push_back(qotest::seenFindRequest(l));
          return 1;
        }
        default: return std::nullopt;
      }
    });
  }
  void openDialog(HWND document, int x = 0, int y = 0) {
    dialog = createFindDialog(top, x, y, document);
    ASSERT_TRUE(dialog) << message();
    ShowWindow(dialog, SW_SHOW);
    ui.runUntilIdle();
  }

  HWND item(int id) const { return GetDlgItem(dialog, id); }
  bool visible(int id) const { return IsWindowVisible(item(id)) != FALSE; }
  // The person's hands.
  void type(const char* text) {
    SetFocus(item(kFindText));
    SendMessageA(item(kFindText), EM_SETSEL, 0, -1);
    ui.pressKey(VK_DELETE);
    ui.typeText(text);
    ui.runUntilIdle();
  }
  void press(int id) {
    RECT r{};
    GetClientRect(item(id), &r);
    ui.click(item(id), r.right / 2, r.bottom / 2);
    ui.runUntilIdle();
  }
  // An entry of a drop-down list chosen by the keys.
  void choose(int id, int index) {
    SetFocus(item(id));
    ui.pressKey(VK_HOME);
    for (int i = 0; i < index; ++i) ui.pressKey(VK_DOWN);
    ui.runUntilIdle();
  }
  std::vector<std::string> entries(int id) const {
    std::vector<std::string> all;
    for (int i = 0; i < CbGetCount(item(id)); ++i) {
      cString text;
      CbGetLBString(item(id), static_cast<short>(i), text);
      all.push_back(formtest::text(text));
    }
    return all;
  }
  std::string chosen(int id) const {
    cString text;
    CbGetLBString(item(id), static_cast<short>(CbGetCurSel(item(id))), text);
    return formtest::text(text);
  }
  long current() const { return table.curRno(); }

  std::string path = tablePath();
  cTable table;
  HWND frame{};
  cTableView* grid = nullptr;
  HWND dialog{};
  std::vector<qotest::SeenFindRequest> seen;
};

const std::vector<formtest::Person> kNames = {{"Kim", 31}, {"Lee", 42}, {"Park", 27}, {"Kimura", 50}};

TEST_F(FindDialog, FindsAndFindsNextInTheGridAndShowsAMissOverTheDialog) {
  openGrid(kNames);
  openDialog(frame);
  // The grid's fields but its picture, the current column's chosen; all
  // three modes, the remembered whole-value mode chosen.
  EXPECT_EQ(entries(kFindFields), (std::vector<std::string>{"NAME", "AGE", "BORN", "MEMO"}));
  EXPECT_EQ(chosen(kFindFields), "NAME");
  EXPECT_EQ(entries(kFindMode), (std::vector<std::string>{kMsgFindModeWhole, kMsgFindModePart, kMsgFindModeStart}));
  EXPECT_EQ(CbGetCurSel(item(kFindMode)), FINDMODE_WHOLE);
  EXPECT_TRUE(visible(kFindInField));
  EXPECT_FALSE(IsWindowEnabled(item(kFindFromStart)));

  press(kFindInField);  // in the chosen field only
  type("park");
  EXPECT_TRUE(IsWindowEnabled(item(kFindFromStart)));
  press(kFindFromStart);
  EXPECT_EQ(current(), 2);
  EXPECT_EQ(GetFocus(), item(kFindNext));

  choose(kFindMode, FINDMODE_START);
  type("kim");
  press(kFindFromStart);
  EXPECT_EQ(current(), 0);
  press(kFindNext);
  EXPECT_EQ(current(), 3);
  EXPECT_TRUE(boxes.shown().empty());
  press(kFindNext);
  EXPECT_EQ(current(), 3);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, kMsgNoSuchData);
  EXPECT_EQ(boxes.shown()[0].owner, dialog);
  EXPECT_EQ(GetFocus(), item(kFindFromStart));

  // Upward from the last match finds the one before it.
  press(kFindUpward);
  press(kFindNext);
  EXPECT_EQ(current(), 0);
  press(kFindUpward);

  // With case, "kim" is no longer the beginning of "Kim".
  press(kFindCase);
  press(kFindFromStart);
  EXPECT_EQ(boxes.shown().size(), 2u);
  EXPECT_EQ(current(), 0);

  // Another field: the grid moves to its column too.
  choose(kFindFields, 1);
  choose(kFindMode, FINDMODE_WHOLE);
  type("42");
  press(kFindFromStart);
  EXPECT_EQ(current(), 1);
  EXPECT_EQ(grid->currentColumn(), 1);
}

TEST_F(FindDialog, WithoutTheCurrentFieldBoxTheGridSearchesEveryShownColumn) {
  openGrid(kNames);
  openDialog(frame);
  choose(kFindMode, FINDMODE_PART);
  type("2");
  press(kFindFromStart);
  EXPECT_EQ(current(), 1);  // Lee's 42
  EXPECT_EQ(grid->currentColumn(), 1);
  press(kFindNext);
  EXPECT_EQ(current(), 2);  // Park's 27
  press(kFindNext);
  EXPECT_EQ(current(), 2);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, kMsgNoMoreFound);
}

TEST_F(FindDialog, TheRequestCarriesTheModeTheBoxesAndTheField) {
  struct Case {
    bool fields, inFieldOffered;
    int mode;
    bool withCase, upward, inField, hideList, fromStart;
    const char* typed;
    const char* text;
    uint16_t flags;
    const char* field;
    int32_t word;
  } cases[] = {
      // Every field searched: the whole value, from the start.
      {true, true, FINDMODE_WHOLE, false, false, false, false, true, "Kim", "Kim", 0x800D, "", 0},
      // In the chosen field, part of the value, next, upward, with case;
      // the hidden list asks for the current field.
      {true, true, FINDMODE_PART, true, true, true, true, false, "Kim  ", "Kim", 0x0012, "AGE", 1},
      {true, true, FINDMODE_START, false, false, true, false, true, "K", "K", 0x0005, "AGE", 0},
      // No "현재 항목에서" offered: the chosen field always.
      {true, false, FINDMODE_START, false, true, false, false, false, "K", "K", 0x0006, "AGE", 0},
      // No field controls: the field list stays empty.
      {false, false, FINDMODE_WHOLE, true, false, false, false, true, "Lee", "Lee", 0x001D, "", 0},
      {false, true, FINDMODE_START, false, false, false, false, false, "Lee", "Lee", 0x8004, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    forgetRemembered();
    openDialog(standIn(c.fields, c.inFieldOffered));
    choose(kFindMode, c.mode);
    if (c.withCase) press(kFindCase);
    if (c.upward) press(kFindUpward);
    if (c.inField) press(kFindInField);
    if (c.hideList) press(kFindFieldsToggle);
    type(c.typed);
    press(c.fromStart ? kFindFromStart : kFindNext);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, c.text);
    EXPECT_EQ(seen[0].flags, c.flags);
    EXPECT_EQ(seen[0].field, c.field);
    EXPECT_EQ(seen[0].word, c.word);
    seen.clear();
    DestroyWindow(dialog);
  }
}

TEST_F(FindDialog, TextsAreCutToFortyBytesOfWholeCharactersAndABlankTextSendsNothing) {
  openDialog(standIn(true, true));
  std::string korean;
  for (int i = 0; i < 21; ++i) korean += "가";
  std::string mixed = std::string(39, 'a') + "가";
  for (const std::string& typed : {korean, mixed}) {
    SetDlgItemTextA(dialog, kFindText, typed.c_str());
    press(kFindFromStart);
  }
  SetDlgItemTextA(dialog, kFindText, "  \t ");
  EXPECT_TRUE(IsWindowEnabled(item(kFindFromStart)));
  press(kFindFromStart);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].text, korean.substr(0, 40));
  EXPECT_EQ(seen[1].text, std::string(39, 'a'));
  EXPECT_TRUE(boxes.shown().empty());
  // "닫기" keeps the text cut the same way.
  SetDlgItemTextA(dialog, kFindText, korean.c_str());
  press(IDCANCEL);
  EXPECT_EQ(formtest::text(findDialogState().text), korean.substr(0, 40));
}

TEST_F(FindDialog, ADocumentWithoutFieldControlsHidesThemAndTheStartMode) {
  HWND full = standIn(true, true);
  HWND plain = standIn(false, false);
  openDialog(full);
  choose(kFindMode, FINDMODE_START);
  EXPECT_EQ(findDialogState().mode, FINDMODE_START);
  // Rebound as the main window rebinds it when another document is active.
  PostMessageA(dialog, DOC_TOOLUPDATE, static_cast<WPARAM>(static_cast<uint32_t>(plain)), 0);
  ui.runUntilIdle();
  for (int id : {kFindFields, kFindFieldsToggle, kFieldLabel, kFindUpward, kFindInField})
    EXPECT_FALSE(visible(id)) << id;
  EXPECT_TRUE(visible(kFindCase));
  EXPECT_EQ(entries(kFindMode), (std::vector<std::string>{kMsgFindModeWhole, kMsgFindModePart}));
  EXPECT_EQ(CbGetCurSel(item(kFindMode)), FINDMODE_WHOLE);
  EXPECT_EQ(findDialogState().mode, FINDMODE_WHOLE);
  PostMessageA(dialog, DOC_TOOLUPDATE, static_cast<WPARAM>(static_cast<uint32_t>(full)), 0);
  ui.runUntilIdle();
  for (int id : {kFindFields, kFindFieldsToggle, kFieldLabel, kFindUpward, kFindInField})
    EXPECT_TRUE(visible(id)) << id;
  EXPECT_EQ(CbGetCount(item(kFindMode)), 3);
  // A document offering only "현재 항목에서" keeps it out of sight with the
  // other field controls, yet offers the start mode.
  openDialog(standIn(false, true));
  EXPECT_FALSE(visible(kFindInField));
  EXPECT_EQ(CbGetCount(item(kFindMode)), 3);
}

TEST_F(FindDialog, TheFieldListTogglesAndAFieldChosenByNumberShowsIt) {
  openDialog(standIn(true, true));
  EXPECT_EQ(chosen(kFindFields), "AGE");
  press(kFindFieldsToggle);
  EXPECT_FALSE(visible(kFindFields));
  EXPECT_EQ(windowText(item(kFindFieldsToggle)), "o");
  EXPECT_EQ(findDialogState().listHidden, 1);
  // As the find action of a macro posts it: MEMO, field 3.
  PostMessageA(dialog, DOC_MOVEFLD, 3, 0);
  ui.runUntilIdle();
  EXPECT_TRUE(visible(kFindFields));
  EXPECT_EQ(chosen(kFindFields), "MEMO");
  EXPECT_EQ(windowText(item(kFindFieldsToggle)), "x");
  EXPECT_EQ(findDialogState().listHidden, 0);
  // The picture field is not in the list: the choice stays.
  PostMessageA(dialog, DOC_MOVEFLD, 4, 0);
  ui.runUntilIdle();
  EXPECT_EQ(chosen(kFindFields), "MEMO");
}

TEST_F(FindDialog, ItsChoicesOutliveItAndOnlyCloseKeepsTheText) {
  HWND document = standIn(true, true);
  openDialog(document, 70, 60);
  RECT at{};
  GetWindowRect(dialog, &at);
  EXPECT_EQ(at.left, 70);
  EXPECT_EQ(at.top, 60);
  type("Lee");
  choose(kFindMode, FINDMODE_PART);
  press(kFindInField);
  press(kFindFieldsToggle);
  press(IDCANCEL);  // "닫기"
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_EQ(findDialogState().dialog, nullptr);
  EXPECT_EQ(findDialogState().document, nullptr);
  // The top window heard of the closing, to remember the place.
  EXPECT_EQ(std::count(notes.begin(), notes.end(), NOTI_MODELESSCLOSING), 1);

  openDialog(document);
  EXPECT_EQ(windowText(item(kFindText)), "Lee");
  EXPECT_TRUE(IsWindowEnabled(item(kFindNext)));
  EXPECT_EQ(CbGetCurSel(item(kFindMode)), FINDMODE_PART);
  EXPECT_EQ(IsDlgButtonChecked(dialog, kFindInField), static_cast<UINT>(BST_CHECKED));
  EXPECT_FALSE(visible(kFindFields));
  EXPECT_EQ(windowText(item(kFindFieldsToggle)), "o");
  // Closed by its close box: the text typed since is not kept.
  type("Park");
  SendMessageA(dialog, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(dialog));
  openDialog(document);
  EXPECT_EQ(windowText(item(kFindText)), "Lee");
}

// A picture of the window over the grid it searches: both windows copied
// into one bitmap that a plain window shows.
TEST_F(FindDialog, APictureOverTheGrid) {
  openGrid(kNames);
  openDialog(frame, 260, 120);
  press(kFindInField);
  type("Park");
  press(kFindFromStart);
  ui.runUntilIdle();
  RECT topRect{}, dialogRect{};
  GetWindowRect(top, &topRect);
  GetWindowRect(dialog, &dialogRect);
  int width = std::max(topRect.right, dialogRect.right) - topRect.left;
  int height = std::max(topRect.bottom, dialogRect.bottom) - topRect.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP picture = CreateCompatibleBitmap(screen, width, height);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(memory, picture);
  for (HWND window : {top, dialog}) {
    RECT r{};
    GetWindowRect(window, &r);
    HDC from = GetWindowDC(window);
    BitBlt(memory, r.left - topRect.left, r.top - topRect.top, r.right - r.left, r.bottom - r.top, from, 0, 0, SRCCOPY);
    ReleaseDC(window, from);
  }
  HWND shown = windows.popup(nullptr, [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message != WM_PAINT) return std::nullopt;
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
    EndPaint(window, &paint);
    return 0;
  });
  MoveWindow(shown, 0, 0, width, height, TRUE);
  EXPECT_TRUE(ui.writePng(shown, std::string(QO_TEST_BINARY_DIR) + "/find_dialog_over_grid.png"));
  EXPECT_TRUE(ui.writePng(dialog, std::string(QO_TEST_BINARY_DIR) + "/find_dialog.png"));
  DestroyWindow(shown);
  SelectObject(memory, old);
  DeleteObject(picture);
  DeleteDC(memory);
  EXPECT_EQ(current(), 2);
}

}  // namespace finddialogtest
