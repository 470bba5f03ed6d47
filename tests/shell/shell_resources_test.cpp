/*
 * Checks the shell's resources as Windows loads them by name from the module that the fixture
 * opens. The login template is parsed and compared item by item, while the diagnosis dialog is
 * really shown and worked by keys. For that dialog a plain window procedure passes messages to a
 * replaceable handler, through which the test supplies the dialog's behaviour. Menus are compared
 * as lists of command ids. Each test first asserts that the module is there, since nothing after
 * that has meaning without it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/testkit/ui_driver.h"
#include "tests/shell/resource_module.h"

namespace {

using ShellResourcesTest = qotest::ResourceModuleTest;
using qotest::templateOf;

// A dialog procedure is a plain function pointer and cannot carry captures, so the test's lambda
// is kept here for proc to find. The static outlives each test.
std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)>& handler() {
  static std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)> h;
  return h;
}
// With no handler set, WM_INITDIALOG gives TRUE, which lets Windows set the default focus, and
// other messages give FALSE for default handling.
INT_PTR CALLBACK proc(HWND d, UINT m, WPARAM w, LPARAM l) { return handler() ? handler()(d, m, w, l) : m == WM_INITDIALOG; }

}  // namespace

TEST_F(ShellResourcesTest, LoginTemplateHasTheControlsTheLoginNeeds) {
  ASSERT_TRUE(module);
  auto t = templateOf(module, "GETUSERID");
  EXPECT_EQ(t.caption, "사용자");
  EXPECT_EQ(t.face, "굴림");
  EXPECT_EQ(t.pointSize, 9);
  std::vector<DWORD> ids;
  for (auto& item : t.items) ids.push_back(item.id);
  // 0xFFFFFFFF is the id -1 of items that are not addressed by id. The order matters for the two
  // checks below: items[3] is 2060 and items[5] is IDOK.
  EXPECT_EQ(ids, (std::vector<DWORD>{0xFFFFFFFFu, 2059, 0xFFFFFFFFu, 2060, 2061, IDOK, IDCANCEL}));
  EXPECT_TRUE(t.items[3].style & ES_PASSWORD);
  EXPECT_EQ(t.items[5].style & BS_TYPEMASK, static_cast<DWORD>(BS_DEFPUSHBUTTON));
}

// The diagnosis dialog laid out in dialog units, driven by the keyboard.
TEST_F(ShellResourcesTest, DiagnosisDialogLaidOutInDialogUnitsAndDriven) {
  ASSERT_TRUE(module);
  qoplat::testkit::UiDriver ui;
  handler() = [&](HWND d, UINT m, WPARAM w, LPARAM) -> INT_PTR {
    if (m == WM_INITDIALOG) {
      CheckDlgButton(d, 2040, BST_CHECKED);
      CheckDlgButton(d, 2041, BST_CHECKED);
      return TRUE;
    }
    if (m == WM_COMMAND && (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL)) {
      int bits = 0;
      // The position in this array, not the id, gives the bit: 2040 is 1, 2041 is 2, 2037 is 4 and
      // 2038 is 8. Cancel gives 0 whatever is checked.
      int order[4] = {2040, 2041, 2037, 2038};
      for (int i = 0; i < 4; ++i)
        if (IsDlgButtonChecked(d, order[i])) bits |= 1 << i;
      EndDialog(d, LOWORD(w) == IDOK ? bits : 0);
      return TRUE;
    }
    return FALSE;
  };
  HWND shown;
  // Position and size each in dialog units, as the template gives them.
  RECT okRect{}, okUnits{78, 87, 40, 17}, checkUnits{12, 39, 0, 0}, check{};
  char caption[32] = "";
  ui.whenWaiting([&] {
    shown = GetActiveWindow();
    GetWindowTextA(shown, caption, sizeof caption);
    // MapDialogRect scales the four numbers separately, so right and bottom still hold a width and
    // a height afterwards, not edges. That is why they are compared with differences of okRect
    // below.
    MapDialogRect(shown, &okUnits);
    MapDialogRect(shown, &checkUnits);
    GetWindowRect(GetDlgItem(shown, IDOK), &okRect);
    // Window rectangles come in screen coordinates. Mapping the two corners into the dialog's
    // client area makes them comparable with the template's positions.
    MapWindowPoints(nullptr, shown, reinterpret_cast<POINT*>(&okRect), 2);
    GetWindowRect(GetDlgItem(shown, 2037), &check);
    MapWindowPoints(nullptr, shown, reinterpret_cast<POINT*>(&check), 2);
    ui.writePng(shown, std::string(QO_TEST_BINARY_DIR) + "/diagfile.png");
    // Tab to the third box, check it with the space bar, then Enter.
    ui.pressKey(VK_TAB);
    // Each further key is given when the dialog waits again, so the key before it has already
    // moved the focus or changed the box.
    ui.whenWaiting([&] { ui.pressKey(VK_TAB); });
    ui.whenWaiting([&] { ui.pressKey(VK_SPACE); });
    ui.whenWaiting([&] { ui.pressKey(VK_RETURN); });
  });
  // WM_INITDIALOG checks 2040 and 2041 for 1 and 2, the space bar adds 2037 for 4, and Enter
  // presses OK, so the dialog ends with 7.
  EXPECT_EQ(DialogBoxParamA(module, "DIAGFILE", nullptr, proc, 0), 1 | 2 | 4);
  EXPECT_STREQ(caption, "서류 진단");
  EXPECT_EQ(okRect.left, okUnits.left);
  EXPECT_EQ(okRect.top, okUnits.top);
  EXPECT_EQ(okRect.right - okRect.left, okUnits.right);
  EXPECT_EQ(okRect.bottom - okRect.top, okUnits.bottom);
  EXPECT_EQ(check.left, checkUnits.left);
  EXPECT_EQ(check.top, checkUnits.top);
  // The handler lives on in a static while it captures this test's locals by reference, so it must
  // be dropped before they go.
  handler() = nullptr;
}

TEST_F(ShellResourcesTest, DocumentMenusLoadByName) {
  ASSERT_TRUE(module);
  struct Case {
    const char* name;
    std::vector<UINT> ids;  // 0 for a separator
  } cases[] = {
      {"FileMenu", {32775}},
      {"FileMenu_L_F", {32773, 32774, 0, 32775}},
      {"FileMenu_R", {32774, 0, 32775}},
      {"FileMenu_P", {32772, 32773, 32774, 0, 32775}},
      {"EditMenu_F", {32777, 32782, 0, 32779, 32778, 32780, 32781}},
      {"ViewMenu_PF", {32788}},
      {"RecordMenu_F", {32790, 0, 32784, 32785}},
      {"OtherMenu", {32793}},
  };
  for (const Case& c : cases) {
    HMENU menu = LoadMenuA(module, c.name);
    ASSERT_TRUE(menu) << c.name;
    std::vector<UINT> ids;
    // GetMenuItemID gives 0 for a separator, which is how the expected lists write one.
    for (int i = 0; i < GetMenuItemCount(menu); ++i) ids.push_back(GetMenuItemID(menu, i));
    EXPECT_EQ(ids, c.ids) << c.name;
    DestroyMenu(menu);
  }
  HMENU edit = LoadMenuA(module, "EditMenu_F");
  char text[32];
  // MF_BYCOMMAND makes 32779 a command id; by position it would lie far past the end of the menu.
  GetMenuStringA(edit, 32779, text, sizeof text, MF_BYCOMMAND);
  EXPECT_STREQ(text, "복사\tCtrl+C");
  DestroyMenu(edit);
}
