// The form object: its cleared state, copying, the saved design state,
// event slots, children, names and the small rules of its accessors.
#include "forms/user_item.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/dib_layout.h"
#include "core/event.h"
#include "core/memory.h"
#include "core/messages.h"
#include "language/actions/action.h"

namespace {

// Checks a cUserItem by itself: what it starts with, what a copy takes along, how its design state
// is saved and swapped, and what it owns. Ownership runs through most of it: an item frees its
// children, actions and attached control, while pictures are shared between items. The helpers
// return fresh objects and bitmaps that belong to the caller until an item takes them. The tests
// share only the counter freedControls, which is set back to 0 for each kind of control.
cUserItem* namedChild(uint16_t kind, const char* name) {
  cUserItem* item = newObject();
  item->setType(kind);
  item->setName(name);
  return item;
}

// A packed 1 x 1 bitmap of 24 bits, allocated as the picture value wants.
constexpr int32_t kTinyBitmapSize = 40 + 4;
// The block is 40 header bytes and one pixel row. A 24-bit pixel takes 3 bytes and rows are padded
// to a multiple of 4, which gives 4. Tests pass the block to setImage or setImageMask, which take
// it over, so no test frees it.
void* tinyBitmap() {
  const int32_t bytes = kTinyBitmapSize;
  unsigned char* block = static_cast<unsigned char*>(qo_malloc(bytes));
  // Zeroing first leaves the padding byte and the untouched pixel bytes with a known value.
  std::memset(block, 0, bytes);
  qodib::putInfoHeader(block, 1, 1, 24, 4);
  block[40] = 0x11;  // the pixel
  return block;
}

TEST(UserItemState, NewObjectHasTheClearedValues) {
  cUserItem* item = newObject();
  EXPECT_EQ(item->type(), 0);
  EXPECT_EQ(item->contentState, 0);
  EXPECT_EQ(item->colorText(), 0u);
  EXPECT_EQ(item->colorFill(), 0xFFFFFFu);
  EXPECT_EQ(item->colorBorder(), 0u);
  EXPECT_EQ(item->flags(), 0u);
  // The empty value is -1 because 0 is a valid field number.
  EXPECT_EQ(item->fieldNo, -1);
  // The saved design state starts with the same white fill as the live one, not with zero.
  EXPECT_EQ(item->saved.fillColor, 0xFFFFFFu);
  EXPECT_EQ(item->wndType(), ITEMWND_NONE);
  EXPECT_EQ(item->faceName[0], '\0');
  EXPECT_FALSE(item->font());
  EXPECT_FALSE(item->window);
  EXPECT_EQ(item->childCount(), 0);
  for (int slot = 0; slot < kItemEventSlots; ++slot) {
    EXPECT_EQ(item->eventNo(slot), 0);
    EXPECT_EQ(item->eventActionAt(slot), nullptr);
  }
  // This object was never appended to a parent, so the test must delete it. Deleting null is
  // allowed.
  deleteObject(item);
  deleteObject(nullptr);
}

TEST(UserItemState, ClearFreesChildrenAndActionsAndResetsEveryValue) {
  cUserItem item;
  // The values are moved away from their cleared state first, so a member that clear() forgets
  // would show up below.
  item.setType(ITEM_BUTTON);
  item.rect = {1, 2, 3, 4};
  item.setColorBFT(5, 6, 7);
  item.setFlags(0x42);
  item.setBorder(BORDER_RAISED);
  std::strcpy(item.faceName, "Arial");
  item.caption = "OK";
  item.propertyText[4] = "p5";
  item.fieldNo = 3;
  item.valueText = "v";
  item.intValue = 9;
  item.setWndType(ITEMWND_BUTTON);
  item.outsideRoot = 1;
  item.drawMode = ITEMDRAW_PRINT;
  item.eventSetAction(EVENT_CLICK, "Close", "");
  item.appendChild(newObject());
  // Saving comes after the changes, so the saved state holds the flags 0x42 and the later checks
  // of item.saved prove that clear() resets it as well.
  item.orgSave();

  item.clear();

  EXPECT_EQ(item.type(), 0);
  EXPECT_EQ(item.GetX(), 0);
  EXPECT_EQ(item.GetCy(), 0);
  EXPECT_EQ(item.colorFill(), 0xFFFFFFu);
  EXPECT_EQ(item.colorText(), 0u);
  EXPECT_EQ(item.flags(), 0u);
  EXPECT_EQ(item.border(), BORDER_NONE);
  EXPECT_STREQ(item.faceName, "");
  EXPECT_TRUE(item.caption.isBlank());
  EXPECT_TRUE(item.propertyText[4].isBlank());
  EXPECT_EQ(item.fieldNo, -1);
  EXPECT_TRUE(item.valueText.isBlank());
  EXPECT_EQ(item.intValue, 0);
  EXPECT_EQ(item.wndType(), ITEMWND_NONE);
  EXPECT_EQ(item.outsideRoot, 0u);
  EXPECT_EQ(item.drawMode, ITEMDRAW_RUN);
  EXPECT_EQ(item.saved.flags, 0u);
  EXPECT_EQ(item.saved.fillColor, 0xFFFFFFu);
  EXPECT_EQ(item.childCount(), 0);
  EXPECT_FALSE(item.hasEvent(EVENT_CLICK));
  EXPECT_EQ(item.eventNo(0), 0);
}

TEST(UserItemState, WindowKindsOfSixteenAndAboveAreStoredAsNone) {
  const struct {
    int32_t given;
    int32_t stored;
  } cases[] = {{0, 0}, {1, 1}, {8, 8}, {15, 15}, {16, 0}, {1000, 0}, {-1, 0}};
  for (const auto& c : cases) {
    cUserItem item;
    // The kind starts at 7, so a stored 0 shows that a value out of range is written as none and
    // does not leave the old kind in place.
    item.setWndType(7);
    item.setWndType(c.given);
    EXPECT_EQ(item.wndType(), c.stored) << c.given;
  }
}

TEST(UserItemState, BorderWidthAndVisibilityByStyle) {
  // Width and visibility are separate answers: styles 4, 6 and 100 have width 0 and still count as
  // visible. Style 0 is the one that does not.
  const struct {
    uint16_t style;
    int width;
    int visible;
  } cases[] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 1}, {3, 2, 1}, {4, 0, 1}, {5, 2, 1}, {6, 0, 1}, {100, 0, 1}};
  for (const auto& c : cases) {
    cUserItem item;
    item.setBorder(c.style);
    EXPECT_EQ(item.borderWidth(), c.width) << c.style;
    EXPECT_EQ(item.isBorderVisible(), c.visible) << c.style;
    // The transparent flag hides the border whatever its style.
    item.addFlag(ITEMF_TRANSPARENT);
    EXPECT_EQ(item.isBorderVisible(), 0) << c.style;
  }
}

