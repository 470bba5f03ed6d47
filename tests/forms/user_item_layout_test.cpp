// Form objects made from a table's fields (labels and field boxes laid out
// on a new form), the text a field item shows for a record, default field
// widths, and item fonts taken from a view's font cache.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "forms/user_item.h"
#include "shell/font_functions.h"
#include "storage/tables/field_values.h"
#include "tableview/field_width.h"
#include "tests/storage/open_table_fixture.h"

namespace {

// Checks how table fields become labels and field boxes, how record values become item text, and
// how items share fonts. SetUp creates and opens a table, then sizes a zeroed record buffer to fit
// it. The tests name fields by their position in the list, from 0 for N to 7 for COUNT, so
// inserting a field in the middle would shift their expectations. numberInBox writes a number into
// the buffer and binds an item to it, and setFieldItemText then reads the same buffer. The font
// test needs only a font cache.
class ItemsOfTable : public storage_test::OpenTable {
 protected:
  // N int, NAME text of 8, MEMO text blob, then the fields below.
  void SetUp() override {
    OpenTable::SetUp();
    cFldList list;
    addField(list, "N", TYPE_INT);
    addField(list, "NAME", TYPE_STR, 8);
    addField(list, "MEMO", TYPE_TEXT);
    addField(list, "PHOTO", TYPE_IMAGE);
    addField(list, "PRICE", TYPE_DOUBLE);
    // Position 4 is PRICE, the field just added. Such options are set before makeTableOf so that
    // the table is made with them.
    list.item(4)->decimals = 2;
    addField(list, "WHEN", TYPE_DATE);
    addField(list, "LONGNAME", TYPE_STR, 200);
    addField(list, "COUNT", TYPE_BIGINT);
    list.item(7)->format = 1;  // digit grouping
    makeTableOf(list);
    ASSERT_TRUE(table.open(tablePath().c_str())) << message();
    // The record size is known only once the table is open, so the buffer cannot be made earlier.
    record.assign(static_cast<size_t>(table.recSize()), 0);
  }

  // Puts n into the record's N and makes item a field box of that width
  // bound to it.
  bool numberInBox(int32_t n, int width, cUserItem& item) {
    item.setType(ITEM_FIELD);
    item.fieldNo = 0;
    item.rect = {0, 0, width, 24};
    // Only a result of 1 counts as success. Callers assert on it, so a failed write stops the test
    // before any text is compared.
    return table.values().fldSetValueNoTrigger(record.data(), 0, &n) == 1;
  }

