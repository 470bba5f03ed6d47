// The library's start, run by the loader when qo.11 is mapped into the
// process (the moment a Windows library gets its process-attach call).
// Each floor that hands something to the floor below it does so here, in
// this order, and nowhere else.
#include "language/language_start.h"

namespace {

__attribute__((constructor)) void startLibrary() { languageStart(); }

}  // namespace