TEST(UserItemState, GeometryColoursAndFlags) {
  cUserItem item;
  // The right edge lies left of the left edge, and GetCx returns the plain difference 10 - 50 =
  // -40. Sizes can therefore be negative, and a caller must not assume an ordered rectangle.
  item.rect = {50, 20, 10, 80};
  EXPECT_EQ(item.GetX(), 50);
  EXPECT_EQ(item.GetY(), 20);
  EXPECT_EQ(item.GetCx(), -40);
  EXPECT_EQ(item.GetCy(), 60);

  item.setColorBFT(0x0000FF, 0x00FF00, 0xFF0000);
  EXPECT_EQ(item.colorBorder(), 0x0000FFu);
  EXPECT_EQ(item.colorFill(), 0x00FF00u);
  EXPECT_EQ(item.colorText(), 0xFF0000u);
  // The index order is the reverse of the argument order above: setColorBFT takes border, fill and
  // text, while setColor uses 0 for text, 1 for fill and 2 for border.
  item.setColor(0, 1);
  item.setColor(1, 2);
  item.setColor(2, 3);
  // Indexes 3 and -1 are ignored; otherwise one of the colours would now be 4 or 5.
  item.setColor(3, 4);
  item.setColor(-1, 5);
  EXPECT_EQ(item.colorText(), 1u);
  EXPECT_EQ(item.colorFill(), 2u);
  EXPECT_EQ(item.colorBorder(), 3u);

  item.setFlags(ITEMF_HIDDEN);
  item.addFlag(ITEMF_NOPRINT);
  // Toggling flips each bit of the mask separately: HIDDEN was set and goes off, PASSWORD was
  // clear and goes on, and NOPRINT is untouched.
  item.toggleFlag(ITEMF_HIDDEN | ITEMF_PASSWORD);
  EXPECT_EQ(item.flags(), ITEMF_NOPRINT | ITEMF_PASSWORD);
  // One matching bit is enough: HIDDEN is off, yet the combined mask is still found. Code that
  // needs all bits must test them one at a time.
  EXPECT_TRUE(item.hasFlag(ITEMF_PASSWORD | ITEMF_HIDDEN));
  EXPECT_FALSE(item.hasFlag(ITEMF_HIDDEN));
  item.removeFlag(ITEMF_NOPRINT);
  EXPECT_EQ(item.flags(), ITEMF_PASSWORD);
  EXPECT_TRUE(item.isEnabled());
  // Disabling is one more flag bit, so it must leave PASSWORD alone.
  item.disable();
  EXPECT_TRUE(item.isDisabled());
  EXPECT_EQ(item.flags(), ITEMF_PASSWORD | ITEMF_DISABLED);
  item.enable();
  EXPECT_FALSE(item.isDisabled());

  item.drawMode = ITEMDRAW_DESIGN;
  EXPECT_TRUE(item.isDesigning());
  EXPECT_FALSE(item.isPrinting());
  item.drawMode = ITEMDRAW_PRINT;
  EXPECT_TRUE(item.isPrinting());
}

