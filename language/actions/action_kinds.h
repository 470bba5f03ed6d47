// The executor's runners of the action types, one function per type or
// family, each given the run of one action. Each answers 1, or 0 with the
// message in the error state.
// Exercised by tests/language/actions/action_executor_test.cpp.
#pragma once

#include "language/actions/action_run.h"

class cTable;

// Records of the table (language/actions/action_records.cpp).
int actionFindIf(cActionRun& run);
int actionSelectIf(cActionRun& run);
int actionSelectGroup(cActionRun& run);
int actionUnselect(cActionRun& run);
int actionSort(cActionRun& run);
int actionShuffle(cActionRun& run);
int actionQuery(cActionRun& run);
int actionRecCopy(cActionRun& run);
int actionRecPaste(cActionRun& run);
int actionPack(cActionRun& run);
int actionEmpty(cActionRun& run);
int actionProcEx(cActionRun& run);
int actionMacroEx(cActionRun& run);
int actionRecCopyEx(cActionRun& run);
// Copies the records first to last of a table into the target file with
// the copy mode, empty results accepted.
int actionCopyRange(cActionRun& run, cTable* source, const char* targetPath, long first, long last, int mode,
                    int runTrigger = 1);
// Copies every record of a table file; the source file is deleted after
// when asked (a query's temporary result).
int actionCopyAll(cActionRun& run, const char* sourcePath, const char* targetPath, int mode, int runTrigger,
                  bool deleteSource);

// Documents, dialogs and the main window (language/actions/action_documents.cpp).
int actionPrintReport(cActionRun& run);
int actionGoFormView(cActionRun& run);
int actionGoReportView(cActionRun& run);
int actionOpenDocument(cActionRun& run);
int actionModalClose(cActionRun& run);
int actionDialogBox(cActionRun& run);
int actionDlgConfig(cActionRun& run);
int actionDiagFile(cActionRun& run);
int actionFindDlg(cActionRun& run);
int actionDlgGetPassword(cActionRun& run);
int actionExitProgram(cActionRun& run);

// Messages, jumps, the shell, sound, telephone and servers
// (language/actions/action_services.cpp).
int actionMessageBox(cActionRun& run);
int actionJump(cActionRun& run);
int actionShellExec(cActionRun& run);
int actionSoundPlay(cActionRun& run);
int actionDial(cActionRun& run);
int actionSqlSetConnect(cActionRun& run);
int actionSqlCount(cActionRun& run);
int actionSqlExecute(cActionRun& run);
int actionSqlInfoStr(cActionRun& run);
int actionSqlSetOption(cActionRun& run);
int actionSqlTable(cActionRun& run);
int actionSqlCheckCondition(cActionRun& run);
