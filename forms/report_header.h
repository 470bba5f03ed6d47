// cReportHeader: a report layout in memory. The page setup, the layout
// flags, the base table, a user-menu name, the project stamp and up to
// eleven bands, each a tree of form objects: the band's root gives its
// size, its children are the objects printed in it. The sixth band, the
// data band, holds sixteen sub-bands (report, page, group and detail
// headers and footers) whose children are the objects.
#pragma once

#include <cstdint>

#include "core/cstring.h"

class cUserItem;

// Report kinds. Labels exist only while a new report is built and are
// kept as banded reports.
enum : uint16_t {
  REPORTKIND_BANDED = 0,
  REPORTKIND_PERRECORD = 1,
  REPORTKIND_LABELS = 2,
};

// Layout flags.
enum : int32_t {
  REPORT_NOFIRSTPAGEHEADER = 0x01,
  REPORT_NOFIRSTPAGEFOOTER = 0x02,
  REPORT_PAGEHEADERFIRST = 0x04,
  REPORT_REPEATDETAILHEADER = 0x08,
  REPORT_FILLDETAIL = 0x10,
};

// Bands: five cover bands, the data band, five back bands.
enum : int {
  REPORTBAND_COUNT = 11,
  REPORTBAND_DATA = 5,
  REPORTBAND_LAST_BANDED = 10,
  REPORTBAND_LAST_PERRECORD = 4,
};

// The sub-bands of the data band, by child index. Group header #n is
// SUBBAND_GROUPHEADER1 + n - 1 and pairs with the group footer at
// SUBBAND_GROUPFOOTER1 - (n - 1).
enum : int {
  SUBBAND_REPORTHEADER = 0,
  SUBBAND_PAGEHEADER = 1,
  SUBBAND_GROUPHEADER1 = 2,
  SUBBAND_GROUPHEADER2 = 3,
  SUBBAND_GROUPHEADER3 = 4,
  SUBBAND_GROUPHEADER4 = 5,
  SUBBAND_RESERVED = 6,
  SUBBAND_DETAILHEADER = 7,
  SUBBAND_DETAIL = 8,
  SUBBAND_DETAILFOOTER = 9,
  SUBBAND_GROUPFOOTER4 = 10,
  SUBBAND_GROUPFOOTER3 = 11,
  SUBBAND_GROUPFOOTER2 = 12,
  SUBBAND_GROUPFOOTER1 = 13,
  SUBBAND_PAGEFOOTER = 14,
  SUBBAND_REPORTFOOTER = 15,
  SUBBAND_COUNT = 16,
};

class cReportHeader {
 public:
  cReportHeader();
  ~cReportHeader();
  cReportHeader(const cReportHeader&) = delete;
  cReportHeader& operator=(const cReportHeader&) = delete;

  // Frees the bands up to the last band index and empties every value
  // (page setup included: all 0).
  void clear();
  // Names the bands and the data band's sub-bands after their places.
  void setBandName();

  // The band at index, or null (outside 0..10 or not made).
  cUserItem* band(int index) const;
  // Takes ownership of the tree, freeing the band held there before.
  void setBand(int index, cUserItem* root);
  // The data band's sub-band, or null.
  cUserItem* subBand(int index) const;

  // Full path of the base table.
  cString tableName;
  uint16_t kind = REPORTKIND_BANDED;
  int32_t flags = 0;
  // Kept from the file and written back; it means nothing here.
  int32_t reserved = 0;
  uint16_t lastBand = 0;
  // Left, top, right, bottom in tenths of a millimetre.
  int32_t margins[4] = {};
  // Orientation (2 landscape), paper code (9 A4, 256 user-defined), length
  // and width in tenths of a millimetre, as the printer takes them.
  int16_t orientation = 1;
  int16_t paperSize = 9;
  int16_t paperLength = 0;
  int16_t paperWidth = 0;
  cString menuName;
  cString projectStamp;

 private:
  cUserItem* bands_[REPORTBAND_COUNT] = {};
};

// Null when memory runs out.
cReportHeader* newReportHeader();
// Null is ignored.
void deleteReportHeader(cReportHeader* header);

// The name of a band or sub-band place.
const char* reportBandName(int index);
const char* reportSubBandName(int index);

// An empty band: grey frame, white fill, 300 by 40 at 0,0; with
// subBands the sixteen empty sub-bands of the data band in it. Null when
// memory runs out.
cUserItem* newEmptyReportBand(bool subBands);