TEST(UserItemCopy, CopiesTheDesignButNotChildrenPropertyBlockOrLiveControl) {
  cUserItem source;
  // Each member gets a value that differs from its cleared one, so a member left out of the copy
  // constructor fails its check. A new member needs a line here and one among the checks.
  source.setType(ITEM_FIELD);
  source.contentState = CONTENT_FILE;
  source.rect = {1, 2, 30, 40};
  source.setColorBFT(7, 8, 9);
  source.setFlags(ITEMF_PASSWORD);
  source.setBorder(BORDER_SUNKEN);
  source.lineStyle = 2;
  source.lineWidth = 3;
  source.fontSize = 12;
  source.fontWeight = 700;
  source.italic = 1;
  source.underline = 1;
  std::strcpy(source.faceName, "Dotum");
  source.textLayout = 5;
  source.pictureZoom = 100;
  source.repeatAcross = 2;
  source.repeatDown = 3;
  source.dataType = 4;
  source.displayFormat = 1;
  source.decimals = 2;
  source.name = "Field1";
  source.caption = "cap";
  source.source = "NAME";
  // Each text gets its own index, "p0", "p1" and so on, so a mixed-up index would be noticed.
  for (int i = 0; i < kItemPropertyTexts; ++i) source.propertyText[i] = cString("p") + i;
  source.description = "note";
  source.eventSetAction(EVENT_UPDATED, "Proc", "check;1");
  source.fieldNo = 4;
  // The number is only compared with the copy's handle; no font is created for it.
  source.fontHandle = HFONT(9);
  source.charSet = 129;
  source.pitchAndFamily = 2;
  source.linePoints[2] = 77;
  source.valueText = "value";
  source.viewText = " ";
  source.valueBeforeScript = "before";
  source.intValue = 5;
  source.controlKind = ITEMWND_EDIT;
  source.runWords[0] = source.outsideRoot = 1;
  source.runRect = {3, 4, 5, 6};
  source.richText.copyIn("rtf", 3);
  source.propertyBlock.copyIn("chart", 5);
  source.setImage(tinyBitmap(), kTinyBitmapSize);
  source.appendChild(newObject());

  cUserItem copy(source);

  EXPECT_EQ(copy.type(), ITEM_FIELD);
  EXPECT_EQ(copy.contentState, CONTENT_FILE);
  // The width is 30 - 1 = 29.
  EXPECT_EQ(copy.GetCx(), 29);
  EXPECT_EQ(copy.colorText(), 9u);
  EXPECT_EQ(copy.flags(), ITEMF_PASSWORD);
  EXPECT_EQ(copy.border(), BORDER_SUNKEN);
  EXPECT_EQ(copy.lineStyle, 2);
  EXPECT_EQ(copy.lineWidth, 3);
  EXPECT_EQ(copy.fontSize, 12);
  EXPECT_EQ(copy.fontWeight, 700);
  EXPECT_EQ(copy.italic, 1);
  EXPECT_EQ(copy.underline, 1);
  EXPECT_STREQ(copy.faceName, "Dotum");
  EXPECT_EQ(copy.textLayout, 5);
  EXPECT_EQ(copy.pictureZoom, 100);
  EXPECT_EQ(copy.repeatAcross, 2);
  EXPECT_EQ(copy.repeatDown, 3);
  EXPECT_EQ(copy.dataType, 4);
  EXPECT_EQ(copy.displayFormat, 1);
  EXPECT_EQ(copy.decimals, 2);
  EXPECT_STREQ(copy.name, "Field1");
  EXPECT_STREQ(copy.caption, "cap");
  EXPECT_STREQ(copy.source, "NAME");
  EXPECT_STREQ(copy.propertyText[4], "p4");
  EXPECT_STREQ(copy.description, "note");
  EXPECT_EQ(copy.fieldNo, 4);
  EXPECT_EQ(copy.fontHandle, HFONT(9));
  EXPECT_EQ(copy.charSet, 129);
  EXPECT_EQ(copy.pitchAndFamily, 2);
  EXPECT_EQ(copy.linePoints[2], 77);
  EXPECT_STREQ(copy.valueText, "value");
  EXPECT_STREQ(copy.viewText, " ");
  // Both items point at the same bitmap, unlike the rich text below, which gets a block of its
  // own.
  EXPECT_EQ(copy.image().dib(), source.image().dib());  // shared picture
  ASSERT_EQ(copy.richText.size(), 3);
  EXPECT_NE(copy.richText.dataptr(), source.richText.dataptr());  // its own block
  EXPECT_EQ(copy.runRect.bottom, 6);

  cAction action;
  EXPECT_EQ(copy.findAction(EVENT_UPDATED, action), ACT_PROC);
  EXPECT_STREQ(action.param(), "check;1");
  // Each item frees its own actions, so two items holding one pointer would free it twice.
  EXPECT_NE(copy.eventActionAt(0), source.eventActionAt(0));  // a deep copy

  // From here on come the parts a copy leaves behind: children, the property block and the values
  // that belong to a running form. They start out cleared even though the source had them set.
  EXPECT_EQ(copy.childCount(), 0);
  EXPECT_EQ(copy.propertyBlock.size(), 0);
  EXPECT_TRUE(copy.valueBeforeScript.isBlank());
  EXPECT_EQ(copy.intValue, 0);
  EXPECT_EQ(copy.wndType(), ITEMWND_NONE);
  EXPECT_EQ(copy.runWords[0], 0u);
  EXPECT_EQ(copy.outsideRoot, 0u);
}

