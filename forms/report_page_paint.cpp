// Exercised by tests/forms/report_pages_test.cpp.
#include "forms/report_page_paint.h"

#include "controls/rich_text_library.h"
#include "core/value_type.h"
#include "forms/user_item.h"
#include "platform/gdi/gdi.h"
#include "services/app_info.h"
#include "shell/gdi_selection.h"
#include "shell/text_draw.h"
#include "storage/tables/table.h"

namespace {

// A field's or variable box's frame and fill, then its shown text inside
// the box less its border, 2 units in from the left and 1 down, as a
// report page sets it.
void drawShownText(HDC dc, cUserItem& item, const RECT& r) {
  item.draw(dc, r, "");
  if (item.valueText.isBlank()) return;
  const int border = item.borderWidth();
  UINT format = DT_WORDBREAK | DT_NOPREFIX;
  if (item.textLayout & ITEMTEXT_RIGHT) {
    format |= DT_RIGHT;
  } else if (item.textLayout & ITEMTEXT_CENTRE) {
    format |= DT_CENTER;
  }
  if (item.textLayout & ITEMTEXT_MIDDLE) format |= DT_VCENTER;
  const RECT box{r.left + border + 2, r.top + border + 1, r.right - border, r.bottom - border};
  cUserItem::paintText(dc, item.valueText, box, item.textColor, format, item.font());
}

// Draws one object of a band instance; false for the kinds a report page
// does not show (buttons, check boxes, lists and the other input objects).
bool paintPageObject(HDC dc, cUserItem& item, cTable* table, bool shownTexts) {
  const RECT& r = item.rect;
  switch (item.kind) {
    case ITEM_LINE:
      item.DrawLine(dc, item.linePoints[0], item.linePoints[1], item.linePoints[2], item.linePoints[3]);
      return true;
    case ITEM_IMAGEBOX: item.DrawImage(dc, r, 0); return true;
    case ITEM_BARCODE: item.drawBarcode(dc, r); return true;
    case ITEM_WORD: item.drawWord(dc, r); return true;
    case ITEM_BACKGROUND: item.DrawComplex(dc, r); return true;
    case ITEM_LABEL: item.draw(dc, r, shownTexts ? item.valueText : item.caption); return true;
    case ITEM_FIELD: {
      const uint16_t fieldType = table && item.fieldNo >= 0 ? table->fldType(item.fieldNo) : 0;
      if (fieldType == TYPE_IMAGE) {
        item.DrawImage(dc, r, 0);
      } else if (fieldType == TYPE_TEXT && item.contentState == CONTENT_RICHTEXT) {
        item.drawWord(dc, r);
      } else {
        drawShownText(dc, item, r);
      }
      return true;
    }
    case ITEM_VAR: drawShownText(dc, item, r); return true;
    case ITEM_BOX:
    case ITEM_CHART: item.draw(dc, r, item.valueText); return true;
    default: return false;
  }
}

// Objects the rich-text painter draws: rich-text objects and long texts.
bool drawnAsRichText(const cUserItem& item) {
  return item.kind == ITEM_WORD || (item.kind == ITEM_FIELD && item.contentState == CONTENT_RICHTEXT);
}

}  // namespace

int paintReportPage(HDC dc, cUserItem& page, cTable* table, int drawMode) {
  ReportPaintOptions options;
  options.drawMode = drawMode;
  return paintReportPage(dc, page, table, options);
}

int paintReportPage(HDC dc, cUserItem& page, cTable* table, const ReportPaintOptions& options) {
  HFONT appFont = qoApp()->fontDef();
  cSelectedObject font(dc, appFont ? HGDIOBJ(appFont) : HGDIOBJ(nullptr), false);
  auto stop = [&] { return options.cancelled && options.cancelled(); };
  page.DrawComplex(dc, page.rect);
  // The rich-text library is loaded with the first page that needs it.
  bool richText = false;
  for (int b = 0; b < page.childCount() && !richText; ++b) {
    const cUserItem& band = *page.child(b);
    for (int i = 0; i < band.childCount() && !richText; ++i) richText = drawnAsRichText(*band.child(i));
  }
  if (richText) LoadWordLibrary();
  int drawn = 0;
  for (int b = 0; b < page.childCount(); ++b) {
    if (stop()) return -1;
    cUserItem& band = *page.child(b);
    band.DrawComplex(dc, band.rect);
    for (int i = band.childCount() - 1; i >= 0; --i) {
      if (stop()) return -1;
      cUserItem& item = *band.child(i);
      item.drawMode = options.drawMode;
      if (item.kind == ITEM_BARCODE) {
        item.printScaleX = options.barcodeScaleX;
        item.printScaleY = options.barcodeScaleY;
      }
      if (paintPageObject(dc, item, table, options.shownTexts)) ++drawn;
    }
  }
  return drawn;
}
