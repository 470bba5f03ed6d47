/*
 * Runs compiled procedure code over the records of a table. setCode takes the code in, prepare
 * runs its declarations once, and runRecord runs the body for one record of the window; the try
 * forms turn a thrown cRunError into an answer. Operands are found by setNextP, which leaves the
 * segment, field and room of the last operand in lastSegment_, lastField_ and lastBytes_, where
 * valueOperand and markWritten pick them up. Pointers that code must hold become numbered handles,
 * and changed parent records wait in their buffers for flushParents.
 */
#include "language/executor/executor.h"

#include <cstring>

#include "core/error_state.h"
#include "core/messages.h"
#include "core/value_type.h"
#include "language/code/compiled_code.h"
#include "language/code/decoded_code.h"
#include "language/code/instruction_set.h"
#include "storage/records/record.h"
#include "storage/tables/record_field_flags.h"

namespace {

// The math error hook is given no executor, so it finds the one to stop through this pointer.
cExecutor* gCurrentExecutor = nullptr;

// The empty text that an empty accumulator or a missing text reads as.
char gEmptyText[1] = {0};

// Execution is told which instruction ends it: DEND closes the declarations, KEY_RETURN the body.
constexpr int32_t kStopAtDeclarationsEnd = Op::DEND;
constexpr int32_t kStopAtReturn = Op::KEY_RETURN;

// The record number (from 0) of a record position; code may set a position
// to the lowest integer, which has no number below it.
int32_t numberAt(int32_t position) { return position > INT32_MIN ? position - 1 : INT32_MIN; }

}  // namespace

cExecutor* currentExecutor() { return gCurrentExecutor; }
void setCurrentExecutor(cExecutor* executor) { gCurrentExecutor = executor; }

void qoMathError(const char* function, int kind) {
  cString message;
  switch (kind) {
    case MATH_DOMAIN:
      message = cString(function ? function : "") + " : " + kMsgArgumentOutOfDomain;
      break;
    case MATH_OVERFLOW:
      message = kMsgResultTooLarge;
      break;
    case MATH_UNDERFLOW:
      message = kMsgResultTooSmall;
      break;
    default:
      return;  // other kinds keep the library's own handling
  }
  // Only an executor that is running has a recovery point to continue at.
  cExecutor* executor = gCurrentExecutor;
  // runtimeError throws, so the line after it is reached only when nothing is running; the message
  // is then merely recorded and the computation goes on.
  if (executor && executor->running()) executor->runtimeError(message.data());
  qoErrorSetMsg(message.data());
}

// Copies the buffer, so the caller may release its own. The word at byte 4 is the size of the
// code, which starts at byte 8 with the data behind it: 100 bytes with a code size of 60 hold code
// in bytes 8 to 67 and 32 bytes of data. Code that fails verification leaves the earlier code in
// place. The preparation and the decoded form belong to the old code, so both are dropped.
int cExecutor::setCode(const void* buffer, size_t length) {
  if (!verifyCompiledCode(buffer, length)) return 0;
  const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
  code_.assign(bytes, bytes + length);
  codeSize_ = readWordLE(code_.data() + 4);
  codeBase_ = code_.data() + 8;
  dataBase_ = codeBase_ + codeSize_;
  dataSize_ = static_cast<int32_t>(length) - 8 - codeSize_;
  prepared_ = 0;
  declaresNothing_ = codeSize_ >= 4 && readWordLE(codeBase_) == kStopAtDeclarationsEnd;
  decoded_.reset();
  return 1;
}

// Keeps the pointer without copying: the buffer must hold count records back to back, the first
// being record number first (from 0), and must stay valid while records are run.
void cExecutor::setRecordWindow(char* buffer, int32_t first, int32_t count) {
  windowBuffer_ = buffer;
  windowFirst_ = first;
  windowCount_ = count;
}

int32_t cExecutor::recordSize() const { return table_ ? table_->recSize() : 0; }

