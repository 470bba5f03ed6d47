// Pieces every print job of a document view takes: the job's title from
// the document's name and the copies the printing loop draws itself.
#pragma once

#include "platform/dialogs/common_dialogs.h"

// A print server makes the copies of a queue's job on its own, so only a
// job printed into a file gets its copies drawn again by the loop: the
// copies the loop makes (at least 1).
int printLoopCopies(const PRINTDLGA* pd);
// The base name of a document path, cut to the title's size.
void printJobTitle(const char* path, char* title, int size);
