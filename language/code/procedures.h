// Named procedure sources, as a form document keeps the procedures of its
// objects and events. Names may repeat; lookups compare exactly and take the
// last procedure of a name.
#pragma once

#include "core/cstring.h"
#include "core/linked_list.h"
#include "core/memory.h"

class cProc : public cBase {
 public:
  cProc() {}
  cProc(const cProc& other) : name(other.name), code(other.code) {}
  cProc(const char* procName, const char* procCode) : name(procName), code(procCode) {}
  ~cProc() {}
  cProc& operator=(const cProc&) = default;

  cString name;
  cString code;
};

class cProcList : public cLL {
 public:
  cProcList() {}
  ~cProcList();
  cProcList(const cProcList&) = delete;
  cProcList& operator=(const cProcList& other);

  // 1; an empty name gives "Procedure name is not specified." and 0.
  int add(const char* name, const char* code);
  // Replaces the code of the last procedure of the name, or adds one.
  int change(const char* name, const char* code);
  // The code of the last procedure of the name; out is emptied first.
  int code(const char* name, cString& out) const;
  // Deletes the last procedure of the name.
  int remove(const char* name);
  void removeAll();

  int count() const { return cLL::count(); }
  cProc* item(int index) const;
  // Null out of range.
  const char* name(int index) const;

 private:
  // The index of the last procedure of the name, or -1.
  int find(const char* name) const;
};