// Positions count from 1, record numbers from 0. With a window starting at 10 and record index 2,
// the current position is 13, the previous 12 and the next 14. On the first record the previous
// position is 0, which names no record.
void cExecutor::setPositions() {
  int32_t cur = windowFirst_ + recordIndex_ + 1;
  positions_[POS_CUR] = cur;
  positions_[POS_FIRST] = 1;
  positions_[POS_LAST] = table_ ? table_->entries() : -1;
  positions_[POS_PREV] = cur - 1;
  positions_[POS_NEXT] = cur + 1;
}

namespace {
// Counts the nesting of runs of one executor so that a math error knows
// whether a recovery point exists.
struct RunningScope {
  // The depth is lowered in the destructor, so a run-time error thrown through the scope lowers it
  // as well.
  int& depth;
  explicit RunningScope(int& d) : depth(d) { ++depth; }
  ~RunningScope() { --depth; }
};
}  // namespace

// Touches only the stack and temporary variables; globals_ and locals_ stay as they are.
void cExecutor::dropDeclaredNow() {
  // (The decoded form's slots follow every change of the lists, finish()
  // included, so empty lists have nothing to refresh.)
  for (cVarList* list : {&stackVars_, &tempVars_}) {
    if (list->count() == 0) continue;
    while (list->count() > 0) list->remove(list->count() - 1);
    variablesChanged(*list, 0);
  }
}

// Parent changes still waiting are forgotten here, not written. The -1 in lastField_ keeps
// markWritten from looking up a field before one has been reached.
void cExecutor::clearRunState() {
  sp_ = 0;
  lastSegment_ = 0;
  lastField_ = -1;
  for (int n = 0; n < kParentSlots; ++n) parentDirty_[n] = 0;
  parentDirtyCount_ = 0;
  recordIndex_ = 0;
}

// Does nothing once it has succeeded, until setCode clears prepared_. The order matters: the old
// declarations go first, then the state is cleared, and only then do the declarations run.
void cExecutor::prepare() {
  if (prepared_) return;
  if (!codeBase_) runtimeError(kMsgInvalidCompiledCode);
  // What a failed preparation declared goes, so that another run starts
  // the declarations afresh.
  dropDeclared();
  ip_ = codeBase_;
  clearRunState();
  // Code that declares nothing (every condition, most procedures) starts
  // its body at once: an executor made ready again for the next record
  // does not go through the instruction loop for an empty list.
  if (declaresNothing()) {
    ip_ += 4;
  } else {
    // clearRunState has just set the record index to 0, so declarations see the positions of the
    // window's first record.
    setPositions();
    RunningScope scope(running_);
    execute(kStopAtDeclarationsEnd);
    ip_ += 4;
  }
  // Both ways have stepped over the four bytes of DEND, so every record starts at the first
  // instruction of the body.
  bodyStart_ = ip_;
  // Only now: a run-time error in the declarations leaves no body to start.
  prepared_ = 1;
}

void cExecutor::runAt(int32_t index) { runRecord(index); }

// Declarations are not run again for a record; only the instruction pointer, the condition result
// and the positions are set anew, since the code may have changed the positions during the
// previous record.
void cExecutor::runRecord(int32_t index) {
  if (!prepared_) prepare();
  recordIndex_ = index;
  ip_ = bodyStart_;
  conditionResult_ = 0;
  setPositions();
  {
    RunningScope scope(running_);
    // A stage left by an instruction that a run-time error abandoned.
    stages_[0].field = nullptr;
    if (decodedForm_)
      runDecoded(kStopAtReturn);
    else
      execute(kStopAtReturn);
  }
  freeTemporaries();
}

// Answers 0 for success and 1 for a run-time error, as tryRunAt does; tryRunWindow answers the
// other way round.
int cExecutor::tryPrepare() {
  try {
    prepare();
    return 0;
  } catch (const cRunError&) {
    return 1;
  }
}

int cExecutor::tryRunAt(int32_t index) {
  try {
    runAt(index);
    return 0;
  } catch (const cRunError&) {
    return 1;
  }
}

// Needs room for windowCount_ bytes in met. An error at record 3 leaves met[0] to met[2] filled
// and the rest untouched, and the answer is 0. An empty window answers 1.
int cExecutor::tryRunWindow(uint8_t* met) {
  try {
    for (int32_t i = 0; i < windowCount_; ++i) {
      runRecord(i);
      met[i] = conditionResult_ ? 1 : 0;
    }
    return 1;
  } catch (const cRunError&) {
    return 0;
  }
}

