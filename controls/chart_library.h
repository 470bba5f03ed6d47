// The chart library, loaded by name on first need and kept loaded, and the
// chart object through which forms, reports and scripts make, feed and
// draw its charts. Without the library every operation does nothing (the
// loader's message stays in the error state).
#pragma once

#include <cstdint>
#include <vector>

#include "core/data_block.h"
#include "core/memory.h"
#include "core/value_arrays.h"
#include "platform/wintypes.h"

// The library's file, as the run time names it.
inline constexpr char kChartLibraryName[] = "QOCHART.11.DLL";

// Limit codes of the axis bounds the library takes.
enum : int {
  CHART_LIMIT_XMIN = 1,
  CHART_LIMIT_XMAX = 2,
  CHART_LIMIT_YMIN = 3,
  CHART_LIMIT_YMAX = 4,
  CHART_LIMIT_ZMIN = 5,
  CHART_LIMIT_ZMAX = 6,
};

// The library's entry points, looked up by name once it is loaded; one it
// lacks stays null. A chart is a handle the library hands out (0: none);
// a stored block goes over as its 32-bit size followed by its bytes.
struct cChartEntries {
  intptr_t (*CreatePropertySheet)(HWND owner, intptr_t settings);
  uint32_t (*createChart)(const unsigned char* block);
  uint32_t (*copyChart)(uint32_t chart);
  void (*deleteChart)(uint32_t chart);
  void (*showchart1)(uint32_t chart, HDC dc, RECT box);
  void (*dshowchart1)(uint32_t chart, HDC dc, RECT box);
  void (*setData1)(uint32_t chart, int count, const int32_t* values);
  void (*setAxisName1)(uint32_t chart, int count, const unsigned char* labels);
  void (*setLegendName1)(uint32_t chart, int count, const unsigned char* labels);
  void (*setAxisMinMax1)(uint32_t chart, int code, int32_t value);
};

// The entry points as bound so far (all null before the first load). Tests
// may put their own functions in to see what the run time passes.
cChartEntries& chartEntries();
// Loads the library when it is not loaded yet (a failed load is tried
// again next time) and looks up the entry points not known yet; true when
// the library is there.
bool bindChartLibrary();

// Texts packed as the library takes labels: for each, its 32-bit length
// and its bytes, without terminator.
std::vector<unsigned char> packChartLabels(const cArrayStr& texts);

class cChart : public cBase {
 public:
  // A chart of the stored block (an empty block: the library's new chart).
  explicit cChart(const cData& block);
  // A second chart of the other's.
  cChart(const cChart& other);
  cChart& operator=(const cChart&) = delete;
  ~cChart();

  bool isValid() const { return handle_ != 0; }
  uint32_t handle() const { return handle_; }
  void draw(HDC dc, const RECT& box) const;
  // The library's sample picture of the chart, for designing.
  void drawDefault(HDC dc, const RECT& box) const;
  // The values (copied: the chart keeps its own).
  void setData(const cArrayInt* values);
  void setDataLabel(const cArrayStr* labels);
  void setRegend(const cArrayStr* names);
  // Axis 0, 1, 2 is X, Y, Z; other axes do nothing. These use the entry
  // point as bound already and never load the library.
  void setMax(int axis, int32_t value);
  void setMin(int axis, int32_t value);

 private:
  uint32_t handle_ = 0;
};

extern "C" {
// The library's settings sheet over the owner; its answer, 0 without the
// library.
intptr_t SetChartProp(HWND owner, intptr_t settings);
}
