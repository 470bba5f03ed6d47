/*
 * Start-up goes through one call, which here installs the string built-ins.
 */
#include "language/builtin_families.h"

void installBuiltinFamilies() { installStringBuiltins(); }
