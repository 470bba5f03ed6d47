// One chart of the library: its kind, look, titles and the data fed to it,
// with the stored block the run time keeps for a chart object of a form.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/wintypes.h"

namespace qochart {

enum class Kind : uint16_t {
  Bar = 0,
  Line = 1,
  Pie = 2,
  Area = 3,
  Point = 4,
  HorizontalBar = 5,
  StackedBar = 6,
  Doughnut = 7,
};
inline constexpr uint16_t kKindCount = 8;

enum Flag : uint32_t {
  kShowLegend = 1,
  kGridLines = 2,
  kValueLabels = 4,
  kFrame = 8,
};

// Limit codes of the axis bounds: X minimum 1 .. Z maximum 6.
enum LimitCode : int { kXMin = 1, kXMax, kYMin, kYMax, kZMin, kZMax };

// What a stored block may hold at most; a block asking for more is damaged.
inline constexpr uint32_t kMaxValues = 1u << 20;
inline constexpr uint32_t kMaxTexts = 1u << 16;
inline constexpr uint32_t kMaxPalette = 64;

struct Chart {
  Kind kind = Kind::Bar;
  uint32_t flags = kShowLegend | kGridLines | kFrame;
  COLORREF background = RGB(255, 255, 255);
  COLORREF plotArea = RGB(255, 255, 255);
  COLORREF text = RGB(0, 0, 0);
  COLORREF axis = RGB(96, 96, 96);
  std::vector<COLORREF> palette;      // empty: the library's own colours
  std::string title, xTitle, yTitle;  // CP949
  std::vector<int32_t> values;        // series after series
  std::vector<std::string> labels;    // one per point
  std::vector<std::string> legends;   // one per series
  // Axis bounds set by the run time (index by limit code - 1).
  std::array<std::optional<int32_t>, 6> limits{};

  COLORREF colour(size_t i) const;
  void setLimit(int code, int32_t value);
};

// The stored block: "QOCH", version 1, then the fields little-endian (see
// chart_model.cpp). An empty block is a new bar chart; nullopt for a
// damaged one.
std::optional<Chart> readBlock(std::string_view bytes);
std::string writeBlock(const Chart& chart);

// Texts as the run time packs them: a 32-bit length then the bytes, each.
// The packer is trusted for the block's extent; a length beyond any text
// the run time makes ends the list.
std::vector<std::string> unpackTexts(const unsigned char* block, int count);

}  // namespace qochart
