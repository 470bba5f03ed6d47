// Declarations of functions in user libraries that procedures may call: the
// program package declares them, start-up binds each to its library and
// address, and every compilation and executor works on a copy of the list.
#pragma once

#include <cstdint>

#include "core/cstring.h"
#include "core/memory.h"
#include "language/variables/owning_list.h"
#include "platform/system/modules.h"

constexpr int kDllMaxArgs = 20;

class cDllFunc : public cBase {
 public:
  cDllFunc();
  // Copies share the loaded library and the bound address.
  cDllFunc(const cDllFunc& other);
  ~cDllFunc();
  cDllFunc& operator=(const cDllFunc& other);

  // The number of arguments: the types before the first 0.
  int argCount() const;

  // The three names as a program stores them, joined by ";": alias,
  // library, function. Reading cuts at the first two ";"; missing parts are
  // empty.
  void setNamesText(const char* joined);
  cString namesText() const;

  cString alias;     // the name procedures call the function by
  cString library;   // file name of the user library
  cString function;  // exported name in the library
  uint16_t returnType = 0;
  uint16_t argTypes[kDllMaxArgs] = {};
  HMODULE module;
  FARPROC address = nullptr;
};

class cDllFuncList : public cBase {
 public:
  cDllFuncList() {}
  // Deep copy: every declaration is copied, addresses included.
  cDllFuncList(const cDllFuncList& other);
  ~cDllFuncList() {}
  cDllFuncList& operator=(const cDllFuncList& other);

  int count() const { return list_.count(); }
  // Null out of range.
  cDllFunc* item(int index) const { return list_.item(index); }
  // Takes ownership; returns the index.
  int append(cDllFunc* func) { return list_.append(func); }
  // Before index; outside 0..count-1 appends. Takes ownership.
  int insert(int index, cDllFunc* func) { return list_.insert(index, func); }
  // Puts func at index; the declaration it replaces is not deleted.
  int change(int index, cDllFunc* func) { return list_.change(index, func); }
  // Deletes the declaration at index.
  void remove(int index) { list_.remove(index); }
  void removeAll() { list_.removeAll(); }

  // The last declaration whose alias equals name exactly; its index goes to
  // index. Null when none.
  cDllFunc* findByAlias(const char* name, int* index) const;

 private:
  cOwningList<cDllFunc> list_;
};

// The host path a user library's file name stands for: a name without an
// absolute folder is taken in the application's folder; empty when such a
// name climbs out of that folder ("..\outside\x.so"), which is never
// loaded.
cString userLibraryPath(const char* library);

// Loads the library of every declaration in list order and binds its
// function by name. Stops at the first library that does not load or
// function that is missing (its library is freed again and the handle
// cleared), with the message in the error state, and returns 0; 1 when
// all are bound.
int bindDllFunctions(cDllFuncList* list);

// Frees the libraries that binding loaded and clears the bindings.
void unbindDllFunctions(cDllFuncList* list);
