// The combo with columns and the colour list driven as a person drives them:
// opened with the mouse and Alt+Down, moved through with keys, chosen from,
// and painted with their columns and swatches.
#include "controls/column_combo.h"

#include <memory>

#include "control_windows.h"
#include "controls/color_combo.h"
#include "platform/controls/combo_box.h"
#include "platform/gdi/gdi.h"
#include "platform/window/keys.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window.h"

namespace {

using controltest::ControlWindows;
using controltest::str;

constexpr unsigned short kComboId = 9;

class ColumnCombo : public ControlWindows {
 protected:
  // Fills the combo and gives each item the value 7 plus the position add returned. In a sorted
  // combo that is the position at the moment of adding: of "다", "가", "나" the values are 7, 7 and
  // 8, since "가" goes in ahead of "다".
  std::unique_ptr<cCombo> make(int flags, std::initializer_list<const char*> items = {"서울\t02\t수도",
                                                                                     "부산\t051\t항구",
                                                                                     "대구\t053\t분지"}) {
    auto c = std::make_unique<cCombo>(parent, kComboId, flags);
    for (const char* item : items) {
      int at = c->add(item);
      c->setValue(at, 7 + at);
    }
    // The height of a drop-down combo includes its list, so the 300 is room for the dropped list.
    c->movesize(10, 10, 200, 22 + 300);
    c->show();
    ui.runUntilIdle();
    return c;
  }
  // The dropped list is a window of its own; clicks on items and pixel checks must go to it and
  // not to the combo.
  HWND listOf(const cCombo& c) { return qoplat::controls::ComboBox::of(c.wnd())->list; }
  // Keeps only the key notes, in the order they came, so that focus and other notifications don't
  // disturb the comparisons.
  std::vector<WPARAM> keysNoted() {
    std::vector<WPARAM> out;
    for (const auto& n : notes)
      if (n.code == NOTI_KEYDOWN) out.push_back(static_cast<WPARAM>(n.key));
    return out;
  }
};

TEST_F(ColumnCombo, IsAnOwnerDrawnDropDownListOfItsClassThatKeepsValuesWithItems) {
  auto c = make(0);
  char name[32] = "";
  GetClassNameA(c->wnd(), name, sizeof name);
  EXPECT_EQ(str(name), "qoCOMBOBOXCLASS");
  EXPECT_EQ(cCombo::of(c->wnd()), c.get());
  // The window answers WM_APP with the address of its C++ object, the same one cCombo::of finds.
  EXPECT_EQ(reinterpret_cast<cCombo*>(SendMessageA(c->wnd(), WM_APP, 0, 0)), c.get());
  EXPECT_EQ(SendMessageA(c->wnd(), WM_GETDLGCODE, 0, 0), 4);
  EXPECT_EQ(c->editWnd(), nullptr);
  EXPECT_EQ(c->count(), 3);
  EXPECT_EQ(c->valueOf(1), 8);
  EXPECT_EQ(c->curSel(), -1);
  EXPECT_EQ(str(c->text()), "");
  EXPECT_EQ(str(c->textOf(2)), "대구\t053\t분지");
  EXPECT_EQ(str(c->textOf(3)), "");
  // find wants the whole text with its tabs, while findFirst is content with the opening piece.
  // Both return -1 when nothing matches.
  EXPECT_EQ(c->find(-1, "부산\t051\t항구"), 1);
  EXPECT_EQ(c->find(-1, "부산"), -1);
  EXPECT_EQ(c->findFirst(-1, "부산"), 1);
  EXPECT_EQ(c->selectText(-1, "대"), 2);
  EXPECT_EQ(str(c->text()), "대구\t053\t분지");
  // A failed exact selection also drops the selection that was there: it goes from 2 to -1.
  EXPECT_EQ(c->selectTextExact(-1, "없는 곳"), -1);
  EXPECT_EQ(c->curSel(), -1);
  cArrayStr texts;
  texts.append("하나");
  texts.append("둘");
  // Replaces the contents instead of adding to them, so the count falls from 3 to 2.
  c->setContents(texts);
  EXPECT_EQ(c->count(), 2);
  EXPECT_EQ(str(c->textOf(1)), "둘");
  c.reset();
  auto sorted = make(kComboSorted, {"다", "가", "나"});
  EXPECT_EQ(str(sorted->textOf(0)), "가");
}

TEST_F(ColumnCombo, ClosedItHandsTheNavigationKeysToItsParentAndOpenItKeepsThem) {
  auto c = make(0);
  c->select(0);
  SetFocus(c->wnd());
  ui.runUntilIdle();
  notes.clear();
  pressKey(VK_DOWN);
  pressKey(VK_RETURN);
  // Both keys went to the parent and neither moved the selection, which is still 0.
  EXPECT_EQ(keysNoted(), (std::vector<WPARAM>{VK_DOWN, VK_RETURN}));
  EXPECT_EQ(c->curSel(), 0);
  ui.pressKey(VK_DOWN, {VK_MENU});
  ui.runUntilIdle();
  ASSERT_TRUE(c->isDropped());
  notes.clear();
  // In the open list the key moves from item 0 to item 1, which Return then takes. Tab and Right
  // are still passed to the parent while the list is open.
  pressKey(VK_DOWN);
  EXPECT_TRUE(keysNoted().empty());
  pressKey(VK_TAB);
  pressKey(VK_RIGHT);
  EXPECT_EQ(keysNoted(), (std::vector<WPARAM>{VK_TAB, VK_RIGHT}));
  pressKey(VK_RETURN);
  EXPECT_FALSE(c->isDropped());
  EXPECT_EQ(c->curSel(), 1);
  EXPECT_EQ(str(c->text()), "부산\t051\t항구");
}

TEST_F(ColumnCombo, IsModifiedOnlyOnceThePersonPicksAnotherItem) {
  auto c = make(0);
  // Selecting by text from code doesn't count as a change by the person, so the flag stays 0 until
  // the click on the list.
  c->setText("서울\t02\t수도");
  EXPECT_EQ(c->curSel(), 0);
  EXPECT_EQ(c->isModified(), 0);
  click(c->wnd(), 190, 10);  // the button opens the list
  ASSERT_TRUE(c->isDropped());
  HWND list = listOf(*c);
  // Aims at the middle of the third item: with an item height of 16, y would be 2 * 16 + 8 = 40.
  click(list, 20, c->itemHeight() * 2 + c->itemHeight() / 2);
  EXPECT_FALSE(c->isDropped());
  EXPECT_EQ(c->curSel(), 2);
  EXPECT_EQ(c->isModified(), 1);
  c->clearModify();
  EXPECT_EQ(c->isModified(), 0);
}

TEST_F(ColumnCombo, AnEditableComboHandsTabAndClosedListKeysOnFromItsEdit) {
  auto c = make(kComboEditable);
  ASSERT_NE(c->editWnd(), nullptr);
  SetFocus(c->editWnd());
  ui.runUntilIdle();
  EXPECT_EQ(codes().back(), WPARAM(NOTI_ACTIVATED));
  notes.clear();
  ui.typeText("제주");
  ui.runUntilIdle();
  EXPECT_EQ(str(c->text()), "제주");
  EXPECT_EQ(c->isModified(), 1);
  pressKey(VK_TAB);
  pressKey(VK_UP);
  pressKey(VK_LEFT);  // moves the caret in the edit
  // Left is missing from the notes because the edit keeps it for itself, and Up has not replaced
  // the typed text with an item.
  EXPECT_EQ(keysNoted(), (std::vector<WPARAM>{VK_TAB, VK_UP}));
  EXPECT_EQ(str(c->text()), "제주");
  // Setting the text from code clears the modified flag that typing had set.
  c->setText("부산\t051\t항구");
  EXPECT_EQ(c->isModified(), 0);
}

TEST_F(ColumnCombo, ColumnsDrawTheirPiecesAndAColumnOfNoWidthHidesItsPiece) {
  // All three pieces have the same text, so a blank column can only come from its width. The
  // columns start at 0, 80 and 120, and the rectangles below stay two pixels inside those edges.
  auto c = make(0, {"WWW\tWWW\tWWW"});
  c->setColumnWidth(0, 80);
  c->setColumnWidth(1, 40);
  c->setColumnWidth(2, 0);
  c->setFillColor(RGB(255, 255, 255));
  c->select(0);
  ui.runUntilIdle();
  c->showDropDown();
  ui.runUntilIdle();
  HWND list = listOf(*c);
  int h = c->itemHeight();
  // The item is not lit: the list's first item is drawn in the fill colour.
  SendMessageA(list, LB_SETCURSEL, WPARAM(-1), 0);
  InvalidateRect(list, nullptr, TRUE);
  ui.runUntilIdle();
  EXPECT_GT(inked(list, RECT{2, 1, 78, h}, RGB(255, 255, 255)), 10);
  EXPECT_GT(inked(list, RECT{82, 1, 118, h}, RGB(255, 255, 255)), 10);
  EXPECT_EQ(inked(list, RECT{122, 1, 190, h}, RGB(255, 255, 255)), 0);
  c.reset();
  auto single = make(kComboSingleColumn);
  // A single-column combo ignores widths and alignments given to it: column 0 stays at 1000 and
  // column 1 keeps alignment 0.
  single->setColumnWidth(0, 5);
  EXPECT_EQ(single->columnSet().width(0), 1000);
  single->align(1, 3);
  EXPECT_EQ(single->columnSet().alignment(1), 0);
}

TEST_F(ColumnCombo, PicturesOfTheClosedAndTheDroppedList) {
  auto c = make(0);
  c->setColumnWidth(0, 60);
  c->setColumnWidth(1, 50);
  c->align(1, kAlignRight);
  c->select(1);
  ui.runUntilIdle();
  EXPECT_TRUE(ui.writePng(parent, QO_TEST_BINARY_DIR "/column_combo_closed.png"));
  SetFocus(c->wnd());
  c->showDropDown();
  ui.runUntilIdle();
  EXPECT_TRUE(ui.writePng(listOf(*c), QO_TEST_BINARY_DIR "/column_combo_dropped.png"));
}

// Holds a colour combo that draws its items through its parent, so the fixture has to route the
// owner-draw messages back to it.
class ColourList : public ControlWindows {
 protected:
  void SetUp() override {
    ControlWindows::SetUp();
    colours = std::make_unique<cColorCombo>(parent, 12);
    // The handler reads colours at each call and declines when it is null. That matters at the end
    // too: reset clears the pointer before it deletes the combo, so a message sent during
    // destruction finds no object.
    ownerDraw = [this](UINT msg, WPARAM, LPARAM lParam) {
      if (msg == WM_MEASUREITEM) return colours && colours->measureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
      auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      return colours && d->CtlID == 12 && colours->drawItem(d);
    };
    MoveWindow(colours->wnd(), 10, 10, 150, 22 + 300, TRUE);
    ShowWindow(colours->wnd(), SW_SHOW);
    ui.runUntilIdle();
  }
  void TearDown() override { colours.reset(); }
  std::unique_ptr<cColorCombo> colours;
};

TEST_F(ColourList, HoldsSixteenNamedColoursAndOtherAndAnswersWhiteForNothing) {
  EXPECT_EQ(SendMessageA(colours->wnd(), CB_GETCOUNT, 0, 0), 17);
  EXPECT_EQ(colours->curSel(), -1);
  EXPECT_EQ(colours->color(), COLORREF(0xFFFFFF));
  colours->setCurSel(0x808000);
  EXPECT_EQ(colours->curSel(), 3);
  EXPECT_EQ(colours->color(), COLORREF(0x808000));
  // One step away from pure green is no match: the lookup is exact and clears the selection
  // instead of taking the nearest colour.
  colours->setCurSel(0x00FF01);
  EXPECT_EQ(colours->curSel(), -1);
  // A COLORREF keeps red in its lowest byte, so 0x0080FF reads as red 255, green 128, blue 0.
  // Colours without a name are written as those three numbers.
  struct Case {
    COLORREF colour;
    const char* name;
  } cases[] = {{0x808000, "쥐빛남색"}, {0x0080FF, "[255,128,0]"}, {0x000000, "검정"}, {0xFFFFFF, "흰색"},
               {0xC0C0C1, "[193,192,192]"}};
  for (const Case& c : cases) {
    cString name;
    qoGetColorName(c.colour, name);
    EXPECT_EQ(str(name), c.name);
  }
}

TEST_F(ColourList, ChoosingOtherByKeysYieldsTheOtherColourValue) {
  colours->setCurSel(0xFFFFFF);
  SetFocus(colours->wnd());
  ui.runUntilIdle();
  ui.pressKey(VK_DOWN, {VK_MENU});
  ui.runUntilIdle();
  // White is entry 15, so one step down reaches entry 16, the last of the 17.
  pressKey(VK_DOWN);
  pressKey(VK_RETURN);
  EXPECT_EQ(colours->curSel(), 16);
  EXPECT_EQ(colours->color(), kOtherColor);
}

TEST_F(ColourList, PictureOfTheDroppedListWithItsSwatches) {
  colours->setCurSel(0x0000FF);
  SetFocus(colours->wnd());
  colours->showDropDown();
  ui.runUntilIdle();
  HWND list = qoplat::controls::ComboBox::of(colours->wnd())->list;
  // The red entry's swatch, one pixel in.
  int h = static_cast<int>(SendMessageA(colours->wnd(), CB_GETITEMHEIGHT, 0, 0));
  // The list may have scrolled to show the selection, so the row of entry 12 is counted from the
  // top visible one. With a top index of 9 and a height of 16, y is 3 * 16 + 8 = 56.
  int top = static_cast<int>(SendMessageA(list, LB_GETTOPINDEX, 0, 0));
  EXPECT_EQ(ui.pixel(list, 4, (12 - top) * h + h / 2), COLORREF(0x0000FF));
  EXPECT_TRUE(ui.writePng(list, QO_TEST_BINARY_DIR "/colour_list_dropped.png"));
  EXPECT_TRUE(ui.writePng(parent, QO_TEST_BINARY_DIR "/colour_list_closed.png"));
}

}  // namespace
