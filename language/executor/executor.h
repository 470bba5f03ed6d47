// The machine that runs compiled procedure code: registers, the value
// stack, stack and temporary variables, the record window of the run's
// table with its five record positions, the parent-table slots, operand
// resolution and write tracking. A run-time error abandons the run through
// a C++ exception that the run entry (tryRunAt) catches; nothing leaves
// the library.
//
// Registers and stack words are 32 bits. A word that names an address (a
// text reference made by MOVOFF or GETPTR, an argument of a call) holds a
// handle of the executor's address table, never a pointer; object
// variables hold the object handles of var_objects.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/messages.h"
#include "core/cstring.h"
#include "core/memory.h"
#include "language/variables/dll_functions.h"
#include "language/code/compiled_code.h"
#include "language/variables/run_table.h"
#include "language/variables/variables.h"
#include "language/vocabulary/token.h"
#include "platform/wintypes.h"

class cBuffer;
class cRunView;
class cEvent;
struct cRunContext;
class cRunBlock;
struct cDecodedCode;

// Thrown by runtimeError and raiseError; caught by tryRunAt.
struct cRunError {};

constexpr int kParentSlots = 10;
constexpr int kRegisterBytes = 40;

// What a run changed (resultFlags).
enum : uint32_t {
  RUN_APPENDED = 1,
  RUN_FIELD_WRITTEN = 2,
  RUN_LINK_WRITTEN = 4,
  RUN_INDEXED_WRITTEN = 8,
  RUN_GLOBAL_WRITTEN = 16,
};

// The index files a run's stored records put out of step, by the flags of
// cRunTable::rebuildIndexFiles: 2 the parent-link indexes (a link field
// written), 4 the field indexes (an indexed field written).
inline int indexesBehindRun(uint32_t resultFlags) {
  return ((resultFlags & RUN_LINK_WRITTEN) ? 2 : 0) | ((resultFlags & RUN_INDEXED_WRITTEN) ? 4 : 0);
}

class cExecutor : public cBase {
 public:
  cExecutor();
  ~cExecutor();
  cExecutor(const cExecutor&) = delete;
  cExecutor& operator=(const cExecutor&) = delete;

  // Loads a copy of the code and takes view, table and event from the
  // context, the rounding mode from the application, and (unless flags has
  // EXEC_NO_VARIABLES) the context's locals, the application's globals and
  // user-library functions. 1, or 0 with "Invalid compiled code." when the
  // code may not run.
  int init(const cBuffer& code, const cRunContext* context, uint32_t flags);
  // Ends a run as destruction would: the application hears of changed
  // globals, parent keys and the run's text files close, its temporaries
  // and declared variables go.
  void finish();
  // Makes the executor ready for another run of the code it holds, with
  // another context, as a new executor given the same code would be; the
  // decoded form and the application's rounding mode are kept.
  void restart(const cRunContext* context, uint32_t flags);
  // restart, then tryRunAt on a window of the one record buffer (its
  // logical number): the next run of kept code, in one call. 1 when the
  // record ran, 0 when a run-time error abandoned it (message in the
  // error state).
  int rerunOnRecord(const cRunContext* context, uint32_t flags, char* buffer, int32_t record);
  // Takes a copy of a stored buffer after verifying it; 0 with "Invalid
  // compiled code." in the error state when it may not run.
  int setCode(const void* buffer, size_t length);
  void setTable(cRunTable* table) { table_ = table; }
  void setVariables(cVarList* globals, cVarList* locals) {
    globals_ = globals;
    locals_ = locals;
  }
  void setContext(cRunView* view, cEvent* event) {
    view_ = view;
    event_ = event;
  }
  void setFlags(uint32_t flags) { flags_ = flags; }
  // Real-to-integer rounding: 1 truncate, 2 away from zero, else half up.
  void setRounding(int16_t mode) { rounding_ = mode; }
  cDllFuncList& dllFunctions() { return dllFunctions_; }

