// A band's statements run the way a report view runs them while a page is
// composed, without a view: the initial values on the band's record, then
// the assignments over its record range. Tests and benchmarks hand it to
// cReportPages::runBandStatements to see computed counts and sums.
#pragma once

#include <vector>

#include "forms/report_band_statements.h"
#include "forms/user_item.h"
#include "storage/tables/table.h"

namespace reporttest {

// 1 when every statement text of the band ran (or it has none).
inline int runBandStatements(cUserItem& band, cTable& table, long record, long first, long last) {
  std::vector<char> buffer(static_cast<size_t>(table.recSize()), 0);
  int ok = 1;
  runReportBandStatements(band, cReportBandRun{nullptr, &table, buffer.data()}, record, first, last,
                          [&](const char*) { ok = 0; });
  return ok;
}

}  // namespace reporttest
