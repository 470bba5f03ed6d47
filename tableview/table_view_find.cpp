// The grid's search over every shown column: cell by cell, record by
// record, comparing the text each cell shows.
// Exercised by tests/tableview/table_view_test.cpp.
#include <cstring>
#include <string>
#include <vector>

#include "core/error_state.h"
#include "core/messages.h"
#include "core/str_functions.h"
#include "platform/text/charcase.h"
#include "services/wait_cursor.h"
#include "storage/records/table_records.h"
#include "storage/sorting/record_search.h"
#include "storage/tables/field_values.h"
#include "storage/tables/table.h"
#include "tableview/column_layout.h"
#include "tableview/table_view.h"

namespace {

void upperCase(std::string& text) { CharUpperBuffA(text.data(), static_cast<DWORD>(text.size())); }

// Whether a cell's text matches the sought text, which is upper-cased
// already when case does not count.
bool cellMatches(std::string cell, const std::string& sought, uint16_t flags) {
  if (!(flags & FIND_WITH_CASE)) upperCase(cell);
  if ((flags & (FIND_BEGINNING | FIND_WHOLE)) == (FIND_BEGINNING | FIND_WHOLE)) return cell == sought;
  if (flags & FIND_BEGINNING) return cell.compare(0, sought.size(), sought) == 0;
  return strSearch(cell.c_str(), sought.c_str(), -1) >= 0;
}

}  // namespace

int cTableView::find_allfld(const cFindRequest* find, long* record, int* column) {
  cWaitCursor wait;
  const char* text = find->text;
  if (!text || !*text) return qoErrorSetMsg(kMsgNoFindString);
  uint16_t flags = find->flags;
  std::string sought = text;
  if (!(flags & FIND_WITH_CASE)) upperCase(sought);
  bool backward = (flags & FIND_BACKWARD) != 0;
  int step = backward ? -1 : 1;
  int columns = fid->count();
  long records = entries();
  long r = table->curRno();
  int c = curFid + step;
  if (flags & FIND_FROM_END) {
    r = backward ? records - 1 : 0;
    c = backward ? columns - 1 : 0;
  }
  std::vector<char> buffer(static_cast<size_t>(table->recSize()));
  // The new row after the last record is never searched.
  for (; r >= 0 && r < records; r += step, c = backward ? columns - 1 : 0) {
    if (!table->records().recRead(buffer.data(), r)) return 0;
    for (; c >= 0 && c < columns; c += step) {
      if (!fid->isVisible(c)) continue;
      cString cell = table->values().fldValueStrFormatted(buffer.data(), fid->fldNo(c), 0);
      const char* shown = cell;
      if (!cellMatches(shown ? shown : "", sought, flags)) continue;
      *record = r;
      *column = c;
      return 1;
    }
  }
  return qoErrorSetMsg(kMsgNoMoreFound);
}
