// The file work of form documents: a document read whole into memory, and
// a document written into a new file beside the old one that takes its
// place only once every byte is written.
#pragma once

#include <vector>

#include "core/cstring.h"

// The whole file; false with the file layer's message when it cannot be
// opened or read.
bool readFormFileBytes(const char* path, std::vector<unsigned char>& out);
// Writes the bytes to a new file in the document's folder and renames it
// over path; false with the reason in the error state, path untouched and
// no new file left behind.
bool writeFormFileBytes(const char* path, const std::vector<unsigned char>& bytes);
// Moves `from` to `to`, and the side file of `from` (extension "FDD") to
// the side file of `to` when there is one: both or neither.
bool moveFormWithSideFile(const char* from, const char* to);
// The side file's name of a form: the extension replaced by "FDD".
cString formSideFileName(const char* formPath);
