// The selections of a table: each narrows the logical order to the records
// it chooses and pushes them as a new level (storage/sorting/selection_levels.cpp).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/error_state.h"
#include "core/messages.h"
#include "core/notification.h"
#include "core/str_functions.h"
#include "core/value_arrays.h"
#include "core/value_text.h"
#include "core/value_type.h"
#include "platform/text/charcase.h"
#include "services/progress.h"
#include "services/wait_cursor.h"
#include "storage/records/record.h"
#include "storage/records/table_records.h"
#include "storage/sorting/sort_definition.h"
#include "storage/sorting/table_selection.h"
#include "storage/tables/field_values.h"
#include "storage/tables/language_link.h"
#include "storage/tables/table.h"
#include "storage/tables/table_users.h"

namespace {

// The records read at once: about this many bytes of them.
constexpr long kSelectBatchBytes = 64 * 1024;

// Pushes the chosen records as a level: the current record becomes the
// first; nothing chosen fails with "해당 자료가 없습니다." unless allowed.
int pushChosen(cTable* table, const cArrayInt& chosen, bool allowEmpty) {
  if (chosen.count() == 0 && !allowEmpty) return qoErrorSetMsg(kMsgNoSuchData);
  // The level goes first, so that record 0 is counted in the new order and not in the one being
  // narrowed.
  if (!table->order().siPushLevel(chosen)) return 0;
  table->setCurRno(0);
  return 1;
}

// Reads the records in logical order in blocks with their physical numbers
// under the busy state of selecting, with the progress "모으기", and keeps
// the physical numbers of those chooseBlock(records, first logical, count,
// met) marks in met (1 taken, 0 not). chooseBlock answers 0 to stop with
// its message.
template <typename ChooseBlock>
int chooseBlocks(cTable* table, cArrayInt& chosen, ChooseBlock chooseBlock) {
  int previous = table->workSet(WORK_SELECT);
  cWaitCursor wait;
  long count = table->order().logicalIndex()->count();
  // Asks at the start for room for as many numbers as there are records, which chosen cannot
  // outgrow, so the appends in the loop need no more.
  int ok = chosen.expandSize(count > 0 ? static_cast<int>(count) : 1);
  if (!ok) qoErrorSetMsg(kMsgOutOfMemory);
  // Records of 200 bytes are read 327 at a time (65536 / 200), or all at once if there are fewer.
  // A record larger than the block, or an empty order, still gives 1, which keeps the loop's step
  // above zero.
  long batchRecords = std::max(1L, std::min(count, kSelectBatchBytes / std::max(1, table->recSize())));
  std::vector<char> batch;
  std::vector<uint8_t> met;
  std::vector<int32_t> taken;
  if (ok) {
    batch.resize(static_cast<size_t>(batchRecords) * table->recSize());
    met.resize(static_cast<size_t>(batchRecords));
    taken.resize(static_cast<size_t>(batchRecords));
  }
  HWND progress = initProgress(kMsgTaskSelect);
  for (long first = 0; ok && first < count; first += batchRecords) {
    long n = std::min(batchRecords, count - first);
    // A short read counts as a failure, and chooseBlock is then not asked about the half-filled
    // block.
    ok =
        table->records().recReadWithPno(batch.data(), first, n) == n && chooseBlock(batch.data(), first, n, met.data());
    // Every number is written and only those taken kept: whether a record
    // is taken is no pattern to predict.
    size_t kept = 0;
    for (long i = 0; ok && i < n; ++i) {
      taken[kept] = GetHiddenFld(table->recPtr(batch.data(), i));
      // Moves on by 0 or 1, so a number not taken is overwritten by the next. Numbers 7, 8, 9 with
      // met 1, 0, 1 leave 7, 9 and kept at 2. A mark other than 0 or 1 would break this.
      kept += met[static_cast<size_t>(i)];
    }
    if (kept > 0) chosen.append(taken.data(), static_cast<LONG>(kept));
    paintProgress(progress, count, first + n - 1);
  }
  // Errors are held off during the clean-up, so that the message behind a failed scan outlasts it.
  qoErrorStop();
  termProgress(progress);
  table->workFree(previous);
  qoErrorStart();
  return ok;
}

// chooseBlocks with choose(record, logical, &take) asked of one record
// after another.
template <typename Choose>
int chooseRecords(cTable* table, cArrayInt& chosen, Choose choose) {
  return chooseBlocks(table, chosen, [&](char* records, long first, long n, uint8_t* met) {
    for (long i = 0; i < n; ++i) {
      int take = 0;
      // A zero answer ends the whole scan as failed; to leave out just this record, choose answers
      // 1 with take at 0.
      if (!choose(table->recPtr(records, i), first + i, &take)) return 0;
      // Brings any non-zero answer down to 1, because chooseBlocks adds the mark to a position.
      met[i] = take ? 1 : 0;
    }
    return 1;
  });
}

// The field names of a list separated by "," or ";", trimmed; names that
// are no field are left out.
std::vector<int> fieldsOfNames(const cTable* table, const char* names) {
  std::vector<int> fields;
  std::string all = names ? names : "";
  size_t at = 0;
  // An unknown name is simply skipped here, so looking it up must not leave an error behind.
  qoErrorStop();
  // After the last name at becomes size + 1, which ends the loop. An empty list passes once with
  // an empty name, which is dropped, as is the gap in "A,,B".
  while (at <= all.size()) {
    size_t end = all.find_first_of(",;", at);
    if (end == std::string::npos) end = all.size();
    cString name(all.substr(at, end - at).c_str());
    name.trimLeft();
    name.trimRight();
    int field = name.hasContent() ? table->fldNo(name) : -1;
    if (field >= 0) fields.push_back(field);
    at = end + 1;
  }
  qoErrorStart();
  return fields;
}

std::string lowered(std::string text) {
  CharLowerBuffA(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

}  // namespace

int cTableSelection::recSelectRange(long first, long last, long* count) {
  if (!owner.order().logicalIndex()) return qoErrorSetMsg(kMsgNoLogicalIndexInRecSelectRange);
  // Cut to the end before the check: with 10 records, 5 to 99 becomes 5 to 9, while 12 to 99
  // becomes 12 to 9 and is refused. An empty order gives -1 and is refused too.
  if (last > owner.order().logicalIndex()->count() - 1) last = owner.order().logicalIndex()->count() - 1;
  if (first < 0 || last < first) return qoErrorSetMsg(kMsgInvalidRecordRange);
  int previous = owner.workSet(WORK_SELECT);
  qoNotifyComment(nullptr, kMsgSelectingWithRange);
  cArrayInt chosen;
  // The logical index holds the physical numbers in order, so the range is copied from it without
  // reading a record.
  int ok = chosen.append(owner.order().logicalIndex()->valuePtr(static_cast<int>(first)), last - first + 1) >= 0;
  qoNotifyCommentFree(nullptr);
  owner.workFree(previous);
  if (!ok) return qoErrorSetMsg(kMsgOutOfMemory);
  if (!pushChosen(&owner, chosen, false)) return 0;
  if (count) *count = last - first + 1;
  return 1;
}

int cTableSelection::recSelectGroup(const char* names) {
  if (!owner.order().logicalIndex()) return qoErrorSetMsg(kMsgNoLogicalIndexInRecSelectGroup);
  std::vector<int> fields = fieldsOfNames(&owner, names);
  if (fields.empty()) return qoErrorSetMsg(kMsgFieldNameIsNotSpecified);
  // Succeeds without pushing a level, where pushChosen would refuse the empty choice.
  if (owner.order().logicalIndex()->count() == 0) return 1;
  qoNotifyComment(nullptr, kMsgSelectingWithGroup);
  cSorti keys;
  for (int field : fields) keys.append(field, 1);
  // Sorting by the group fields makes equal records neighbours, so comparing each with the last
  // one taken is enough. Values A A B B C give the first, third and fifth record.
  int ok = sort(keys);
  cArrayInt chosen;
  std::vector<char> last(static_cast<size_t>(owner.recSize()));
  bool any = false;
  if (ok)
    ok = chooseRecords(&owner, chosen, [&](char* record, long, int* take) {
      // The first record is taken without comparing, since last holds no record yet.
      bool differs = !any;
      for (size_t k = 0; !differs && k < fields.size(); ++k) {
        const cFld* f = owner.getFld(fields[k]);
        differs = dbCompareFldEx(record + f->offset, last.data() + f->offset, f->type, f->size, 0) != 0;
      }
      if (differs) {
        // Keeps a copy, not a pointer, because the next block is read over the same buffer.
        std::memcpy(last.data(), record, last.size());
        any = true;
      }
      *take = differs;
      return 1;
    });
  qoNotifyCommentFree(nullptr);
  return ok && pushChosen(&owner, chosen, false);
}

int cTableSelection::recSelectIf(const char* condition, void* view, cVarList* locals, long* count, long* count2,
                                 int allowEmpty) {
  // Stays at -1 when the condition does not compile or the scan fails, which tells that apart from
  // a count of 0.
  if (count) *count = -1;
  if (count2) *count2 = -1;
  if (!owner.order().logicalIndex()) return qoErrorSetMsg(kMsgNoLogicalIndexInSelectRecordsIf);
  if (!condition || !*condition) return qoErrorSetMsg(kMsgNoCondition);
  std::unique_ptr<cRecordCondition> test(languageLink().compileCondition(&owner, condition, locals, view));
  cArrayInt chosen;
  // The condition is compiled once and then tested block by block; without a compiled condition no
  // record is read.
  int ok = test && chooseBlocks(&owner, chosen, [&](char* records, long first, long n, uint8_t* met) {
             return test->testBlock(first, records, n, owner.recSize(), met);
           });
  // Set before the push, so a selection refused for choosing nothing still reports 0.
  if (ok && count) *count = chosen.count();
  if (ok) ok = pushChosen(&owner, chosen, allowEmpty != 0);
  if (!ok) qoErrorSetTask(kMsgTaskSelect);
  return ok;
}

// Only a deleted of exactly 1 picks the records flagged as deleted; any other value picks those
// without the flag.
int cTableSelection::recSelectDeleted(int deleted, long* count) {
  if (!owner.order().logicalIndex()) return qoErrorSetMsg(kMsgNoLogicalIndexInSelectRecordsDeleted);
  cArrayInt chosen;
  int ok = chooseRecords(&owner, chosen, [&](char* record, long, int* take) {
    *take = ((record[0] & RECFLAG_DELETED) != 0) == (deleted == 1);
    return 1;
  });
  if (ok && count) *count = chosen.count();
  return ok && pushChosen(&owner, chosen, false);
}

int cTableSelection::recSelectNull() {
  if (!owner.order().logicalIndex()) return qoErrorSetMsg(kMsgNoLogicalIndexInRecSelectNull);
  cArrayInt chosen;
  int ok = chooseRecords(&owner, chosen, [&](char* record, long, int* take) {
    *take = owner.values().recHasNull(record);
    return 1;
  });
  return ok && pushChosen(&owner, chosen, false);
}

int cTableSelection::recSelectQuick(const char* text, int field, int flags) {
  if (!owner.order().logicalIndex()) return qoErrorSetMsg(kMsgNoLogicalIndexInRecSelectQuick);
  if (!owner.fldIsValid(field)) return qoErrorSetMsg(kMsgBadFieldNumber);
  uint16_t type = owner.fldType(field);
  // Fields of these types cannot be searched this way; the call succeeds and leaves the current
  // selection as it is.
  if (type == TYPE_TEXT || type == TYPE_IMAGE || type == TYPE_OLE) return 1;
  // Both sides fold the same way unless the case counts.
  bool withCase = (flags & 0x10) != 0;
  std::string sought = text ? text : "";
  if (!withCase) sought = lowered(sought);
  cArrayInt chosen;
  int ok = chooseRecords(&owner, chosen, [&](char* record, long, int* take) {
    // Compares the formatted text and not the stored bytes, so a number is matched by its digits
    // as text.
    cString shown = owner.values().fldValueStrFormatted(record, field, VALUE_MODE_SHOW_ZERO | VALUE_MODE_EMPTY_BLANK);
    std::string value = shown.data() ? shown.data() : "";
    if (!withCase) value = lowered(value);
    // Both bits ask for the whole value, 0x4 alone for its beginning, anything else for a match
    // anywhere. This test must come first, since 0xC also passes the one for 0x4. Without 0x10,
    // "AN" matches "Anna" under 0x4 but not under 0xC.
    if ((flags & 0xC) == 0xC)
      *take = value == sought;
    else if (flags & 0x4)
      *take = value.compare(0, sought.size(), sought) == 0;
    else
      *take = strSearch(value.c_str(), sought.c_str(), -1) >= 0;
    return 1;
  });
  return ok && pushChosen(&owner, chosen, false);
}

// Gives a changeable selection even from a const table.
cTableSelection& cTable::selection() const { return part<cTableSelection>(TABLE_PART_SELECTION); }
