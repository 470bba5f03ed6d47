/*
 * Holds one table of function pointers that is copied whole on each install, so a caller replacing
 * only some members starts from a copy of the current table. The initial entries all answer zero
 * or null, and those whose refusal needs explaining set a message first.
 */
#include "language/neighbour_services.h"

#include "core/error_state.h"
#include "core/messages.h"

namespace {

int noField(cTable*, const char*, LangFieldInfo*) { return 0; }

int noRecordSize(cTable*) { return 0; }

int noNewRecord(cTable*, char*) {
  qoErrorSetMsg(kMsgNoTableHandle);
  return 0;
}

int noParent(cTable*, const char*, int*) { return 0; }

cTable* noParentTable(cTable*, int, cString* path) {
  if (path) path->setBlank();
  qoErrorSetMsg(kMsgCannotOpenParent);
  return nullptr;
}

// Without the storage engine's check no name is known to be safe.
int noIdentifierCheck(const char*, int) {
  qoErrorSetMsg(kMsgNameUnfitForFieldOrVariable);
  return 0;
}

cVarList* noGlobals() { return nullptr; }

// Entries follow the struct's member order; a member added at its end without an entry here would
// be null.
constexpr LanguageNeighbourServices kDefaults = {
    noField, noRecordSize, noNewRecord, noParent, noParentTable, noIdentifierCheck, noGlobals,
};

LanguageNeighbourServices& installed() {
  static LanguageNeighbourServices services = kDefaults;
  return services;
}

}  // namespace

void setLanguageNeighbourServices(const LanguageNeighbourServices& services) { installed() = services; }

void resetLanguageNeighbourServices() { installed() = kDefaults; }

const LanguageNeighbourServices& languageNeighbours() { return installed(); }
