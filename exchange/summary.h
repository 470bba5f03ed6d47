// Summaries: a new table of totals built from an open table, one record per
// group of equal group-field values (or one for the whole table), holding
// the record count, totals, averages, maxima, minima and shares in per cent
// of numeric fields. The SUMMARY step of a query builds one.
#pragma once

#include "storage/tables/field.h"

class cQry;
class cTable;

// Kinds of summary result field.
enum : int {
  SUMMARY_GROUP = 0,
  SUMMARY_TOTAL = 1,
  SUMMARY_AVERAGE = 2,
  SUMMARY_MAXIMUM = 3,
  SUMMARY_MINIMUM = 4,
  SUMMARY_SHARE = 5,
  SUMMARY_COUNT = 6,
};

// The most fields a summary result holds.
inline constexpr int kSummaryMaxFields = 4096;

// Builds the summary that the SUMMARY step asks for (group names in
// parameter 0, fields to total, average, take the maximum, the minimum and
// the share of in parameters 1 to 5, the record count when its flags are
// set) of the source's current logical order into a new table file at the
// target path. 1, or 0 with the message; a failure leaves no file there.
int makeSummaryTable(const char* targetPath, const cQry& step, cTable* source);

extern "C" {
// The definition of a result field of a kind (the source is not read for
// the count).
void qvGetSummaryFld(cFld* result, const cFld* source, int kind);
}
