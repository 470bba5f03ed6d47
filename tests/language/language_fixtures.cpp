#include "language_fixtures.h"

#include "core/error_state.h"
#include "core/str_functions.h"

cVarList* FakeServices::globals = nullptr;
bool FakeServices::identifiersValid = true;

namespace {

FakeTable* fake(cTable* table) { return reinterpret_cast<FakeTable*>(table); }

int findField(cTable* table, const char* name, LangFieldInfo* out) {
  const auto& fields = fake(table)->fields;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].name == (name ? name : "")) {
      *out = LangFieldInfo{static_cast<int32_t>(i), fields[i].type, fields[i].width, fields[i].flags};
      return 1;
    }
  }
  return 0;
}

int recordSize(cTable* table) { return fake(table)->recordSize; }

int fillNewRecord(cTable* table, char* record) {
  for (int i = 0; i < fake(table)->recordSize; ++i) record[i] = static_cast<char>(' ' + i % 64);
  return 1;
}

int findParent(cTable* table, const char* fileName, int* parentNo) {
  const auto& parents = fake(table)->parents;
  for (int i = static_cast<int>(parents.size()) - 1; i >= 0; --i) {
    if (strIsEqualNoCase(parents[static_cast<size_t>(i)].c_str(), fileName)) {
      *parentNo = i;
      return 1;
    }
  }
  qoErrorSetMsg("어미서류가 아닙니다.");
  return 0;
}

cTable* openParent(cTable* table, int parentNo, cString* path) {
  FakeTable* t = fake(table);
  *path = (std::string("/work/") + t->parents[static_cast<size_t>(parentNo)]).c_str();
  FakeTable* parent = t->parentTables[static_cast<size_t>(parentNo)];
  if (!parent) qoErrorSetMsg("No file.");
  return parent ? parent->handle() : nullptr;
}

int isValidIdentifier(const char* name, int) {
  if (FakeServices::identifiersValid && name && *name) return 1;
  qoErrorSetMsg("항목명이나 변수명으로 쓰기에 적합하지 않습니다.");
  return 0;
}

cVarList* globalVariables() { return FakeServices::globals; }

}  // namespace

FakeServices::FakeServices() {
  setLanguageNeighbourServices(LanguageNeighbourServices{findField, recordSize, fillNewRecord, findParent,
                                                         openParent, isValidIdentifier, globalVariables});
}

FakeServices::~FakeServices() {
  resetLanguageNeighbourServices();
  globals = nullptr;
  identifiersValid = true;
}
