// One page of a report composed into filled copies of its bands and
// objects, ready to be drawn or printed.
// Exercised by tests/forms/report_pages_test.cpp.
#include <algorithm>
#include <vector>

#include "controls/chart_library.h"
#include "core/error_state.h"
#include "core/file_name.h"
#include "core/files.h"
#include "core/value_type.h"
#include "forms/record_base.h"
#include "forms/report_pages.h"
#include "forms/user_item.h"
#include "storage/indexes/index_key.h"
#include "storage/records/table_records.h"
#include "storage/tables/field.h"
#include "storage/tables/table.h"

namespace {

// Footer codes count down from group 4 to group 1, so footer 4 is the lower bound: the ranges are
// 2 to 5 and 10 to 13, with the detail bands 7 to 9 between them.
bool isGroupBand(int code) {
  return (code >= SUBBAND_GROUPHEADER1 && code <= SUBBAND_GROUPHEADER4) ||
         (code >= SUBBAND_GROUPFOOTER4 && code <= SUBBAND_GROUPFOOTER1);
}

void moveRect(RECT& r, int dx, int dy) {
  r.left += dx;
  r.right += dx;
  r.top += dy;
  r.bottom += dy;
}

// The field holds the same value in both records.
bool sameFieldValue(cTable* table, int field, const char* a, const char* b) {
  const cFld* f = table->getFld(field);
  // An unknown field counts as different, so its value is not blanked as a repeat.
  if (!f) return false;
  return fiCompareValue(f->type, reinterpret_cast<const unsigned char*>(a) + f->offset,
                        reinterpret_cast<const unsigned char*>(b) + f->offset, f->width, true) == 0;
}

// The longest linked text a page reads for one object.
constexpr int64_t kLongestLinkedText = 16 << 20;

// The bytes of a linked text file (a name relative to the base table's
// folder); empty when it cannot be read, which the page shows as nothing.
void readLinkedText(const cString& name, cTable* table, cData& out) {
  // Emptied first, so every way out below without a full read leaves no text.
  out.free_mem();
  if (!name.hasContent()) return;
  char folder[QO_MAX_PATH] = {};
  if (table && table->path()) qoSplitPath(folder, table->path(), QO_PATH_DRIVE_FOLDER);
  char full[QO_MAX_PATH] = {};
  qoMakeFullName(full, name, folder, nullptr);
  // No early return may be added between here and qoErrorStart, or the pair would be left open.
  qoErrorStop();
  HFILE file = qoOpenFileRead(full);
  if (file) {
    const int64_t length = qoGetFileLength(file);
    // The limit is 16777216 bytes, which also keeps the casts to DWORD and int below within range.
    // A longer file is shown as nothing, not cut.
    if (length > 0 && length <= kLongestLinkedText) {
      std::vector<char> bytes(static_cast<size_t>(length));
      if (qoRead(file, bytes.data(), static_cast<DWORD>(length)) == static_cast<DWORD>(length))
        out.copyIn(bytes.data(), static_cast<int>(length));
    }
    qoCloseFile(file);
  }
  qoErrorStart();
}

// A long text or rich-text object turned into rich text for the page's
// rich-text painter: a plain text as it stands (the painter lays plain
// text out as rich text), a linked file's bytes, stored rich text kept.
void prepareRichText(cUserItem& item, cTable* table) {
  // The state is set to rich text at the end, so a second call on the same object changes nothing.
  switch (item.contentState) {
    case CONTENT_RICHTEXT: return;
    case CONTENT_FILE: readLinkedText(item.source, table, item.richText); break;
    default:
      item.richText.free_mem();
      if (item.valueText.hasContent()) item.richText.copyIn(item.valueText.data(), static_cast<int>(item.valueText.length()));
      break;
  }
  item.contentState = CONTENT_RICHTEXT;
}

// The copy's own chart: a copy of the chart its design object holds (fed
// by the band's statements), else one made from the stored chart block.
void giveChart(cUserItem& copy, const cUserItem& element) {
  copy.setProperty(element.propertyBlock);
  cChart* chart = nullptr;
  // The chart is looked for on the design object, not the copy. Copying it lets this page keep its
  // picture when the design chart is fed again for another record.
  if (const auto* held = static_cast<const cChart*>(element.control())) {
    chart = new cChart(*held);
  } else {
    chart = new cChart(element.propertyBlock);
  }
  // An invalid chart is freed here because the copy has not taken it over; the copy then stays
  // without one.
  if (!chart->isValid()) {
    delete chart;
    return;
  }
  copy.ownControl(chart);
}

}  // namespace

