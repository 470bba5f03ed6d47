/*
 * Lays a report out over its table's records, writes the data band's pages to a file of band
 * entries and reads single pages back. The steps of layout() depend on their order: band heights,
 * then sort keys and the group count, then pagination, then the page numbers. The paginator places
 * bands from top to bottom, takes their heights off the room left and writes a break where a page
 * ends. readPage() loads the written file once, notes where its pages start and picks out one
 * page's entries; for a per-record report it builds them without the file.
 */
#include "forms/report_pages.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/error_state.h"
#include "core/file.h"
#include "core/little_endian.h"
#include "core/messages.h"
#include "core/str_functions.h"
#include "forms/report_group_flags.h"
#include "forms/report_progress.h"
#include "forms/user_item.h"
#include "services/wait_cursor.h"
#include "storage/indexes/index_key.h"
#include "storage/sorting/table_selection.h"
#include "storage/tables/field.h"
#include "storage/tables/table.h"

namespace {

// Limits one parsed list, and also the group and detail keys taken together.
constexpr int kMostSortKeys = 30;

// Groups count from 0 here, and footers mirror headers: group 0 has sub-bands 2 and 13, group 3
// has 5 and 10.
int subBandOfGroupHeader(int group) { return SUBBAND_GROUPHEADER1 + group; }
int subBandOfGroupFooter(int group) { return SUBBAND_GROUPFOOTER1 - group; }

std::string trimmed(const std::string& text) {
  size_t from = text.find_first_not_of(" \t\r\n");
  if (from == std::string::npos) return "";
  size_t to = text.find_last_not_of(" \t\r\n");
  return text.substr(from, to - from + 1);
}

void showReportError(HWND owner) { qoErrorShow(owner); }

}  // namespace

int reportKeyList(const char* text, cTable* table, cSorti& keys) {
  if (!text || !table) return 0;
  std::string list = text;
  std::vector<std::string> parts;
  size_t from = 0;
  while (from <= list.size()) {
    size_t comma = list.find(',', from);
    if (comma == std::string::npos) comma = list.size();
    parts.push_back(trimmed(list.substr(from, comma - from)));
    from = comma + 1;
  }
  int read = 0;
  // Parts are taken in pairs. "CITY, -1, NAME" splits into three parts and gives CITY with order
  // -1, then NAME with order 1, as its order part is absent. An empty text gives one empty part,
  // which stops the loop with 0 keys.
  for (size_t i = 0; i < parts.size() && read < kMostSortKeys; i += 2) {
    int field = parts[i].empty() ? -1 : table->fldNo(parts[i].c_str());
    if (field < 0) break;
    int order = i + 1 < parts.size() ? std::atoi(parts[i + 1].c_str()) : 0;
    keys.append(field, order == 0 ? 1 : order);
    ++read;
  }
  return read;
}

// The data band's pagination: entries written as the bands are placed, the
// room left on the page, the header entries waiting for their last record.
class cReportPages::cPaginator {
 public:
  // The heights are held as a pointer, not copied, so the caller's array must outlive the
  // paginator.
  cPaginator(const cReportHeader& layout, const int32_t* heights, long records, int printableHeight)
      : heights(heights), records(records) {
    const cUserItem* detail = layout.subBand(SUBBAND_DETAIL);
    columns = detail && detail->repeatAcross > 0 ? detail->repeatAcross : 1;
    flags = layout.flags;
    for (int s = 0; s < SUBBAND_COUNT; ++s) {
      const cUserItem* sub = layout.subBand(s);
      breakAfter[s] = sub && sub->hasFlag(ITEMF_PAGEBREAK);
    }
    // Page header, page footer and report header get no entries; their heights are just taken off
    // the room. With a printable height of 1000, a report header of 100 and page header and footer
    // of 50 each, the first page has room for 800 and later pages for 900.
    full = printableHeight - std::max(0, heights[SUBBAND_PAGEHEADER]) - std::max(0, heights[SUBBAND_PAGEFOOTER]);
    room = printableHeight - heights[SUBBAND_REPORTHEADER];
    if (!(flags & REPORT_NOFIRSTPAGEHEADER)) room -= heights[SUBBAND_PAGEHEADER];
    if (!(flags & REPORT_NOFIRSTPAGEFOOTER)) room -= heights[SUBBAND_PAGEFOOTER];
    for (int& at : headerAt) at = -1;
  }

