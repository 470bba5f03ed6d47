// A new form laid out from the new-form wizard's block: the background,
// then either the base-table grid (grid styles) or a label and a field for
// each chosen field of the table, in columns.
// Exercised by tests/forms/form_view_test.cpp.
#include <algorithm>
#include <vector>

#include "controls/open_request.h"
#include "core/little_endian.h"
#include "core/messages.h"
#include "forms/form_header.h"
#include "forms/form_view.h"
#include "forms/user_item.h"
#include "services/wait_cursor.h"
#include "storage/tables/table.h"

namespace {

constexpr int16_t kNewFormMargin = 150;  // tenths of a millimetre
constexpr int kMaxLaidOutFields = 2000;
constexpr int kFieldsPerColumn = 50;
constexpr int kColumnWidth = 300;
constexpr int kLayoutStart = 8;
constexpr int kLabelGap = 5;

// What the wizard's words hold: the style and the number of fields chosen.
struct DesignWords {
  uint32_t style = 0;
  int32_t count = 0;
  uint16_t value = 0;
};

DesignWords designWords(const cNewDesign* design) {
  DesignWords words;
  if (!design)
    return words;
  words.style = qole::getU32(design->wizardData);
  words.count = qole::getI32(design->wizardData + 4);
  words.value = qole::getU16(design->reserved);
  return words;
}

cUserItem* newChild(cUserItem* root) {
  cUserItem* item = newObject();
  if (root->appendChild(item) < 0)
    return nullptr;
  return item;
}

// One column of labels and fields from the field list, starting at x; the
// number of fields laid out (fewer when an item could not be made).
int layOutColumn(cUserItem* root, cTable* table, const int32_t* fields, int count, int x) {
  struct Row {
    cUserItem* label;
    cUserItem* field;
    int labelEnd;
  };
  std::vector<Row> rows;
  int y = kLayoutStart;
  for (int i = 0; i < count; ++i) {
    cUserItem* label = newChild(root);
    cUserItem* field = label ? newChild(root) : nullptr;
    if (!field)
      break;
    const int32_t placed = cUserItem::setUIDefFld(root, label, field, x, y, table, fields[i], 0);
    rows.push_back({label, field, placed & 0xFFFF});
    y += ((placed >> 16) & 0xFFFF) + kLayoutStart;
  }
  int widest = x;
  for (const Row& row : rows) widest = std::max(widest, row.labelEnd);
  for (const Row& row : rows) {
    const int labelWidth = row.label->rect.right - row.label->rect.left;
    row.label->rect.right = widest - kLabelGap;
    row.label->rect.left = row.label->rect.right - labelWidth;
    const int fieldWidth = row.field->rect.right - row.field->rect.left;
    row.field->rect.left = widest;
    row.field->rect.right = widest + fieldWidth;
    root->rect.right = std::max<int>(root->rect.right, row.field->rect.right + 10);
    root->rect.bottom = std::max<int>(root->rect.bottom, row.field->rect.bottom + 10);
  }
  return static_cast<int>(rows.size());
}

}  // namespace

cFormHeader* newFormFromTable(const cNewDesign* design, cTable* table) {
  const DesignWords words = designWords(design);
  auto* form = new cFormHeader();
  form->formStyle = static_cast<int16_t>(words.style & 0xFFFF);
  form->marginLeft = form->marginTop = form->marginRight = form->marginBottom = kNewFormMargin;
  form->recordsAcross = 1;
  form->recordsDown = 1;
  form->designerValue = static_cast<int16_t>(words.value);
  cUserItem* root = newObject();
  root->kind = ITEM_BACKGROUND;
  root->setColorBFT(0xC0C0C0, 0xC0C0C0, 0);
  root->setFlags(0);
  root->rect = RECT{0, 0, 600, 400};
  root->setName("Panel");
  root->setBorder(BORDER_SUNKEN);
  form->setRoot(root);
  if (!table)
    return form;

  cWaitCursor wait;
  if (form->formStyle == FORMSTYLE_GRID || form->formStyle == FORMSTYLE_GRID_WITH_FIELDS) {
    if (cUserItem* grid = newChild(root)) {
      grid->kind = ITEM_BASETABLE;
      grid->setColorBFT(0x808080, 0xFFFFFF, 0);
      grid->setBorder(BORDER_SINGLE);
      grid->initName(root);
      grid->setSource(kMsgItemKindBaseTable);
      grid->rect = RECT{10, 10, 400, 300};
    }
    return form;
  }
  const int count = std::min({table->fldCount(), kMaxLaidOutFields, std::max(0, words.count)});
  if (!design || !design->fields)
    return form;
  for (int first = 0, x = kLayoutStart; first < count; first += kFieldsPerColumn, x += kColumnWidth) {
    const int inColumn = std::min(kFieldsPerColumn, count - first);
    if (layOutColumn(root, table, design->fields + first, inColumn, x) < inColumn)
      break;
  }
  return form;
}