cReportPages::~cReportPages() {
  deleteObject(pageTree_);
  qoErrorStop();
  if (workFile_.hasContent()) qoDeleteFile(workFile_);
  qoErrorStart();
}

// Adds one filled copy of a band to the page tree, moved by dx and dy. n is the record its fields
// show, negative for none; first and last are the range handed to the band's statements. code is
// the sub-band index, or -1 for a band printed as a whole page. composePage must have made
// pageTree_ before the call.
void cReportPages::fillBand(const cUserItem& band, int code, cTable* table, long first, long last, long n, int dx,
                            int dy) {
  cUserItem* instance = new cUserItem(band);
  moveRect(instance->rect, dx, dy);
  if (pageTree_->appendChild(instance) < 0) return;
  const bool haveRecord = table && n >= 0 && n < table->entries();
  // Zeroed before the read, so without a record, as with n = 0 in an empty table, the fields do
  // not show bytes left from the previous band.
  if (table) record_.assign(static_cast<size_t>(table->recSize()), 0);
  if (haveRecord) table->records().recRead(record_.data(), n);
  bool repeated = false;
  if (n >= 0) {
    rangeFirst_ = static_cast<int>(first);
    rangeLast_ = static_cast<int>(last);
    if (table && table->entries() > 0) {
      // Statements work on the design band itself and must run before its objects are copied
      // below, as the copies take over the values they leave there.
      clearItemValues(const_cast<cUserItem*>(&band));
      if (runBandStatements) runBandStatements(const_cast<cUserItem&>(band), n, first, last);
    }
    // With details printed, a band repeats when a detail follows a detail. When the detail band
    // has no height, a group band following a group band counts instead.
    const bool noDetail = heights_[SUBBAND_DETAIL] < 1;
    if (noDetail) {
      repeated = isGroupBand(code) && isGroupBand(fillLastBand_);
    } else {
      repeated = code == SUBBAND_DETAIL && fillLastBand_ == SUBBAND_DETAIL;
    }
    // Page headers and footers are left out, so they do not break a run of repeats.
    if (code != SUBBAND_PAGEHEADER && code != SUBBAND_PAGEFOOTER) fillLastBand_ = code;
  }
  bool previousRead = false;
  for (int i = 0; i < band.childCount(); ++i) {
    const cUserItem* element = band.child(i);
    // Read after the statements have run on the band.
    if (element->hasFlag(ITEMF_HIDDEN)) continue;
    cUserItem* copy = new cUserItem(*element);
    moveRect(copy->rect, dx, dy);
    if (instance->appendChild(copy) < 0) continue;
    switch (copy->kind) {
      case ITEM_FIELD: {
        if (n < 0 || !table) {
          copy->setImage();
          copy->valueText.setBlank();
          break;
        }
        copy->fieldNo = table->fldNo(copy->source);
        // Flag 0x10 blanks a value equal to the previous record's. Such a field is loaded
        // unformatted even when it is marked as formatted.
        const bool blankRepeats = copy->hasFlag(0x10);
        loadFieldItemValue(copy, table, record_.data(), copy->hasFlag(ITEMF_FORMATTED) && !blankRepeats);
        if (copy->fieldNo < 0) break;
        const uint16_t type = table->fldType(copy->fieldNo);
        if (type == TYPE_TEXT) prepareRichText(*copy, table);
        // Record 0 has no record before it to compare with.
        if (!repeated || !blankRepeats || n <= 0) break;
        if (type == TYPE_TEXT || type == TYPE_IMAGE) break;
        // The previous record is read when the first field needs it and then shared by the band's
        // other fields.
        if (!previousRead) {
          previous_.assign(record_.size(), 0);
          previousRead = table->records().recRead(previous_.data(), n - 1) != 0;
        }
        // Details with the values 7, 7, 8 print 7, nothing, 8.
        if (previousRead && sameFieldValue(table, copy->fieldNo, previous_.data(), record_.data())) {
          copy->valueText.setBlank();
        }
        break;
      }
      case ITEM_LINE:
        // A line is held by its end points as well as its rectangle, x at 0 and 2, y at 1 and 3,
        // so moving the rectangle alone would leave them behind.
        copy->linePoints[0] += dx;
        copy->linePoints[2] += dx;
        copy->linePoints[1] += dy;
        copy->linePoints[3] += dy;
        break;
      case ITEM_IMAGEBOX:
        if (copy->contentState == CONTENT_FILE && copy->source.hasContent()) {
          qoErrorStop();
          copy->setImage(static_cast<const char*>(copy->source));
          qoErrorStart();
        }
        break;
      case ITEM_VAR:
      case ITEM_BARCODE:
        if (n < 0) copy->valueText.setBlank();
        break;
      case ITEM_WORD: prepareRichText(*copy, table); break;
      case ITEM_CHART: giveChart(*copy, *element); break;
      default: break;
    }
  }
}

