// Exercised by tests/language/actions/table_runner_test.cpp.
#include "language/executor/record_window.h"

#include <algorithm>
#include <cstring>

#include "core/error_state.h"
#include "core/messages.h"
#include "storage/records/record.h"
#include "storage/records/table_records.h"
#include "storage/tables/record_field_flags.h"
#include "storage/tables/table.h"

namespace {

// The bytes of records read at once.
constexpr long kWindowBytes = 32 * 1024;

}  // namespace

cRecordWindow::cRecordWindow(cTable* table)
    : table_(table), most_(std::max(1L, kWindowBytes / std::max(table->recSize(), 1))) {}

bool cRecordWindow::holds(long physical) const {
  return count_ > 0 && readAt_ == table_->changeCount() && physical >= first_ && physical < first_ + count_;
}

int cRecordWindow::read(long logical, char* buffer) {
  long entries = table_->entries();
  // Server tables and records outside the table take the table's own way.
  if (table_->serverLinkHandle() || logical < 0 || logical >= entries)
    return table_->records().recRead(buffer, logical);
  long physical = table_->order().logicalIndex() ? table_->order().siPno(logical) : logical;
  if (physical < 0) return table_->records().recRead(buffer, logical);
  int size = table_->recSize();
  if (!holds(physical)) {
    // A run that goes on where the window ended reads ahead, more each
    // time; one that jumps about reads what it asks for.
    bool onward = count_ > 0 && physical == first_ + count_;
    reach_ = onward ? std::min(most_, reach_ * 2) : 1;
    count_ = 0;
    long n = std::min(reach_, table_->entriesFile() - physical);
    if (n < 1) return table_->records().recRead(buffer, logical);
    bytes_.resize(static_cast<size_t>(n) * size);
    if (!recReadPhysical(table_, bytes_.data(), physical, n)) return 0;
    first_ = physical;
    count_ = n;
    readAt_ = table_->changeCount();
  }
  std::memcpy(buffer, table_->recPtr(bytes_.data(), physical - first_), static_cast<size_t>(size));
  recflagRemove(buffer, RECFLAG_MARK | RECFLAG_CHANGED);
  return 1;
}

void cRecordWindow::writing(long logical) {
  writingPhysical_ = -1;
  if (logical < 0 || logical >= table_->entries()) return;
  long physical = table_->order().logicalIndex() ? table_->order().siPno(logical) : logical;
  if (!holds(physical)) return;
  writingPhysical_ = physical;
  beforeWrite_ = table_->changeCount();
}

bool cRecordWindow::wrote(const char* buffer) {
  long physical = writingPhysical_;
  writingPhysical_ = -1;
  // Anything besides the one write (a trigger's, another record's) leaves
  // the window to be read again.
  if (physical < 0 || table_->changeCount() != beforeWrite_ + 1) return false;
  std::memcpy(table_->recPtr(bytes_.data(), physical - first_), buffer, static_cast<size_t>(table_->recSize()));
  readAt_ = table_->changeCount();
  return true;
}
