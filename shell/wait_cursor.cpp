/*
 * Shows the wait cursor for an object's lifetime, then restores the previous one.
 */
#include "shell/wait_cursor.h"

#include "platform/window/window.h"
#include "platform/window/caret.h"

cWaitCursor::cWaitCursor() : previous(SetCursor(LoadCursorA(nullptr, IDC_WAIT))) {}

cWaitCursor::~cWaitCursor() { SetCursor(previous); }