// Ends the life of all handles and kept texts, so no pointer from keepTemporary may be used after
// it.
void cExecutor::freeTakenTemporaries() {
  tempStrings_.clear();
  // Clearing an empty index still wipes all its buckets: a run that took
  // no address (most conditions) has nothing to forget.
  if (addresses_.empty()) return;
  addresses_.clear();
  addressIndex_.clear();
  // An entry left here would make addressHandle answer with a number that addresses_ no longer
  // holds.
  for (RecentAddress& recent : recentAddresses_) recent = RecentAddress{};
}

// Never returns, and callers rely on that: they go on as if the condition they tested cannot hold.
void cExecutor::runtimeError(const char* message) {
  qoErrorSetMsg(message);
  raiseError();
}

// Sets no message of its own, for callers where the failed call is the one to report. The position
// is turned into a record number from 0, so position 13 is reported as 12.
void cExecutor::raiseError() {
  qoErrorSetRecNo(numberAt(positions_[POS_CUR]));
  throw cRunError{};
}

// Lets code hold a pointer in a 32-bit word: the handle is the index in addresses_ plus one, so
// the first address gets 1, and 0 stands for null. The same address gives the same handle until
// the temporaries are freed. recentAddresses_ is a small cache in front of the index, one entry
// per slot, replaced when another address falls on it.
uint32_t cExecutor::addressHandle(const void* address, uint32_t bytes) {
  if (!address) return 0;
  RecentAddress& recent = recentAddresses_[(reinterpret_cast<uintptr_t>(address) >> 3) % kRecentAddresses];
  uint32_t handle = recent.address == address ? recent.handle : 0;
  if (!handle) {
    auto found = addressIndex_.find(address);
    if (found != addressIndex_.end()) {
      handle = found->second;
    } else {
      addresses_.push_back({address, 0});
      handle = static_cast<uint32_t>(addresses_.size());
      addressIndex_.emplace(address, handle);
    }
    recent = RecentAddress{address, handle};
  }
  KnownAddress& known = addresses_[handle - 1];
  // The known size only grows: an address given with 10 bytes and later with 4 keeps 10.
  if (bytes > known.bytes) known.bytes = bytes;
  return handle;
}

void* cExecutor::address(uint32_t handle) const {
  if (handle == 0 || handle > addresses_.size()) return nullptr;
  return const_cast<void*>(addresses_[handle - 1].address);
}

// A known size of 0 means that none was given, and the text is then used as it stands, relying on
// its own ending zero.
const char* cExecutor::text(uint32_t handle) {
  if (handle == 0 || handle > addresses_.size()) return gEmptyText;
  KnownAddress known = addresses_[handle - 1];
  return known.bytes ? boundedText(known.address, known.bytes) : static_cast<const char*>(known.address);
}

// A field of five characters holding abcde has no zero within its bytes, so it is copied with one
// added. That copy also sets lastBytes_, here to 6.
const char* cExecutor::boundedText(const void* address, uint32_t bytes) {
  const char* text = static_cast<const char*>(address);
  if (std::memchr(text, 0, bytes)) return text;
  return keepTemporary(text, bytes, nullptr);
}

// Gives an operand at least width bytes long. The one widening allowed is from 2 to 4 bytes,
// through a stage, so that a 4-byte access does not touch the field's neighbour. The upper bytes
// are zero, not a copy of the sign: on a little-endian machine a short of -1 reads as 65535.
// Source and target have a stage each, so one instruction can use both.
void* cExecutor::valueOperand(int asSource, uint32_t width) {
  void* found = operand(asSource);
  if (lastBytes_ >= width) return found;
  if (lastBytes_ != 2 || width != 4) runtimeError(kMsgRunErrorNullDataPointerInSetNextP);
  NarrowStage& stage = stages_[asSource ? 1 : 0];
  std::memset(stage.value, 0, sizeof stage.value);
  std::memcpy(stage.value, found, 2);
  stage.field = asSource ? nullptr : static_cast<uint8_t*>(found);
  return stage.value;
}