  void setRecordWindow(char* buffer, int32_t first, int32_t count);
  char* windowBuffer() const { return windowBuffer_; }
  int32_t windowFirst() const { return windowFirst_; }

  // Runs the declarations once (the first runAt does it too).
  void prepare();
  // Runs the program for record index of the window; a run-time error
  // throws cRunError.
  void runAt(int32_t index);
  // Runs the program once for each record from logical number first to
  // last of the run's table, a block of up to 1000 records at a time,
  // writing back the records of a block that the run changed. 1 when every
  // record ran; 0 with the message in the error state otherwise (not
  // shown). After a failure wroteBack() tells whether records were stored.
  int runRange(long first, long last, HWND progress);
  bool wroteBack() const { return wroteBack_; }
  // The kind of the run's view (1 table grid, 2 query grid, 3 form, 4
  // report, 14 rich text), 0 without a view.
  uint16_t viewType() const;

  // The run entry: runAt with the recovery point set. 0 when the record
  // ran, 1 when a run-time error abandoned it (message in the error state).
  int tryRunAt(int32_t index);
  // Runs the program for every record of the window in turn, as tryRunAt
  // would one by one, keeping each run's condition result (1 or 0) in
  // met. 1 when every record ran; 0 when a run-time error abandoned one
  // (message in the error state), the records before it with their results.
  int tryRunWindow(uint8_t* met);
  int tryPrepare();

  // Operand resolution (see the .cpp for the rules per segment).
  void* setNextP(uint32_t segment, uint32_t offset, int asSource, uint32_t* size = nullptr,
                 cVar** variable = nullptr);
  void* operand(int asSource) {
    uint32_t segment = nextWord();
    uint32_t offset = nextWord();
    return setNextP(segment, offset, asSource);
  }
  // The next value operand, read or written as width bytes: never more
  // than its storage holds. A short field (2 bytes) taken as 4 goes
  // through a stage, zero-extended, and only its own bytes are written
  // back (commitStages); any other operand narrower than width is the
  // run-time error of an operand without data.
  void* valueOperand(int asSource, uint32_t width);
  // Writes a staged short destination back into its field.
  void commitStages();
  // The text at an address resolved as a source with bytes readable there,
  // ending inside them: a copy for the record when the bytes hold no zero.
  const char* boundedText(const void* address, uint32_t bytes);
  uint32_t nextWord() {
    uint32_t word = static_cast<uint32_t>(readWordLE(ip_));
    ip_ += 4;
    return word;
  }
  char* recordPointer(int32_t number);
  void* fieldPointer(char* record, int32_t field, int asSource, uint32_t* size);
  void markWritten();
  // The record at the current position (as recordPointer finds it), and
  // marking it changed by the run so that it is written back, as after an
  // assignment to one of its fields.
  char* currentRecord();
  void markCurrentRecordWritten();
  void openParent(int n);
  void flushParents();

  [[noreturn]] void runtimeError(const char* message);
  [[noreturn]] void raiseError();

  // The address table: a 32-bit word standing for an address. Handles live
  // until the end of the current record; 0 stands for no address.
  uint32_t addressHandle(const void* address, uint32_t bytes = 0);
  void* address(uint32_t handle) const;
  // The text a handle names, ending inside the bytes known at it; "" for 0
  // or an unknown handle.
  const char* text(uint32_t handle);

  // The instruction loop; returns at the stop code.
  void execute(int32_t stopCode);
  // With false, every instruction runs by the general rules, one code
  // instruction at a time: the state the decoded form leaves must be the
  // same, which is how it is checked.
  void setDecodedForm(bool on) { decodedForm_ = on; }

