// Exercised by tests/controls/chart_object_test.cpp.
#include "controls/chart_library.h"

#include <cstring>

#include "core/files.h"

namespace {

// Lets the program use charts that live in a library loaded at run time. bindChartLibrary fills
// one shared table of entry points, and each cChart holds a handle that the library made. Every
// call first checks the handle or entry it needs, so without the library the chart methods quietly
// do nothing. Variable-length data crosses over as flat blocks of 32-bit lengths followed by
// bytes.
cChartEntries gChartEntries{};
HMODULE gChartModule{};

template <class Fn>
void bindEntry(Fn& slot, const char* name) {
  // Only empty slots are looked up. One that is already filled is kept, and a name that was not
  // found is tried again at the next bind.
  if (!slot) slot = reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(qoGetProcAddress(gChartModule, name)));
}

// The stored block as the library reads it: its size, then its bytes.
std::vector<unsigned char> sizedChartBlock(const cData& block) {
  // A null or empty block becomes four zero bytes. A block of 3 bytes gives 7: the length 3 in
  // four bytes, then the data.
  uint32_t size = block.dataptr() && block.size() > 0 ? static_cast<uint32_t>(block.size()) : 0;
  std::vector<unsigned char> out(4 + size);
  std::memcpy(out.data(), &size, 4);
  if (size) std::memcpy(out.data() + 4, block.dataptr(), size);
  return out;
}

int chartLimitCode(int axis, bool maximum) {
  if (axis < 0 || axis > 2) return 0;
  // Relies on the codes running minimum, maximum for each axis in turn: the maximum of axis 1 is
  // CHART_LIMIT_XMIN + 3. The 0 for an unknown axis tells setMax and setMin to skip the call.
  return CHART_LIMIT_XMIN + 2 * axis + (maximum ? 1 : 0);
}

}  // namespace

cChartEntries& chartEntries() { return gChartEntries; }

// True means that the library is loaded, not that every entry was found, so callers still test the
// pointer they need. Repeated calls are allowed.
bool bindChartLibrary() {
  if (!gChartModule) gChartModule = qoLoadLibrary(kChartLibraryName);
  if (!gChartModule) return false;
  cChartEntries& e = gChartEntries;
  bindEntry(e.CreatePropertySheet, "CreatePropertySheet");
  bindEntry(e.createChart, "createChart");
  bindEntry(e.copyChart, "copyChart");
  bindEntry(e.deleteChart, "deleteChart");
  bindEntry(e.showchart1, "showchart1");
  bindEntry(e.dshowchart1, "dshowchart1");
  bindEntry(e.setData1, "setData1");
  bindEntry(e.setAxisName1, "setAxisName1");
  bindEntry(e.setLegendName1, "setLegendName1");
  bindEntry(e.setAxisMinMax1, "setAxisMinMax1");
  return true;
}

std::vector<unsigned char> packChartLabels(const cArrayStr& texts) {
  size_t total = 0;
  // This sum must match the steps of the second loop, which writes without further checks. The
  // texts "Q1" and "" take 4 + 2 + 4 = 10 bytes, with no terminators, and the number of texts is
  // passed separately.
  for (int i = 0; i < texts.count(); ++i) total += 4 + static_cast<size_t>(texts.textLength(i));
  std::vector<unsigned char> out(total, 0);
  size_t at = 0;
  for (int i = 0; i < texts.count(); ++i) {
    uint32_t length = static_cast<uint32_t>(texts.textLength(i));
    std::memcpy(out.data() + at, &length, 4);
    if (length) std::memcpy(out.data() + at + 4, texts.text(i), length);
    at += 4 + length;
  }
  return out;
}

cChart::cChart(const cData& block) {
  bindChartLibrary();
  // The packed block is a temporary that is gone once createChart returns.
  if (gChartEntries.createChart) handle_ = gChartEntries.createChart(sizedChartBlock(block).data());
}

cChart::cChart(const cChart& other) : cBase() {
  bindChartLibrary();
  // Copying through the library gives the new object its own handle, so that each destructor
  // deletes its own chart.
  if (other.handle_ && gChartEntries.copyChart) handle_ = gChartEntries.copyChart(other.handle_);
}

cChart::~cChart() {
  if (handle_ && gChartEntries.deleteChart) gChartEntries.deleteChart(handle_);
}

void cChart::draw(HDC dc, const RECT& box) const {
  if (handle_ && gChartEntries.showchart1) gChartEntries.showchart1(handle_, dc, box);
}

void cChart::drawDefault(HDC dc, const RECT& box) const {
  if (handle_ && gChartEntries.dshowchart1) gChartEntries.dshowchart1(handle_, dc, box);
}

void cChart::setData(const cArrayInt* values) {
  if (!values || !handle_ || !gChartEntries.setData1) return;
  // The values are gathered into one run of 32-bit integers, which lives only for the call. A null
  // list leaves the chart's data as it was.
  std::vector<int32_t> copy(static_cast<size_t>(values->count()));
  for (int i = 0; i < values->count(); ++i) copy[static_cast<size_t>(i)] = values->value(i);
  gChartEntries.setData1(handle_, values->count(), copy.data());
}

void cChart::setDataLabel(const cArrayStr* labels) {
  if (!labels || !handle_ || !gChartEntries.setAxisName1) return;
  std::vector<unsigned char> packed = packChartLabels(*labels);
  gChartEntries.setAxisName1(handle_, labels->count(), packed.data());
}

void cChart::setRegend(const cArrayStr* names) {
  if (!names || !handle_ || !gChartEntries.setLegendName1) return;
  std::vector<unsigned char> packed = packChartLabels(*names);
  gChartEntries.setLegendName1(handle_, names->count(), packed.data());
}

void cChart::setMax(int axis, int32_t value) {
  int code = chartLimitCode(axis, true);
  if (code && handle_ && gChartEntries.setAxisMinMax1) gChartEntries.setAxisMinMax1(handle_, code, value);
}

void cChart::setMin(int axis, int32_t value) {
  int code = chartLimitCode(axis, false);
  if (code && handle_ && gChartEntries.setAxisMinMax1) gChartEntries.setAxisMinMax1(handle_, code, value);
}

intptr_t SetChartProp(HWND owner, intptr_t settings) {
  // 0 is returned when the library or this entry is missing; otherwise the result is the library's
  // own.
  if (!bindChartLibrary() || !gChartEntries.CreatePropertySheet) return 0;
  return gChartEntries.CreatePropertySheet(owner, settings);
}