TEST(UserItemCopy, AssignmentFreesActionsOfSlotsEmptyInTheSourceAndKeepsOwnChildren) {
  cUserItem source;
  source.eventSetAction(EVENT_CLICK, "Close", "");
  cUserItem target;
  // The target fills slots 0 and 1, the source only slot 0. Assignment has to overwrite the first
  // and empty the second, or EVENT_CLOSE would survive in slot 1.
  target.eventSetAction(EVENT_OPEN, "Proc", "a;1");
  target.eventSetAction(EVENT_CLOSE, "Proc", "b;1");
  // The target's child must outlive the assignment, which neither copies the source's children nor
  // frees the target's.
  target.appendChild(newObject());

  target = source;

  EXPECT_EQ(target.eventNo(0), EVENT_CLICK);
  EXPECT_TRUE(target.hasEvent(EVENT_CLICK));
  EXPECT_EQ(target.eventNo(1), 0);
  EXPECT_EQ(target.eventActionAt(1), nullptr);
  EXPECT_FALSE(target.hasEvent(EVENT_OPEN));
  EXPECT_EQ(target.childCount(), 1);
}

TEST(UserItemDesignState, OrgChangeSwapsAndTwiceRestores) {
  cUserItem item;
  item.contentState = CONTENT_PICTURE;
  item.setFlags(ITEMF_HIDDEN);
  item.rect = {1, 2, 3, 4};
  item.setColorBFT(1, 2, 3);
  item.source = "designed";
  item.description = "d1";
  // The first state goes into item.saved here, and the live members are then changed to values
  // that differ from it.
  item.orgSave();
  EXPECT_EQ(item.saved.rect.right, 3);
  EXPECT_STREQ(item.saved.source, "designed");

  item.contentState = CONTENT_TEXT;
  item.setFlags(0);
  item.rect = {10, 20, 30, 40};
  item.setColorBFT(4, 5, 6);
  item.source = "script";
  item.description = "d2";

  // The live and saved states trade places, so nothing is lost: left is 1 again and the saved left
  // becomes 10. A second call brings 10 back.
  item.orgChange();
  EXPECT_EQ(item.contentState, CONTENT_PICTURE);
  EXPECT_EQ(item.flags(), ITEMF_HIDDEN);
  EXPECT_EQ(item.GetX(), 1);
  EXPECT_EQ(item.colorBorder(), 1u);
  EXPECT_EQ(item.colorFill(), 2u);
  EXPECT_EQ(item.colorText(), 3u);
  EXPECT_STREQ(item.source, "designed");
  EXPECT_STREQ(item.description, "d1");
  EXPECT_EQ(item.saved.rect.left, 10);
  EXPECT_STREQ(item.saved.source, "script");

  item.orgChange();
  EXPECT_EQ(item.contentState, CONTENT_TEXT);
  EXPECT_EQ(item.GetX(), 10);
  EXPECT_EQ(item.colorText(), 6u);
  EXPECT_STREQ(item.source, "script");
  EXPECT_STREQ(item.description, "d2");
}

