// Copying a file onto one of the caller's own, which is replaced.
#pragma once

// Copies the source over the destination, which may exist (a file the
// caller claimed for the copy); 1, or 0 with the reason in the error state
// and no half copy left behind.
int qoCopyFileOver(const char* destination, const char* source);
