// The files a person's command wrote for them: while a command the person
// gave runs (a menu entry chosen), the functions that write a whole file
// for the person (a workbook, a text file closed after it was made) note
// where it went, so that the command can tell the person once it is over.
// Outside such a command nothing is noted: procedures run by themselves
// write their files quietly.
#pragma once

#include <string>
#include <vector>

// Begins or ends watching for made files; watches nest.
void qoMadeFilesWatch(bool on);
// Notes a file written, by its name as the caller resolved it (kept as the
// path on the disk); nothing while nobody watches, and a file noted twice
// counts once.
void qoMadeFileNote(const char* path);
// The files noted since the last take, in the order written; the list is
// emptied.
std::vector<std::string> qoMadeFilesTake();
