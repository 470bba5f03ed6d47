// The language's built-ins that bring other programs' files into tables;
// installed at library start, after the language's own.
#pragma once

void installImportBuiltins();

// dbImportText: the fixed-layout text into the named table; appended, by
// field name, when the table exists (through a temporary table that does
// not stay), else converted into a new table of that name.
bool importTextIntoTable(const char* table, const char* text, const char* layout);
