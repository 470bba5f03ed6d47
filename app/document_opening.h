// How documents come into the main window: a form or report opened as the
// current document (replacing it, or stacked over it), a document replaced
// in place by another on the same table at the same record, and the way
// back. Each answers as its caller needs and shows the user why it failed.
#pragma once

#include "platform/wintypes.h"

// Opens the form or report (its name in the work folder) with its base
// table as the current document, stacking the current one (hidden) or
// replacing it. A table or query opens nothing and says nothing; any other
// kind says it is not this program's. Answers the frame window, or null.
HWND openStartDocument(const char* name, const char* openText, bool stack);
// The same for a document an action asks for, where a query document opens
// as the grid of its result (the reason shown when it does not run).
HWND openRequestedDocument(const char* name, const char* openText, bool stack);
// For a run nobody watches (the launcher's headless runs): opens a
// document of the work folder over the current one, as an action's
// modalOpen does. 1 when it is open on return.
extern "C" int qoxOpenDocument(const char* name);
// Both, a query opened or not.
HWND openWorkDocument(const char* name, const char* openText, bool stack, bool withQueries);
// Closes the current document, keeping its table, and opens the form (kind
// 3) or report (4) on that table at its current record; the closed one
// becomes the previous document. 1, or 0 (no current document, the file
// missing, the current one refusing to close, or the new one failing).
int replaceDocument(const char* name, int kind, int reportValue, const char* openText);
// A print preview only leaves the preview; otherwise the form replaces the
// current document.
void replaceWithForm(const char* name, const char* openText);
void replaceWithReport(const char* name, int reportValue, const char* openText);
// The back command: the stacked document under the current one, out of a
// print preview, or the previous document again.
void goBack();
// The previous document again: in place when it works on the current
// document's table, else opened anew with its own.
void reopenPrevious(const char* name);
