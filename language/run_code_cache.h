// Compiled code of named procedures and conditions kept while a macro
// runs, so that a step that runs the same procedure or condition on record
// after record compiles it once. While a cache lives it is the active one
// (a nested run puts its own in place and the outer one back at its end);
// with none active every run reads and compiles its text afresh.
#pragma once

#include <map>
#include <string>
#include <tuple>

#include "core/buffer.h"
#include "language/run_context.h"

class cRunCodeCache {
 public:
  cRunCodeCache();
  ~cRunCodeCache();
  cRunCodeCache(const cRunCodeCache&) = delete;
  cRunCodeCache& operator=(const cRunCodeCache&) = delete;

  // The code kept for the name (a procedure or a condition) in the
  // context, or null.
  const cBuffer* find(bool condition, const char* name, const cRunContext& context) const;
  // Keeps a copy of the code; returns the kept one.
  const cBuffer* keep(bool condition, const char* name, const cRunContext& context, const cBuffer& code);

 private:
  // What the code was compiled for: the kind, the name, the view, the
  // table's file and the local variables it could see.
  using Key = std::tuple<bool, std::string, const void*, std::string, const void*>;
  static Key keyOf(bool condition, const char* name, const cRunContext& context);

  std::map<Key, cBuffer> codes_;
  cRunCodeCache* previous_;
};

// The cache in place, or null.
cRunCodeCache* activeRunCodeCache();
