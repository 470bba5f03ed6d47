// The language's postal-code built-ins over the application's post table:
// the search with its choice, and the parts of a found record's address.
// Installed at library start, after the language's own.
#pragma once

void installPostalBuiltins();