  // The machine state, for the instructions, the built-ins and tests.
  uint8_t* registers() { return registers_; }
  int32_t reg32(int32_t offset) const;
  void setReg32(int32_t offset, int32_t value);
  int64_t reg64(int32_t offset) const;
  void setReg64(int32_t offset, int64_t value);
  double regReal(int32_t offset) const;
  void setRegReal(int32_t offset, double value);
  // The text accumulator; it keeps spare room, so appending to it does not
  // copy what it holds.
  const std::string& sb() const { return sb_; }
  int32_t& position(int p) { return positions_[p]; }
  int32_t stackDepth() const { return sp_; }
  const uint8_t* stackTop() const { return stack_.get() + sp_; }
  cVarList& stackVars() { return stackVars_; }
  cVarList& tempVars() { return tempVars_; }
  cVarList* globals() const { return globals_; }
  cVarList* locals() const { return locals_; }
  cRunTable* table() const { return table_; }
  cRunView* view() const { return view_; }
  cEvent* event() const { return event_; }
  uint32_t flags() const { return flags_; }
  int16_t conditionResult() const { return conditionResult_; }
  uint32_t resultFlags() const { return resultFlags_; }
  void addResultFlags(uint32_t flags) { resultFlags_ |= flags; }
  int16_t recordWritten() const { return recordWritten_; }
  void clearRecordWritten() { recordWritten_ = 0; }
  int32_t recordIndex() const { return recordIndex_; }
  bool running() const { return running_ > 0; }

  // The calls of CALL and CALLDLL: with the operand words at ip, or given.
  void callBuiltin(int32_t opcode);
  void callBuiltin(int32_t opcode, int32_t number, int32_t argumentSize, int32_t resultType);
  // The words a call's argument size (in 16-bit units) names.
  static int argumentCount(int32_t argumentSize) { return argumentSize > 0 ? argumentSize / 2 : 0; }
  // A built-in's argument words where the code pushed them: nothing a
  // handler does moves this stack below its top (inner code runs on
  // executors of its own), and a copy would read words just written, which
  // the processor cannot forward from its stores. Null for a top off the
  // word grid (only damaged code makes one), whose words are copied.
  const uint32_t* argumentWords(int count) {
    if (count * 4 > sp_) runtimeError(kMsgStackError);
    const uint8_t* from = stack_.get() + sp_ - count * 4;
    if (reinterpret_cast<uintptr_t>(from) % alignof(uint32_t) != 0) return nullptr;
    return reinterpret_cast<const uint32_t*>(from);
  }

