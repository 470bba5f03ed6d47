#include "language/neighbour_services.h"

#include "core/error_state.h"

namespace {

int noField(cTable*, const char*, LangFieldInfo*) { return 0; }

int noRecordSize(cTable*) { return 0; }

int noNewRecord(cTable*, char*) {
  qoErrorSetMsg("Table handle이 없습니다.");
  return 0;
}

int noParent(cTable*, const char*, int*) { return 0; }

cTable* noParentTable(cTable*, int, cString* path) {
  if (path) path->setBlank();
  qoErrorSetMsg("어미서류를 열 수 없습니다.");
  return nullptr;
}

// Without the storage engine's check no name is known to be safe.
int noIdentifierCheck(const char*, int) {
  qoErrorSetMsg("항목명이나 변수명으로 쓰기에 적합하지 않습니다.");
  return 0;
}

cVarList* noGlobals() { return nullptr; }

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
