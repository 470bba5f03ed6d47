// cReportView: a report layout shown over its base table one page at a
// time inside a document frame, the window of class "qoREPORTVIEW". The
// page is shown at full size with scroll bars or fitted whole into the
// window; it prints through the printing services with page ranges and
// copies and runs its page set-up. Pages come from cReportPages: the view
// lays the layout out into the page work file (".RF") and composes the
// page shown or printed into a tree of filled copies.
//
// The view's files:
//   report_view_create.cpp   createReportView
//   report_view_new.cpp      the default layout of a new report
//   report_view.cpp          the object, layout, pages and band preparation
//   report_view_print.cpp    print metrics, printing, page set-up
//   report_view_paint.cpp    painting the page
//   report_view_window.cpp   ReportViewProc, scrolling, keys, document messages
// The automation of the view lives in its own files, which define these
// members and nothing else here:
//   report_band_statements.cpp  evaluateBand, reportBandFailure, showDeferredError
//   report_view_actions.cpp     runAction, runMacro, loadMacro, menuCommand,
//                               menuHandle, entries, installMenus
//   report_view_objects.cpp     findObject and the obj* methods
//   report_object_access.cpp    the obj* methods as the language reaches them
#pragma once

#include <cstdint>

#include "core/cstring.h"
#include "forms/record_base.h"
#include "platform/wintypes.h"
#include "shell/font_functions.h"
#include "shell/view_menus.h"

class cAction;
class cImage;
class cMacro;
class cNewDesign;
class cOpen;
class cReportHeader;
class cReportPages;
class cUserItem;
struct ReportPaintOptions;

// The report view's view type.
inline constexpr uint16_t kReportViewType = 4;
// The gap right of and below the page, screen pixels.
inline constexpr int kReportPageGap = 20;
// One scroll line, screen pixels.
inline constexpr int kReportScrollLine = 32;

class cReportView : public cFR {
 public:
  cReportView();
  // Frees the deferred error text, the page tree and the layout, deletes
  // the page work file and drops the selection level made at opening.
  ~cReportView() override;
  cReportView(const cReportView&) = delete;
  cReportView& operator=(const cReportView&) = delete;

  // ---- the view's operations ----
  uint16_t viewType() override { return kReportViewType; }
  // how: nonzero shows the print dialog first. 1 when printed, else 0.
  int print(int how) override;
  // The page set-up dialog; 1 when something changed.
  int printSetup() override;
  // Toggles the whole-page display.
  void zoom() override;
  // A command of the view's menu set (ids above 999).
  void menuCommand(uint16_t command, int flag) override;
  // The menu set's first menu, or null.
  HMENU menuHandle() const override;
  // The total page count.
  long entries() const override;

  // ---- creation, layout and pages (report_view*.cpp) ----
  // Lays the report out: whole-page flag set, the band error state
  // cleared, the layout's menus installed when asked, scroll positions 0,
  // the pages counted, page 0 shown without notification, the frame's
  // boxes told the page count and the current page.
  void layoutReport(int wholePage, int withMenus);
  // Goes to the page (clamped to the pages there are): its band prepared
  // and the page composed; with notify the page area is invalidated and
  // the frame told (NOTI_RECNO).
  void gotoPage(int page, int notify);
  // Fonts, charts, field numbers and shown texts of a band's elements.
  void prepareBand(cUserItem* band);
  // The page metrics of the view's printer for the layout's page setup;
  // margins too small for the printer grow in 1 mm steps. 1, or 0 with
  // the failure shown over the view.
  int calcPrintMetrics();
  // Warns when the document is open twice, then marks the frame modified.
  void markModified();
  // Prints every copy of the page range on the job's context; 0 when a
  // page could not be started or ended or the person cancelled.
  int printPages(void* job);
  // The new report's default layout from the design block.
  int buildDefaultLayout(const cNewDesign& design);
  // DOC_PRINTMARGINS: four margins in millimetres (left, top, right,
  // bottom) into the layout; the print metrics' result.
  LRESULT setPrintMargins(const int32_t* millimetres);

  // ---- window (report_view_window.cpp, report_view_paint.cpp) ----
  LRESULT wndProc(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT onDocMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled);
  void onPaint();
  void onSize();
  void onKey(int virtualKey);
  void onScroll(int bar, int request);
  // Scrolls to x (clamped); the horizontal bar follows.
  void scrollToX(int x);
  // Scrolls to y (clamped); true when it moved by less than a window height.
  bool scrollToY(int y);
  void updateScrollBars();
  // The page's size in the client area: full size, or fitted whole.
  SIZE shownPageSize() const;
  // How the view's pages are drawn in the drawing mode given: labels with
  // the shown texts the view prepared, barcodes at the printer's scale.
  ReportPaintOptions paintOptions(int drawMode) const;

