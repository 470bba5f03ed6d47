/*
 * Keeps the table of run services in use and the defaults that answer before storage installs its
 * own. The defaults never touch the table they are given, so they accept a null one. Installing
 * copies the whole struct, and a reference from runTables() then sees the new functions.
 */
#include "language/run_table_services.h"

#include "core/error_state.h"
#include "core/messages.h"

namespace {

int noEntries(cTable*) { return 0; }
int noRecordSize(cTable*) { return 0; }
int noField(cTable*, int, RunFieldInfo*) {
  qoErrorSetMsg(kMsgBadFieldNumber);
  return 0;
}
int noRecord(cTable*, int, char*) {
  qoErrorSetMsg("No table.");
  return 0;
}
// The text is emptied even though the answer is 0, so a caller that ignores the result does not
// read an old value.
int noText(cTable*, const char*, int, cString* text) {
  text->set(nullptr);
  return 0;
}
int noFlags(cTable*, const char*) { return 0; }
void noAddFlags(cTable*, char*, int) {}
int noParentPath(cTable*, int, cString* path) {
  path->set(nullptr);
  return 0;
}
cTable* noParentTable(cTable*, int) { return nullptr; }
cTable* noParentInto(cTable*, int, const char*) { return nullptr; }
void* noKeyIndex(cTable*) { return nullptr; }
void noCloseKeyIndex(void*) {}
ParentLookupResult noLookup(cTable*, int, void*, const char*, int32_t*) { return PARENT_NOT_FOUND; }
int noPhysical(cTable*, int32_t, char*) {
  qoErrorSetMsg("No table.");
  return 0;
}
int noWritePhysical(cTable*, int32_t, const char*) {
  qoErrorSetMsg("No table.");
  return 0;
}

constexpr RunTableServices kDefaults = {
    noEntries,     noRecordSize,  noField,    noRecord,    noText,   noFlags,    noAddFlags, noParentPath,
    noParentTable, noParentInto,  noKeyIndex, noCloseKeyIndex, noLookup, noPhysical, noWritePhysical,
};

// Copied from a constant, so it is set before any dynamic initialiser runs and cannot overwrite an
// early install.
RunTableServices gServices = kDefaults;

}  // namespace

void setRunTableServices(const RunTableServices& services) { gServices = services; }
void resetRunTableServices() { gServices = kDefaults; }
const RunTableServices& runTables() { return gServices; }
