// The layout of a new report from the new-report wizard's block: empty
// bands, then for the chosen fields a list (labels over a row of fields
// and a page number below), labels (fields one below the other, two
// across) or a record card (a label and a field a line).
// Exercised by tests/forms/report_view_test.cpp.
#include <algorithm>
#include <cstring>

#include "controls/open_request.h"
#include "core/event.h"
#include "core/little_endian.h"
#include "core/value_type.h"
#include "forms/report_header.h"
#include "forms/report_view.h"
#include "forms/user_item.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "services/app_info.h"
#include "storage/tables/field.h"
#include "storage/tables/table.h"
#include "tableview/field_width.h"

namespace {

// Fills a view's empty layout from the wizard's block, which gives the report kind, the table name
// and the chosen fields. buildDefaultLayout creates the bands first, then hands them to a builder
// that places elements in one of three arrangements. The builder measures the report font once,
// and row heights and field widths follow from that measurement. The bands must exist before the
// builder runs, and for the list and label forms the sub-band heights must be zeroed first.
constexpr int32_t kNewReportMargin = 150;  // tenths of a millimetre
constexpr int kNewReportFields = 50;
constexpr int kNewReportFieldChars = 60;
constexpr uint16_t kNewReportPoints = 9;
constexpr uint32_t kBandBorder = 0xC0C0C0;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0;

// The font of the new elements measured: a row's height and the average
// character width.
struct NewReportFont {
  char face[kItemFaceNameSize] = {};
  // These defaults stay in force when no device context or no text metrics can be had, so the
  // builder still gets usable sizes.
  int rowHeight = 18;
  int averageWidth = 7;
};

// Works in two passes: the default font is selected to learn its face name, then a probe element
// with that face and the report's point size supplies the font that is measured.
NewReportFont measureFont(cFontList& fonts) {
  NewReportFont measured;
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return measured;
  HGDIOBJ old = SelectObject(dc, qoApp()->fontDef());
  GetTextFaceA(dc, kItemFaceNameSize, measured.face);
  SelectObject(dc, old);
  cUserItem probe;
  std::memcpy(probe.faceName, measured.face, kItemFaceNameSize);
  probe.fontSize = kNewReportPoints;
  probe.fontWeight = 400;
  probe.applyFont(&fonts);
  old = SelectObject(dc, probe.font() ? HGDIOBJ(probe.font()) : HGDIOBJ(qoApp()->fontDef()));
  TEXTMETRICA metrics{};
  if (GetTextMetricsA(dc, &metrics)) {
    // A height of 14 with no external leading gives rows of 16.
    measured.rowHeight = metrics.tmHeight + metrics.tmExternalLeading + 2;
    measured.averageWidth = std::max<int>(1, metrics.tmAveCharWidth);
  }
  // The earlier object goes back before the context is deleted, so no font is still selected in
  // it.
  SelectObject(dc, old);
  DeleteDC(dc);
  return measured;
}

class cNewReportBuilder {
 public:
  cNewReportBuilder(cReportHeader& layout, cTable* table, cFontList& fonts)
      : layout_(layout), table_(table), fonts_(fonts), font_(measureFont(fonts)) {}

  // An element of the kind appended to the band with a fresh name, the
  // report's font in that weight and the colours given.
  cUserItem* add(cUserItem* band, uint16_t kind, RECT at, uint16_t weight, uint32_t border) {
    auto* item = new cUserItem();
    item->kind = kind;
    item->rect = at;
    item->setColorBFT(border, kWhite, kBlack);
    std::memcpy(item->faceName, font_.face, kItemFaceNameSize);
    item->fontSize = kNewReportPoints;
    item->fontWeight = weight;
    item->applyFont(&fonts_);
    if (band->appendChild(item) < 0) return nullptr;
    // The name is made after the append, with the element already in the band. Callers must accept
    // null when the append fails.
    item->initName(band);
    return item;
  }
  cUserItem* addField(cUserItem* band, int field, RECT at) {
    cUserItem* item = add(band, ITEM_FIELD, at, 400, kBlack);
    if (!item) return nullptr;
    item->source = fieldName(field);
    item->borderStyle = 1;
    item->textLayout = 4;
    return item;
  }
  cUserItem* addLabel(cUserItem* band, int field, RECT at, uint16_t alignment) {
    cUserItem* item = add(band, ITEM_LABEL, at, 700, kBlack);
    if (!item) return nullptr;
    item->caption = fieldName(field);
    item->borderStyle = 1;
    item->textLayout = alignment;
    return item;
  }

  int rowHeight() const { return font_.rowHeight; }
  int averageWidth() const { return font_.averageWidth; }
  int fieldWidth(int field) const {
    // With an average width of 7, a field of 10 characters gets 72 pixels, and one of 200 is cut
    // to 60 characters, 422 pixels.
    return std::min(GetDefFldWidth(table_, field), kNewReportFieldChars) * font_.averageWidth + 2;
  }

