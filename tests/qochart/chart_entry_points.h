// The chart library's entry points, as the run time finds them by name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "outside/qochart/chart_model.h"
#include "platform/wintypes.h"

extern "C" {
uint32_t createChart(const unsigned char* block);
uint32_t copyChart(uint32_t handle);
void deleteChart(uint32_t handle);
void showchart1(uint32_t handle, HDC dc, RECT box);
void dshowchart1(uint32_t handle, HDC dc, RECT box);
void setData1(uint32_t handle, int count, const int32_t* values);
void setAxisName1(uint32_t handle, int count, const unsigned char* packed);
void setLegendName1(uint32_t handle, int count, const unsigned char* packed);
void setAxisMinMax1(uint32_t handle, int code, int32_t value);
intptr_t CreatePropertySheet(HWND owner, intptr_t settings);
}

namespace qotest {

// A stored block as the run time hands it over: its size, then its bytes.
inline std::vector<unsigned char> sizedBlock(const std::string& bytes) {
  std::vector<unsigned char> out(4 + bytes.size());
  uint32_t size = static_cast<uint32_t>(bytes.size());
  for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = static_cast<unsigned char>(size >> (8 * i));
  std::copy(bytes.begin(), bytes.end(), out.begin() + 4);
  return out;
}

inline uint32_t makeChart(const qochart::Chart& chart) {
  return createChart(sizedBlock(qochart::writeBlock(chart)).data());
}

// Texts packed as the run time packs labels: length, then bytes, each.
inline std::vector<unsigned char> packed(const std::vector<std::string>& texts) {
  std::vector<unsigned char> out;
  for (const std::string& t : texts) {
    uint32_t n = static_cast<uint32_t>(t.size());
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(n >> (8 * i)));
    out.insert(out.end(), t.begin(), t.end());
  }
  return out;
}

}  // namespace qotest
