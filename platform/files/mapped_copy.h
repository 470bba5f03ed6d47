// Copies out of a shared mapping of a file that another program may
// shorten at any moment (a copy, a restore or a sync tool writing over
// it): the pages past the new end are gone, and touching them raises
// SIGBUS. The copy catches that fault on its own thread and reports it,
// so that the caller reads the file by system calls instead and meets
// its end there.
#pragma once

#include <cstddef>

namespace qoplat {

// Copies count bytes from a mapping; false, with the buffer's content
// unspecified, when part of them is no longer backed by the file.
bool copyFromMapping(void* to, const void* from, size_t count);

}  // namespace qoplat