// The counter is global because the free function receives only the object and has no other way to
// report that it ran.
int freedControls = 0;
void countFree(void* object) {
  ++freedControls;
  // The cast is needed because deleting through a void pointer is undefined; the tests must
  // therefore attach only objects made with new int.
  delete static_cast<int*>(object);
}

// The item owns the control attached to it, whatever its kind: the control
// goes with deleteClass, with the next control attached and with the item.
TEST(UserItemControl, TheItemFreesTheControlItOwnsWhateverItsKind) {
  for (uint16_t kind : {ITEM_WORD, ITEM_CHART, ITEM_FIELD, ITEM_BUTTON, ITEM_CALENDAR}) {
    freedControls = 0;
    {
      // The item lives in an inner block, so its destructor has run by the time the last count is
      // checked.
      cUserItem item;
      item.setType(kind);
      void* object = new int(1);
      item.ownControl(object, countFree);
      // The handle is a made-up number. deleteClass has to reset it together with the control, or
      // the item would still seem to have a window.
      item.window = HWND(5);
      EXPECT_EQ(item.control(), object);
      item.deleteClass();
      EXPECT_EQ(item.control(), nullptr);
      EXPECT_FALSE(item.window);
      EXPECT_EQ(freedControls, 1) << kind;
      item.ownControl(new int(2), countFree);
      // Attaching a control frees the one it replaces. The count goes from 1 after deleteClass to
      // 2 here, and the third object stays attached.
      item.ownControl(new int(3), countFree);
      EXPECT_EQ(freedControls, 2) << "the control replaced is freed, kind " << kind;
      // The copy ends before the item does. If it shared the control, the free function would run
      // twice for one object and the final count would be 4, not 3.
      cUserItem copy(item);
      EXPECT_EQ(copy.control(), nullptr) << "a copy has no control of its own";
    }
    EXPECT_EQ(freedControls, 3) << "destruction frees the control of kind " << kind;
  }
}

TEST(UserItemControl, ChartsWithoutAChartEngineAttachNothing) {
  cUserItem chart;
  chart.setType(ITEM_CHART);
  chart.propertyBlock.copyIn("x", 1);
  // The property data alone does not make a chart: initChart returns 0 and no control is attached.
  EXPECT_EQ(chart.initChart(), 0);
  EXPECT_EQ(chart.control(), nullptr);
  cUserItem box;
  // For a kind that is not a chart the result is 0 as well.
  box.setType(ITEM_BOX);
  EXPECT_EQ(box.initChart(), 0);
}

