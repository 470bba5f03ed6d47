// The run entry points of the language: running named procedures and
// procedure texts over the records of a table or on one record buffer,
// evaluating conditions, finding the first record that meets a named
// condition, and evaluating an expression text. Each makes, uses and
// destroys its own executor; all answer 1 on success and 0 with the
// message in the error state (not shown) unless said otherwise.
#pragma once

#include <cstdint>

#include "core/cstring.h"
#include "language/executor/run_context.h"
#include "platform/wintypes.h"

class cBuffer;
class cPasteFromFile;

// The dictionary kind of stored compiled procedures.
constexpr uint16_t kCompiledProcKind = 96;

extern "C" {

// Stored compiled code of a named procedure, only when the application
// runs precompiled (else 0 at once). A name may begin with "F:" (the view's
// document) or "T:" (the table's dictionary). 1 when a buffer of the
// current code version was found; a buffer of another version is emptied
// and the answer is 0 without a message.
int procGetCompiled(cBuffer& result, const char* name, uint16_t kind, cRunView* view, cRunTable* table);
// The source text of a named procedure, through the view when there is
// one, else from the table's dictionary.
int procGetSource(cString& result, const char* name, cRunView* view, cRunTable* table);
// The text of a named condition, by the same rules.
int condGetSource(cString& result, const char* name, cRunView* view, cRunTable* table);

// Runs a named procedure once for every record of the context's table.
int procRunAll(const char* name, cRunContext* context);
// Runs compiled code on the logical records first to last of the
// context's table, with the progress titled "대입문"; rebuilds the link
// and field index files the run touched, even when it failed.
int procRunCompiled(const cBuffer& code, cRunContext* context, long first, long last);
int procRunTextAll(const char* text, cRunContext* context, int32_t* errorPosition);
int procRunTextRange(const char* text, cRunContext* context, int32_t* errorPosition, long first, long last);
// Runs compiled code on one record buffer the caller holds; a run that
// wrote a field of it marks the buffer changed (record flag 32).
int procRunOnRecord(const cBuffer& code, cRunContext* context, long record, char* buffer);
int procRunNamedOnRecord(const char* name, cRunContext* context, long record, char* buffer);
int procRunTextOnRecord(const char* text, cRunContext* context, long record, char* buffer);

// Evaluates a condition text on one record buffer; *result 1 when it holds.
int runCondTrigger(const char* text, cRunContext* context, long record, char* buffer, int* result);
int condRunNamedOnRecord(const char* name, cRunContext* context, long record, char* buffer, int* result);
// Runs compiled condition code on one record buffer; *result 1 when it holds.
int runConditionCode(const cBuffer& code, cRunContext* context, long record, char* buffer, int* result);
// The first logical record from first on that meets a named condition
// (*found -1 when none).
int condFindFirst(const char* name, cRunContext* context, long first, long* found, int32_t* errorPosition);
// Selects the records of the table that meet a named condition
// (selectRecordsIf with its text).
int condSelect(const char* name, cRunView* view, cRunTable* table, cVarList* locals, long* count, long* count2,
               int allowEmpty);
// Appends the records of another table file that meet a named condition
// (pasteRecordsIf with its text).
int condPaste(const char* name, cRunView* view, cRunTable* table, const char* sourcePath, cVarList* locals,
              int runTrigger, cPasteFromFile* state);
// The selection of the table's records that meet a condition text as a new
// selection level (count2 is set to -1; allowEmpty 1 pushes an empty result
// as an empty level), and the append of the records of another table file
// that meet one, through the stored table of the run table (a table
// without one fails with "Selecting by condition is not available." and
// "Pasting by condition is not available."). The condition is compiled
// with the view and the locals.
int selectRecordsIf(cRunTable* table, const char* condition, cRunView* view, cVarList* locals, long* count,
                    long* count2, int allowEmpty);
int pasteRecordsIf(cRunTable* table, const char* sourcePath, const char* condition, cVarList* locals, int runTrigger,
                   cPasteFromFile* state);

// Evaluates an expression text on one record as a value of the given type
// code; a new block from qo_malloc (the caller frees it with qo_free)
// holding the value (a text zero-terminated), or null.
void* qoGetExpression(const char* text, cRunTable* table, long record, char* buffer, cVarList* locals, HWND window,
                      int type);
// The same as an int; 0 when evaluation fails.
long qoGetExpressionLong(const char* text, cRunTable* table, long record, char* buffer, cVarList* locals,
                         HWND window);
// 1 when the text is null or holds only blanks and comments, with the
// message "조건식 또는 대입문이 없습니다."; else 0.
int dbIsNullProc(const char* text);
}

struct cKeptCodeHint;

// procRunNamedOnRecord and condRunNamedOnRecord for a caller that runs the
// same name in the same context again and again (a macro step): the hint
// (may be null) keeps the code found for the next call.
int procRunNamedOnRecord(const char* name, cRunContext* context, long record, char* buffer, cKeptCodeHint* hint);
int condRunNamedOnRecord(const char* name, cRunContext* context, long record, char* buffer, int* result,
                         cKeptCodeHint* hint);

// The same as a text; empty when evaluation fails.
cString qoGetExpressionStr(const char* text, cRunTable* table, long record, char* buffer, cVarList* locals,
                           HWND window);