  cTable table;
  std::vector<char> record;
};

TEST_F(ItemsOfTable, DefaultWidthsByFieldType) {
  const struct {
    int field;
    int width;
  } cases[] = {{0, 9}, {1, 8}, {2, 4}, {3, 4}, {4, 12}, {5, 10}, {6, 30}, {7, 11}, {8, 0}, {-1, 0}};
  // A text field takes its declared length up to a limit: NAME gives 8, while LONGNAME with 200
  // gives 30. Positions 8 and -1 lie outside the table and give 0, as does a null table.
  for (const auto& c : cases) EXPECT_EQ(GetDefFldWidth(&table, c.field), c.width) << c.field;
  EXPECT_EQ(GetDefFldWidth(nullptr, 0), 0);
}

TEST_F(ItemsOfTable, LabelAndFieldLaidOutFromTheField) {
  cUserItem parent;
  auto* taken = newObject();
  taken->setType(ITEM_FIELD);
  // With "Field1" taken under the parent, the new box must become "Field2", while the label can
  // still have number 1.
  taken->setName("Field1");
  parent.appendChild(taken);

  cUserItem label;
  cUserItem field;
  int32_t result = cUserItem::setUIDefFld(&parent, &label, &field, 10, 20, &table, 1, 0);

  EXPECT_EQ(label.type(), ITEM_LABEL);
  EXPECT_EQ(label.colorBorder(), 0xC0C0C0u);
  EXPECT_EQ(label.colorFill(), 0xC0C0C0u);
  EXPECT_EQ(label.colorText(), 0u);
  EXPECT_EQ(label.border(), BORDER_NONE);
  EXPECT_EQ(label.textLayout, 5);
  EXPECT_STREQ(label.getName(), "Label1");
  EXPECT_STREQ(label.caption, "NAME:");
  EXPECT_EQ(label.rect.left, 10);
  EXPECT_EQ(label.rect.top, 20);
  EXPECT_EQ(label.GetCx(), 45);  // 9 pixels a character of "NAME:"
  EXPECT_EQ(label.GetCy(), 24);

  EXPECT_EQ(field.type(), ITEM_FIELD);
  EXPECT_EQ(field.fieldNo, 1);
  EXPECT_EQ(field.colorBorder(), 0x808080u);
  EXPECT_EQ(field.colorFill(), 0xFFFFFFu);
  EXPECT_EQ(field.border(), BORDER_SUNKEN);
  EXPECT_EQ(field.textLayout, 4);
  EXPECT_STREQ(field.getName(), "Field2");
  EXPECT_STREQ(field.source, "NAME");
  // The label starts at 10 and is 45 wide, so the box starts at 10 + 45 + 5 = 60.
  EXPECT_EQ(field.rect.left, 60);  // after the label and 5 pixels
  EXPECT_EQ(field.GetCx(), 80);    // 10 pixels a character of the width 8
  EXPECT_EQ(field.GetCy(), 24);
  // The result packs the box height into the upper 16 bits and its left edge into the lower 16: 24
  // * 65536 + 60 = 1572924.
  EXPECT_EQ(result, (24 << 16) | 60);
}

TEST_F(ItemsOfTable, FieldSizesAndBordersByType) {
  // Plain fields get 10 pixels for each character of their default width, so N is 9 * 10 = 90
  // wide. The text blob and the image have fixed sizes instead, and the image gets a single border
  // even when none is asked for.
  const struct {
    int field;
    int border;
    int width, height;
    uint16_t style;
  } cases[] = {
      {2, 0, 160, 80, BORDER_SUNKEN},  {3, 0, 150, 150, BORDER_SINGLE}, {0, 1, 90, 24, BORDER_SINGLE},
      {6, 0, 300, 24, BORDER_SUNKEN},  {4, 0, 120, 24, BORDER_SUNKEN},
  };
  for (const auto& c : cases) {
    cUserItem field;
    // Parent and label may be null. Without a label the box starts at the given x, which is why 7
    // comes back in the lower half.
    int32_t result = cUserItem::setUIDefFld(nullptr, nullptr, &field, 7, 0, &table, c.field, c.border);
    EXPECT_EQ(field.GetCx(), c.width) << c.field;
    EXPECT_EQ(field.GetCy(), c.height) << c.field;
    EXPECT_EQ(field.border(), c.style) << c.field;
    EXPECT_EQ(result, (c.height << 16) | 7) << c.field;
  }
  cUserItem none;
  EXPECT_EQ(cUserItem::setUIDefFld(nullptr, nullptr, &none, 0, 0, &table, 99, 0), 0);
}

TEST_F(ItemsOfTable, FieldTextChangesOnlyWhenTheValueDoes) {
  cUserItem item;
  ASSERT_TRUE(numberInBox(42, 200, item));
  int changed = -1;
  cUserItem::setFieldItemText(&item, &table, record.data(), &changed, 0);
  EXPECT_EQ(changed, 1);
  EXPECT_STREQ(item.valueText, "42");
  cUserItem::setFieldItemText(&item, &table, record.data(), &changed, 0);
  EXPECT_EQ(changed, 0);

  // A field number outside the table shows question marks, which counts as a change because the
  // box showed "42" before.
  item.fieldNo = 40;
  cUserItem::setFieldItemText(&item, &table, record.data(), &changed, 0);
  EXPECT_EQ(changed, 1);
  EXPECT_STREQ(item.valueText, "????????");

  // Blob fields show the same question marks. No change is reported because the item already shows
  // them from the step above, so these steps depend on their order.
  for (int blobField : {2, 3}) {
    item.fieldNo = blobField;
    cUserItem::setFieldItemText(&item, &table, record.data(), &changed, 0);
    EXPECT_EQ(changed, 0) << blobField;
    EXPECT_STREQ(item.valueText, "????????") << blobField;
  }

  cUserItem label;
  label.setType(ITEM_LABEL);
  label.fieldNo = 0;
  // The label has a valid field number, but only its kind decides here: it gets no text.
  cUserItem::setFieldItemText(&label, &table, record.data(), &changed, 0);
  EXPECT_EQ(changed, 0);
  EXPECT_TRUE(label.valueText.isBlank());
}

TEST_F(ItemsOfTable, ANumberTooWideForItsBoxShowsOneSignificantDigit) {
  cUserItem item;
  ASSERT_TRUE(numberInBox(123456789, 20, item));
  int changed = 0;
  // At 20 pixels the nine digits do not fit, so 123456789 is rounded to one significant digit,
  // 1e+08.
  cUserItem::setFieldItemText(&item, &table, record.data(), &changed, 0);
  EXPECT_EQ(changed, 1);
  EXPECT_STREQ(item.valueText, "1e+08");

  ASSERT_TRUE(table.values().fldSetValueNoTrigger(record.data(), 1, "ABCDEFGH"));
  item.fieldNo = 1;  // a text is never shortened
  cUserItem::setFieldItemText(&item, &table, record.data(), &changed, 0);
  EXPECT_STREQ(item.valueText, "ABCDEFGH");
}

TEST(UserItemFont, ItemsOfEqualFontPropertiesShareOneCachedFont) {
  cFontList cache;
  cUserItem first;
  std::strcpy(first.faceName, "Arial");
  // The copies are made after the face name is set and before any font is applied, so each item
  // has to ask the cache itself.
  cUserItem second(first);
  cUserItem bold(first);
  bold.fontWeight = 700;

  first.applyFont(&cache);
  second.applyFont(&cache);
  bold.applyFont(&cache);
  ASSERT_TRUE(first.font());
  EXPECT_TRUE(first.font() == second.font());
  EXPECT_FALSE(first.font() == bold.font());
  EXPECT_EQ(cache.count(), 2);
  // The test never set a size, so applyFont wrote it back. At 96 dots per inch, 16 pixels are 16 *
  // 72 / 96 = 12 points.
  EXPECT_EQ(first.fontSize, 12);  // the points of a 16-pixel font
  EXPECT_EQ(first.fontWeight, 400);
  EXPECT_STREQ(first.faceName, "Arial");

  cUserItem untouched;
  // Without a cache the call does nothing and the item stays without a font.
  untouched.applyFont(nullptr);
  EXPECT_FALSE(untouched.font());
}

}  // namespace