TEST(UserItemImages, SetImageSharesTakesOverAndEmpties) {
  cUserItem item;
  item.setImage(tinyBitmap(), kTinyBitmapSize);
  ASSERT_FALSE(item.image().isEmpty());
  EXPECT_EQ(item.image().width(), 1);

  cUserItem other;
  // Passing an image shares its bitmap, while passing a block and its size hands the block over.
  // The same bitmap can also serve as a mask.
  other.setImage(item.image());
  EXPECT_EQ(other.image().dib(), item.image().dib());
  other.setImageMask(item.image());
  EXPECT_EQ(other.imageMask().dib(), item.image().dib());
  // Without arguments the call empties the mask, and the picture is not touched.
  other.setImageMask();
  EXPECT_TRUE(other.imageMask().isEmpty());
  other.setImageMask(tinyBitmap(), kTinyBitmapSize);
  EXPECT_FALSE(other.imageMask().isEmpty());

  // Emptying one item must not take the shared bitmap away from the other.
  item.setImage();
  EXPECT_TRUE(item.image().isEmpty());
  EXPECT_FALSE(other.image().isEmpty());

  // The item still holds a picture here, so a file that cannot be loaded leaves it empty and does
  // not keep the old one.
  other.setImage("/nonexistent/folder/picture.bmp");
  EXPECT_TRUE(other.image().isEmpty());
}

TEST(UserItemProperty, PropertyBlockCopiesInAndOut) {
  cUserItem item;
  cData in;
  in.copyIn("CHART", 5);
  item.setProperty(in);
  // The caller's block is overwritten after it was passed in. Getting "CHART" back shows that the
  // item keeps its own copy.
  in.copyIn("other", 5);
  cData out;
  item.property(out);
  ASSERT_EQ(out.size(), 5);
  // The string is built with an explicit length because the block is not said to end in a zero
  // byte.
  EXPECT_EQ(std::string(out.dataptr(), 5), "CHART");
}

TEST(UserItemChildren, AppendInsertChangeRemoveAndLookUp) {
  cUserItem root;
  root.setType(ITEM_BACKGROUND);
  // appendChild returns the index of the new child, and -1 for null, which adds nothing.
  EXPECT_EQ(root.appendChild(namedChild(ITEM_FIELD, "A")), 0);
  EXPECT_EQ(root.appendChild(namedChild(ITEM_FIELD, "C")), 1);
  // Inserting at 1 moves "C" from index 1 to 2.
  EXPECT_EQ(root.insertChild(1, namedChild(ITEM_LABEL, "B")), 1);
  EXPECT_EQ(root.appendChild(nullptr), -1);
  ASSERT_EQ(root.childCount(), 3);
  EXPECT_STREQ(root.child(0)->name, "A");
  EXPECT_STREQ(root.child(1)->name, "B");
  EXPECT_STREQ(root.child(2)->name, "C");
  EXPECT_EQ(root.child(3), nullptr);
  EXPECT_EQ(root.child(-1), nullptr);

  // The search ignores case, and a null name finds nothing.
  EXPECT_EQ(root.findChild("b"), root.child(1));
  EXPECT_EQ(root.findChild("D"), nullptr);
  EXPECT_EQ(root.findChild(nullptr), nullptr);

  // The old pointer is fetched before the change, since the parent no longer leads to that child
  // afterwards.
  cUserItem* replaced = root.child(0);
  cUserItem* replacement = namedChild(ITEM_BOX, "Z");
  EXPECT_EQ(root.changeChild(0, replacement), 0);
  EXPECT_EQ(root.child(0), replacement);
  deleteObject(replaced);  // changeChild handed it back to the caller

  // Later children move down, so "C" goes from index 2 to 1; a loop that removes by index has to
  // allow for that.
  root.removeChild(1);
  ASSERT_EQ(root.childCount(), 2);
  EXPECT_STREQ(root.child(1)->name, "C");
  // An index past the end is ignored.
  root.removeChild(5);
  EXPECT_EQ(root.childCount(), 2);
}

}  // namespace
