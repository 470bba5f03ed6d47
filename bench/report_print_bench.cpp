// A grouped report of 10,000 records: people grouped by the first letter
// of their name (twenty letters), sorted by name inside a group, four
// fields a row, a count under every group and a total, on A4 pages inside
// 15 mm margins. Goals: laid out into pages (sort, group flags, the page
// work file) within 1 s; every page composed with its band statements and
// printed onto the pages of a PDF at the printer's 600 dots an inch within
// 1.5 times what the same texts cost drawn straight onto a cairo PDF
// surface, in the report's font and size at the places the report sets
// them, as a plain cairo program draws them: the floor any PDF of those
// texts costs. Both are timed in turn three times in one run; the medians
// and their ratio are printed on the report's line.
#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/machine_clock.h"
#include "bench/people_table.h"
#include "core/event.h"
#include "core/value_type.h"
#include "forms/report_header.h"
#include "forms/report_page_paint.h"
#include "forms/report_pages.h"
#include "forms/user_item.h"
#include "platform/gdi/gdi.h"
#include "platform/print/printer_types.h"
#include "platform/testkit/temp_folder.h"
#include "platform/text/cp949.h"
#include "services/app_info.h"
#include "storage/records/table_records.h"
#include "storage/tables/field.h"
#include "storage/tables/field_values.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"
#include "tests/forms/report_band_statements.h"

