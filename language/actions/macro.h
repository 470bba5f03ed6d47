// Macros: a named, ordered list of actions run step by step, label steps
// serving as jump targets. A macro is stored as the macro buffer ("MACRO",
// version 130) in a table's dictionary and in a form's list of named
// macros; older buffers are read by their version field.
#pragma once

#include "core/buffer.h"
#include "language/actions/action.h"
#include "language/actions/step_list.h"

class cMacro : public cStepList<cAction> {
 public:
  // The first label step (type 0) whose jump is the label; -1 with
  // "점프할 이름 '<label>'를 찾을 수 없습니다." otherwise.
  int findJumpLabel(const char* label) const;
  // Empties the buffer; a macro with actions is written in the version-130
  // form, sized exactly.
  void toBuffer(cBuffer& buffer) const;
  // Reads a buffer of any form (the name stays) and renews every action
  // read. A damaged buffer stops the reading where it is damaged and keeps
  // the actions read before; the answer is then false.
  bool fromBuffer(const cBuffer& buffer);
};

class cMacroList : public cNamedList<cMacro> {
 public:
  cMacroList();
};