  // ---- automation (the automation's own files) ----
  // Runs a band's statements while a band instance is filled: initial
  // values on record n, assignments over first..last.
  void evaluateBand(cUserItem& band, long record, long first, long last);
  // Keeps the first band statement failure after a layout as the deferred
  // error (task: band name + the step) and posts its showing.
  void reportBandFailure(cUserItem& band, int assignments);
  // Shows the deferred error text over the view and frees it.
  void showDeferredError();
  // Installs the named menu definition as the view's menu set; 1 or 0.
  int installMenus(const char* name);
  int runAction(cAction* action, int report);
  int runMacro(cMacro& macro);
  int loadMacro(const char* name, cMacro& macro);
  cUserItem* findObject(const char* name);
  int objGetText(const char* name, cString& out);
  int objSetText(const char* name, const char* text);
  int objSetImage(const char* name, const cImage& image);
  int objSetImageFile(const char* name, const char* path);
  COLORREF objColor(const char* name, int which);
  int objSetColor(const char* name, int which, COLORREF colour);
  int objShow(const char* name);
  int objHide(const char* name);
  int objShowItem(cUserItem* item);
  int objHideItem(cUserItem* item);

  // ---- state others read ----
  cReportHeader* layout() const { return layout_; }
  cReportPages* pages() const { return pages_; }
  int currentPage() const { return curPage; }
  int totalPages() const;
  int isWholePage() const { return wholePage; }
  int scrollPosX() const { return scrollX; }
  int scrollPosY() const { return scrollY; }
  cUserItem* pageTree() const;
  const char* printerName() const { return printer; }

  // ---- set up by the creator ----
  void attach(HWND window) { hwnd = window; }
  void setTable(cTable* base) { table = base; }
  void setFrame(cFrame* owner) { frame = owner; }
  void setRecordSize(int size) { record.alloc(size); }

  // ---- fields, in this order (window, type, table, frame, open flags,
  // record buffer are cView's) ----
  cReportHeader* layout_ = nullptr;  // owned
  int32_t readOnly = 0;              // the document lies on a CD-ROM drive
  int32_t closing = 0;               // the close event has run: no more actions
  cFontList fonts;                   // fonts of the report's elements
  cViewMenus menus;                  // the menu set; its bar is the view's menu
  int32_t ownSelection = 0;          // the view narrowed the table at opening
  int32_t bandErrorShown = 0;        // a band failure was reported since the layout
  cString deferredError;             // its text, until shown
  int16_t curBand = 0;               // band of the current page
  cUserItem* curBandRoot = nullptr;  // borrowed from the layout
  cUserItem* evalBand = nullptr;     // the band most recently filled with a record
  cReportPages* pages_ = nullptr;    // owned: pagination, page buffer, page tree, work file
  int32_t scrollX = 0;               // screen pixels
  int32_t scrollY = 0;
  int32_t wholePage = 0;
  RECT pageRect{};  // printer pixels: 0, 0, printable width, printable height
  int32_t curPage = 0;
  cString workFile;  // the page work file (".RF")
  char printer[260] = {};  // empty: the default printer
  int32_t paperWidthDots = 0, paperHeightDots = 0;          // printer pixels
  int32_t printableWidthDots = 0, printableHeightDots = 0;  // printer pixels
  int32_t pageWidth = 0, pageHeight = 0;                    // screen pixels
  double offsetX = 0, offsetY = 0;                          // margins less the strips, screen pixels
  double printableWidth = 0, printableHeight = 0;           // screen pixels
  int32_t printerDpiX = 0, printerDpiY = 0;
  int32_t screenDpiX = 96, screenDpiY = 96;
  int16_t copies = 1;
  int32_t busy = 0;  // laying out, going to a page or printing
  cTable* ownTable = nullptr;  // owned: the table a new report opened
  int32_t printing = 0;        // pages are composed for the printer: band failures are not told
};

extern "C" {
// The report view inside the frame for the open request; a new report
// (request mode 3) is built from the design block. Null, with the failure
// shown over the frame, when it cannot be made.
HWND createReportView(HWND frame, int id, cOpen* request, cNewDesign* design);
LRESULT CALLBACK ReportViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
}