  int withoutGroups(HWND owner);
  int withGroups(cReportGroupFlags& starts, int groups);

  std::vector<cPageBand> entries;

 private:
  bool repeatsDetailHeader() const { return (flags & REPORT_REPEATDETAILHEADER) != 0; }
  // With a repeated detail header the detail footer closes the rows at the page's end too, so its
  // height is kept free below the next row.
  int detailNeed() const {
    return heights[SUBBAND_DETAIL] + (repeatsDetailHeader() ? heights[SUBBAND_DETAILFOOTER] : 0);
  }

  void newPage() {
    // A second break in a row would count an empty page, so callers may ask for a new page without
    // checking. A band taller than a whole page is therefore placed on the fresh page instead of
    // causing break after break.
    if (lastBand == REPORTPAGE_BREAK) return;
    room = full;
    ++pages;
    entries.push_back({REPORTPAGE_BREAK, 0, 0});
    lastBand = REPORTPAGE_BREAK;
    onPage = 0;
  }

  // The index of the entry written, or -1 when the band has no height.
  int writeEntry(int band, int32_t first, int32_t last, bool advance) {
    int at = -1;
    if (heights[band] > 0) {
      // A page holds no more entries than a page buffer: bands so low
      // that more would fit go on to the next page.
      if (onPage >= REPORTPAGE_MOST_ENTRIES) newPage();
      // Without advance the room stays as it is, so the next detail can stand beside this one in a
      // row of columns.
      if (advance) room -= heights[band];
      ++onPage;
      at = static_cast<int>(entries.size());
      entries.push_back({band, first, last});
      lastBand = band;
    }
    // The empty rows that fill the last page never break it: each would
    // start a page for the next to fill, without end.
    if (advance && breakAfter[band] && last >= 0 && last < records - 1) newPage();
    return at;
  }

  void fillInLast(int at, int32_t last) {
    if (at >= 0 && at < static_cast<int>(entries.size())) entries[static_cast<size_t>(at)].last = last;
  }

  void placeBand(int band, int32_t record, bool advance = true) {
    if (advance && room < heights[band]) newPage();
    if ((band >= SUBBAND_GROUPHEADER1 && band <= SUBBAND_GROUPHEADER4) || band == SUBBAND_DETAILHEADER) {
      // The header's last record is not known yet; 0 stands there until the matching footer is
      // placed.
      headerAt[band] = writeEntry(band, record, 0, advance);
      headerFirst[band] = record;
    } else if (band == SUBBAND_DETAIL) {
      writeEntry(band, record, record, advance);
    } else if (band == SUBBAND_DETAILFOOTER) {
      // For a footer, record is the first one after its range, hence record - 1. The header's
      // entry is completed even when the footer has no height and gets no entry itself.
      writeEntry(band, headerFirst[SUBBAND_DETAILHEADER], record - 1, advance);
      fillInLast(headerAt[SUBBAND_DETAILHEADER], record - 1);
    } else if (band >= SUBBAND_GROUPFOOTER4 && band <= SUBBAND_GROUPFOOTER1) {
      int header = SUBBAND_GROUPHEADER1 + (SUBBAND_GROUPFOOTER1 - band);
      writeEntry(band, headerFirst[header], record - 1, advance);
      fillInLast(headerAt[header], record - 1);
    } else if (band == SUBBAND_REPORTFOOTER) {
      writeEntry(band, 0, record - 1, advance);
    }
  }

