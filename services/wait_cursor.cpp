/*
 * SetCursor returns the cursor it replaces, which the destructor puts back.
 */
#include "services/wait_cursor.h"

#include "platform/window/caret.h"
#include "platform/window/window.h"

cWaitCursor::cWaitCursor() : previous(SetCursor(LoadCursorA(nullptr, IDC_WAIT))) {}

cWaitCursor::~cWaitCursor() { SetCursor(previous); }
