// Making a file's name durable. A new file's name, or a rename onto it,
// lives in the folder, not in the file: flushing the file leaves it to the
// file system's next journal commit, and a power cut before that takes the
// new file back. Saves and copies that report a file done flush its
// folder first.
#pragma once

// Flushes the folder's record of the file's name (the name as the file
// layer takes it) to the disk; false with the file layer's message of a
// failed write, the name noted.
extern "C" bool qoNameOnDisk(const char* name);
