// Compiled code of named procedures and conditions kept while a macro
// runs, so that a step that runs the same procedure or condition on record
// after record compiles it once, and runs it in one executor that keeps
// its decoded form. While a cache lives it is the active one (a nested run
// puts its own in place and the outer one back at its end); with none
// active every run reads and compiles its text afresh.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "core/buffer.h"
#include "language/executor/executor.h"
#include "language/executor/run_context.h"

// Code kept for one name, with the executor its runs share.
struct cKeptCode {
  cKeptCode();
  ~cKeptCode();
  cKeptCode(const cKeptCode&) = delete;
  cKeptCode& operator=(const cKeptCode&) = delete;

  cBuffer code;
  std::unique_ptr<cExecutor> executor;
  // A run is using the executor (a run nested in it takes a new one).
  bool busy = false;
};

class cRunCodeCache {
 public:
  cRunCodeCache();
  ~cRunCodeCache();
  cRunCodeCache(const cRunCodeCache&) = delete;
  cRunCodeCache& operator=(const cRunCodeCache&) = delete;

  // The code kept for the name (a procedure or a condition) in the
  // context, or null.
  cKeptCode* find(bool condition, const char* name, const cRunContext& context);
  // Keeps a copy of the code; returns the kept one.
  cKeptCode* keep(bool condition, const char* name, const cRunContext& context, const cBuffer& code);
  // Tells this cache from every other made in the process (also one made
  // later at the same address).
  uint64_t serial() const { return serial_; }

 private:
  // What the code was compiled for: the kind, the name, the view, the
  // table's file and the local variables it could see.
  using Key = std::tuple<bool, std::string, const void*, std::string, const void*>;
  using KeyView = std::tuple<bool, std::string_view, const void*, std::string_view, const void*>;
  static KeyView keyOf(bool condition, const char* name, const cRunContext& context);

  std::map<Key, cKeptCode, std::less<>> codes_;
  // The codes found last, with what they were asked for by: the steps
  // that ask again on the next record find them without a search.
  struct Last {
    bool condition = false;
    std::string name;
    const void* view = nullptr;
    const void* table = nullptr;
    std::string path;
    const void* locals = nullptr;
    cKeptCode* kept = nullptr;
  };
  static constexpr int kLast = 4;
  Last last_[kLast];
  int nextLast_ = 0;
  cRunCodeCache* previous_;
  uint64_t serial_;
};

// The code a caller (a macro step) was given the last time it asked for
// one name in one context: while the same cache is in place the caller
// gets it again without a search. A caller that asks for another name or
// in another context starts with an empty one.
struct cKeptCodeHint {
  uint64_t cache = 0;
  cKeptCode* kept = nullptr;
};

// The code kept for the name in the active cache (through the hint when
// it still holds), or null with no cache or nothing kept; the hint (may be
// null) learns what was found.
cKeptCode* findKeptCode(bool condition, const char* name, const cRunContext& context, cKeptCodeHint* hint);
// Keeps the code in the active cache (there must be one); the hint (may be
// null) learns it.
cKeptCode* keepCode(bool condition, const char* name, const cRunContext& context, const cBuffer& code,
                    cKeptCodeHint* hint);

// The cache in place, or null.
cRunCodeCache* activeRunCodeCache();

// The executor for one run of some code on a record: the one kept with
// the code when there is one and no run is using it (made ready afresh),
// otherwise a new one of its own.
class cCodeRun {
 public:
  // kept may be null; code is what runs (kept->code when kept).
  cCodeRun(cKeptCode* kept, const cBuffer& code) : code_(code) {
    // The common case, a kept executor taken again for the next record,
    // without a call.
    if (kept && kept->executor && !kept->busy) {
      kept_ = kept;
      kept->busy = true;
      executor_ = kept->executor.get();
      loaded_ = true;
    } else {
      takeExecutor(kept);
    }
  }
  ~cCodeRun() {
    if (kept_) giveBack();
  }
  cCodeRun(const cCodeRun&) = delete;
  cCodeRun& operator=(const cCodeRun&) = delete;

  // Loads the code (once for a kept executor) and takes the context; 1,
  // or 0 with the message when the code may not run.
  int start(const cRunContext* context, uint32_t flags) {
    if (!loaded_) return load(context, flags);
    executor_->restart(context, flags);
    return 1;
  }
  cExecutor& executor() { return *executor_; }
  // start, then one run on a window of the one record buffer (its logical
  // number); 1, or 0 with the message when the code may not run or a
  // run-time error abandoned it.
  int runOnRecord(const cRunContext* context, uint32_t flags, char* buffer, long record) {
    if (loaded_) return executor_->rerunOnRecord(context, flags, buffer, static_cast<int32_t>(record));
    if (!load(context, flags)) return 0;
    executor_->setRecordWindow(buffer, static_cast<int32_t>(record), 1);
    return executor_->tryRunAt(0) == 0;
  }

 private:
  void takeExecutor(cKeptCode* kept);
  void giveBack();
  int load(const cRunContext* context, uint32_t flags);

  cKeptCode* kept_ = nullptr;
  const cBuffer& code_;
  cExecutor* executor_ = nullptr;
  std::unique_ptr<cExecutor> own_;
  bool loaded_ = false;
};
