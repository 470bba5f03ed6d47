/*
 * Picks the function for an action's type and calls it with the action, table, record, window and
 * variables bundled in one cActionRun. The result fields are reset before the choice, so what they
 * hold afterwards comes from this run alone. A type with no function here is passed over without
 * an error.
 */
#include "language/actions/action_executor.h"

#include "core/error_state.h"
#include "core/messages.h"
#include "language/actions/action_kinds.h"

namespace {

using cActionKind = int (*)(cActionRun&);

struct cKindEntry {
  cActionKind run;
  // When true, a null table ends the run before the function is called. When false, the function
  // can meet a null table and has to test for it, as actionDialogBox does.
  bool needsTable;
};

// The runner of each type the executor carries; types without one are
// left to the runner that called (a view's or the table's).
cKindEntry kindOf(uint16_t type) {
  switch (type) {
    case ACT_FIND_IF: return {actionFindIf, true};
    case ACT_PRINT_REPORT: return {actionPrintReport, false};
    case ACT_SELECT_IF: return {actionSelectIf, true};
    case ACT_SELECT_GROUP: return {actionSelectGroup, true};
    case ACT_UNSELECT: return {actionUnselect, true};
    case ACT_SORT: return {actionSort, true};
    case ACT_SHUFFLE: return {actionShuffle, false};
    case ACT_QUERY: return {actionQuery, false};
    case ACT_REC_COPY: return {actionRecCopy, true};
    case ACT_REC_PASTE: return {actionRecPaste, true};
    case ACT_REC_PACK: return {actionPack, true};
    case ACT_EMPTY_TABLE: return {actionEmpty, true};
    case ACT_GO_FORM_VIEW: return {actionGoFormView, false};
    case ACT_GO_REPORT_VIEW: return {actionGoReportView, false};
    // Both types share one function, which looks at the type again to choose the notification it
    // sends.
    case ACT_OPEN_FILE:
    case ACT_MODAL_OPEN: return {actionOpenDocument, false};
    case ACT_MODAL_CLOSE: return {actionModalClose, false};
    case ACT_PROC_EX: return {actionProcEx, false};
    case ACT_MACRO_EX: return {actionMacroEx, false};
    case ACT_REC_COPY_EX: return {actionRecCopyEx, false};
    case ACT_DIALOG_BOX: return {actionDialogBox, false};
    case ACT_DLG_CONFIG: return {actionDlgConfig, false};
    case ACT_DIAG_FILE: return {actionDiagFile, false};
    case ACT_FIND_DLG: return {actionFindDlg, true};
    case ACT_DLG_GET_PASSWORD: return {actionDlgGetPassword, false};
    case ACT_DLG_MESSAGE_BOX: return {actionMessageBox, false};
    case ACT_JUMP: return {actionJump, false};
    case ACT_EXIT_PROGRAM: return {actionExitProgram, false};
    case ACT_SHELL_EXEC: return {actionShellExec, false};
    case ACT_SOUND_PLAY: return {actionSoundPlay, false};
    case ACT_DIAL: return {actionDial, false};
    case ACT_SQL_SET_CONNECT: return {actionSqlSetConnect, false};
    case ACT_SQL_COUNT: return {actionSqlCount, false};
    case ACT_SQL_EXECUTE: return {actionSqlExecute, false};
    case ACT_SQL_INFO_STR: return {actionSqlInfoStr, false};
    case ACT_SQL_SET_OPTION: return {actionSqlSetOption, false};
    case ACT_SQL_TABLE: return {actionSqlTable, false};
    case ACT_SQL_CHECK_CONDITION: return {actionSqlCheckCondition, false};
    default: return {nullptr, false};
  }
}

}  // namespace

int runCommonAction(cAction* action, cTable* table, char* record, HWND view, cVarList* variables) {
  if (!action) return qoErrorSetMsg(kMsgNoActionPointer);
  // This comes before the lookup so that a skipped action does not keep the flags, jump or row of
  // an earlier run.
  action->resultFlags = 0;
  action->resultJump.setBlank();
  action->resultRow = -1;
  cKindEntry kind = kindOf(action->type());
  // Skipping counts as success: ACT_SORT without a table, or ACT_CLOSE, which has no entry,
  // answers 1 with row -1 and no message.
  if (!kind.run || (kind.needsTable && !table)) return 1;
  cActionRun run(*action, table, record, view, variables);
  return kind.run(run);
}
