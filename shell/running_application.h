// What the views' code needs of the running application, which stands
// above them (app/): the application's global variables. The message
// pump's nesting is in shell/message_pump.h.
// Exercised by tests/launcher/dde_between_applications_test.cpp.
#pragma once

class cVarList;

// The global variables the program package declares; null before a program
// is loaded.
cVarList* applicationGlobals();
