// cPrintSheet: how a grid view's records print as a list, one sheet per
// view. It holds the print format a table keeps under a print name (title
// and subtitle, margins, band heights, printer and paper, the fonts and
// colours of every printed part, option flags, the printed columns) and
// what printing works out from it on the chosen printer: the page metrics,
// the column strips that split columns too wide for one page, and the
// number of pages.
#pragma once

#include <cstdint>
#include <vector>

#include "core/cstring.h"
#include "core/memory.h"
#include "platform/gdi/gdi.h"
#include "platform/print/printer_types.h"
#include "platform/wintypes.h"
#include "storage/tables/table_name.h"

class cFid;
class cTable;
class cTableView;
struct PRINTCTX;

// Option flags of a print format.
enum : int32_t {
  PL_THICK_FRAME = 0x0001,
  PL_COLUMN_LINES = 0x0002,
  PL_ROW_LINES = 0x0004,
  PL_PAGE_NUMBERS = 0x0008,
  PL_DATE = 0x0010,
  PL_TIME = 0x0020,
  PL_TOTAL_COUNT = 0x0040,
  PL_PAGE_COUNT = 0x0080,
  PL_SUBTITLE_CENTER = 0x0200,
  PL_SUBTITLE_RIGHT = 0x0400,
  PL_GROUP_MODE = 0x0800,
  PL_GROUP_LABELS = 0x1000,
  PL_BLANK_EMPTY = 0x2000,
};

inline constexpr int32_t kPrintListDefaultFlags = 735;
inline constexpr int kPrintNameSize = 40;
inline constexpr int kPrintLevels = 20;
inline constexpr int kMaxPrintStrips = 199;
inline constexpr COLORREF kPrintWhite = 0xFFFFFF;

// What one printed page holds: its records, its column strip, its sum
// rows and where the table ends.
struct ListPage {
  int page = 0;
  int strip = 0;          // index of the column strip
  int pageRowNumber = 0;  // counted from 1
  int stripNumber = 0;    // counted from 1; 0 with a single strip
  long first = 0;         // first record of the page
  long count = 0;
  int firstColumn = 0;
  int lastColumn = -1;
  int right = 0;        // the table's right edge
  int pageSum = 0;      // a page-sum row
  int grandTotal = 0;   // a grand-total row
  int tableBottom = 0;
  int sumRows() const { return pageSum + grandTotal; }
};

// The font and colours of the sum rows of one group level.
struct PrintStyle {
  HFONT font = nullptr;
  COLORREF color = 0;
  COLORREF bkColor = kPrintWhite;
};

class cPrintSheet : public cBase {
 public:
  cPrintSheet();
  ~cPrintSheet();
  cPrintSheet(const cPrintSheet&) = delete;
  cPrintSheet& operator=(const cPrintSheet&) = delete;

  // Format values.
  char printName[kPrintNameSize] = {};
  cString title;
  cString subTitle;
  int32_t flags = 0;
  uint16_t marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;
  uint16_t titleHeight = 0, subTitleHeight = 0, fieldNameHeight = 0, recordHeight = 0, footerHeight = 0;
  char printerName[260] = {};
  int16_t orientation = 0, paperSize = 0, paperLength = 0, paperWidth = 0;
  HFONT baseFont = nullptr;  // every font is owned by the sheet, in screen units
  COLORREF baseColor = 0;
  HFONT titleFont = nullptr;
  COLORREF titleColor = 0;
  HFONT subTitleFont = nullptr;
  COLORREF subTitleColor = 0;
  HFONT fieldNameFont = nullptr;
  COLORREF fieldNameColor = 0;
  COLORREF fieldNameBkColor = kPrintWhite;
  PrintStyle levelStyle[kPrintLevels];  // sum rows of group levels 1 to 20; entry 0 also the page sums
  HFONT totalFont = nullptr;
  COLORREF totalColor = 0;
  COLORREF totalBkColor = kPrintWhite;

