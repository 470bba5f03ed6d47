/*
 * Runs property sheets of two small dialog pages, built in memory, and checks which notifications
 * the pages receive, where the focus goes and what PropertySheetA returns. The page procedure logs
 * each event in the global page log and replies with the answer a test stored there. A modal sheet
 * blocks its caller, so the tests queue their steps with whenWaiting first and then call
 * PropertySheetA, which runs them from inside its loop. A queued sequence has to end by closing
 * the sheet, or the call would not return.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "platform/controls/property_sheet.h"
#include "platform/controls/tab_control.h"
#include "platform/window/keys.h"
#include "tests/platform/dialog_test_controls.h"
#include "tests/platform/focused_window.h"

using qotest::dialogBytes;
using qotest::item;

namespace {

// What the pages heard, as "page:event", and what they answer.
struct PageLog {
  std::vector<std::string> events;
  // A pair without an entry is answered with 0, which accepts the notification.
  std::map<std::pair<int, UINT>, LRESULT> answers;  // (page, PSN_ code)
  // Filled when a page gets WM_INITDIALOG, so a page that was not shown yet has no window here.
  std::map<int, HWND> windows;
};
// Global because pageProc is a plain callback that has no pointer to the fixture. SetUp and
// TearDown both replace it, so no events, answers or window handles leak from one test into the
// next.
PageLog pages;

const char* eventName(UINT code) {
  switch (code) {
    case PSN_SETACTIVE: return "SETACTIVE";
    case PSN_KILLACTIVE: return "KILLACTIVE";
    case PSN_APPLY: return "APPLY";
    case PSN_RESET: return "RESET";
    case PSN_QUERYCANCEL: return "QUERYCANCEL";
  }
  return "?";
}

// Serves both pages. At WM_INITDIALOG, lParam points to the page's PROPSHEETPAGEA, whose own
// lParam holds the page number; the number is kept in DWLP_USER because later messages do not
// carry it. Each WM_NOTIFY is logged and then answered from pages.answers.
INT_PTR CALLBACK pageProc(HWND page, UINT msg, WPARAM, LPARAM lParam) {
  if (msg == WM_INITDIALOG) {
    int number = static_cast<int>(reinterpret_cast<PROPSHEETPAGEA*>(lParam)->lParam);
    SetWindowLongPtrA(page, DWLP_USER, number);
    pages.windows[number] = page;
    pages.events.push_back(std::to_string(number) + ":INIT");
    return TRUE;
  }
  if (msg != WM_NOTIFY) return FALSE;
  int number = static_cast<int>(GetWindowLongPtrA(page, DWLP_USER));
  const auto& note = *reinterpret_cast<const PSHNOTIFY*>(lParam);
  std::string event = std::to_string(number) + ":" + eventName(note.hdr.code);
  // PSN_APPLY has a nonzero lParam when the sheet is closing through OK and zero for the Apply
  // button, and the log keeps the two apart.
  if (note.hdr.code == PSN_APPLY && note.lParam) event += "(OK)";
  pages.events.push_back(event);
  auto it = pages.answers.find({number, note.hdr.code});
  // A dialog procedure's return value only says that the message was handled; the answer itself
  // goes through DWLP_MSGRESULT. It is written even when it is 0, so an earlier refusal cannot
  // linger there.
  SetWindowLongPtrA(page, DWLP_MSGRESULT, it == pages.answers.end() ? 0 : it->second);
  return TRUE;
}

struct Sheet : qotest::FocusedWindow {
  // The templates, records and header are members because they point into one another: the header
  // to the records, the records to the template bytes. They must stay in place and unchanged while
  // a sheet can still make a page from them.
  std::vector<unsigned char> general =
      dialogBytes({item("button", "이름", 100, BS_GROUPBOX, 4, 2, 170, 30), item("edit", "", 101, WS_TABSTOP | WS_BORDER, 10, 12, 150, 12)},
                  WS_POPUP | WS_CAPTION, "일반");
  std::vector<unsigned char> colours =
      dialogBytes({item("button", "굵게", 201, BS_AUTOCHECKBOX | WS_TABSTOP, 7, 7, 80, 10)}, WS_POPUP | WS_CAPTION,
                  "색깔");
  PROPSHEETPAGEA records[2]{};
  PROPSHEETHEADERA header{};

  void SetUp() override {
    FocusedWindow::SetUp();
    pages = PageLog{};
    const std::vector<unsigned char>* templates[] = {&general, &colours};
    for (int i = 0; i < 2; ++i) {
      records[i].dwSize = sizeof(PROPSHEETPAGEA);
      records[i].dwFlags = PSP_DLGINDIRECT;
      records[i].pResource = templates[i]->data();
      records[i].pfnDlgProc = pageProc;
      // Pages are numbered from 1 in the log, while the sheet's own page and tab indexes start at
      // 0.
      records[i].lParam = i + 1;
    }
    header.dwSize = sizeof header;
    header.dwFlags = PSH_PROPSHEETPAGE;
    header.hwndParent = w;
    header.pszCaption = "환경 설정";
    header.nPages = 2;
    header.ppsp = records;
  }
  void TearDown() override {
    pages = PageLog{};
    DestroyWindow(w);
    ui.runUntilIdle();
  }
  // Found through the first page, so it is valid only once that page has had WM_INITDIALOG. Before
  // that, the map lookup inserts an empty handle.
  HWND sheet() { return GetParent(pages.windows[1]); }
  HWND current() { return PropSheet_GetCurrentPageHwnd(sheet()); }
  HWND button(int id) { return GetDlgItem(sheet(), id); }
  void clickButton(int id) {
    RECT r;
    GetClientRect(button(id), &r);
    ui.click(button(id), r.right / 2, r.bottom / 2);
  }
  // Empties the log as it reads it, so each check sees only what happened since the previous
  // take().
  std::vector<std::string> take() { return std::exchange(pages.events, {}); }
};

using Events = std::vector<std::string>;

TEST_F(Sheet, PagesComeWhenShownCtrlTabMovesApplyFollowsChangesAndOkAppliesAll) {
  bool ownerEnabled = true;
  ui.whenWaiting([&] {
    // Recorded inside the modal loop, since the owner is enabled again by the time PropertySheetA
    // returns.
    ownerEnabled = IsWindowEnabled(w);
    EXPECT_EQ(take(), (Events{"1:INIT", "1:SETACTIVE"})) << "the second page is not made yet";
    EXPECT_EQ(GetFocus(), GetDlgItem(pages.windows[1], 101)) << "the page's first control has the focus";
    char caption[64];
    GetWindowTextA(sheet(), caption, sizeof caption);
    EXPECT_STREQ(caption, "환경 설정");
    ui.pressKey(VK_TAB, {VK_CONTROL});
  });
  ui.whenWaiting([&] {
    // The page being left is asked first, and only after it agrees is the next page created and
    // activated.
    EXPECT_EQ(take(), (Events{"1:KILLACTIVE", "2:INIT", "2:SETACTIVE"}));
    EXPECT_EQ(current(), pages.windows[2]);
    EXPECT_FALSE(IsWindowVisible(pages.windows[1]));
    EXPECT_EQ(SendMessageA(PropSheet_GetTabControl(sheet()), TCM_GETCURSEL, 0, 0), 1);
    EXPECT_FALSE(IsWindowEnabled(button(IDC_PROPSHEET_APPLY)));
    PropSheet_Changed(sheet(), pages.windows[2]);
    EXPECT_TRUE(IsWindowEnabled(button(IDC_PROPSHEET_APPLY)));
    clickButton(IDC_PROPSHEET_APPLY);
  });
  ui.whenWaiting([&] {
    // Only the shown page gets PSN_KILLACTIVE, but every page made so far gets PSN_APPLY, in page
    // order and not starting with the shown one.
    EXPECT_EQ(take(), (Events{"2:KILLACTIVE", "1:APPLY", "2:APPLY"}));
    EXPECT_FALSE(IsWindowEnabled(button(IDC_PROPSHEET_APPLY))) << "nothing is left to apply";
    ui.pressKey(VK_TAB, {VK_CONTROL, VK_SHIFT});
  });
  ui.whenWaiting([&] {
    EXPECT_EQ(take(), (Events{"2:KILLACTIVE", "1:SETACTIVE"}));
    clickButton(IDOK);
  });
  EXPECT_EQ(PropertySheetA(&header), 1);
  EXPECT_FALSE(ownerEnabled);
  EXPECT_TRUE(IsWindowEnabled(w));
  // These came from the OK click, after the last take(). Page 2 is hidden by then and is still
  // applied.
  EXPECT_EQ(pages.events, (Events{"1:KILLACTIVE", "1:APPLY(OK)", "2:APPLY(OK)"}));
}

// Tab goes round the shown page and the sheet's own controls: the controls
// of a page made earlier and now hidden are out of reach (what was typed
// went into them unseen).
TEST_F(Sheet, TabGoesRoundTheShownPageOnly) {
  std::vector<std::string> reached;
  // Notes which control has the focus by a readable name, so a failure shows the whole path the
  // focus took.
  auto look = [&] {
    HWND focus = GetFocus();
    if (focus == GetDlgItem(pages.windows[1], 101)) reached.push_back("edit");
    else if (focus == GetDlgItem(pages.windows[2], 201)) reached.push_back("hidden box");
    else if (focus == button(IDOK)) reached.push_back("OK");
    else if (focus == button(IDCANCEL)) reached.push_back("Cancel");
    else if (focus == PropSheet_GetTabControl(sheet())) reached.push_back("tabs");
    else reached.push_back("?");
  };
  ui.whenWaiting([&] { ui.pressKey(VK_TAB, {VK_CONTROL}); });             // the second page is made
  ui.whenWaiting([&] { ui.pressKey(VK_TAB, {VK_CONTROL, VK_SHIFT}); });  // back on the first: the second hidden
  ui.whenWaiting([&] { SetFocus(GetDlgItem(pages.windows[1], 101)); });
  // Four rounds of look and Tab, then one more look, give five entries. The fifth is the edit box
  // again, which proves that the circle closes. The Apply button is missing from the list because
  // no page reported a change and it is disabled.
  for (int i = 0; i < 4; ++i)
    ui.whenWaiting([&] {
      look();
      ui.pressKey(VK_TAB);
    });
  ui.whenWaiting([&] {
    look();
    ui.pressKey(VK_ESCAPE);
  });
  EXPECT_EQ(PropertySheetA(&header), 0);
  EXPECT_EQ(reached, (std::vector<std::string>{"edit", "OK", "Cancel", "tabs", "edit"}));
}

TEST_F(Sheet, APageThatRefusesToBeLeftKeepsTheSheetOnIt) {
  // TRUE as the answer to PSN_KILLACTIVE means that the page refuses to be left.
  pages.answers[{1, PSN_KILLACTIVE}] = TRUE;
  ui.whenWaiting([&] {
    take();
    ui.pressKey(VK_TAB, {VK_CONTROL});
  });
  ui.whenWaiting([&] {
    EXPECT_EQ(take(), Events{"1:KILLACTIVE"});
    EXPECT_EQ(current(), pages.windows[1]);
    HWND tab = PropSheet_GetTabControl(sheet());
    RECT second;
    // The control is asked where its second tab lies, because tab widths follow from the text and
    // font.
    SendMessageA(tab, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
    ui.click(tab, (second.left + second.right) / 2, (second.top + second.bottom) / 2);
  });
  ui.whenWaiting([&] {
    EXPECT_EQ(take(), Events{"1:KILLACTIVE"}) << "a click on the tab is refused the same way";
    EXPECT_EQ(SendMessageA(PropSheet_GetTabControl(sheet()), TCM_GETCURSEL, 0, 0), 0);
    EXPECT_FALSE(PropSheet_SetCurSel(sheet(), nullptr, 1));
    // Drops whatever the PropSheet_SetCurSel attempt logged, so the next step sees only what OK
    // caused.
    take();
    clickButton(IDOK);
  });
  ui.whenWaiting([&] {
    EXPECT_EQ(take(), Events{"1:KILLACTIVE"}) << "nor does OK close it";
    EXPECT_TRUE(IsWindow(sheet()));
    ui.pressKey(VK_ESCAPE);
  });
  EXPECT_EQ(PropertySheetA(&header), 0) << "cancelled with nothing applied";
  // Cancelling asks PSN_QUERYCANCEL and not PSN_KILLACTIVE, so a page that refuses to be left
  // cannot keep the user from cancelling.
  EXPECT_EQ(pages.events, (Events{"1:QUERYCANCEL", "1:RESET"}));
}

TEST_F(Sheet, ApplyAnswersAndCancelAnswersKeepTheSheetOpen) {
  struct Case {
    std::pair<int, UINT> refusal;
    LRESULT answer;
    int button;
    int pageAfter;  // the page shown once refused
  };
  // Page 1 is shown when the button is pressed. PSNRET_INVALID from page 2 brings page 2 to the
  // front, while PSNRET_INVALID_NOCHANGEPAGE leaves page 1 shown. The third row refuses Cancel
  // instead.
  const Case cases[] = {
      {{2, PSN_APPLY}, PSNRET_INVALID, IDOK, 2},
      {{2, PSN_APPLY}, PSNRET_INVALID_NOCHANGEPAGE, IDOK, 1},
      {{1, PSN_QUERYCANCEL}, TRUE, IDCANCEL, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    pages = PageLog{};
    pages.answers[c.refusal] = c.answer;
    ui.whenWaiting([&] {
      ui.pressKey(VK_TAB, {VK_CONTROL});  // make the second page
      // With two pages the second press wraps round to page 1, leaving page 2 made but hidden.
      ui.pressKey(VK_TAB, {VK_CONTROL});
    });
    ui.whenWaiting([&] { clickButton(c.button); });
    ui.whenWaiting([&] {
      EXPECT_TRUE(IsWindow(sheet()));
      EXPECT_EQ(current(), pages.windows[c.pageAfter]);
      // Without its refusal the same button now closes the sheet. If the answer stayed,
      // PropertySheetA would not return.
      pages.answers.clear();
      clickButton(c.button);
    });
    EXPECT_EQ(PropertySheetA(&header), c.button == IDOK ? 1 : 0);
  }
}

TEST_F(Sheet, RestartAndRebootRequestsAreTheResult) {
  for (UINT request : {UINT(PSM_RESTARTWINDOWS), UINT(PSM_REBOOTSYSTEM)}) {
    ui.whenWaiting([&] {
      // The request alone does not close the sheet; it replaces the result that closing with OK
      // would otherwise give.
      SendMessageA(sheet(), request, 0, 0);
      PropSheet_PressButton(sheet(), PSBTN_OK);
    });
    EXPECT_EQ(PropertySheetA(&header), request == PSM_REBOOTSYSTEM ? ID_PSREBOOTSYSTEM : ID_PSRESTARTWINDOWS);
  }
}

TEST_F(Sheet, AModelessSheetEndsWithoutACurrentPageAndIsDestroyedByItsProgram) {
  header.dwFlags |= PSH_MODELESS | PSH_NOAPPLYNOW;
  // A modeless sheet returns at once, and the result is its window handle instead of 1 or 0.
  HWND made = HWND(static_cast<uint32_t>(PropertySheetA(&header)));
  ASSERT_TRUE(IsWindow(made));
  ui.runUntilIdle();
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(made, IDC_PROPSHEET_APPLY)));
  // No modal loop reads the keys here, so the Tab message is built by hand. Ctrl is held down
  // through the driver meanwhile, which makes the sheet take it as Ctrl+Tab and turn to page 2.
  MSG msg{};
  msg.hwnd = GetFocus();
  msg.message = WM_KEYDOWN;
  msg.wParam = VK_TAB;
  ui.keyDown(VK_CONTROL);
  ui.runUntilIdle();
  EXPECT_TRUE(PropSheet_IsDialogMessage(made, &msg)) << "the program's loop hands the sheet its keys";
  ui.keyUp(VK_CONTROL);
  ui.runUntilIdle();
  EXPECT_EQ(PropSheet_GetCurrentPageHwnd(made), pages.windows[2]);
  // Tells the user that the changes can no longer be taken back: Cancel is disabled and the OK
  // button's text changes.
  PropSheet_CancelToClose(made);
  ui.runUntilIdle();
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(made, IDCANCEL)));
  char text[16];
  GetWindowTextA(GetDlgItem(made, IDOK), text, sizeof text);
  EXPECT_STREQ(text, "닫기");
  PropSheet_PressButton(made, PSBTN_OK);
  ui.runUntilIdle();
  // OK does not destroy a modeless sheet. An empty current page is the sign to the program's
  // message loop that it should call DestroyWindow itself.
  EXPECT_EQ(PropSheet_GetCurrentPageHwnd(made), HWND());
  DestroyWindow(made);
}

TEST_F(Sheet, Picture) {
  ui.whenWaiting([&] {
    // Goes into the first page's edit box, which has the focus when the sheet opens.
    ui.typeText("홍길동");
    PropSheet_Changed(sheet(), pages.windows[1]);
    EXPECT_TRUE(ui.writePng(sheet(), std::string(QO_TEST_BINARY_DIR) + "/property_sheet.png"));
    ui.pressKey(VK_ESCAPE);
  });
  EXPECT_EQ(PropertySheetA(&header), 0);
}

}  // namespace
