// Exercised by tests/storage/relations/relations_test.cpp.
#include "storage/tables/relations.h"

#include "core/error_state.h"
#include "core/installed_service.h"
#include "core/messages.h"
#include "core/value_arrays.h"

namespace {



// Gives the answers of a table without links and holds the slot through which another cRelations
// can take their place. Callers go through relations(), so the virtual methods of the object in
// place decide, and setRelations exchanges that object. Questions about counts and keys find
// nothing to report, while requests that need a parent record or an open link index fail with
// kMsgNoParentInfo.
cInstalledService<cRelations>& installedRelations() {
  static cInstalledService<cRelations> slot;
  return slot;
}

}  // namespace

int cRelations::load(cTable*, uint16_t) { return 1; }
void cRelations::drop(cTable*) {}
void cRelations::checkLinksOnOpen(cTable*) {}
int cRelations::fillLinkFields(cTable*, char*, cTable*, long) { return 1; }
int cRelations::rebuildLinkIndexes(cTable*) { return 1; }
int cRelations::parentLinkKey(cTable*, int, cArrayInt&, int&) { return -1; }
int cRelations::parentCount(cTable*) { return 0; }
int cRelations::childCount(cTable*) { return 0; }
// Emptied although no link can have changed, so entries left from an earlier call are not taken
// for changed links.
void cRelations::changedLinks(cTable*, const char*, const char*, cArrayInt& out) { out.removeAll(); }
cString cRelations::parentFileName(cTable*, int) { return cString(); }
cString cRelations::parentFullName(cTable*, int) { return cString(); }
int cRelations::getParentPno(cTable*, const char*, int, long*) { return qoErrorSetMsg(kMsgNoParentInfo); }
int cRelations::checkParentKey(cTable*, const char*, int, HFILE, long*) { return qoErrorSetMsg(kMsgNoParentInfo); }

cLinkIndex* cRelations::openLinkIndex(cTable*, int) {
  qoErrorSetMsg(kMsgNoParentInfo);
  return nullptr;
}

void cRelations::freeLinkIndex(cLinkIndex*) {}
int cRelations::insertLink(cLinkIndex*, cTable*, const char*, long, int) { return qoErrorSetMsg(kMsgNoParentInfo); }
int cRelations::removeLink(cLinkIndex*, cTable*, const char*, long, int) { return 0; }
int cRelations::keyIsFree(cTable*, const char*) { return 1; }
cChildLinks* cRelations::openChildLinks(cTable* table) { return new cChildLinks(table); }

// keyIsFree gives 1 for a key no child uses, so its answer is turned round here. It is asked of
// the relations in place at the time of the call, not of those that created this object.
int cChildLinks::isReferenced(const char* parentRecord) {
  return relations().keyIsFree(parent, parentRecord) ? 0 : 1;
}

cRelations& relations() { return installedRelations().get(); }

cRelations* setRelations(cRelations* relations) {
  return installedRelations().install(relations);
}

int relParentCount(cTable* table) { return relations().parentCount(table); }

int relChildCount(cTable* table) { return relations().childCount(table); }