  // Working values.
  int32_t modified = 0;
  HWND viewWindow = nullptr;
  cTable* viewTable = nullptr;
  cFid* fids = nullptr;  // owned; widths in printer device units
  HFONT printerFont = nullptr;  // owned
  int32_t paperCx = 0, paperCy = 0;
  int32_t pageCx = 0, pageCy = 0;
  RECT marginRect{};
  RECT bodyRect{};
  cString dateText;
  int32_t curPage = 0;
  int32_t firstPrintPage = 0;
  int32_t lastPage = -1;
  int16_t stripStart[kMaxPrintStrips + 1] = {};
  int16_t stripCount = 0;
  int16_t rowsPerPage = 0;
  int32_t cellMargin = 0;
  int32_t printerDpiX = 0, printerDpiY = 0;
  int32_t screenDpiX = 0, screenDpiY = 0;
  int32_t guidePos[100] = {};
  int32_t paperScreenCx = 0, paperScreenCy = 0;
  double scaleX = 0, scaleY = 0, unscaleX = 0, unscaleY = 0;
  std::vector<int32_t> groupFids;  // field numbers, in column order
  cTableName groupTableName;
  cTable* groupTable = nullptr;  // owned
  std::vector<int32_t> sumFids;

  // Replaces the part's font (the old one deleted); null leaves none.
  static void replaceFont(HFONT& slot, HFONT font);
  // The group and sum fields again from the column flags.
  void rebuildFieldRoles();

  // Page metrics from the sheet's own printer, settings, flags and margins.
  int calcMetrics();
  // Rows per page, column strips and the last page.
  void sizePrintFids();
  void calcPrintLeftFids();
  void calcLastPage();
  int xFid(int column) const;
  int sumFidCount() const;
  int isGroupMode() const { return flags & PL_GROUP_MODE; }
  int ctGroup() const { return static_cast<int>(groupFids.size()); }
  // The number of records the list prints: the group table's when open.
  long printRecordCount() const;
  // The page's records, strip and sum rows; the columns are set to start at
  // the strip's first column.
  ListPage pageLayout(int page);
  int pageRows() const;
  // Records on a page: the rows less the page-sum row, at least one.
  long recordsPerPage() const;

  // Drawing a page on a device context, every coordinate moved by (dx,
  // dy). The records are the page's, read in one block of count × record
  // size. drawPageRecords stops at a cancel (0) with the abort procedure
  // called before every row. With `guides` the layout's guide lines are
  // drawn too and their window positions kept in guidePos.
  void drawPageFrame(HDC dc, const ListPage& page, const char* records, int dx, int dy, int guides = 0);
  int drawPageRecords(HDC dc, const ListPage& page, char* records, int dx, int dy, ABORTPROC abort,
                      const int* cancelled, int guides = 0);
  // The whole of page p: its records read in one call, the printer font
  // selected, frame and rows drawn (the abort procedure called between
  // them); 0 when cancelled.
  int drawPage(HDC dc, int p, int dx, int dy, ABORTPROC abort, const int* cancelled, int guides);
  // A guide line of the layout, its window position kept under its code.
  void guideLine(HDC dc, int code, int x0, int y0, int x1, int y1);
  void resetGuides();

  // The group code a grouped copy keeps in a record's hidden field.
  int isSumRecord(const char* buffer) const;
  int startFld(const char* buffer) const;
  int ctRecOfGroup(const char* buffer) const;
  static void setGroupRecord(char* buffer, int isSum, int count, int level);
};

// A sheet for the view: the screen's dots per inch, the view's window and
// table, title "제목", subtitle "부제목", flags 735.
cPrintSheet* newPrintSheet(cTableView* view);
// Makes the parts' missing fonts from the base font (itself a copy of the
// program's default font when missing); the others are kept.
void fillPrintFonts(cPrintSheet* sheet);
// A copy of the font with its height times num / den and width 0; null for
// no font.
HFONT scaledPrintFont(HFONT font, int num, int den);

// The page metrics of the sheet for the printer and settings given, which
// receive the printer's; the margins are raised to the printer's
// unprintable borders. 1, or 0 with the message.
extern "C" int calcPrintMetrics2(cPrintSheet* sheet, char* printerName, int16_t* orientation, int16_t* paperSize,
                                 int16_t* paperLength, int16_t* paperWidth, int32_t flags, uint16_t* marginLeft,
                                 uint16_t* marginTop, uint16_t* marginRight, uint16_t* marginBottom);

// Prints the chosen pages of the view's print sheet on the started job:
// the dialog's page range, else from the first page to print to the last,
// once per copy; 0 at the first page that fails or is cancelled.
int printListPages(PRINTCTX* job, ABORTPROC abort, cTableView* view, int* cancelled);
