// The named lists at the end of a form document: procedures, conditions,
// sorts, macros, menus and two lists of named buffers. Each is an int32
// count and that many entries (int32 length + name, int32 length +
// content), written from the last entry to the first and read in file
// order, so each save turns a list round.
#pragma once

#include <functional>

#include "core/cstring.h"
#include "core/data_block.h"

class cByteWriter;
class cBufferList;
class cFormBytes;
class cMacroList;
class cMenuList;
class cProcList;
class cSortList;

// Hands each entry of one list to add in file order; false when the list
// runs past the end of the bytes (the entries before stay added).
bool readFormListEntries(cFormBytes& in, const std::function<void(const cString& name, const cData& content)>& add);
// Writes count entries, entry(i) filling in the name and content of entry
// i, from count - 1 down to 0.
void writeFormListEntries(cByteWriter& out, int count,
                          const std::function<void(int index, cString& name, cData& content)>& entry);

// The lists the language keeps. An entry the list refuses (an empty name
// for procedures and buffers) is left out quietly; a menu whose buffer does
// not parse is left out after a message box naming it.
bool readFormProcs(cFormBytes& in, cProcList& list);
bool readFormSorts(cFormBytes& in, cSortList& list);
bool readFormMacros(cFormBytes& in, cMacroList& list);
// A menu whose buffer does not parse is skipped after a message box and
// counted in skipped when given.
bool readFormMenus(cFormBytes& in, cMenuList& list, int* skipped = nullptr);
bool readFormBuffers(cFormBytes& in, cBufferList& list);

void writeFormProcs(cByteWriter& out, const cProcList& list);
void writeFormSorts(cByteWriter& out, const cSortList& list);
void writeFormMacros(cByteWriter& out, const cMacroList& list);
void writeFormMenus(cByteWriter& out, const cMenuList& list);
void writeFormBuffers(cByteWriter& out, const cBufferList& list);
