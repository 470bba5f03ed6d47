// cReportPages: a report layout laid out over its base table into numbered
// pages. The data band is paginated into a page work file of band entries
// (sub-band, first record, last record; a page break ends every page);
// cover and back bands take one page each. A page's entries are read back
// from the work file when the page is shown or printed.
//
// Heights and room are in the units of the page the caller measures (the
// band rectangles' bottoms, every band starting at 0,0).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "core/cstring.h"
#include "forms/report_header.h"
#include "platform/wintypes.h"
#include "storage/sorting/sort_definition.h"

class cTable;

// The band code of a page break entry.
constexpr int32_t REPORTPAGE_BREAK = 2048;
// Bytes of one entry of the page work file.
constexpr int REPORTPAGE_ENTRY_SIZE = 12;
// The most entries one page holds (its page break not counted).
constexpr size_t REPORTPAGE_MOST_ENTRIES = 1000;

struct cPageBand {
  int32_t band = 0;
  int32_t first = 0;
  int32_t last = 0;
};

class cReportPages {
 public:
  // The page work file (created anew at every layout) and the window
  // error boxes are shown over (may be null).
  cReportPages(const char* workFile, HWND owner) : workFile_(workFile), owner_(owner) {}

  // Lays the layout out over the table for pages of the given printable
  // height: band heights, sort and group keys (the table's order is
  // sorted by them), the data band's pagination and the page counts.
  void layout(cReportHeader& layout, cTable* table, int printableHeight);

  // Band heights of a banded layout: a group header without a source and
  // its footer are set to height 0 in the layout.
  void takeBandHeights(cReportHeader& layout);
  // The sort and group keys of a banded layout, the table sorted by them;
  // a failed sort is shown and leaves no keys.
  void takeSortKeys(const cReportHeader& layout, cTable* table);
  // The data band's page count; the page work file is written.
  int paginate(const cReportHeader& layout, cTable* table, int printableHeight);

  // The band the page belongs to.
  int bandOfPage(int page) const;
  // Reads the page's entries into the page buffer; 0 with "Can not read
  // report data information file." when the work file cannot be read.
  int readPage(int page);

  // Composes the page into a tree of filled copies: a copy of the page's
  // band root moved by the margins (x0, y0) whose children are the band
  // instances placed on the page, each holding copies of its visible
  // objects with the values of its record. The tree stays the pages'
  // until the next page is composed; null when none could be made.
  cUserItem* composePage(const cReportHeader& layout, cTable* table, int page, int x0, int y0, int printableHeight);
  cUserItem* pageTree() const { return pageTree_; }
  // The record range of the band being filled.
  int rangeFirst() const { return rangeFirst_; }
  int rangeLast() const { return rangeLast_; }
  // Runs a band's statements over its record and range while it is
  // filled (set by the report view; none runs while it is empty).
  std::function<void(cUserItem& band, long record, long first, long last)> runBandStatements;

  // The page work file goes with the pages.
  ~cReportPages();
  cReportPages(const cReportPages&) = delete;
  cReportPages& operator=(const cReportPages&) = delete;

  int32_t height(int subBand) const { return subBand >= 0 && subBand < SUBBAND_COUNT ? heights_[subBand] : 0; }
  const cSorti& sortKeys() const { return keys_; }
  int groupCount() const { return groups_; }
  int pagesOfBand(int band) const { return band >= 0 && band < REPORTBAND_COUNT ? bandPages_[band] : 0; }
  int bandsWithPages() const { return bandsWithPages_; }
  int totalPages() const { return totalPages_; }
  int firstDataPage() const { return firstDataPage_; }
  int lastDataPage() const { return lastDataPage_; }

  // The page buffer: the entries of the page read last.
  const std::vector<cPageBand>& pageEntries() const { return page_; }
  int detailsBefore() const { return detailsBefore_; }
  int firstDetail() const { return firstDetail_; }
  int lastDetail() const { return lastDetail_; }
  int bufferedPage() const { return bufferedPage_; }

 private:
  class cPaginator;

  // One band instance filled from record n (range first..last) at (dx, dy)
  // and appended to the page tree.
  void fillBand(const cUserItem& band, int code, cTable* table, long first, long last, long n, int dx, int dy);
  // Consecutive detail entries laid out as rows (or columns first); y
  // grows by the rows placed.
  void placeDetailRun(const cUserItem& detail, cTable* table, size_t from, size_t to, int x0, int y0, int& y);

  cString workFile_;
  HWND owner_;
  uint16_t kind_ = REPORTKIND_BANDED;
  int32_t heights_[SUBBAND_COUNT] = {};
  cSorti keys_;
  int groups_ = 0;
  int32_t bandPages_[REPORTBAND_COUNT] = {};
  int bandsWithPages_ = 1;
  int totalPages_ = 0;
  int firstDataPage_ = 0;
  int lastDataPage_ = -1;
  long records_ = 0;
  std::vector<cPageBand> page_;
  int detailsBefore_ = 0;
  int firstDetail_ = -1;
  int lastDetail_ = -1;
  int bufferedPage_ = -1;
  // The work file as read, where each of its pages starts (the entry and
  // the detail entries before it) and its detail entries in all.
  std::vector<unsigned char> workBytes_;
  std::vector<std::pair<size_t, int>> pageStarts_;
  int detailsInFile_ = 0;
  cUserItem* pageTree_ = nullptr;
  int fillLastBand_ = 0;
  int rangeFirst_ = 0;
  int rangeLast_ = -1;
  std::vector<char> record_;
  std::vector<char> previous_;
};

// Parses a key list ("field, order, field, order, ..."; at most 30 pairs)
// against the table into keys: reading stops at the first name the table
// lacks; a missing or zero order is 1, a negative one descending. The
// number of keys read.
int reportKeyList(const char* text, cTable* table, cSorti& keys);
