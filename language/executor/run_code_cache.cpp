// Exercised by tests/language/actions/table_runner_test.cpp.
#include "language/executor/run_code_cache.h"

#include <cstring>

#include "language/executor/executor.h"
#include "language/variables/run_table.h"

namespace {

cRunCodeCache* active = nullptr;
uint64_t cachesMade = 0;

}  // namespace

cKeptCode::cKeptCode() = default;

cKeptCode::~cKeptCode() = default;

cRunCodeCache::cRunCodeCache() : previous_(active), serial_(++cachesMade) { active = this; }

cRunCodeCache::~cRunCodeCache() { active = previous_; }

cRunCodeCache::KeyView cRunCodeCache::keyOf(bool condition, const char* name, const cRunContext& context) {
  const char* path = context.table ? context.table->path() : nullptr;
  return KeyView(condition, name ? name : "", context.view, path ? path : "", context.locals);
}

cKeptCode* cRunCodeCache::find(bool condition, const char* name, const cRunContext& context) {
  // The steps of a macro ask for the same few codes record after record:
  // those are found among the last ones by comparing what they were asked
  // by, without building the map's key.
  const char* wantedName = name ? name : "";
  const char* tablePath = context.table ? context.table->path() : nullptr;
  const char* wantedPath = tablePath ? tablePath : "";
  for (const Last& last : last_) {
    if (last.kept && last.condition == condition && last.view == context.view && last.table == context.table &&
        last.locals == context.locals && std::strcmp(last.name.c_str(), wantedName) == 0 &&
        std::strcmp(last.path.c_str(), wantedPath) == 0)
      return last.kept;
  }
  auto found = codes_.find(KeyView(condition, wantedName, context.view, wantedPath, context.locals));
  if (found == codes_.end()) return nullptr;
  last_[nextLast_] = Last{condition, wantedName, context.view, context.table, wantedPath, context.locals, &found->second};
  nextLast_ = (nextLast_ + 1) % kLast;
  return &found->second;
}

cKeptCode* cRunCodeCache::keep(bool condition, const char* name, const cRunContext& context, const cBuffer& code) {
  KeyView view = keyOf(condition, name, context);
  Key key(std::get<0>(view), std::string(std::get<1>(view)), std::get<2>(view), std::string(std::get<3>(view)),
          std::get<4>(view));
  cKeptCode& kept = codes_.try_emplace(std::move(key)).first->second;
  kept.code = code;
  kept.executor.reset();
  return &kept;
}

cRunCodeCache* activeRunCodeCache() { return active; }

cKeptCode* findKeptCode(bool condition, const char* name, const cRunContext& context, cKeptCodeHint* hint) {
  if (!active) return nullptr;
  if (hint && hint->kept && hint->cache == active->serial()) return hint->kept;
  cKeptCode* kept = active->find(condition, name, context);
  if (hint && kept) *hint = cKeptCodeHint{active->serial(), kept};
  return kept;
}

cKeptCode* keepCode(bool condition, const char* name, const cRunContext& context, const cBuffer& code,
                    cKeptCodeHint* hint) {
  cKeptCode* kept = active->keep(condition, name, context, code);
  if (hint) *hint = cKeptCodeHint{active->serial(), kept};
  return kept;
}

void cCodeRun::takeExecutor(cKeptCode* kept) {
  if (kept && !kept->busy) {
    // The first run of kept code makes the executor the next ones take.
    kept_ = kept;
    kept->busy = true;
    kept->executor = std::make_unique<cExecutor>();
    executor_ = kept->executor.get();
  } else {
    own_ = std::make_unique<cExecutor>();
    executor_ = own_.get();
  }
}

void cCodeRun::giveBack() {
  // What the run declared and opened goes now, as with an executor of its
  // own; the next run finds it ready to start.
  if (executor_) executor_->finish();
  kept_->busy = false;
}

int cCodeRun::load(const cRunContext* context, uint32_t flags) {
  if (!executor_->init(code_, context, flags)) {
    // Code that may not run is checked again by the next run.
    if (kept_) kept_->executor.reset();
    executor_ = nullptr;
    return 0;
  }
  return 1;
}
