/*
 * Keeps compiled code by kind, name and context, and chains the live caches through previous_.
 * Each cache restores the one it found, so caches must end in the reverse order of their creation.
 */
#include "language/run_code_cache.h"

#include "language/run_table.h"

namespace {

cRunCodeCache* active = nullptr;

}  // namespace

cRunCodeCache::cRunCodeCache() : previous_(active) { active = this; }

cRunCodeCache::~cRunCodeCache() { active = previous_; }

cRunCodeCache::Key cRunCodeCache::keyOf(bool condition, const char* name, const cRunContext& context) {
  const char* path = context.table ? context.table->path() : nullptr;
  return Key(condition, name ? name : "", context.view, path ? path : "", context.locals);
}

const cBuffer* cRunCodeCache::find(bool condition, const char* name, const cRunContext& context) const {
  auto found = codes_.find(keyOf(condition, name, context));
  return found == codes_.end() ? nullptr : &found->second;
}

const cBuffer* cRunCodeCache::keep(bool condition, const char* name, const cRunContext& context,
                                   const cBuffer& code) {
  // Map entries stay put as others are added, so pointers returned earlier remain valid; keeping
  // the same key again overwrites the code behind them.
  cBuffer& kept = codes_[keyOf(condition, name, context)];
  kept = code;
  return &kept;
}

cRunCodeCache* activeRunCodeCache() { return active; }