  // Detail rows from record s on while the page has room (to its bottom
  // with empty rows when the layout fills the last page).
  void fillRows(long& s) {
    int column = 0;
    const bool fill = (flags & REPORT_FILLDETAIL) != 0;
    // Room shrinks at row ends, so the detail height must be above 0, as withoutGroups() checks;
    // otherwise filling with empty rows would not end.
    while (room >= detailNeed()) {
      // Empty rows fill only the page they stand on: a page full of
      // entries would otherwise start another for them, without end.
      if (s >= records && onPage >= REPORTPAGE_MOST_ENTRIES) break;
      // With 3 columns and 5 records, records 2 and 4 end a row: 2 stands in the last column, 4 is
      // the last record. When the page is filled, empty cells complete that row first, so the last
      // column alone ends it.
      bool rowEnds = fill ? column >= columns - 1 : (column >= columns - 1 || s >= records - 1);
      // Record -1 marks an empty cell. An empty table gets one such entry even without filling,
      // because the end is tested after writing.
      int32_t record = s >= records ? -1 : static_cast<int32_t>(s);
      writeEntry(SUBBAND_DETAIL, record, record, rowEnds);
      column = (column + 1) % columns;
      ++s;
      if (!fill && s >= records) break;
    }
  }

  const int32_t* heights;
  long records;
  int columns = 1;
  int32_t flags = 0;
  bool breakAfter[SUBBAND_COUNT] = {};
  int full = 0;
  int room = 0;
  int pages = 0;
  size_t onPage = 0;
  int lastBand = -1;
  // Index in entries of the header still waiting for its last record, by sub-band; -1 when it has
  // no entry.
  int headerAt[SUBBAND_COUNT];
  int32_t headerFirst[SUBBAND_COUNT] = {};
};

int cReportPages::cPaginator::withoutGroups(HWND owner) {
  placeBand(SUBBAND_DETAILHEADER, 0);
  long s = 0;
  if (heights[SUBBAND_DETAIL] > 0) {
    fillRows(s);
    if (s < records) {
      if (repeatsDetailHeader()) placeBand(SUBBAND_DETAILFOOTER, static_cast<int32_t>(s));
      cReportProgress progress(kMsgProgressCalculatePages);
      for (;;) {
        newPage();
        if (repeatsDetailHeader()) placeBand(SUBBAND_DETAILHEADER, static_cast<int32_t>(s));
        // Not even a fresh page holds one row. Without this stop fillRows() would place nothing, s
        // would not move and the loop would not end.
        if (room < detailNeed()) {
          qoErrorSetMsg(kMsgReportDetailTooTall);
          showReportError(owner);
          break;
        }
        fillRows(s);
        progress.at(records, s);
        if (s >= records) break;
        if (repeatsDetailHeader()) placeBand(SUBBAND_DETAILFOOTER, static_cast<int32_t>(s));
      }
    }
  }
  placeBand(SUBBAND_DETAILFOOTER, static_cast<int32_t>(records));
  placeBand(SUBBAND_REPORTFOOTER, static_cast<int32_t>(records));
  newPage();
  return pages;
}

