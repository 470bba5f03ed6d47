// Message boxes and conditional jumps, the shell, sound, telephone and the
// server actions.
// Exercised by tests/language/actions/action_test.cpp.
#include <algorithm>
#include <vector>

#include "core/app_message_box.h"
#include "core/error_state.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/shell_open.h"
#include "core/str_functions.h"
#include "language/actions/action_executor.h"
#include "language/actions/action_kinds.h"
#include "language/actions/service_families.h"
#include "language/executor/run_procedures.h"
#include "platform/ui/message_box.h"
#include "storage/records/table_records.h"
#include "storage/tables/table.h"

namespace {

// The buttons field holds the settled kind, not the token as given: 7 becomes 0. jumpTokenOf
// relies on this to match the answer to the box that was really shown.
struct cBoxKind {
  long buttons;
  UINT style;
  int beep;
};

// The box a buttons token asks for; any value not listed is an OK box.
cBoxKind boxOf(long buttons) {
  switch (buttons) {
    case 1: return {1, MB_ICONQUESTION | MB_OKCANCEL, static_cast<int>(MB_ICONQUESTION)};
    case 3: return {3, MB_ICONQUESTION | MB_YESNOCANCEL, static_cast<int>(MB_ICONQUESTION)};
    case 4: return {4, MB_ICONQUESTION | MB_YESNO, static_cast<int>(MB_ICONQUESTION)};
    default: return {0, MB_ICONEXCLAMATION | MB_OK, static_cast<int>(MB_ICONEXCLAMATION)};
  }
}

// The jump token (3 = A, 4 = B, 5 = C) an answer picks.
int jumpTokenOf(long buttons, int answer) {
  // An answer other than OK picks B here. In the three-button box below, Cancel picks C, so
  // buttons 3 with IDCANCEL gives token 5.
  if (buttons == 1) return answer == IDOK ? 3 : 4;
  if (buttons == 3 || buttons == 4) return answer == IDYES ? 3 : answer == IDNO ? 4 : 5;
  return 3;
}

}  // namespace

// The tokens are text, caption, buttons and then the jumps A, B and C. Text and caption are
// expressions, while the jumps are taken as written. A blank text fails the step before a box is
// shown.
int actionMessageBox(cActionRun& run) {
  cActionParams t(run.action.param(), ";");
  cString text = run.exprText(t.text(0));
  if (text.isBlank()) return 0;
  cString caption = run.exprText(t.text(1));
  cBoxKind box = boxOf(t.number(2));
  int answer = qoMessageBox(run.view, text, caption, box.beep, static_cast<int>(box.style));
  // With buttons 4 and the answer No this takes token 4. If that token is absent the result is
  // empty, and the macro goes on with the next step.
  run.action.resultJump = t.text(jumpTokenOf(box.buttons, answer));
  return 1;
}

int actionJump(cActionRun& run) {
  cRunContext c = run.context();
  cTable* table = run.table;
  cActionParams t(run.action.param(), ";");
  // The buffer lives outside the reader because runJump uses the returned pointer after the reader
  // has returned.
  std::vector<char> current;
  // The record is read only when runJump asks for it, which it does only with a table and a
  // position before the end, so the table is not null here. A failed read answers null and ends
  // the jump as a failure.
  return runJump(run.action, t, table, c, [table, &current]() -> char* {
    current.assign(static_cast<size_t>(table->recSize()), 0);
    return table->records().recRead(current.data(), table->curRno()) ? current.data() : nullptr;
  });
}

int actionShellExec(cActionRun& run) {
  cActionParams t(run.action.param(), ";");
  cString file = run.exprText(t.text(0));
  // Only a name with text is completed to a path; an empty one is passed on empty.
  if (file.hasContent()) file = run.filePath(file);
  cString parameters = run.exprText(t.text(1));
  // The verb token is compared as written, without regard to case. Anything but "Play" or "Print"
  // opens the file.
  int verb = QO_SHELL_OPEN;
  if (strIsEqualNoCase(t.text(2), "Play")) verb = QO_SHELL_PLAY;
  else if (strIsEqualNoCase(t.text(2), "Print")) verb = QO_SHELL_PRINT;
  return qoShellExec(file, parameters, verb);
}

// Always 1: a file the player does not play (of another kind, or with no
// sound device) does not stop the macro, and leaves no message.
int actionSoundPlay(cActionRun& run) {
  cActionParams t(run.action.param(), ";");
  cString file = run.exprText(t.text(0));
  if (file.hasContent()) file = run.filePath(file);
  // An empty name or a file that does not exist calls stop instead, so a step without a file is
  // how a macro ends a sound.
  if (file.hasContent() && qoIsFile(file)) {
    qoErrorStop();
    soundFunctions().play(file);
    qoErrorStart();
  } else {
    soundFunctions().stop();
  }
  return 1;
}

int actionDial(cActionRun& run) {
  cActionParams t(run.action.param(), ";");
  cString number = run.exprText(t.text(0));
  if (number.isBlank()) return 0;
  return soundFunctions().dial(number, run.exprText(t.text(1)));
}

