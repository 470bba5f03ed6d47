// Event slots of form objects and the names of objects: unique names under
// a parent, the free-name check, names with their detail and kind names.
#include <gtest/gtest.h>

#include <string>

#include "core/event.h"
#include "core/messages.h"
#include "forms/user_item.h"
#include "language/actions/action.h"

namespace {

// Puts actions into the event slots of a cUserItem and reads them back, then checks how objects
// get, compare and display their names. An action goes in by event code through eventSetAction or
// by index through setEventSlot, and comes out by code through findAction or by index through
// eventNo, eventAction and eventActionAt. A slot with code 0 is free. The tests share no objects,
// so they can run in any order; the naming tests build their parent's children with the child
// helper.
TEST(UserItemEvents, SetFindAndClearAnAction) {
  cUserItem item;
  item.eventSetAction(EVENT_CLICK, "Macro", "find then go");
  EXPECT_TRUE(item.hasEvent(EVENT_CLICK));
  EXPECT_EQ(item.eventNo(0), EVENT_CLICK);
  cAction found;
  found.setName("Close");
  EXPECT_EQ(item.findAction(EVENT_CLICK, found), ACT_MACRO);
  EXPECT_STREQ(found.name(), "Macro");
  EXPECT_STREQ(found.param(), "find then go");

  item.eventSetAction(EVENT_CLICK, "Proc", "p;1");  // same slot, new action
  // Slot 1 is still free, so the second set replaced the action in slot 0 and did not claim a slot
  // of its own.
  EXPECT_EQ(item.eventNo(1), 0);
  EXPECT_EQ(item.findAction(EVENT_CLICK, found), ACT_PROC);

  item.eventSetAction(EVENT_CLICK, "", nullptr);  // a clear
  EXPECT_FALSE(item.hasEvent(EVENT_CLICK));
  EXPECT_EQ(item.eventNo(0), 0);
  EXPECT_EQ(item.eventActionAt(0), nullptr);
  // The output still holds the Proc action found above, so the blank name shows that a failed
  // search clears it.
  EXPECT_EQ(item.findAction(EVENT_CLICK, found), 0);
  EXPECT_TRUE(found.name().isBlank());

  item.eventSetAction(EVENT_OPEN, "Close", "");  // the freed slot serves another code
  EXPECT_EQ(item.eventNo(0), EVENT_OPEN);
}

TEST(UserItemEvents, ClearingAMissingCodeOrCodeZeroChangesNothing) {
  cUserItem item;
  item.eventSetAction(EVENT_OPEN, "Close", "");
  // Clearing a code that has no slot must not claim one, or EVENT_CLOSE would turn up in slot 1. A
  // null name clears just as an empty one does.
  item.eventSetAction(EVENT_CLOSE, "", "");
  item.eventSetAction(EVENT_CLOSE, nullptr, nullptr);
  item.eventSetAction(0, "Close", "");
  EXPECT_EQ(item.eventNo(0), EVENT_OPEN);
  for (int slot = 1; slot < kItemEventSlots; ++slot) EXPECT_EQ(item.eventNo(slot), 0) << slot;
}

TEST(UserItemEvents, ATwentyFirstCodeIsDropped) {
  cUserItem item;
  // The codes differ, so each takes a slot of its own and slot i ends up with 1000 + i. With no
  // slot free, the next code is dropped without pushing out an earlier one.
  for (int i = 0; i < kItemEventSlots; ++i) item.eventSetAction(1000 + i, "Close", "");
  item.eventSetAction(EVENT_CLICK, "Close", "");
  EXPECT_FALSE(item.hasEvent(EVENT_CLICK));
  for (int i = 0; i < kItemEventSlots; ++i) EXPECT_EQ(item.eventNo(i), 1000 + i);
  EXPECT_EQ(item.eventNo(kItemEventSlots), 0);
  EXPECT_EQ(item.eventActionAt(-1), nullptr);
}

TEST(UserItemEvents, AnActionOfTypeNoneIsNoEvent) {
  cUserItem item;
  // An unknown action name still fills the slot, so eventNo reports the code while hasEvent says
  // no. findAction returns 0 here too, yet it copies the parameter out.
  item.eventSetAction(EVENT_UPDATED, "NoSuchAction", "x");
  EXPECT_EQ(item.eventNo(0), EVENT_UPDATED);
  EXPECT_FALSE(item.hasEvent(EVENT_UPDATED));
  cAction found;
  EXPECT_EQ(item.findAction(EVENT_UPDATED, found), 0);
  EXPECT_STREQ(found.param(), "x");
}

TEST(UserItemEvents, SlotsCopyOutAndInAsTheyStand) {
  cUserItem item;
  cAction action("recGoTo", "-1");
  action.setJump("3");
  // Writing by index does not look for the code elsewhere, so slots 2 and 4 can both hold
  // EVENT_CLICK.
  item.setEventSlot(4, EVENT_CLICK, &action);
  item.setEventSlot(2, EVENT_CLICK, &action);
  EXPECT_EQ(item.eventNo(2), EVENT_CLICK);
  EXPECT_EQ(item.eventNo(4), EVENT_CLICK);

  cAction out;
  item.eventAction(4, out);
  EXPECT_STREQ(out.name(), "recGoTo");
  EXPECT_STREQ(out.jump(), "3");
  // Slot 3 was never filled, and reading it must blank the action left in the output by slot 4.
  item.eventAction(3, out);
  EXPECT_TRUE(out.name().isBlank());

  cAction byAction("Close", "");
  // Slot 4 was filled before slot 2, yet slot 2 changes: the lowest index counts, not the age of
  // the entry.
  item.eventSetAction(EVENT_CLICK, byAction);  // the first slot of the code
  item.eventAction(2, out);
  EXPECT_STREQ(out.name(), "Close");
  item.eventAction(4, out);
  EXPECT_STREQ(out.name(), "recGoTo");

  item.setEventSlot(4, 0, nullptr);
  EXPECT_EQ(item.eventActionAt(4), nullptr);
}

// The parent owns the new object after the append, so callers must not delete the returned
// pointer.
cUserItem* child(cUserItem& parent, uint16_t kind, const char* name) {
  cUserItem* item = newObject();
  item->setType(kind);
  item->setName(name);
  parent.appendChild(item);
  return item;
}

TEST(UserItemNames, InitNameTakesTheFirstFreeNumberComparingExactly) {
  cUserItem parent;
  child(parent, ITEM_LABEL, "Label1");
  child(parent, ITEM_LABEL, "Label3");
  child(parent, ITEM_BOX, "label2");
  cUserItem label;
  label.setType(ITEM_LABEL);
  // Numbers 1 and 3 are taken, and "label2" differs from "Label2" in case, so 2 counts as free.
  // The availability check tested below ignores case and is therefore stricter.
  label.initName(&parent);
  EXPECT_STREQ(label.getName(), "Label2");

  // These items are not appended to the parent, so every row gets number 1 and "Object1" can
  // repeat. Kinds without a prefix of their own fall back to "Object".
  const struct {
    uint16_t kind;
    const char* name;
  } cases[] = {{ITEM_FIELD, "Field1"},     {ITEM_SUBTABLE, "Table1"},  {ITEM_UPDOWN, "Updown1"},
               {8, "Object1"},             {ITEM_BACKGROUND, "Object1"}, {999, "Object1"},
               {ITEM_CHILDTABLE, "ChildTable1"}, {ITEM_COMBOOLD, "ComboOld1"}};
  for (const auto& c : cases) {
    cUserItem item;
    item.setType(c.kind);
    item.initName(&parent);
    EXPECT_STREQ(item.getName(), c.name) << c.kind;
  }

  cUserItem orphan;
  orphan.setName("kept");
  orphan.initName(nullptr);
  EXPECT_STREQ(orphan.getName(), "kept");
}

TEST(UserItemNames, ChildNameAvailabilityIgnoresCase) {
  cUserItem parent;
  parent.setName("Root");
  child(parent, ITEM_FIELD, "Name");
  EXPECT_FALSE(parent.isChildNameAvail("NAME"));
  // The parent's own name counts as taken, not just the names of its children.
  EXPECT_FALSE(parent.isChildNameAvail("root"));
  EXPECT_TRUE(parent.isChildNameAvail("Name2"));
  EXPECT_EQ(parent.findChild("nAmE"), parent.child(0));
}

TEST(UserItemNames, NameWithDetailByKind) {
  const struct {
    uint16_t kind;
    const char* name;
    const char* expected;
  } cases[] = {
      {ITEM_FIELD, "F", "F (src)"},      {ITEM_CHILDTABLE, "C", "C (src)"}, {ITEM_VAR, "V", "V (src)"},
      {ITEM_SUBTABLE, "T", "T (src)"},   {ITEM_COMBOOLD, "O", "O (src)"},   {ITEM_BARCODE, "B", "B (src)"},
      {ITEM_BUTTON, "K", "K (cap)"},     {ITEM_CHECKBOX, "X", "X (cap)"},   {ITEM_RADIO, "R", "R (cap)"},
      {ITEM_LABEL, "L", "L"},            {ITEM_BACKGROUND, "G", "G"},       {ITEM_FIELD, "", "?"},
  };
  for (const auto& c : cases) {
    cUserItem item;
    item.setType(c.kind);
    item.setName(c.name);
    // Every row gets both a source and a caption, so the expected text shows which of the two the
    // kind uses, or that it uses neither. An empty name gives "?" and drops the detail.
    item.setSource("src");
    item.caption = "cap";
    EXPECT_STREQ(item.nameWithDetail(), c.expected) << c.kind;
  }
}

TEST(UserItemNames, DisplayNamesOfTheKinds) {
  const struct {
    uint16_t kind;
    const char* display;
  } cases[] = {{ITEM_FIELD, kMsgItemKindField},       {ITEM_LINE, kMsgItemKindLine},
               {ITEM_WORD, "WordBox"},                {ITEM_SUBTABLE, "SubTable"},
               {ITEM_BASETABLE, kMsgItemKindBaseTable}, {ITEM_CHART, "Chart"},
               {ITEM_BACKGROUND, kMsgItemKindBackground}};
  for (const auto& c : cases) {
    cUserItem item;
    item.setType(c.kind);
    EXPECT_STREQ(item.typeName(), c.display) << c.kind;
  }
  // A kind without a display name gives null, so a caller has to check before using the text.
  EXPECT_EQ(cUserItem::typeName(8), nullptr);
  EXPECT_EQ(cUserItem::typeName(24), nullptr);
  EXPECT_STREQ(cUserItem::namePrefix(ITEM_CHECKBOX), "Check");
}

}  // namespace
