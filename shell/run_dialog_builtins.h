// The language's built-ins that open the run time's file and picture
// choosers and the login, and read or switch the keyboard's input mode; installed at
// library start, after the language's own.
#pragma once

void installRunDialogBuiltins();