int actionSqlSetConnect(cActionRun& run) {
  cActionParams t(run.action.param(), ";");
  cString texts[5];
  // All five entries are filled in token order, an absent token being evaluated as an empty text,
  // so setConnect receives the full array.
  for (int i = 0; i < 5; ++i) texts[i] = run.exprText(t.text(i));
  return serverFunctions().setConnect(texts);
}

int actionSqlCount(cActionRun& run) {
  cActionParams t(run.action.param(), ";");
  cString statement = run.exprText(t.text(0));
  if (statement.isBlank()) return 0;
  long count = 0;
  if (!serverFunctions().count(statement, &count)) return 0;
  cString value;
  // Decimal digits are already valid source, so the count goes to storeVariable without the
  // quoting that storeText adds.
  value << count;
  return run.storeVariable(t.text(1), value);
}

namespace {

// Shared by the two server copy actions. Only the table form insists on a target; the execute form
// accepts a blank one, which is then left uncompleted.
int serverCopy(cActionRun& run, bool table) {
  cActionParams t(run.action.param(), ";");
  cString source = run.exprText(t.text(0));
  cString target = run.exprText(t.text(1));
  if (source.isBlank() || (table && target.isBlank())) return 0;
  if (target.hasContent()) target = run.filePath(target);
  cServerCopy copy;
  copy.source = source;
  copy.targetPath = target;
  copy.copyMode = actionCopyMode(t.number(2));
  return table ? serverFunctions().table(copy) : serverFunctions().execute(copy);
}

}  // namespace

int actionSqlExecute(cActionRun& run) { return serverCopy(run, false); }

int actionSqlTable(cActionRun& run) { return serverCopy(run, true); }

int actionSqlInfoStr(cActionRun& run) {
  cActionParams t(run.action.param(), ";");
  if (!t.has(0)) return qoErrorSetMsg(kMsgInfoTypeNotSpecified);
  cString text;
  if (!serverFunctions().infoStr(t.text(0), text)) return 0;
  // The answer is free text that may hold quotes or slashes, so it is stored as an escaped
  // literal.
  return run.storeText(t.text(1), text);
}

int actionSqlSetOption(cActionRun& run) {
  cActionParams t(run.action.param(), ";");
  // Without an option name there is nothing to set, and the step counts as done. The name is used
  // as written, while the value is evaluated as a number.
  if (!t.has(0)) return 1;
  return serverFunctions().setOption(t.text(0), run.exprLong(t.text(1)));
}

int actionSqlCheckCondition(cActionRun& run) {
  cActionParams t(run.action.param(), ";");
  cString statement = run.exprText(t.text(0));
  if (statement.isBlank()) return 0;
  cString message;
  if (!serverFunctions().checkCondition(statement, run.exprText(t.text(1)), message)) return 0;
  // The message is stored before the jump is chosen, so the step jumped to can already read it. If
  // storing fails, the step fails and no jump is set.
  if (!run.storeText(t.text(2), message)) return 0;
  // A message leads to the second jump, an empty one to the first; the step itself succeeds both
  // ways.
  run.action.resultJump = message.hasContent() ? run.action.jump2() : run.action.jump();
  return 1;
}

namespace {

// A jump that failed leaves no result.
int noJump(cAction& action) {
  if (!action.resultJump.isBlank()) action.resultJump.setBlank();
  return 0;
}

}  // namespace

// Sets the flags, row and jump of the result itself, because the macro loop does not blank the
// jump text before a Jump step. A jump not taken is still a success; 0 means that the record or
// the condition could not be read or run.
int runJump(cAction& action, const cActionParams& t, cTable* table, cRunContext& context, cReadCurrent readCurrent,
            cKeptCodeHint* hint) {
  action.resultFlags = 0;
  action.resultRow = -1;
  long mode = t.number(0);
  bool take = true;
  // Mode 1 jumps when the condition holds and mode 2 when it does not. Any other value jumps
  // unconditionally, without reading a record.
  if (mode == 1 || mode == 2) {
    long position = 0;
    char* current = nullptr;
    std::vector<char> past;
    if (table) {
      position = table->curRno();
      // Record numbers start at 0: with ten records position 9 is read, and position 10 is past
      // the end.
      if (position < table->entries()) {
        current = readCurrent();
        if (!current) return noJump(action);
      } else {
        // Past the last record the condition sees an empty record.
        past.assign(static_cast<size_t>(table->recSize()), 0);
        // The vector is declared outside this block because current points into it until the
        // condition has run.
        current = past.data();
      }
    }
    int holds = 0;
    if (!condRunNamedOnRecord(t.text(1), &context, position, current, &holds, hint)) return noJump(action);
    take = mode == 1 ? holds != 0 : holds == 0;
  }
  // A step that jumps as it did the last time keeps the text it shares
  // with its jump target (the same characters: no change to make).
  if (take) {
    // The macro run compares the same two pointers to reuse the target it remembered, so assigning
    // an equal text needlessly would cost it that shortcut.
    if (action.resultJump.data() != action.jump().data()) action.resultJump = action.jump();
  }
  else if (!action.resultJump.isBlank())
    action.resultJump.setBlank();
  return 1;
}
