// The definitions a running form keeps in its own document, beside those of
// its base table's dictionary: procedure and condition sources, their
// compiled code, sorts, macros and menus. They are read from the form in
// memory. A change is made there and, at once, in the document file (read
// again, changed the same way and saved), so that the file holds what the
// running form uses even when the form itself is never saved; a document
// never saved yet takes the change when it is saved, and is marked
// modified for it.
#pragma once

#include <cstdint>
#include <functional>

#include "core/cstring.h"

class cArrayStr;
class cBuffer;
class cFormHeader;
class cFormView;
class cMacro;
class cMenu;
class cSort;

class cFormDefinitions {
 public:
  explicit cFormDefinitions(cFormView& view) : view_(view) {}
  cFormDefinitions(const cFormDefinitions&) = delete;
  cFormDefinitions& operator=(const cFormDefinitions&) = delete;

  // The source of a procedure (kind 1) or condition (kind 2); out is
  // emptied first. 1, or 0 with the message in the error state.
  int proc(uint16_t kind, const char* name, cString& out) const;
  // The compiled code kept under the name in the first (kind 96) or the
  // second (kind 97) buffer list; out is freed first.
  int procCompiled(uint16_t kind, const char* name, cBuffer& out) const;
  // Adds or replaces (procSet) or removes (procRemove) a procedure (kind
  // 1) or condition (kind 2), in the form and in its document.
  int procSet(uint16_t kind, const char* name, const char* text);
  int procRemove(uint16_t kind, const char* name);
  // op 0 reads the named definition (out emptied first), 1 adds or
  // replaces it, any other removes it, in the form and in its document.
  int sortData(const char* name, cSort& sort, int op);
  int macroData(const char* name, cMacro& macro, int op);
  int menuData(const char* name, cMenu& menu, int op);
  // The names of the definitions of a kind (1, 2, 3, 10 or 16) in list
  // order, "F:" before each with the prefix flag.
  void names(cArrayStr& out, uint16_t kind, int prefix) const;

 private:
  using Change = std::function<int(cFormHeader&)>;
  // Makes the change in the form in memory, then in the document file, or
  // marks a new document modified. 1, or 0 with the message in the error
  // state (a change the file refused stays in memory).
  int write(const Change& change);

  cFormView& view_;
};