// Places the details from up to but not including to, in the columns the band asks for, and moves
// y below the lowest of them.
void cReportPages::placeDetailRun(const cUserItem& detail, cTable* table, size_t from, size_t to, int x0, int y0,
                                  int& y) {
  const int columns = detail.repeatAcross > 0 ? detail.repeatAcross : 1;
  // The right edge serves as the column width because loading moves every band to 0,0.
  const int width = detail.rect.right;
  const int h = heights_[SUBBAND_DETAIL];
  const long k = static_cast<long>(to - from);
  auto fill = [&](size_t at, int dx, int dy) {
    const cPageBand& e = page_[at];
    fillBand(detail, SUBBAND_DETAIL, table, e.first, e.last, e.first, dx, dy);
  };
  if (detail.hasFlag(ITEMF_REPORT)) {
    // Rounded up, for filling down each column first: 7 details in 3 columns make 3 rows, so the
    // columns hold 3, 3 and 1 and y moves down by three heights.
    const long rows = k / columns + (k % columns ? 1 : 0);
    int lowest = y;
    size_t at = from;
    for (int column = 0; column < columns && at < to; ++column) {
      int rowY = y;
      for (long row = 0; row < rows && at < to; ++row, ++at) {
        fill(at, x0 + width * column, y0 + rowY);
        rowY += h;
        lowest = std::max(lowest, rowY);
      }
    }
    y = lowest;
    return;
  }
  // Fills across first: 7 details in 3 columns give rows of 3, 3 and 1. The short last row still
  // takes a full height.
  for (size_t at = from; at < to; y += h) {
    for (int column = 0; column < columns && at < to; ++column, ++at) fill(at, x0 + width * column, y0 + y);
  }
}

