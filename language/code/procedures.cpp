/*
 * Keeps named procedure sources as separately allocated cProc objects in a linked list that stores
 * only their pointers, so this class must delete each object it unlinks. The operations by name go
 * through find and then work on the index it returns. A missing name or an unknown procedure
 * leaves a message in the error state and returns 0, except that change adds a procedure it does
 * not find.
 */
#include "language/code/procedures.h"

#include "core/error_state.h"
#include "core/messages.h"
#include "core/str_functions.h"

namespace {

bool nameGiven(const char* name) {
  if (name && *name) return true;
  qoErrorSetMsg(kMsgProcedureNameIsNotSpecified);
  return false;
}

void reportMissing(const char* name) {
  qoErrorSetMsg(cString(kMsgSpecifiedProcedureHead) + name + kMsgSpecifiedMacroTail);
}

}  // namespace

cProcList::~cProcList() { removeAll(); }

cProcList& cProcList::operator=(const cProcList& other) {
  // Without this test, assigning a list to itself would empty it before the copy starts.
  if (this == &other) return *this;
  removeAll();
  for (int i = 0; i < other.count(); ++i) cLL::append(new cProc(*other.item(i)));
  return *this;
}

cProc* cProcList::item(int index) const {
  if (index < 0 || index >= count()) return nullptr;
  return static_cast<cProc*>(data(index));
}

const char* cProcList::name(int index) const {
  cProc* proc = item(index);
  return proc ? proc->name.data() : nullptr;
}

int cProcList::find(const char* name) const {
  // Searching from the end makes the last added of several equal names win.
  for (int i = count() - 1; i >= 0; --i) {
    if (strIsEqual(item(i)->name, name)) return i;
  }
  return -1;
}

int cProcList::add(const char* name, const char* code) {
  if (!nameGiven(name)) return 0;
  cProc* proc = new cProc(name, code);
  // A refused append leaves the object outside the list, so it is deleted here or it would leak.
  if (cLL::append(proc) < 0) {
    delete proc;
    return 0;
  }
  return 1;
}

int cProcList::change(const char* name, const char* code) {
  int index = find(name);
  // An empty name also goes to add, which reports it.
  if (index < 0 || !name || !*name) return add(name, code);
  item(index)->code = code;
  return 1;
}

int cProcList::code(const char* name, cString& out) const {
  out.setBlank();
  if (!nameGiven(name)) return 0;
  int index = find(name);
  if (index < 0) {
    reportMissing(name);
    return 0;
  }
  out = item(index)->code;
  return 1;
}

int cProcList::remove(const char* name) {
  if (!nameGiven(name)) return 0;
  int index = find(name);
  if (index < 0) {
    reportMissing(name);
    return 0;
  }
  // The pointer is fetched before unlinking, because afterwards the index means another procedure
  // or none.
  cProc* proc = item(index);
  cLL::remove(index);
  delete proc;
  return 1;
}

void cProcList::removeAll() {
  while (count() > 0) {
    cProc* proc = item(count() - 1);
    cLL::remove(count() - 1);
    delete proc;
  }
}