// Carries a staged target back to its field, of which only the first two bytes are taken. Until
// this runs, a write through valueOperand has reached the stage and not the record. Clearing the
// field keeps it from being stored twice.
void cExecutor::commitStages() {
  NarrowStage& stage = stages_[0];
  if (!stage.field) return;
  std::memcpy(stage.field, stage.value, 2);
  stage.field = nullptr;
}

int32_t cExecutor::reg32(int32_t offset) const {
  int32_t value;
  std::memcpy(&value, registers_ + offset, 4);
  return value;
}
void cExecutor::setReg32(int32_t offset, int32_t value) { std::memcpy(registers_ + offset, &value, 4); }
// An 8-byte value covers two neighbouring registers, so it may start at an offset that is no
// multiple of 8; memcpy copes with that where a cast pointer might not.
int64_t cExecutor::reg64(int32_t offset) const {
  int64_t value;
  std::memcpy(&value, registers_ + offset, 8);
  return value;
}
void cExecutor::setReg64(int32_t offset, int64_t value) { std::memcpy(registers_ + offset, &value, 8); }
double cExecutor::regReal(int32_t offset) const {
  double value;
  std::memcpy(&value, registers_ + offset, 8);
  return value;
}
void cExecutor::setRegReal(int32_t offset, double value) { std::memcpy(registers_ + offset, &value, 8); }

// Copies length bytes and adds a zero, so the source needs none. size receives the length up to
// the first zero, while lastBytes_ counts the whole copy: five bytes with a zero in the third
// place give 2 and 6. The text does not move when tempStrings_ grows, because that holds pointers.
const char* cExecutor::keepTemporary(const char* text, size_t length, uint32_t* size) {
  std::unique_ptr<char[]> copy(new char[length + 1]);
  if (length) std::memcpy(copy.get(), text, length);
  copy[length] = 0;
  if (size) *size = static_cast<uint32_t>(std::strlen(copy.get()));
  lastBytes_ = static_cast<uint32_t>(length + 1);
  tempStrings_.push_back(std::move(copy));
  return tempStrings_.back().get();
}

// A text field read as a source becomes a zero-terminated copy that lives
// until the end of the record: a fixed-width text keeps its trailing
// blanks, a text (blob) field gives its text.
void* cExecutor::convertFieldSource(char* record, cRunTable* table, const RunField& info, int32_t field,
                                    uint32_t* size) {
  if (info.type == TYPE_STR)
    return const_cast<char*>(keepTemporary(record + info.offset, static_cast<size_t>(info.width), size));
  if (info.type == TYPE_TEXT) {
    cString text;
    table->fieldText(record, field, &text);
    // The cString ends with this block, so its characters must be copied before the return.
    return const_cast<char*>(keepTemporary(text.data(), static_cast<size_t>(text.length()), size));
  }
  return record + info.offset;
}

void* cExecutor::fieldPointer(char* record, int32_t field, int asSource, uint32_t* size) {
  if (!record) runtimeError(kMsgNoRecordBuffer);
  RunField info;
  if (!table_->field(field, &info)) raiseError();
  if (size) *size = static_cast<uint32_t>(info.width);
  // Set before the conversion, because a text read as a source replaces it with the size of its
  // copy.
  lastBytes_ = static_cast<uint32_t>(info.width > 0 ? info.width : 0);
  if (asSource) return convertFieldSource(record, table_, info, field, size);
  return record + info.offset;
}

// A number inside the window gives the record in the window buffer itself: with first 10 and count
// 5, number 12 lies two records in. Any other number goes through the one scratch record, so the
// next call of that kind overwrites what an earlier pointer shows.
char* cExecutor::recordPointer(int32_t number) {
  if (!table_) runtimeError(kMsgNoTable);
  int32_t size = recordSize();
  if (windowBuffer_ && number >= windowFirst_ && number <= windowFirst_ + windowCount_ - 1)
    return windowBuffer_ + static_cast<ptrdiff_t>(number - windowFirst_) * size;
  if (!scratchRecord_) scratchRecord_.reset(new char[size > 0 ? size : 1]());
  std::memset(scratchRecord_.get(), 0, static_cast<size_t>(size));
  // The number equal to the record count names no record: the read leaves
  // the scratch record cleared.
  if (number >= 0 && number < positions_[POS_LAST]) {
    if (!table_->readRecord(number, scratchRecord_.get()))
      std::memset(scratchRecord_.get(), 0, static_cast<size_t>(size));
  }
  return scratchRecord_.get();
}