// Builds the tree of one page with its origin at x0, y0. The tree stays owned by this object and
// is freed by the next call or the destructor, so a caller must not keep or free it. Null means
// the layout lacks the page's band.
cUserItem* cReportPages::composePage(const cReportHeader& layout, cTable* table, int page, int x0, int y0,
                                     int printableHeight) {
  // Forgets the last band of the page before, so the first detail on each page prints its values
  // even when they repeat.
  fillLastBand_ = 0;
  deleteObject(pageTree_);
  pageTree_ = nullptr;
  const int b = bandOfPage(page);
  const cUserItem* band = layout.band(b);
  if (!band) return nullptr;
  pageTree_ = new cUserItem(*band);
  moveRect(pageTree_->rect, x0, y0);
  // When the page's entries cannot be read, the bare copy of the band is returned, without
  // objects.
  if (!readPage(page)) return pageTree_;
  const long count = table ? table->entries() : 0;
  if (b != REPORTBAND_DATA || layout.kind != REPORTKIND_BANDED) {
    // A cover or back page of a banded report shows record 0 and gives its statements the whole
    // table. A per-record page is filled from the single record numbered detailsBefore_.
    if (layout.kind == REPORTKIND_BANDED) {
      fillBand(*band, -1, table, 0, count - 1, 0, x0, y0);
    } else {
      const long record = detailsBefore_;
      fillBand(*band, -1, table, record, record, record, x0, y0);
    }
    return pageTree_;
  }
  const bool firstPage = page == firstDataPage_;
  int y = 0;
  auto reportHeader = [&] {
    const cUserItem* sub = layout.subBand(SUBBAND_REPORTHEADER);
    if (!firstPage || heights_[SUBBAND_REPORTHEADER] <= 0 || !sub) return;
    fillBand(*sub, SUBBAND_REPORTHEADER, table, 0, count - 1, 0, x0, y0 + y);
    y += heights_[SUBBAND_REPORTHEADER];
  };
  // Uses the sub-band without a null test, so both kinds of caller check that it exists first. The
  // statements get the range of details on this page.
  auto pageBand = [&](int code, int at) {
    const cUserItem* sub = layout.subBand(code);
    fillBand(*sub, code, table, firstDetail_, lastDetail_, detailsBefore_, x0, y0 + at);
  };
  const bool pageHeader = heights_[SUBBAND_PAGEHEADER] > 0 && layout.subBand(SUBBAND_PAGEHEADER) &&
                          !(firstPage && (layout.flags & REPORT_NOFIRSTPAGEHEADER));
  // The flag affects the first data page, where both headers can appear; on later pages
  // reportHeader does nothing.
  if (layout.flags & REPORT_PAGEHEADERFIRST) {
    if (pageHeader) {
      pageBand(SUBBAND_PAGEHEADER, y);
      y += heights_[SUBBAND_PAGEHEADER];
    }
    reportHeader();
  } else {
    reportHeader();
    if (pageHeader) {
      pageBand(SUBBAND_PAGEHEADER, y);
      y += heights_[SUBBAND_PAGEHEADER];
    }
  }
  for (size_t at = 0; at < page_.size();) {
    const cPageBand& e = page_[at];
    // Neighbouring details are gathered into one run, because columns can be laid out only when
    // their number is known. The run moves y on itself.
    if (e.band == SUBBAND_DETAIL) {
      size_t end = at;
      while (end < page_.size() && page_[end].band == SUBBAND_DETAIL) ++end;
      if (const cUserItem* detail = layout.subBand(SUBBAND_DETAIL)) placeDetailRun(*detail, table, at, end, x0, y0, y);
      at = end;
      continue;
    }
    const cUserItem* sub = layout.subBand(e.band);
    // A band without height is skipped whole, so its statements do not run either.
    if (sub && height(e.band) > 0) {
      fillBand(*sub, e.band, table, e.first, e.last, e.first, x0, y0 + y);
      y += height(e.band);
    }
    ++at;
  }
  if (heights_[SUBBAND_PAGEFOOTER] > 0 && layout.subBand(SUBBAND_PAGEFOOTER) &&
      !(firstPage && (layout.flags & REPORT_NOFIRSTPAGEFOOTER))) {
    // Measured from the bottom of the page, not from y: with a printable height of 1000 and a
    // footer of 80 it starts at 920, however little the page holds.
    pageBand(SUBBAND_PAGEFOOTER, printableHeight - heights_[SUBBAND_PAGEFOOTER]);
  }
  return pageTree_;
}
