// The form object's font from the view's font cache, its chart, and the
// text a field item shows for a record.
// Exercised by tests/forms/user_item_test.cpp.
#include <cstdio>
#include <cstring>

#include "controls/chart_library.h"
#include "core/value_type.h"
#include "forms/user_item.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "shell/font_functions.h"
#include "storage/tables/field_values.h"
#include "storage/tables/table.h"

namespace {

// The shown text's width in the item's font, measured on a screen-like
// memory context.
int textWidth(const cUserItem& item, const cString& text) {
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return 0;
  // With no item font, the context's default font does the measuring. The old font goes back
  // before the context is deleted, so the item's font is not left selected in it.
  HGDIOBJ old = item.font() ? SelectObject(dc, item.font()) : nullptr;
  SIZE size{0, 0};
  GetTextExtentPoint32A(dc, text, text.length(), &size);
  if (old) SelectObject(dc, old);
  DeleteDC(dc);
  return size.cx;
}

}  // namespace

void cUserItem::applyFont(cFontList* cache) {
  if (!cache) return;
  cUIFontProps props;
  props.face = faceName;
  props.size = fontSize;
  props.weight = fontWeight;
  props.italic = italic & 0xFF;
  props.underline = underline & 0xFF;
  HFONT handle = cache->appendUIFont(&props);
  // The props work both ways: after the cache call they are read back, so the item keeps the size,
  // weight and character set found there rather than the ones it asked for.
  charSet = props.charSet;
  pitchAndFamily = props.pitchAndFamily;
  fontSize = static_cast<uint16_t>(props.size);
  fontWeight = static_cast<uint16_t>(props.weight);
  if (!faceName[0]) {
    std::strncpy(faceName, props.face, kItemFaceNameSize - 1);
    faceName[kItemFaceNameSize - 1] = '\0';
  }
  setFont(handle);
}

int cUserItem::initChart() {
  if (kind != ITEM_CHART) return 0;
  deleteClass();
  auto* chart = new cChart(propertyBlock);
  // Until ownControl takes the chart over, it belongs to this method, which must delete it on
  // failure.
  if (!chart->isValid()) {
    delete chart;
    return 0;
  }
  ownControl(chart);
  return 1;
}

// The change flag is cleared before any early return, so it ends as 1 only when a different text
// was stored. Text and image fields are left untouched, and a field number outside the table shows
// question marks.
void cUserItem::setFieldItemText(cUserItem* item, cTable* table, const char* record, int* changed, int formatted) {
  if (changed) *changed = 0;
  if (!item || !table || item->kind != ITEM_FIELD) return;
  int field = item->fieldNo;
  bool exists = field >= 0 && field < table->fldCount();
  uint16_t type = exists ? table->fldType(field) : 0;
  if (exists && (type == TYPE_TEXT || type == TYPE_IMAGE)) return;
  cString text = exists ? table->values().fldValueStrFormatted(record, field, formatted ? 2 : 0) : cString("????????");
  if (exists && (type == TYPE_INT || type == TYPE_DOUBLE || type == TYPE_BIGINT) &&
      textWidth(*item, text) >= item->GetCx() - 4) {
    // Too wide for the box: the number with one significant digit.
    double number = 0;
    // Each type is read into a variable of its own size and then widened to double. With "%.1g"
    // the value 1234567 becomes "1e+06".
    if (type == TYPE_DOUBLE) {
      table->values().fldValue(record, field, &number);
    } else if (type == TYPE_INT) {
      int32_t value = 0;
      table->values().fldValue(record, field, &value);
      number = value;
    } else {
      int64_t value = 0;
      table->values().fldValue(record, field, &value);
      number = static_cast<double>(value);
    }
    char shortText[64];
    std::snprintf(shortText, sizeof shortText, "%.1g", number);
    text = shortText;
  }
  // An equal text returns early and leaves the flag at 0.
  if (text.equals(item->valueText)) return;
  item->valueText = text;
  if (changed) *changed = 1;
}
