// The language's built-ins that move the run's table out to other
// programs' files; installed at library start, after the language's own.
#pragma once

void installExchangeBuiltins();