// Creates only the pieces that are still missing, so a call after a partly failed opening
// completes it. The message is built before the first test because a missing table and a missing
// key share it.
void cExecutor::openParent(int n) {
  cString path;
  cRunTable* parent = table_->openParent(n, &path);
  cString failure = cString(kMsgCanNotOpenParentTableHead) + path + "'.";
  if (!parent) runtimeError(failure.data());
  if (!parentRecord_[n]) {
    int32_t size = parent->recSize();
    parentRecord_[n].reset(new char[size > 0 ? size : 1]());
  }
  if (!parentKey_[n]) {
    parentKey_[n] = table_->openParentKey(n);
    parentKeysOpened_ = true;
    if (!parentKey_[n]) runtimeError(failure.data());
  }
}

void* cExecutor::parentField(int n, int32_t field, int asSource, uint32_t* size) {
  if (!table_) runtimeError(kMsgNoTable);
  if (positions_[POS_CUR] <= 0) runtimeError(kMsgOutOfRecordRange);
  // The link is followed from the record being run, even when the code has moved the current
  // position elsewhere.
  char* child = recordPointer(windowFirst_ + recordIndex_);
  if (!table_->openedParent(n) || !parentKey_[n]) openParent(n);
  cRunTable* parent = table_->openedParent(n);
  if (!parent || !parentKey_[n]) runtimeError(kMsgCannotOpenParent);
  int32_t pno = -1;
  ParentLookupResult found = parentKey_[n]->find(child, &pno);
  char* record = parentRecord_[n].get();
  // The parent is read anew at each access into the slot's one buffer, so a change waiting there
  // must be flushed before the slot is used again.
  if (found == PARENT_FOUND && !parent->readPhysical(pno, record)) raiseError();
  // Remembered for flushParents, which writes the buffer back to this place.
  parentPno_[n] = pno;
  RunField info;
  if (!parent->field(field, &info)) raiseError();
  if (found != PARENT_FOUND) {
    // A missing parent reads as zero bytes and is never written back.
    lastSegment_ = 0;
    std::memset(record + info.offset, 0, static_cast<size_t>(info.width));
  }
  if (size) *size = static_cast<uint32_t>(info.width);
  lastBytes_ = static_cast<uint32_t>(info.width > 0 ? info.width : 0);
  if (asSource) return convertFieldSource(record, parent, info, field, size);
  return record + info.offset;
}

void cExecutor::flushParents() {
  for (int n = 0; n < kParentSlots; ++n) {
    if (!parentDirty_[n]) continue;
    // The mark goes before the write, so a write that fails is not tried again.
    parentDirty_[n] = 0;
    cRunTable* parent = table_->openedParent(n);
    if (!parent || !parent->writePhysical(parentPno_[n], parentRecord_[n].get())) {
      parentDirtyCount_ = 0;
      raiseError();
    }
  }
  // Reset rather than counted down: markWritten adds one per write, so two writes to one parent
  // count 2 for a single slot.
  parentDirtyCount_ = 0;
}

void* cExecutor::registerAddress(uint32_t offset, int asSource, uint32_t* size) {
  if (offset == static_cast<uint32_t>(Reg::SB)) {
    if (!asSource) runtimeError(kMsgInternalErrorSB);
    // Whoever holds the accumulator's bytes may keep them past the next append.
    sbStamp_ = 0;
    // An empty accumulator is the empty text.
    if (size) *size = static_cast<uint32_t>(sb_.length());
    lastBytes_ = static_cast<uint32_t>(sb_.length()) + 1;
    return sb_.data();
  }
  // Never outside the eleven registers; an 8-byte value may start at 32.
  if (offset % 4 != 0 || offset > static_cast<uint32_t>(Reg::SX2)) return nullptr;
  if (size) *size = 4;
  // The room runs to the end of the registers, not just over this one, so that an 8-byte operand
  // can continue into the next register.
  lastBytes_ = static_cast<uint32_t>(sizeof registers_) - offset;
  return registers_ + offset;
}

