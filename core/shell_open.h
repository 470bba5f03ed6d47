// Opening documents, web addresses and mail addresses with the program the
// system registers for them, by verb: 1 open, 2 play, 4 print.
#pragma once

#include "platform/wintypes.h"

enum {
  QO_SHELL_OPEN = 1,
  QO_SHELL_PLAY = 2,
  QO_SHELL_PRINT = 4,
};

extern "C" {

// The verbs registered for the name's target (a bit set); 0 for none.
int qoShellGetFlag(const char* name);
// Runs the verb on the name (alias resolved first) with the parameters;
// a verb that is not registered becomes open. True on success.
int qoShellExec(const char* name, const char* parameters, int verb);
// Does nothing.
int download(int32_t first, int32_t second);
}