 private:
  friend struct cExecutorLoop;
  friend struct cDecodedLoop;
  // One instruction by the general rules, its operand words at ip.
  void runGeneral(int32_t opcode);
  // The conversions of the value in SI (CLEARHIWORD .. TIMESTAMP2TIME),
  // which take no operands.
  void convertRegister(int32_t opcode);
  void pushWord(const void* from) {
    if (sp_ + 4 >= kValueStackBytes) runtimeError(kMsgStackOverflow);
    std::memcpy(stack_.get() + sp_, from, 4);
    sp_ += 4;
  }
  void popWord(void* to) {
    if (sp_ < 4) runtimeError(kMsgStackError);
    sp_ -= 4;
    std::memcpy(to, stack_.get() + sp_, 4);
  }
  // The bodies of STKON and STKOFF, DECLARE_SVAR and DECLARE_TVAR,
  // REMOVE_SVAR and REMOVE_TVAR, GETPTR (AX becomes the handle of the
  // operand's address) and what follows CALL, for both forms.
  void shiftStack(bool up, int32_t count);
  void declareVariable(bool stack, uint32_t type);
  void removeVariables(bool stack, uint32_t count);
  void takeReference(uint32_t segment, uint32_t offset);
  void afterCall();
  // SB becomes (or is appended) the text, less a trailing lead byte that
  // lost its trail.
  void setSb(const char* text, size_t length, bool append);
  // WRITESB v; ADDSB x; READSB v on the text variable index of a list (0
  // stack, 1 temporary) with x at the operand words given: v grows where it
  // stands. False, with nothing done, when v is no text variable.
  bool appendThroughSb(int list, int index, uint32_t segment, uint32_t offset);
  // WRITESB a (or MOV_STRING_TO_SB a, a text object); ADDSB x; READSB v
  // with the words of x and a given, v the text variable index of a list:
  // false, with nothing done, when an operand is not as that needs.
  bool joinThroughSb(bool fromObject, const uint32_t words[4], int list, int index);
  // The text ADDSB reads at a constant or a whole variable, and its length;
  // null when there is none there.
  const char* plainSource(uint32_t segment, uint32_t offset, size_t* length);
  // Keeps the decoded form's variable slots in step with a list from an
  // index on; slotsSeen_ is the count of variable blocks changed that they
  // are in step with.
  void variablesChanged(cVarList& list, int from);
  // The per-record path is hidden from the library's exports, so that its
  // calls inside the library are direct and may be inlined.
#define QO_EXECUTOR_INTERNAL __attribute__((visibility("hidden")))
  // runAt's body; the decoded form's instruction loop.
  QO_EXECUTOR_INTERNAL void runRecord(int32_t index);
  QO_EXECUTOR_INTERNAL void runDecoded(int32_t stopCode);
  // Points the decoded form's field slots at the current record (when it
  // lies in the window).
  QO_EXECUTOR_INTERNAL void placeFieldSlots();
  // Where the decoded form's fields lie in the records of the run's table.
  void learnFieldPlaces(cDecodedCode& dc);
  QO_EXECUTOR_INTERNAL void setPositions();
  // Most runs take no temporaries: they end without a call.
  void freeTemporaries() {
    if (!tempStrings_.empty() || !addresses_.empty()) freeTakenTemporaries();
  }
  void freeTakenTemporaries();
#undef QO_EXECUTOR_INTERNAL
  // The code starts with the end of its declarations: it declares nothing.
  bool declaresNothing() const { return declaresNothing_; }
  // Destroys the declared stack and temporary variables, newest first.
  void dropDeclared() {
    if (stackVars_.count() > 0 || tempVars_.count() > 0) dropDeclaredNow();
  }
  void dropDeclaredNow();
  // The stack, the last operand, the parents' pending writes and the
  // record index as a run starts with them.
  void clearRunState();
  // View, table, event, flags and (unless EXEC_NO_VARIABLES) variables
  // and user-library functions from the context.
  void takeContext(const cRunContext* context, uint32_t flags);
  // REMOVE_TVAR of the last temporary: a text result's temporary is kept
  // for the next DECLARE_TVAR of its type, which takes it back emptied
  // (reuseTemporary: false when none is kept).
  void spareLastTemporary();
  bool reuseTemporary(unsigned short type);
  const char* keepTemporary(const char* text, size_t length, uint32_t* size);
  void* convertFieldSource(char* record, cRunTable* table, const RunField& info, int32_t field, uint32_t* size);
  void* parentField(int n, int32_t field, int asSource, uint32_t* size);
  void* variableData(uint32_t segment, uint32_t offset, int asSource, uint32_t* size, cVar** variable);
  void* registerAddress(uint32_t offset, int asSource, uint32_t* size);
  int32_t recordSize() const;
  int runBlockRange(cRunBlock& block, long first, long last, HWND progress);
  // Stores the changed records of the block's first count records (at
  // logical number start on).
  int writeBack(cRunBlock& block, long start, long count);