// Null comes back for a missing list, variable or data, and setNextP turns it into the run-time
// error.
void* cExecutor::variableData(uint32_t segment, uint32_t offset, int asSource, uint32_t* size,
                              cVar** variable) {
  cVarList* list = nullptr;
  switch (segment) {
    case SEG_STACKVAR: list = &stackVars_; break;
    case SEG_GLOBAL: list = globals_; break;
    case SEG_LOCAL: list = locals_; break;
    default: list = &tempVars_; break;
  }
  if (!list) return nullptr;
  cVar* var = list->get(static_cast<int>(offset & 0xFFFF));
  if (!var || !var->dataPtr()) return nullptr;
  // The low 16 bits pick the variable, the high 16 bits a field of a record variable, counted from
  // 1: 0x00030002 is field 2 (from 0) of variable 2. A high part of 0 means the whole variable.
  uint32_t element = offset >> 16;
  if (var->type() == TYPE_REC && element > 0) {
    // The field must lie inside the record the variable holds.
    void* field = fieldPointer(static_cast<char*>(var->dataPtr()), static_cast<int32_t>(element - 1), asSource, size);
    const char* block = static_cast<const char*>(var->dataPtr());
    ptrdiff_t at = static_cast<const char*>(field) - block;
    // A text read as a source is a copy outside the block and keeps its own size. A field inside
    // is cut to what is left: at byte 16 of a 20-byte block, 4 bytes at most.
    if (at >= 0 && at < static_cast<ptrdiff_t>(var->blockBytes())) {
      uint32_t room = var->blockBytes() - static_cast<uint32_t>(at);
      if (lastBytes_ > room) lastBytes_ = room;
    }
    return field;
  }
  if (size) *size = var->dataSize(asSource);
  lastBytes_ = var->blockBytes();
  if (variable) *variable = var;
  return var->dataPtr();
}

// The high bits of a segment tell its kind; for parents, fields and positions the low four bits
// pick the parent slot or the position. The result is never null, and lastBytes_ tells how many
// bytes may be used from it.
void* cExecutor::setNextP(uint32_t segment, uint32_t offset, int asSource, uint32_t* size, cVar** variable) {
  if (variable) *variable = nullptr;
  lastSegment_ = segment;
  lastBytes_ = 0;
  void* result = nullptr;
  if (segment & SEG_PARENT) {
    int n = static_cast<int>(segment & 15);
    if (n >= kParentSlots) runtimeError(kMsgRunErrorInvalidSegmentInSetNextP);
    result = parentField(n, static_cast<int32_t>(offset & 0xFFFF), asSource, size);
  } else if (segment & SEG_FIELD) {
    if (!table_) runtimeError(kMsgNoTable);
    uint32_t p = segment & 15;
    if (p > POS_NEXT) runtimeError(kMsgRecordOutOfRange);
    char* record = recordPointer(numberAt(positions_[p]));
    result = fieldPointer(record, static_cast<int32_t>(offset), asSource, size);
    lastField_ = static_cast<int32_t>(offset);
  } else if (segment & SEG_RECPOS) {
    uint32_t p = segment & 15;
    if (p > POS_NEXT) runtimeError(kMsgOutOfRecordRange);
    lastBytes_ = sizeof positions_[p];
    // Code may write through this pointer, after which the decoded field slots could belong to
    // another record until placeFieldSlots runs.
    positionsTouched_ = true;
    result = &positions_[p];
  } else if (segment == SEG_REGISTER) {
    result = registerAddress(offset, asSource, size);
  } else if (segment == SEG_CONSTANT) {
    if (offset < static_cast<uint32_t>(dataSize_)) {
      const char* constant = reinterpret_cast<const char*>(dataBase_ + offset);
      // The search for the ending zero stops at the end of the data, so a constant without one is
      // not read past it.
      if (size) *size = static_cast<uint32_t>(strnlen(constant, static_cast<size_t>(dataSize_) - offset));
      lastBytes_ = static_cast<uint32_t>(dataSize_) - offset;
      result = const_cast<char*>(constant);
    }
  } else if (segment == SEG_STACKVAR || segment == SEG_GLOBAL || segment == SEG_LOCAL || segment == SEG_TEMPVAR) {
    result = variableData(segment, offset, asSource, size, variable);
  } else {
    runtimeError(kMsgRunErrorInvalidSegmentInSetNextP);
  }
  if (!result) runtimeError(kMsgRunErrorNullDataPointerInSetNextP);
  return result;
}

