// The action executor: runs one action of the types that do not depend on
// the kind of view (finding, selecting, sorting, copying and pasting
// records, queries, documents and dialogs, message boxes and jumps, shell,
// sound, telephone and server actions). Every runner of actions calls it:
// the table runner and the runners of the views, which handle their own
// types and pass every other type here.
#pragma once

#include <type_traits>

#include "platform/wintypes.h"

class cAction;
class cActionParams;
class cTable;
class cVarList;
struct cRunContext;
struct cKeptCodeHint;

// Runs the action on the table (null: a document without a table), with
// the current record's buffer (may be null), the document window running
// it (may be null) and the local variables (may be null). Clears the
// result fields first (resultRow -1) and leaves the outcome in them.
// 1, or 0 with the message in the error state.
int runCommonAction(cAction* action, cTable* table, char* record, HWND view, cVarList* variables);

// How a jump reads the current record: any callable returning char*,
// called in place, so that a step run record after record makes no
// function object for it.
class cReadCurrent {
 public:
  template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, cReadCurrent>)
  cReadCurrent(F&& read)  // NOLINT(google-explicit-constructor): a lambda at the call
      : object_(const_cast<void*>(static_cast<const void*>(&read))),
        call_([](void* object) -> char* { return (*static_cast<std::remove_reference_t<F>*>(object))(); }) {}
  char* operator()() const { return call_(object_); }

 private:
  void* object_;
  char* (*call_)(void*);
};

// The conditional jump (Jump) of any runner, with its parameter cut at
// ";" (mode, condition name): modes 1 and 2 read the current record of the
// table (when there is one) with readCurrent (a buffer of the table's
// record size holding it, or null with the message; past the last record
// an empty record is taken instead) and test the named condition on it in
// the context; the jump is taken when it holds (1), when it does not (2),
// or always (any other mode). Sets every result field (a jump that fails
// leaves no result jump). 1, or 0 with the message. A runner that runs the
// step again and again gives a hint of its own to find the condition's
// code again (may be null).
int runJump(cAction& action, const cActionParams& params, cTable* table, cRunContext& context,
            cReadCurrent readCurrent, cKeptCodeHint* hint = nullptr);
