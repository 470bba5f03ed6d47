// A grid's list of 10,000 records printed onto the pages of a PDF file at
// the printer's 600 dots an inch: every page read in one block, its frame
// and rows drawn, with the page metrics, strips and page count worked out
// once before. Goal: the whole list within 3 s.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/people_table.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/print/printer_types.h"
#include "platform/testkit/temp_folder.h"
#include "storage/records/table_records.h"
#include "storage/tables/table.h"
#include "tableview/column_layout.h"
#include "tableview/print_sheet.h"

namespace {

constexpr long kListRecords = 10000;


// The sheet as the metrics leave it for an A4 page at the device's dots
// per inch with 15 mm margins.
void layOut(cPrintSheet& sheet, cTable& table, HDC dc) {
  sheet.viewTable = &table;
  sheet.title = "List";
  sheet.subTitle = "of everybody";
  sheet.flags = kPrintListDefaultFlags;
  sheet.screenDpiX = sheet.screenDpiY = 96;
  sheet.printerDpiX = GetDeviceCaps(dc, LOGPIXELSX);
  sheet.printerDpiY = GetDeviceCaps(dc, LOGPIXELSY);
  LOGFONTA face{};
  face.lfHeight = -13;
  face.lfWeight = 400;
  std::snprintf(face.lfFaceName, sizeof face.lfFaceName, "Gulim");
  sheet.baseFont = CreateFontIndirectA(&face);
  fillPrintFonts(&sheet);
  sheet.printerFont = scaledPrintFont(sheet.baseFont, sheet.printerDpiY, 96);
  int cx = GetDeviceCaps(dc, HORZRES), cy = GetDeviceCaps(dc, VERTRES);
  int margin = 150 * sheet.printerDpiX / 254;
  sheet.marginRect = RECT{margin, margin, cx - margin, cy - margin};
  sheet.recordHeight = static_cast<uint16_t>(sheet.printerDpiY / 4);
  sheet.fieldNameHeight = sheet.titleHeight = sheet.subTitleHeight = sheet.recordHeight;
  sheet.footerHeight = static_cast<uint16_t>(2 * sheet.recordHeight);
  sheet.bodyRect = sheet.marginRect;
  sheet.bodyRect.top += sheet.titleHeight + sheet.subTitleHeight;
  sheet.bodyRect.bottom -= sheet.footerHeight;
  sheet.cellMargin = 4 * sheet.printerDpiX / 96;
  sheet.fids = ciCreate(&table, nullptr, nullptr, 0, nullptr, 0);
  ciScale(sheet.fids, sheet.printerDpiX / 96.0, sheet.printerDpiY / 96.0);
  sheet.fids->calcFidX();
  sheet.sizePrintFids();
}

void BM_ListOf10000RecordsOntoPdfPages(benchmark::State& state) {
  qoplat::testkit::TempFolder folder;
  cTable table;
  if (!makePeopleTable(folder / "list.yb", table, kListRecords, 5000)) {
    state.SkipWithError("the table could not be made");
    return;
  }
  const std::string output = "/tmp/qo_list_print_bench_" + std::to_string(getpid()) + ".pdf";
  int pages = 0;
  for (auto _ : state) {
    HDC dc = CreateDCA(nullptr, "PDF", output.c_str(), nullptr);
    DOCINFOA doc{sizeof(DOCINFOA), "list", output.c_str(), nullptr, 0};
    StartDocA(dc, &doc);
    cPrintSheet sheet;
    layOut(sheet, table, dc);
    std::vector<char> records(static_cast<size_t>(sheet.rowsPerPage) * static_cast<size_t>(table.recSize()));
    for (int p = 0; p <= sheet.lastPage; ++p) {
      StartPage(dc);
      ListPage page = sheet.pageLayout(p);
      HGDIOBJ old = SelectObject(dc, sheet.printerFont);
      if (page.count > 0) table.records().recRead(records.data(), page.first, page.count);
      sheet.drawPageFrame(dc, page, records.data(), 0, 0);
      sheet.drawPageRecords(dc, page, records.data(), 0, 0, nullptr, nullptr);
      SelectObject(dc, old);
      EndPage(dc);
    }
    pages = sheet.lastPage + 1;
    EndDoc(dc);
    DeleteDC(dc);
  }
  state.counters["pages"] = pages;
  std::remove(output.c_str());
}
BENCHMARK(BM_ListOf10000RecordsOntoPdfPages)->Unit(benchmark::kMillisecond);

}  // namespace