// Points the decoded form's fields into the current record. The places are learned again when the
// table has changed; a record outside the window is passed on as null.
void cExecutor::placeFieldSlots() {
  positionsTouched_ = false;
  cDecodedCode* dc = decoded_.get();
  if (!dc || dc->fields.empty()) return;
  if (dc->placesOf != table_) learnFieldPlaces(*dc);
  int32_t number = numberAt(positions_[POS_CUR]);
  uint8_t* record = nullptr;
  if (table_ && windowBuffer_ && number >= windowFirst_ && number - windowFirst_ < windowCount_)
    record = reinterpret_cast<uint8_t*>(windowBuffer_) +
             static_cast<ptrdiff_t>(number - windowFirst_) * dc->placesRecordSize;
  dc->placeFields(record);
}

void cExecutor::learnFieldPlaces(cDecodedCode& dc) {
  // A field the table lacks stays with the general rules, which report it.
  int32_t size = recordSize();
  dc.placesOf = table_;
  dc.placesRecordSize = size;
  qoErrorStop();
  for (size_t k = 0; k < dc.fields.size(); ++k) {
    RunField info;
    // A field counts as known only if it lies wholly inside the record; otherwise its width is
    // stored as 0.
    bool known = table_ && table_->field(dc.fields[k], &info) && info.offset >= 0 && info.width > 0 &&
                 info.offset + info.width <= size;
    dc.places[k].offset = info.offset;
    dc.places[k].width = known ? info.width : 0;
    // Text types are not plain, since reading them as a source needs the copy made by
    // convertFieldSource.
    dc.places[k].plain = known && info.type != TYPE_STR && info.type != TYPE_TEXT;
  }
  qoErrorStart();
}

char* cExecutor::currentRecord() { return recordPointer(numberAt(positions_[POS_CUR])); }

// Raises no link or index flag, as it does not know the field; markWritten does that through
// lastField_.
void cExecutor::markCurrentRecordWritten() {
  recordWritten_ = 1;
  recflagAdd(currentRecord(), RECFLAG_CHANGED);
  resultFlags_ |= RUN_FIELD_WRITTEN;
}

// Must be called before another setNextP, because it goes by the segment and field that the last
// one left. Parents are only marked here and written by flushParents.
void cExecutor::markWritten() {
  uint32_t segment = lastSegment_;
  if (segment & SEG_PARENT) {
    parentDirty_[segment & 15] = 1;
    ++parentDirtyCount_;
  } else if (segment & SEG_FIELD) {
    recordWritten_ = 1;
    char* record = recordPointer(numberAt(positions_[POS_CUR]));
    recflagAdd(record, RECFLAG_CHANGED);
    resultFlags_ |= RUN_FIELD_WRITTEN;
    RunField info;
    if (lastField_ >= 0 && table_->field(lastField_, &info)) {
      // A change to a link field of a deleted record does not count as a link change.
      if ((info.flags & FLD_LINK) && !(recflagGet(record) & RECFLAG_DELETED))
        resultFlags_ |= RUN_LINK_WRITTEN;
      if (info.flags & FLD_INDEX) resultFlags_ |= RUN_INDEXED_WRITTEN;
    }
  } else if (segment == SEG_GLOBAL) {
    resultFlags_ |= RUN_GLOBAL_WRITTEN;
  }
}
