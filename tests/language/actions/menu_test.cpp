// User menu definitions: entry kinds, the stored menu buffer byte for byte,
// the older form, damaged buffers, the named list, and building window
// menus from definitions.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/error_state.h"
#include "language/actions/menu.h"
#include "language/actions/menu_build.h"
#include "platform/window/menus.h"
#include "tests/language/run_fixtures.h"
#include "tests/language/stored_bytes_fixture.h"

namespace {

// Takes menu definitions through their stored form and on to real window menus. The helper here
// makes a heap entry that is appended to a cMenu without being deleted by the test; the buffer
// tests compare that menu's bytes with bytes put together by hand, or read such bytes back. The
// building tests keep definitions in a map and give cMenuBuild a lookup into it, so a popup entry
// reaches its submenu through the name of its action. A build comes before asking for the menu or
// its commands, and clear or release then decides who destroys the window menu.
cMenuItem* entry(const char* caption, uint16_t flags, const char* action, const char* param = "",
                 const char* text = "") {
  auto* e = new cMenuItem();
  e->caption = caption;
  e->flags = flags;
  e->action.setName(action);
  e->action.setParam(param);
  e->text = text;
  return e;
}

// 0x0810 carries both the separator and the popup bit and must read as a separator. A flag of
// neither kind, such as 0x0008, leaves an ordinary menu item.
TEST(MenuItem, TypeStringTestsTheSeparatorBitFirst) {
  struct Case {
    uint16_t flags;
    const char* type;
  } cases[] = {{0x0810, "Separator"}, {0x0800, "Separator"}, {0x0010, "Popup"}, {0, "Menu Item"}, {0x0008, "Menu Item"}};
  for (const Case& c : cases) {
    cMenuItem e;
    e.flags = c.flags;
    EXPECT_STREQ(e.typeString(), c.type) << c.flags;
  }
}

TEST(MenuBuffer, OneCommandEntryIsThirtyEightBytes) {
  cMenu menu;
  menu.append(entry("저장", 0, "Proc", "P1"));
  cBuffer buffer;
  menu.toBuffer(buffer);
  Bytes want;
  // The first word is 100 and the second the number of entries. The entry follows: caption 4 + 4
  // bytes (two per Korean syllable), two 16-bit words, action name 4 + 4, parameter 4 + 2 and the
  // length of an empty text, so 8 + 8 + 4 + 8 + 6 + 4 = 38.
  put32(want, 100);
  put32(want, 1);
  putText(want, "저장");
  put16(want, 0);
  put16(want, 0);
  putText(want, "Proc");
  putText(want, "P1");
  put32(want, 0);
  ASSERT_EQ(want.size(), 38u);
  EXPECT_EQ(bytesOf(buffer), want);
}

TEST(MenuBuffer, RoundTripKeepsEveryStoredField) {
  cMenu menu;
  menu.setName("주메뉴");
  menu.append(entry("파일", MENUITEM_POPUP, "파일메뉴"));
  menu.append(entry("", MENUITEM_SEPARATOR, ""));
  menu.append(entry("보내기", 0x0008, "", "", "SEND"));
  // Above 32767, so the 16-bit field has to be read back as unsigned.
  menu.item(2)->commandId = 50007;
  cBuffer buffer;
  menu.toBuffer(buffer);
  cMenu back;
  // The menu's name is not part of the buffer and must be left alone by reading.
  back.setName("그대로");
  ASSERT_TRUE(back.fromBuffer(buffer));
  EXPECT_EQ(textOf(back.name()), "그대로");
  ASSERT_EQ(back.count(), 3);
  EXPECT_EQ(textOf(back.item(0)->caption), "파일");
  EXPECT_EQ(back.item(0)->flags, MENUITEM_POPUP);
  EXPECT_EQ(textOf(back.item(0)->action.name()), "파일메뉴");
  EXPECT_EQ(back.item(1)->flags, MENUITEM_SEPARATOR);
  EXPECT_EQ(back.item(2)->commandId, 50007);
  EXPECT_EQ(textOf(back.item(2)->text), "SEND");
  cBuffer again;
  back.toBuffer(again);
  EXPECT_EQ(bytesOf(again), bytesOf(buffer));
}

TEST(MenuBuffer, EmptyMenusAndEmptyBuffers) {
  cMenu empty;
  cBuffer buffer;
  empty.toBuffer(buffer);
  EXPECT_EQ(buffer.size(), 0);
  cMenu back;
  back.append(entry("x", 0, "Proc"));
  EXPECT_TRUE(back.fromBuffer(buffer));
  EXPECT_EQ(back.count(), 0);
  // The first byte is zero although the first 32-bit word, 0x03020100, is not. Such a buffer
  // counts as an empty menu, not as a damaged one.
  Bytes zeroFirst = {0, 1, 2, 3, 4};
  EXPECT_TRUE(back.fromBuffer(bufferOf(zeroFirst)));
  EXPECT_EQ(back.count(), 0);
}

TEST(MenuBuffer, OlderFormIsToldByItsFirstWord) {
  Bytes b;
  // The older form starts directly with the number of entries where the newer one has 100, and its
  // entries end after the parameter, without the text field.
  put32(b, 2);
  for (const char* caption : {"가", "나"}) {
    putText(b, caption);
    put16(b, 0);
    put16(b, 0);
    putText(b, "RunStored");
    putText(b, "P1");
  }
  cMenu menu;
  ASSERT_TRUE(menu.fromBuffer(bufferOf(b)));
  ASSERT_EQ(menu.count(), 2);
  EXPECT_EQ(textOf(menu.item(1)->caption), "나");
  EXPECT_EQ(textOf(menu.item(1)->text), "");
  // Renewed after reading: the old name is a procedure action now.
  EXPECT_EQ(textOf(menu.item(0)->action.name()), "Proc");
  EXPECT_EQ(menu.item(0)->action.type(), ACT_PROC);
}

TEST(MenuBuffer, ABufferCutInsideTheThirdEntryKeepsTwoUnrenewed) {
  cMenu menu;
  for (const char* caption : {"가", "나", "다"}) menu.append(entry(caption, 0, "RunStored", "P1"));
  cBuffer whole;
  menu.toBuffer(whole);
  Bytes cut = bytesOf(whole);
  // Every cut inside the third entry, down to its caption's length word.
  size_t thirdStart = 8 + 2 * (4 + 2 + 2 + 2 + 4 + 9 + 4 + 2 + 4);
  // Each entry takes 33 bytes (caption 6, two words 4, "RunStored" 13, "P1" 6, empty text 4), so
  // the third starts at 8 + 66 = 74.
  for (size_t size = thirdStart + 1; size < cut.size(); ++size) {
    Bytes part(cut.begin(), cut.begin() + static_cast<long>(size));
    cMenu back;
    EXPECT_FALSE(back.fromBuffer(bufferOf(part))) << size;
    ASSERT_EQ(back.count(), 2) << size;
    // Old names are renewed only once the whole buffer has been read, so a failed reading leaves
    // "RunStored" in the entries it kept.
    EXPECT_EQ(textOf(back.item(0)->action.name()), "RunStored");
  }
}

TEST(MenuBuffer, ALengthPastTheEndOrTooLongStopsTheReading) {
  Bytes b;
  put32(b, 100);
  put32(b, 1);
  // No bytes follow this length, and adding it to the reading position of 12 would overflow a
  // signed 32-bit number, so a bounds check has to compare it with what is left.
  put32(b, 0x7FFFFFFF);
  cMenu menu;
  EXPECT_FALSE(menu.fromBuffer(bufferOf(b)));
  Bytes longText;
  put32(longText, 100);
  put32(longText, 1);
  putText(longText, std::string(10000, 'a'));
  EXPECT_FALSE(menu.fromBuffer(bufferOf(longText)));
  EXPECT_EQ(menu.count(), 0);
}

TEST(MenuList, MissingNamesEmptyTheOutputAndFailWithTheirMessage) {
  cMenuList list;
  cMenu one;
  one.append(entry("첫째", 0, "Proc"));
  ASSERT_EQ(list.add("M", one), 1);
  cMenu out;
  // Put there so that the count of 0 after the failed lookup proves the output was emptied.
  out.append(entry("남은것", 0, "Proc"));
  qoErrorClear();
  EXPECT_EQ(list.item("없음", out), 0);
  EXPECT_EQ(out.count(), 0);
  EXPECT_EQ(errorMessage(), "Specified menu name does not exist.");
  EXPECT_EQ(list.item(5, out), 0);
  EXPECT_EQ(errorMessage(), "Specified menu name does not exist.");
  EXPECT_EQ(list.remove("없음"), 0);
  EXPECT_EQ(list.add("", one), 0);
  EXPECT_EQ(errorMessage(), "Menu name is not specified.");
  qoErrorClear();
}

// Holds the definitions a build may ask for, by name. The error state is shared by the whole
// process, so it is cleared after each test to keep an expected failure from reaching the next
// one.
class MenuBuilding : public ::testing::Test {
 protected:
  std::map<std::string, cMenu> definitions;
  cMenuLookup lookup = [this](const char* name, cMenu& out) {
    auto found = definitions.find(name);
    // qoErrorSetMsg answers 0, so this both sets the message and reports the failure.
    if (found == definitions.end()) return qoErrorSetMsg("Specified menu name does not exist.");
    out = found->second;
    return 1;
  };
  void TearDown() override { qoErrorClear(); }
  // The buffer starts as zeros, so an entry without text gives an empty string. Entries are
  // addressed by position because a popup has no command id to ask for.
  static std::string menuText(HMENU menu, int position) {
    char text[64] = {};
    GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
    return text;
  }
};

// Numbers are given in depth-first order: the popup's entries come before the rest of the bar, so
// 열기 is 50000, 보내기 50001 and 끝 50002. Neither the separator nor the popup itself uses up a number.
TEST_F(MenuBuilding, ABarNumbersItsCommandsFrom50000AndBuildsPopupsByName) {
  definitions["주"].append(entry("파일", MENUITEM_POPUP, "파일메뉴"));
  definitions["주"].append(entry("끝", 0, "ExitProgram"));
  definitions["파일메뉴"].append(entry("열기", 0, "OpenFile", "\"a.qfm\""));
  definitions["파일메뉴"].append(entry("", MENUITEM_SEPARATOR, ""));
  definitions["파일메뉴"].append(entry("보내기", 0, "", "", "SEND"));
  cMenuBuild build;
  ASSERT_EQ(build.build("주", true, lookup), 1) << errorMessage();
  HMENU bar = build.menu();
  ASSERT_EQ(GetMenuItemCount(bar), 2);
  EXPECT_EQ(menuText(bar, 0), "파일");
  HMENU file = GetSubMenu(bar, 0);
  ASSERT_EQ(GetMenuItemCount(file), 3);
  EXPECT_EQ(GetMenuItemID(file, 0), 50000u);
  EXPECT_EQ(GetMenuItemID(file, 2), 50001u);
  EXPECT_EQ(GetMenuItemID(bar, 1), 50002u);
  const cMenuItem* chosen = build.command(50001);
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(textOf(chosen->text), "SEND");
  EXPECT_EQ(chosen->action.type(), ACT_NONE);
  EXPECT_EQ(build.command(50002)->action.type(), ACT_EXIT_PROGRAM);
  // An id the build did not give out answers null, so callers must test the pointer before using
  // the entry.
  EXPECT_EQ(build.command(1000), nullptr);
  EXPECT_EQ(build.command(0), nullptr);
}

// The second argument of build selects the numbering: false starts at 1000 instead of 50000. The
// entry's 0x0008 flag is also expected on the window menu item.
TEST_F(MenuBuilding, APopupNumbersFrom1000) {
  definitions["P"].append(entry("하나", 0, "Proc", "P1"));
  definitions["P"].append(entry("둘", 0x0008, "Proc", "P2"));
  cMenuBuild build;
  ASSERT_EQ(build.build("P", false, lookup), 1);
  EXPECT_EQ(GetMenuItemID(build.menu(), 0), 1000u);
  EXPECT_EQ(GetMenuItemID(build.menu(), 1), 1001u);
  EXPECT_TRUE(GetMenuState(build.menu(), 1, MF_BYPOSITION) & 0x0008);
  EXPECT_EQ(textOf(build.command(1001)->action.param()), "P2");
}

// "nopopupname" opens "nameless", yet the popup's own message is expected, so the caption is
// checked before the submenu is loaded. A separator alone does not count as an item, and a menu
// that opens itself is stopped by the limit of 100 menus.
TEST_F(MenuBuilding, FailuresGiveTheirMessageAndTheTask) {
  definitions["nameless"].append(entry("", 0, "Proc"));
  definitions["nopopupname"].append(entry("", MENUITEM_POPUP, "nameless"));
  definitions["onlysep"].append(entry("", MENUITEM_SEPARATOR, ""));
  definitions["loop"].append(entry("돌기", MENUITEM_POPUP, "loop"));
  struct Case {
    const char* name;
    const char* message;
  } cases[] = {
      {"nameless", "No Menu Item Name."},
      {"nopopupname", "No Pop-up Menu Name."},
      {"onlysep", "No Menu Item."},
      {"없는메뉴", "Specified menu name does not exist."},
      {"loop", "A menu opens more than 100 menus."},
  };
  for (const Case& c : cases) {
    qoErrorClear();
    cMenuBuild build;
    EXPECT_EQ(build.build(c.name, true, lookup), 0) << c.name;
    EXPECT_EQ(build.menu(), nullptr);
    EXPECT_EQ(errorMessage(), c.message) << c.name;
    // errorMessage() compares the bare message, while the full text from qoErrorGetMsg also names
    // the task that failed.
    EXPECT_NE(std::string(qoErrorGetMsg().data()).find("Load menu"), std::string::npos);
  }
}

TEST_F(MenuBuilding, ClearingDestroysTheWindowMenusAndReleaseHandsThemOver) {
  definitions["주"].append(entry("파일", MENUITEM_POPUP, "파일메뉴"));
  definitions["파일메뉴"].append(entry("열기", 0, "Proc"));
  cMenuBuild build;
  ASSERT_EQ(build.build("주", true, lookup), 1);
  HMENU bar = build.menu();
  // The submenu handle has to be fetched before clear(), since the bar can no longer be asked for
  // it afterwards.
  HMENU file = GetSubMenu(bar, 0);
  build.clear();
  EXPECT_FALSE(IsMenu(bar));
  EXPECT_FALSE(IsMenu(file));
  ASSERT_EQ(build.build("주", true, lookup), 1);
  // release() passes the window menu to the caller but keeps the command entries, so chosen ids
  // can still be resolved. A later clear() no longer touches the menu, and the caller has to
  // destroy it.
  HMENU kept = build.release();
  EXPECT_NE(build.command(50000), nullptr);
  build.clear();
  EXPECT_TRUE(IsMenu(kept));
  DestroyMenu(kept);
}

}  // namespace
