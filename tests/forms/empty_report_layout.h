// A banded report layout with every band and sub-band empty and of height
// 0, named, upright on A4: the start of the layouts tests build.
#pragma once

#include "forms/report_header.h"
#include "forms/user_item.h"

namespace formtest {

inline void makeEmptyBandedLayout(cReportHeader& layout) {
  layout.clear();
  layout.kind = REPORTKIND_BANDED;
  layout.lastBand = REPORTBAND_LAST_BANDED;
  for (int b = 0; b <= REPORTBAND_LAST_BANDED; ++b) layout.setBand(b, newEmptyReportBand(b == REPORTBAND_DATA));
  for (int s = 0; s < SUBBAND_COUNT; ++s) layout.subBand(s)->rect.bottom = 0;
  layout.setBandName();
  layout.orientation = 1;
  layout.paperSize = 9;
}

}  // namespace formtest