  // Each field and its label share one rectangle in their own sub-bands, so the columns line up.
  // Widths of 72 and 100 give columns at 0 to 72 and 72 to 172, and x ends as the full width given
  // to every sub-band.
  void buildList(const int32_t* fields, int count) {
    cUserItem* header = layout_.subBand(SUBBAND_DETAILHEADER);
    cUserItem* detail = layout_.subBand(SUBBAND_DETAIL);
    const int h = rowHeight();
    int x = 0;
    for (int i = 0; i < count; ++i) {
      const int w = fieldWidth(fields[i]);
      const RECT at{x, 0, x + w, h};
      if (cUserItem* field = addField(detail, fields[i], at)) grow(detail, field->rect.bottom);
      if (cUserItem* label = addLabel(header, fields[i], at, 6)) grow(header, label->rect.bottom);
      x += w;
    }
    for (int s = 0; s < SUBBAND_COUNT; ++s) layout_.subBand(s)->rect.right = x;
    cUserItem* footer = layout_.subBand(SUBBAND_PAGEFOOTER);
    const int w = 4 * averageWidth() + 8;
    // Centres the number under the columns: with x at 172 and an average width of 7, w is 36 and
    // left is 68.
    const int left = (x - w) / 2;
    if (cUserItem* number = add(footer, ITEM_VAR, RECT{left, 0, left + w, h}, 400, 0x808080)) {
      number->borderStyle = 0;
      number->textLayout = 2;
      number->source = "page";
      number->dataType = TYPE_INT;
      number->displayFormat = 0;
      number->decimals = 0;
    }
    footer->rect.bottom = h;
    // The statement assigns the variable that the number element names as its source, so the two
    // names must stay the same.
    footer->eventSetAction(EVENT_OPEN, "", "page = page();");
  }

  // Keeps a 10 pixel edge on all sides. Two fields 72 and 100 wide with rows of 18 start at 10 and
  // 28, and the detail becomes 120 wide and 56 high.
  void buildLabels(const int32_t* fields, int count) {
    cUserItem* detail = layout_.subBand(SUBBAND_DETAIL);
    const int h = rowHeight();
    int y = 10, widest = 0;
    for (int i = 0; i < count; ++i) {
      const int w = fieldWidth(fields[i]);
      if (addField(detail, fields[i], RECT{10, y, 10 + w, y + h})) y += h;
      widest = std::max(widest, w);
    }
    detail->rect.right = 10 + widest + 10;
    detail->rect.bottom = y + 10;
    detail->repeatAcross = 2;
  }

  // Labels take a fixed 100 pixels and fields start right after them. y advances by a row whether
  // or not the elements could be added.
  void buildCard(const int32_t* fields, int count) {
    cUserItem* band = layout_.band(0);
    const int h = rowHeight();
    int y = 0;
    for (int i = 0; i < count; ++i) {
      addLabel(band, fields[i], RECT{0, y, 100, y + h}, 0);
      addField(band, fields[i], RECT{100, y, 100 + fieldWidth(fields[i]), y + h});
      y += h;
    }
  }

 private:
  // Only ever enlarges the band, so its bottom must start at 0 for the result to fit the contents.
  static void grow(cUserItem* band, int bottom) { band->rect.bottom = std::max<int>(band->rect.bottom, bottom); }
  cString fieldName(int field) const {
    // Without a table or a matching field the name is empty, not an error.
    const cFld* f = table_ ? table_->getFld(field) : nullptr;
    return f ? cString(f->name) : cString();
  }

  cReportHeader& layout_;
  cTable* table_;
  cFontList& fonts_;
  NewReportFont font_;
};

}  // namespace

// Returns 0 when there is no layout or a band cannot be made, which leaves the layout partly
// built; the creator then discards the whole view.
int cReportView::buildDefaultLayout(const cNewDesign& design) {
  if (!layout_) return 0;
  cReportHeader& made = *layout_;
  made.clear();
  const uint16_t reportKind = qole::getU16(design.wizardData);
  const int32_t chosen = qole::getI32(design.wizardData + 4);
  made.kind = reportKind;
  made.lastBand = static_cast<uint16_t>(reportKind == REPORTKIND_PERRECORD ? REPORTBAND_LAST_PERRECORD
                                                                           : REPORTBAND_LAST_BANDED);
  for (int32_t& margin : made.margins) margin = kNewReportMargin;
  made.tableName = design.baseName;
  for (int b = 0; b <= made.lastBand; ++b) {
    cUserItem* band = newEmptyReportBand(b == REPORTBAND_DATA);
    if (!band) return 0;
    band->rect = RECT{0, 0, 300, 200};
    band->setColorBFT(kBandBorder, kWhite, kBlack);
    made.setBand(b, band);
  }
  // A missing field list or a negative count gives 0, and 80 gives 50. With 0 the report still
  // gets its empty bands and the call succeeds.
  const int count = design.fields ? std::min<int>(std::max<int32_t>(chosen, 0), kNewReportFields) : 0;
  if (count > 0 && (reportKind == REPORTKIND_PERRECORD || made.band(REPORTBAND_DATA))) {
    cNewReportBuilder builder(made, table, fonts);
    if (reportKind != REPORTKIND_PERRECORD)
      for (int s = 0; s < SUBBAND_COUNT; ++s) made.subBand(s)->rect.bottom = 0;
    switch (reportKind) {
      case REPORTKIND_PERRECORD: builder.buildCard(design.fields, count); break;
      case REPORTKIND_LABELS: builder.buildLabels(design.fields, count); break;
      default: builder.buildList(design.fields, count); break;
    }
  }
  made.setBandName();
  // Labels differ from a banded report just while being built, so the stored kind becomes banded.
  // The next line tests the local reportKind, which still says labels, and so label reports do not
  // get the repeating detail header.
  if (made.kind == REPORTKIND_LABELS) made.kind = REPORTKIND_BANDED;
  if (reportKind == REPORTKIND_BANDED) made.flags |= REPORT_REPEATDETAILHEADER;
  return 1;
}