int cReportPages::cPaginator::withGroups(cReportGroupFlags& starts, int groups) {
  int headersNeed = heights[SUBBAND_DETAILHEADER] + detailNeed();
  for (int g = 0; g < 4; ++g) headersNeed += heights[subBandOfGroupHeader(g)];
  // True when an empty page can hold all four group headers, the detail header and one detail. If
  // not, no break is made ahead of a group and placeBand() breaks where a band does not fit.
  const bool keepTogether = full >= headersNeed;
  int column = 0;
  cReportProgress progress(kMsgProgressCalculatePages);
  uint16_t v = starts.next();
  for (long w = 0; w < records; ++w) {
    progress.at(records, w);
    const auto record = static_cast<int32_t>(w);
    const bool starting = (v & REPORTGROUP_ANY) != 0;
    // Footers come before the new headers because they read the first record and entry index that
    // the headers overwrite. They close from the innermost group outwards; the headers then open
    // from the outermost inwards.
    if (w > 0 && starting) {
      placeBand(SUBBAND_DETAILFOOTER, record);
      for (int g = 3; g >= 0; --g) {
        if (v & reportGroupBit(g)) placeBand(subBandOfGroupFooter(g), record);
      }
    }
    if (keepTogether && starting) {
      // Counts just the groups that start here. With a group header of 30, a detail header of 20
      // and a detail of 10 the need is 60, so a room of 50 moves the whole start to the next page
      // and no header is left without a row.
      int need = heights[SUBBAND_DETAILHEADER] + detailNeed();
      for (int g = 0; g < 4; ++g) {
        if (v & reportGroupBit(g)) need += heights[subBandOfGroupHeader(g)];
      }
      if (room < need) newPage();
    }
    for (int g = 0; g < 4; ++g) {
      if (v & reportGroupBit(g)) placeBand(subBandOfGroupHeader(g), record);
    }
    if (starting) {
      placeBand(SUBBAND_DETAILHEADER, record);
      column = 0;
    }
    // Tested at column 0, so that a row already begun is not split. The footer ends the range on
    // this page and the header opens a new one at the same record.
    if (repeatsDetailHeader() && room < heights[SUBBAND_DETAIL] + heights[SUBBAND_DETAILFOOTER] && column == 0) {
      placeBand(SUBBAND_DETAILFOOTER, record);
      newPage();
      placeBand(SUBBAND_DETAILHEADER, record);
    }
    // The flags are read one record ahead: a detail before a group start must end its row even
    // when columns are left.
    const uint16_t next = w + 1 < records ? starts.next() : REPORTGROUP_AFTER_LAST;
    placeBand(SUBBAND_DETAIL, record, column >= columns - 1 || (next & REPORTGROUP_ANY) != 0);
    column = (column + 1) % columns;
    v = next;
  }
  const auto end = static_cast<int32_t>(records);
  placeBand(SUBBAND_DETAILFOOTER, end);
  for (int g = groups - 1; g >= 0; --g) placeBand(subBandOfGroupFooter(g), end);
  placeBand(SUBBAND_REPORTFOOTER, end);
  newPage();
  return pages;
}

void cReportPages::takeBandHeights(cReportHeader& layout) {
  for (int32_t& h : heights_) h = 0;
  if (layout.kind != REPORTKIND_BANDED) return;
  for (int g = 0; g < 4; ++g) {
    cUserItem* header = layout.subBand(subBandOfGroupHeader(g));
    if (!header || header->source.hasContent()) continue;
    // Must come before the heights are read below, which take the rectangle's bottom as the
    // height.
    header->rect.bottom = header->rect.top;
    if (cUserItem* footer = layout.subBand(subBandOfGroupFooter(g))) footer->rect.bottom = footer->rect.top;
  }
  for (int s = 0; s < SUBBAND_COUNT; ++s) {
    if (const cUserItem* sub = layout.subBand(s)) heights_[s] = sub->rect.bottom;
  }
}

void cReportPages::takeSortKeys(const cReportHeader& layout, cTable* table) {
  keys_.removeAll();
  groups_ = 0;
  if (layout.kind != REPORTKIND_BANDED || !table) return;
  for (int g = 0; g < 4; ++g) {
    const cUserItem* header = layout.subBand(subBandOfGroupHeader(g));
    // Groups have no gaps: the first header without a source ends them, even if a later one has a
    // source.
    if (!header || !header->source.hasContent()) break;
    cSorti list;
    if (reportKeyList(header->source, table, list) == 0) break;
    // A group uses just the first pair of its list. Group sources "CITY" and "ZIP" with a detail
    // source "NAME, -1" give the keys CITY, ZIP, NAME and a group count of 2, so the group keys
    // come first.
    keys_.append(list.fldno(0), list.order(0));
    ++groups_;
  }
  if (const cUserItem* detail = layout.subBand(SUBBAND_DETAIL)) {
    cSorti list;
    reportKeyList(detail->source, table, list);
    for (int i = 0; i < list.count() && keys_.count() < kMostSortKeys; ++i) keys_.append(list.fldno(i), list.order(i));
  }
  // Without keys the table is not sorted here. After a failed sort the group count goes too, so
  // that paginate() does not look for groups in unsorted records.
  if (keys_.count() > 0 && !table->selection().sort(keys_)) {
    showReportError(owner_);
    keys_.removeAll();
    groups_ = 0;
  }
}

