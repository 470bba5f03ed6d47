// Exercised by tests/storage/dictionary/dictionary_cut_test.cpp.
#include <cstring>

#include "core/linked_list.h"
#include "core/little_endian.h"
#include "storage/dictionary/dic_info.h"
#include "storage/dictionary/dictionary.h"
#include "storage/files/block_store.h"

// One list of entries shared by all copies of a cDicInfo; refs counts the objects that hold it,
// and the last one to let go frees it.
struct cDicInfo::Shared {
  cLL list;
  int refs = 1;
};

cDicInfo::cDicInfo() : shared(new Shared) {}

cDicInfo::cDicInfo(const cDicInfo& other) : cBase(), shared(other.shared) { ++shared->refs; }

cDicInfo& cDicInfo::operator=(const cDicInfo& other) {
  if (other.shared == shared) return *this;
  // The new list is counted before the old one is released, so it cannot lose its last holder in
  // between.
  ++other.shared->refs;
  release();
  shared = other.shared;
  return *this;
}

cDicInfo::~cDicInfo() { release(); }

void cDicInfo::release() {
  if (!shared || --shared->refs > 0) return;
  // The list holds bare pointers from qo_malloc, so each entry is freed before the list itself
  // goes.
  for (int i = shared->list.count() - 1; i >= 0; --i) qo_free(shared->list.data(i));
  delete shared;
  shared = nullptr;
}

// Starts a fresh list instead of emptying the shared one, so copies made earlier keep their
// entries.
void cDicInfo::restart() {
  release();
  shared = new Shared;
}

int cDicInfo::count() const { return shared->list.count(); }

const DICINFO* cDicInfo::item(int i) const {
  if (i < 0 || i >= count()) return nullptr;
  return static_cast<const DICINFO*>(shared->list.data(i));
}

namespace {

template <typename Match>
int pickEntries(cLL& list, const void* directory, Match match) {
  // No directory means no entries, which both pick overloads report as 0.
  if (!directory) return 0;
  const unsigned char* data = static_cast<const unsigned char*>(directory);
  int count = qole::getI32(data);
  for (int i = 0; i < count; ++i) {
    DICINFO entry;
    bdDirectoryEntry(data, i, entry);
    if (!match(entry)) continue;
    // Each match is copied into memory of its own, so the list does not point into the directory
    // buffer. When memory or the append fails, the loop ends and the entries gathered so far stay.
    DICINFO* copy = static_cast<DICINFO*>(qo_malloc(sizeof(DICINFO)));
    if (!copy) break;
    *copy = entry;
    if (list.append(copy) < 0) {
      qo_free(copy);
      break;
    }
  }
  return list.count();
}

}  // namespace

int cDicInfo::pick(const void* directory, uint16_t kind) {
  restart();
  return pickEntries(shared->list, directory,
                     [kind](const DICINFO& e) { return kind == DIC_ANY_KIND || e.kind == kind; });
}

int cDicInfo::pick(const void* directory, const char* name) {
  restart();
  // Names must match exactly, upper and lower case included; a null name matches nothing.
  return pickEntries(shared->list, directory,
                     [name](const DICINFO& e) { return name && std::strcmp(e.name, name) == 0; });
}

namespace {

template <typename Key>
int listFromDictionary(cDicInfo& info, const char* tablePath, Key key) {
  cDicReader dic(tablePath);
  if (!dic.file()) {
    // Picking from no directory clears the list, so a dictionary that cannot be opened does not
    // leave the entries of an earlier call behind.
    info.pick(nullptr, key);
    return 0;
  }
  return info.pick(dic.directory(), key);
}

}  // namespace

int cDicInfo::getList(const char* tablePath, uint16_t kind) { return listFromDictionary(*this, tablePath, kind); }

int cDicInfo::getList(const char* tablePath, const char* name) { return listFromDictionary(*this, tablePath, name); }