  cDllFuncList dllFunctions_;
  cVarList* globals_ = nullptr;
  cVarList* locals_ = nullptr;
  cRunView* view_ = nullptr;
  cRunTable* table_ = nullptr;
  cEvent* event_ = nullptr;
  uint32_t flags_ = 0;
  int32_t recordIndex_ = 0;
  int16_t conditionResult_ = 0;
  uint32_t resultFlags_ = 0;
  int16_t recordWritten_ = 0;
  cVarList stackVars_;
  cVarList tempVars_;
  int16_t rounding_ = 0;
  int32_t parentPno_[kParentSlots] = {};
  std::unique_ptr<char[]> parentRecord_[kParentSlots];
  int32_t parentDirty_[kParentSlots] = {};
  int32_t parentDirtyCount_ = 0;
  std::unique_ptr<cParentKey> parentKey_[kParentSlots];
  // Some parent key was opened since the last finish (most runs open none).
  bool parentKeysOpened_ = false;
  std::vector<uint8_t> code_;
  const uint8_t* codeBase_ = nullptr;
  int32_t codeSize_ = 0;
  const uint8_t* bodyStart_ = nullptr;
  const uint8_t* ip_ = nullptr;
  const uint8_t* dataBase_ = nullptr;
  int32_t dataSize_ = 0;
  int32_t positions_[5] = {};
  std::unique_ptr<char[]> scratchRecord_;
  // Four spare bytes after SX2 so that an 8-byte value read at SX2 stays
  // inside the block.
  alignas(8) uint8_t registers_[kRegisterBytes + 8] = {};
  std::string sb_;
  // The stamp of the append that last set sb_ to its variable's text; 0
  // once anything else changed sb_.
  uint64_t sbStamp_ = 0;
  std::unique_ptr<uint8_t[]> stack_;
  int32_t sp_ = 0;
  std::vector<std::unique_ptr<char[]>> tempStrings_;
  struct SpareTemporary {
    std::unique_ptr<cVar> variable;
    cString* text;  // its object
  };
  std::vector<SpareTemporary> spareTemporaries_;
  struct KnownAddress {
    const void* address;
    uint32_t bytes;  // readable there; 0 when not known
  };
  std::vector<KnownAddress> addresses_;
  std::unordered_map<const void*, uint32_t> addressIndex_;
  // The handles of addresses taken lately, by a few bits of the address:
  // a loop takes the same few again and again.
  struct RecentAddress {
    const void* address = nullptr;
    uint32_t handle = 0;
  };
  static constexpr size_t kRecentAddresses = 8;
  RecentAddress recentAddresses_[kRecentAddresses];
  int32_t prepared_ = 0;
  bool declaresNothing_ = false;
  // Nothing of a run is left to end (see finish()).
  bool finished_ = false;
  char* windowBuffer_ = nullptr;
  int32_t windowFirst_ = 0;
  int32_t windowCount_ = 0;
  uint32_t lastSegment_ = 0;
  int32_t lastField_ = -1;
  // Bytes that may be read or written at the last operand resolved.
  uint32_t lastBytes_ = 0;
  // A short field taken as a 4-byte value: 0 its destination, 1 a source.
  struct NarrowStage {
    uint8_t* field = nullptr;
    alignas(8) uint8_t value[8] = {};
  };
  NarrowStage stages_[2];
  int running_ = 0;
  bool decodedForm_ = true;
  uint32_t slotsSeen_ = 0;
  // A record position was resolved: the current record may have moved.
  bool positionsTouched_ = false;
  bool wroteBack_ = false;
  // The instruction loop's decoded form of the code, made on first use.
  std::unique_ptr<cDecodedCode, void (*)(cDecodedCode*)> decoded_{nullptr, nullptr};
};

// Initialisation flags: 1 marks a run on one record buffer (kept only);
// 2 leaves the run without variables and user-library functions.
enum : uint32_t { EXEC_ON_RECORD = 1, EXEC_NO_VARIABLES = 2 };

// The executor whose built-in call is in progress, or null.
cExecutor* currentExecutor();
void setCurrentExecutor(cExecutor* executor);

// Makes an executor current for a built-in's call and puts the previous one
// back when the call ends, however it ends, so that a built-in that ran an
// inner procedure leaves its caller current.
struct CurrentExecutorScope {
  cExecutor* saved;
  explicit CurrentExecutorScope(cExecutor* executor) : saved(currentExecutor()) { setCurrentExecutor(executor); }
  ~CurrentExecutorScope() { setCurrentExecutor(saved); }
  CurrentExecutorScope(const CurrentExecutorScope&) = delete;
  CurrentExecutorScope& operator=(const CurrentExecutorScope&) = delete;
};

// The math library's error report: a run-time error of the current
// executor while it runs, otherwise only the message in the error state.
enum MathErrorKind { MATH_DOMAIN = 1, MATH_OVERFLOW = 3, MATH_UNDERFLOW = 4 };
void qoMathError(const char* function, int kind);