int cReportPages::paginate(const cReportHeader& layout, cTable* table, int printableHeight) {
  cWaitCursor wait;
  records_ = table ? table->entries() : 0;
  cPaginator paginator(layout, heights_, records_, printableHeight);
  int pages = 0;
  if (groups_ > 0) {
    cReportGroupFlags starts;
    if (table && starts.write(*table, keys_, groups_)) {
      pages = paginator.withGroups(starts, groups_);
    } else {
      // The data band gets no pages; the work file is still made anew.
      showReportError(owner_);
      groups_ = 0;
      paginator.entries.clear();
    }
  } else {
    pages = paginator.withoutGroups(owner_);
  }
  std::vector<unsigned char> bytes(paginator.entries.size() * REPORTPAGE_ENTRY_SIZE);
  for (size_t i = 0; i < paginator.entries.size(); ++i) {
    const cPageBand& e = paginator.entries[i];
    unsigned char* at = bytes.data() + i * REPORTPAGE_ENTRY_SIZE;
    qole::putI32(at, e.band);
    qole::putI32(at + 4, e.first);
    qole::putI32(at + 8, e.last);
  }
  cFile file;
  if (!file.createOver(workFile_) || (!bytes.empty() && !file.write(bytes.data(), static_cast<DWORD>(bytes.size())))) {
    showReportError(owner_);
  }
  return pages;
}

void cReportPages::layout(cReportHeader& layout, cTable* table, int printableHeight) {
  kind_ = layout.kind;
  for (int32_t& pages : bandPages_) pages = 0;
  bandsWithPages_ = 0;
  totalPages_ = 0;
  // readPage() reuses its buffers while the page number or the file length matches, so they must
  // be emptied here; a new work file of the same length would otherwise show the old entries.
  bufferedPage_ = -1;
  workBytes_.clear();
  pageStarts_.clear();
  page_.clear();
  detailsBefore_ = 0;
  records_ = table ? table->entries() : 0;
  takeBandHeights(layout);
  if (layout.kind == REPORTKIND_BANDED) {
    takeSortKeys(layout, table);
    for (int b = 0; b <= layout.lastBand && b < REPORTBAND_COUNT; ++b) {
      const cUserItem* band = layout.band(b);
      if (b == REPORTBAND_DATA) {
        bandPages_[b] = paginate(layout, table, printableHeight);
      } else {
        bandPages_[b] = band && band->childCount() > 0 ? 1 : 0;
      }
      if (bandPages_[b] > 0) ++bandsWithPages_;
      totalPages_ += bandPages_[b];
    }
    firstDataPage_ = 0;
    for (int b = 0; b < REPORTBAND_DATA; ++b) firstDataPage_ += bandPages_[b];
    // With one page each for bands 0 and 2 and 7 data pages, the data pages are 2 to 8. With no
    // data pages the last lies below the first, so no page counts as a data page.
    lastDataPage_ = firstDataPage_ + bandPages_[REPORTBAND_DATA] - 1;
  } else {
    keys_.removeAll();
    groups_ = 0;
    for (int b = 0; b <= layout.lastBand && b < REPORTBAND_COUNT; ++b) {
      const cUserItem* band = layout.band(b);
      if (b != REPORTBAND_DATA && band && band->childCount() > 0) bandPages_[b] = 1;
      if (bandPages_[b] > 0) ++bandsWithPages_;
    }
    // Each record gets one page per band that has objects: 3 such bands and 40 records make 120
    // pages.
    totalPages_ = bandsWithPages_ * static_cast<int>(records_);
    firstDataPage_ = 0;
    lastDataPage_ = -1;
  }
  // bandOfPage() and readPage() divide by this, so it must not be 0. The total above is already
  // taken and stays 0.
  if (bandsWithPages_ == 0) bandsWithPages_ = 1;
}

int cReportPages::bandOfPage(int page) const {
  // In a per-record report the bands repeat for each record: with 3 bands, page 7 is the second of
  // them, for record 2. Bands without pages are passed over, as they do not raise the sum below.
  if (kind_ != REPORTKIND_BANDED) page %= bandsWithPages_;
  int reached = 0;
  for (int b = 0; b < REPORTBAND_COUNT; ++b) {
    reached += bandPages_[b];
    if (page < reached) return b;
  }
  return 0;
}

