// One copy of a form of twelve objects painted object by object, as the
// print loop paints every record: onto the pages of a PDF file five copies
// a page, and into a memory page mapped to 600 dots an inch. Goal: a PDF
// copy well under 2 ms, the share of a record when 1,000 records print in
// 2 s; the memory page is there to see the raster's cost (some 3 million
// pixels filled a copy).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "controls/rich_text_library.h"
#include "forms/user_item.h"
#include "platform/gdi/gdi.h"
#include "platform/print/printer_types.h"
#include "platform/window/window.h"

namespace {

constexpr char kNote[] = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Called on {\\b Monday}\\par}";

struct Placed {
  uint16_t kind;
  const char* name;
  RECT at;
  const char* text;
};

const Placed kCopy[] = {
    {ITEM_LABEL, "Label1", {10, 10, 70, 30}, "Name:"},
    {ITEM_FIELD, "Name", {80, 10, 240, 30}, "Kim Minsu"},
    {ITEM_LABEL, "Label2", {10, 40, 70, 60}, "Age:"},
    {ITEM_FIELD, "Age", {80, 40, 160, 60}, "31"},
    {ITEM_CHECKBOX, "Married", {250, 10, 380, 28}, nullptr},
    {ITEM_RADIO, "Single", {250, 40, 380, 58}, nullptr},
    {ITEM_COMBOBOX, "City", {80, 70, 240, 92}, "Seoul"},
    {ITEM_BUTTON, "Find", {250, 70, 330, 96}, nullptr},
    {ITEM_BOX, "Frame", {5, 5, 400, 200}, nullptr},
};

// The objects of one copy, made once.
struct Copy {
  Copy() {
    for (const Placed& p : kCopy) {
      cUserItem& item = items.emplace_back();
      item.kind = p.kind;
      item.name = p.name;
      item.caption = p.name;
      item.borderStyle = p.kind == ITEM_FIELD ? BORDER_SUNKEN : BORDER_NONE;
      item.drawMode = ITEMDRAW_PRINT;
    }
    items.back().flagBits = ITEMF_TRANSPARENT;
    items.back().borderStyle = BORDER_ETCHED;
    code.kind = ITEM_BARCODE;
    code.valueText = "590123412345";
    code.propertyText[1] = "EAN-13;0;2;0;1";
    code.borderStyle = BORDER_SINGLE;
    code.drawMode = ITEMDRAW_PRINT;
    note.kind = ITEM_WORD;
    note.borderStyle = BORDER_SINGLE;
    note.drawMode = ITEMDRAW_PRINT;
    note.richText.copyIn(kNote, static_cast<int>(std::strlen(kNote)));
    rule.kind = ITEM_LINE;
    rule.lineWidth = 2;
  }
  void paint(HDC dc, double scale) {
    for (size_t i = items.size(); i-- > 0;) items[i].draw(dc, kCopy[i].at, kCopy[i].text);
    code.printScaleX = code.printScaleY = scale;
    code.drawBarcode(dc, RECT{250, 110, 390, 160});
    note.drawWord(dc, RECT{10, 110, 240, 160});
    rule.DrawLine(dc, 10, 180, 390, 180);
  }
  std::vector<cUserItem> items;
  cUserItem code, note, rule;
};

void mapToPrinter(HDC dc, int dpi) {
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, 96, 96, nullptr);
  SetViewportExtEx(dc, dpi, dpi, nullptr);
}

void BM_FormCopyOntoMemoryPageAt600Dpi(benchmark::State& state) {
  LoadWordLibrary();
  Copy copy;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // The copy's 4.2 x 2.1 inches at 600 dots an inch.
  HBITMAP page = CreateCompatibleBitmap(screen, 2520, 1260);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, page);
  mapToPrinter(dc, 600);
  for (auto _ : state) copy.paint(dc, 600 / 96.0);
  SelectObject(dc, old);
  DeleteObject(page);
  DeleteDC(dc);
}
BENCHMARK(BM_FormCopyOntoMemoryPageAt600Dpi)->Unit(benchmark::kMillisecond);

void BM_FormCopiesOntoPdfPages(benchmark::State& state) {
  LoadWordLibrary();
  Copy copy;
  const std::string output = "/tmp/qo_item_painters_bench_" + std::to_string(getpid()) + ".pdf";
  HDC dc = CreateDCA(nullptr, "PDF", output.c_str(), nullptr);
  DOCINFOA doc{sizeof(DOCINFOA), "copies", output.c_str(), nullptr, 0};
  StartDocA(dc, &doc);
  const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  int onPage = 0;
  for (auto _ : state) {
    if (onPage == 0) {
      StartPage(dc);
      mapToPrinter(dc, dpi);
    }
    SetWindowOrgEx(dc, 0, -onPage * 220, nullptr);
    copy.paint(dc, dpi / 96.0);
    if (++onPage == 5) {
      EndPage(dc);
      onPage = 0;
    }
  }
  if (onPage) EndPage(dc);
  EndDoc(dc);
  DeleteDC(dc);
  std::remove(output.c_str());
}
BENCHMARK(BM_FormCopiesOntoPdfPages)->Unit(benchmark::kMillisecond);

}  // namespace