namespace {

constexpr long kReportRecords = 10000;
constexpr int kBatch = 5000;
const char* const kLetters[] = {"가", "나", "다", "라", "마", "바", "사", "아", "자", "차",
                                "카", "타", "파", "하", "고", "노", "도", "로", "모", "보"};
constexpr int kLetterCount = 20;
// An A4 page inside 15 mm margins in the layout's 96-dpi pixels.
constexpr int kPageWidth = 794;
constexpr int kPageHeight = 1123;
constexpr int kMargin = 150 * 96 / 254;
constexpr int kPrintable = kPageHeight - 2 * kMargin;
// The report's font (the run time's default, Gulim 9 points, which is
// Baekmuk Gulim on this system) and where the printer's page begins: its
// printable area starts 1/6 inch into the paper.
constexpr char kReportFace[] = "Baekmuk Gulim";
constexpr double kReportPoints = 9;
constexpr double kPrintableOffsetPoints = 72.0 / 6;

bool makeReportTable(const std::string& path, cTable& table) {
  if (!createBenchTable(path, table,
                        {{"LETTER", TYPE_STR, 2}, {"NAME", TYPE_STR, 20}, {"AGE", TYPE_INT, 0}, {"CITY", TYPE_STR, 12}}))
    return false;
  const size_t size = static_cast<size_t>(table.recSize());
  std::vector<char> batch(size * kBatch);
  for (long done = 0; done < kReportRecords; done += kBatch) {
    const int count = static_cast<int>(std::min<long>(kBatch, kReportRecords - done));
    for (int i = 0; i < count; ++i) {
      const long n = done + i;
      char* record = batch.data() + size * static_cast<size_t>(i);
      table.records().recNew(record);
      // Scattered, so that the sort has work to do.
      const long scrambled = (n * 7919) % kReportRecords;
      const char* letter = kLetters[scrambled % kLetterCount];
      const std::string name = std::string(letter) + " person " + std::to_string(scrambled);
      int changed = 0;
      dbSetFldValueFromStr(&table, letter, -1, record, 0, &changed);
      dbSetFldValueFromStr(&table, name.c_str(), -1, record, 1, &changed);
      dbSetFldValueFromStr(&table, std::to_string(n % 90).c_str(), -1, record, 2, &changed);
      dbSetFldValueFromStr(&table, "Seoul", -1, record, 3, &changed);
    }
    uint32_t flags = 0;
    if (!table.records().recAppend(batch.data(), static_cast<uint16_t>(count), 0, nullptr, &flags)) return false;
  }
  return true;
}

cUserItem* object(cUserItem& band, uint16_t kind, const char* text, RECT r) {
  auto* item = new cUserItem;
  item->kind = kind;
  item->rect = r;
  item->initName(&band);
  if (kind == ITEM_LABEL) {
    item->caption = text;
  } else {
    item->source = text;
  }
  item->addFlag(ITEMF_TRANSPARENT);
  band.appendChild(item);
  return item;
}

cUserItem* counter(cUserItem& band, const char* variable, RECT r) {
  cUserItem* item = object(band, ITEM_VAR, variable, r);
  item->dataType = TYPE_INT;
  band.eventSetAction(EVENT_RECORDMOVED, "", (std::string(variable) + " = " + variable + " + 1;").c_str());
  return item;
}

void setHeight(cReportHeader& layout, int subBand, int height) {
  layout.subBand(subBand)->rect = {0, 0, kPageWidth - 2 * kMargin, height};
}

void buildLayout(cReportHeader& layout) {
  layout.kind = REPORTKIND_BANDED;
  layout.lastBand = REPORTBAND_LAST_BANDED;
  for (int b = 0; b <= REPORTBAND_LAST_BANDED; ++b) layout.setBand(b, newEmptyReportBand(b == REPORTBAND_DATA));
  layout.setBandName();
  for (int s = 0; s < SUBBAND_COUNT; ++s) setHeight(layout, s, 0);
  setHeight(layout, SUBBAND_REPORTHEADER, 40);
  object(*layout.subBand(SUBBAND_REPORTHEADER), ITEM_LABEL, "People by letter", {0, 4, 680, 36});
  setHeight(layout, SUBBAND_PAGEHEADER, 24);
  cUserItem& pageHeader = *layout.subBand(SUBBAND_PAGEHEADER);
  const char* captions[] = {"Letter", "Name", "Age", "City"};
  const int lefts[] = {0, 80, 320, 400};
  for (int i = 0; i < 4; ++i) object(pageHeader, ITEM_LABEL, captions[i], {lefts[i], 2, lefts[i] + 72, 22});
  cUserItem& groupHeader = *layout.subBand(SUBBAND_GROUPHEADER1);
  groupHeader.source = "LETTER, 1";
  setHeight(layout, SUBBAND_GROUPHEADER1, 26);
  object(groupHeader, ITEM_FIELD, "LETTER", {0, 2, 120, 24});
  cUserItem& detail = *layout.subBand(SUBBAND_DETAIL);
  detail.source = "NAME, 1";
  setHeight(layout, SUBBAND_DETAIL, 20);
  const char* fields[] = {"LETTER", "NAME", "AGE", "CITY"};
  for (int i = 0; i < 4; ++i) object(detail, ITEM_FIELD, fields[i], {lefts[i], 1, lefts[i] + 230, 19});
  setHeight(layout, SUBBAND_GROUPFOOTER1, 26);
  counter(*layout.subBand(SUBBAND_GROUPFOOTER1), "groupCount", {400, 2, 480, 24});
  setHeight(layout, SUBBAND_PAGEFOOTER, 20);
  object(*layout.subBand(SUBBAND_PAGEFOOTER), ITEM_LABEL, "People by letter", {0, 2, 200, 18});
  setHeight(layout, SUBBAND_REPORTFOOTER, 30);
  counter(*layout.subBand(SUBBAND_REPORTFOOTER), "total", {400, 2, 480, 26});
}

// The table and layout, made once for every benchmark of the program.
struct ReportSetUp {
  ReportSetUp() {
    qoApp()->setTempDir((folder.path() + "/").c_str());
    ready = makeReportTable(folder / "report.yb", table);
    buildLayout(layout);
  }
  void wireStatements(cReportPages& pages) {
    pages.runBandStatements = [this](cUserItem& band, long record, long first, long last) {
      reporttest::runBandStatements(band, table, record, first, last);
    };
  }
  qoplat::testkit::TempFolder folder;
  cTable table;
  cReportHeader layout;
  bool ready = false;
};

ReportSetUp& setUp() {
  static ReportSetUp made;
  return made;
}

void BM_Report10000RecordsPaginated(benchmark::State& state) {
  ReportSetUp& s = setUp();
  if (!s.ready) return state.SkipWithError("the table could not be made");
  int pagesMade = 0;
  for (auto _ : state) {
    cReportPages pages((s.folder / "paginate.RF").c_str(), nullptr);
    pages.layout(s.layout, &s.table, kPrintable);
    pagesMade = pages.totalPages();
  }
  state.counters["pages"] = pagesMade;
}
BENCHMARK(BM_Report10000RecordsPaginated)->Unit(benchmark::kMillisecond);

// Laid out, then every page composed with its statements and printed.
int reportToPdf(ReportSetUp& s, const std::string& output) {
  HDC dc = CreateDCA(nullptr, "PDF", output.c_str(), nullptr);
  DOCINFOA doc{sizeof(DOCINFOA), "report", output.c_str(), nullptr, 0};
  StartDocA(dc, &doc);
  const int dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
  cReportPages pages((s.folder / "print.RF").c_str(), nullptr);
  s.wireStatements(pages);
  pages.layout(s.layout, &s.table, kPrintable);
  for (int p = 0; p < pages.totalPages(); ++p) {
    StartPage(dc);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 96, 96, nullptr);
    SetViewportExtEx(dc, dpiX, dpiY, nullptr);
    if (cUserItem* page = pages.composePage(s.layout, &s.table, p, kMargin, kMargin, kPrintable))
      paintReportPage(dc, *page, &s.table, ITEMDRAW_PRINT);
    EndPage(dc);
  }
  EndDoc(dc);
  DeleteDC(dc);
  return pages.totalPages();
}