int cReportPages::readPage(int page) {
  if (kind_ != REPORTKIND_BANDED) {
    const int32_t record = page / bandsWithPages_;
    page_ = {{SUBBAND_DETAILHEADER, record, record}, {SUBBAND_DETAIL, record, record}, {SUBBAND_REPORTFOOTER, record, record}};
    detailsBefore_ = record;
    return 1;
  }
  if (page == bufferedPage_) return 1;
  if (page < firstDataPage_ || page > lastDataPage_) {
    detailsBefore_ = 0;
    return 1;
  }
  cFile file;
  qoErrorStop();
  int opened = file.openReadNoShare(workFile_);
  qoErrorStart();
  if (!opened) return qoErrorSetMsg(kMsgReportPageFileUnreadable);
  const int64_t size = std::max<int64_t>(file.length(), 0);
  // The work file's entries are read once while it keeps its length, and
  // where each page starts noted: printing page after page reads and
  // scans no entry twice.
  if (pageStarts_.empty() || static_cast<size_t>(size) != workBytes_.size()) {
    pageStarts_.clear();
    cWaitCursor wait;
    workBytes_.assign(static_cast<size_t>(size), 0);
    if (!workBytes_.empty() && file.read(workBytes_.data(), static_cast<DWORD>(workBytes_.size())) != workBytes_.size()) {
      // The page starts were cleared above and stay empty, so the next call reads the file again.
      workBytes_.clear();
      return qoErrorSetMsg(kMsgReportPageFileUnreadable);
    }
    const size_t count = workBytes_.size() / REPORTPAGE_ENTRY_SIZE;
    cReportProgress progress(kMsgProgressReadBandFlags);
    int details = 0;
    // Holds the first entry of a page and the details before it. Header, detail, detail, break,
    // detail, break gives {0, 0}, {4, 2} and {6, 3}; the last one lies behind the final break.
    pageStarts_.push_back({0, 0});
    for (size_t at = 0; at < count; ++at) {
      progress.at(static_cast<int64_t>(count), static_cast<int64_t>(at));
      int32_t band = qole::getI32(workBytes_.data() + at * REPORTPAGE_ENTRY_SIZE);
      if (band == SUBBAND_DETAIL) ++details;
      if (band == REPORTPAGE_BREAK) pageStarts_.push_back({at + 1, details});
    }
    detailsInFile_ = details;
  }
  const size_t count = workBytes_.size() / REPORTPAGE_ENTRY_SIZE;
  const size_t breaks = static_cast<size_t>(page - firstDataPage_);
  // A page past the file's last break has no entries.
  size_t at = breaks < pageStarts_.size() ? pageStarts_[breaks].first : count;
  const int details = breaks < pageStarts_.size() ? pageStarts_[breaks].second : detailsInFile_;
  page_.clear();
  firstDetail_ = lastDetail_ = -1;
  bool detailSeen = false;
  for (; at < count; ++at) {
    const unsigned char* e = workBytes_.data() + at * REPORTPAGE_ENTRY_SIZE;
    cPageBand entry{qole::getI32(e), qole::getI32(e + 4), qole::getI32(e + 8)};
    if (entry.band == REPORTPAGE_BREAK) break;
    if (page_.size() >= REPORTPAGE_MOST_ENTRIES) continue;
    if (entry.band == SUBBAND_DETAIL) {
      // A flag is needed because an empty row also carries -1, the value that means no detail. A
      // page with records 8 and 9 and then empty rows gets 8 as its first detail and -1 as its
      // last.
      if (!detailSeen) firstDetail_ = entry.first;
      detailSeen = true;
      lastDetail_ = entry.last;
    }
    page_.push_back(entry);
  }
  detailsBefore_ = details;
  // Set last, so that a failed read does not mark the page as buffered.
  bufferedPage_ = page;
  return 1;
}