// The texts of every page with the top left corner of the box each is set
// in, in points on the paper, as the report shows them.
struct PlacedText {
  double x, y;
  std::string utf8;
};

std::vector<std::vector<PlacedText>> reportTexts(ReportSetUp& s) {
  std::vector<std::vector<PlacedText>> all;
  cReportPages pages((s.folder / "texts.RF").c_str(), nullptr);
  s.wireStatements(pages);
  pages.layout(s.layout, &s.table, kPrintable);
  for (int p = 0; p < pages.totalPages(); ++p) {
    std::vector<PlacedText>& texts = all.emplace_back();
    cUserItem* page = pages.composePage(s.layout, &s.table, p, kMargin, kMargin, kPrintable);
    for (int b = 0; page && b < page->childCount(); ++b) {
      const cUserItem& band = *page->child(b);
      for (int i = 0; i < band.childCount(); ++i) {
        const cUserItem& item = *band.child(i);
        const bool label = item.kind == ITEM_LABEL;
        const cString& text = label ? item.caption : item.valueText;
        if (!text.hasContent()) continue;
        // A label's text 1 pixel in, a field's 2 from the left and 1 down.
        const int left = item.rect.left + (label ? 1 : 2), top = item.rect.top + 1;
        texts.push_back({kPrintableOffsetPoints + left * 72.0 / 96, kPrintableOffsetPoints + top * 72.0 / 96,
                         qoplat::cp949ToUtf8(text.data())});
      }
    }
  }
  return all;
}

// Every text moved to and shown in the report's font, a page at a time.
size_t textsStraightOntoCairoPdf(const std::vector<std::vector<PlacedText>>& texts, const std::string& output) {
  cairo_surface_t* surface = cairo_pdf_surface_create(output.c_str(), 595.28, 841.89);
  cairo_t* cr = cairo_create(surface);
  cairo_select_font_face(cr, kReportFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, kReportPoints);
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  size_t drawn = 0;
  for (const std::vector<PlacedText>& page : texts) {
    for (const PlacedText& t : page) {
      cairo_move_to(cr, t.x, t.y + font.ascent);
      cairo_show_text(cr, t.utf8.c_str());
      ++drawn;
    }
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
  return drawn;
}

// Seconds on the clock and of this thread's processor time a piece of work
// takes: on a loaded machine the processor time shows the work itself.
struct Took {
  double seconds, processor;
};

double threadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

Took timed(const std::function<void()>& work) {
  const double start = qobench::machineSeconds(), startProcessor = threadSeconds();
  work();
  return {qobench::machineSeconds() - start, threadSeconds() - startProcessor};
}

// The report printed and its texts drawn straight with cairo, in turn: the
// line's time is the report's median, beside it cairo's and the ratio, by
// the clock and by processor time.
void BM_Report10000RecordsToPdfBesideCairo(benchmark::State& state) {
  ReportSetUp& s = setUp();
  if (!s.ready) return state.SkipWithError("the table could not be made");
  const std::vector<std::vector<PlacedText>> texts = reportTexts(s);
  const std::string output = "/tmp/qo_report_bench_" + std::to_string(getpid()) + ".pdf";
  const std::string straight = "/tmp/qo_report_cairo_bench_" + std::to_string(getpid()) + ".pdf";
  std::vector<double> report, cairo, reportProcessor, cairoProcessor;
  int pagesMade = 0;
  size_t drawn = 0;
  for (auto _ : state) {
    const Took printed = timed([&] { pagesMade = reportToPdf(s, output); });
    const Took straightOnes = timed([&] { drawn = textsStraightOntoCairoPdf(texts, straight); });
    state.SetIterationTime(printed.seconds);
    report.push_back(printed.seconds);
    reportProcessor.push_back(printed.processor);
    cairo.push_back(straightOnes.seconds);
    cairoProcessor.push_back(straightOnes.processor);
  }
  auto ratio = [](const std::vector<double>& ours, const std::vector<double>& peer) {
    const double floor = qobench::median(peer);
    return floor > 0 ? qobench::median(ours) / floor : 0;
  };
  state.counters["pages"] = pagesMade;
  state.counters["texts"] = static_cast<double>(drawn);
  state.counters["report_ms"] = qobench::median(report) * 1000;
  state.counters["cairo_ms"] = qobench::median(cairo) * 1000;
  state.counters["ratio"] = ratio(report, cairo);
  state.counters["cpu_ratio"] = ratio(reportProcessor, cairoProcessor);
  std::remove(output.c_str());
  std::remove(straight.c_str());
}
BENCHMARK(BM_Report10000RecordsToPdfBesideCairo)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
