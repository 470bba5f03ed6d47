// Exercised by tests/storage/relations/relations_test.cpp.
#include "storage/relations/table_relations.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "core/error_state.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/str_functions.h"
#include "platform/files/host_path.h"
#include "storage/dictionary/dictionary.h"
#include "storage/indexes/index_file.h"
#include "storage/indexes/primary_key.h"
#include "storage/indexes/table_indexes.h"
#include "storage/records/record.h"
#include "storage/records/table_records.h"
#include "storage/relations/link_index.h"
#include "storage/relations/relation_links.h"
#include "storage/tables/table.h"

namespace {

// One file named two ways (the host's separators or the Windows ones, any
// letter case) is one file.
bool sameFileName(const char* a, const char* b) {
  std::string hostA, hostB;
  if (!qoplat::hostPathLiteral(a, hostA) || !qoplat::hostPathLiteral(b, hostB)) return false;
  return qoplat::sameNameIgnoringCase(hostA, hostB);
}

// The names of the link fields resolved to field numbers; empty when one
// is not a field of the table.
cArrayInt resolve(const cTable* table, const cParentItem* item) {
  cArrayInt numbers;
  for (int k = 0; k < item->linkFields.count(); ++k) {
    qoErrorStop();
    int n = table->fldNo(item->linkFields.text(k));
    qoErrorStart();
    // An unresolved link still takes its place in the held state as an empty array, so that
    // positions there keep matching the parent numbers; the names found before the bad one are
    // given up with it.
    if (n < 0) return cArrayInt();
    numbers.append(n);
  }
  return numbers;
}

// The link indexes of every child of a parent, open for reading.
class cStoredChildLinks : public cChildLinks {
 public:
  using cChildLinks::cChildLinks;
  std::vector<std::unique_ptr<cStoredLinkIndex>> indexes;

  int isReferenced(const char* parentRecord) override {
    if (indexes.empty()) return 0;
    cBuffer key;
    qoErrorStop();
    int built = parent->key().keySetData(key, parentRecord);
    qoErrorStart();
    if (!built) return 0;
    // One child is enough. The comma sets the message and still returns 1, so here a message goes
    // with a yes, not with a failure.
    for (auto& index : indexes)
      if (index->holds(key)) return qoErrorSetMsg(kMsgRecordUsedByChild), 1;
    return 0;
  }
};

}  // namespace

cTableRelations& tableRelations() {
  static cTableRelations relations;
  return relations;
}

cTableRelations::State* cTableRelations::stateOf(const cTable* table) {
  auto found = states.find(table);
  return found == states.end() ? nullptr : found->second.get();
}

// Bit 0x0008 of mode leaves the parents out, bit 0x0010 the children. A loaded flag is set only
// after its list was read, which lets heldParents tell an unread list from an empty one.
int cTableRelations::load(cTable* table, uint16_t mode) {
  auto state = std::make_unique<State>();
  if (!(mode & 0x0008)) {
    if (!state->parents.load(table->path())) return 0;
    state->parentsLoaded = true;
    for (int i = 0; i < state->parents.count(); ++i) state->fields.push_back(resolve(table, state->parents.item(i)));
  }
  if (!(mode & 0x0010)) {
    if (!state->children.load(table->path())) return 0;
    state->childrenLoaded = true;
  }
  // The new state replaces the old one only once it is complete, so a failed reading keeps the
  // former. Pointers handed out by linkFields and heldParents point into the old state and end
  // here.
  states[table] = std::move(state);
  return 1;
}

int cTableRelations::reload(cTable* table) {
  State* state = stateOf(table);
  if (!state) return 1;
  uint16_t mode = state->childrenLoaded ? 0 : 0x0010;
  return load(table, mode);
}

// States are keyed by the table's address; one left behind would be taken for that of a later
// table placed at the same address.
void cTableRelations::drop(cTable* table) { states.erase(table); }

const cArrayInt* cTableRelations::linkFields(cTable* table, int parentNo) {
  State* state = stateOf(table);
  if (!state || parentNo < 0 || parentNo >= static_cast<int>(state->fields.size())) return nullptr;
  const cArrayInt& fields = state->fields[static_cast<size_t>(parentNo)];
  // Null for an unresolved link sends fieldsFor to the dictionary, where the failure gets its
  // message.
  return fields.count() > 0 ? &fields : nullptr;
}

const cParentList* cTableRelations::heldParents(const cTable* table) {
  State* state = stateOf(table);
  return state && state->parentsLoaded ? &state->parents : nullptr;
}

const cArrayInt* cTableRelations::fieldsFor(cTable* table, int parentNo, cArrayInt& scratch) {
  // The result points either into the held state or at scratch, so it is good only while scratch
  // lives and no reload takes place.
  if (const cArrayInt* fields = linkFields(table, parentNo)) return fields;
  return relForeignFields(table, parentNo, scratch) ? &scratch : nullptr;
}

int cTableRelations::parentCount(cTable* table) {
  State* state = stateOf(table);
  return state ? state->parents.count() : 0;
}

int cTableRelations::childCount(cTable* table) {
  State* state = stateOf(table);
  return state ? state->children.count() : 0;
}

cString cTableRelations::parentFileName(cTable* table, int parentNo) {
  State* state = stateOf(table);
  const cParentItem* item = state ? state->parents.item(parentNo) : nullptr;
  return item ? item->name : cString();
}

cString cTableRelations::parentFullName(cTable* table, int parentNo) {
  cString name = parentFileName(table, parentNo);
  // Without a name the folder alone would pass for a path, so the blank is returned as it is.
  if (name.isBlank()) return name;
  return cString(table->dir()) + name;
}

int cTableRelations::parentLinkKey(cTable* table, int link, cArrayInt& fields, int& indexNumber) {
  cParentList parents;
  if (!parents.load(table->path())) return 0;
  const cParentItem* item = parents.item(link);
  // Three results: 1 with the outputs set, 0 for a failed reading or field name, -1 for a link
  // number the list does not have.
  if (!item) return -1;
  if (!relForeignFieldsOf(table, item, fields)) return 0;
  indexNumber = item->indexNo;
  return 1;
}

int cTableRelations::rebuildLinkIndexes(cTable* table) {
  cParentList parents;
  if (!parents.load(table->path())) return 0;
  bool renumbered = false;
  std::vector<int> former;
  // Link i is built into file i whatever its former number: numbers 0, 2 and 5 become 0, 1 and 2,
  // and former then holds 2 and 5.
  for (int i = 0; i < parents.count(); ++i) {
    cArrayInt fields;
    if (!relForeignFields(table, i, fields)) return 0;
    if (!fiBuildIndex(table, fields, INDEX_FOREIGN, i)) return 0;
    cParentItem* item = parents.item(i);
    if (item->indexNo != i) {
      former.push_back(item->indexNo);
      item->indexNo = i;
      renumbered = true;
    }
  }
  if (!renumbered) return 1;
  if (!parents.save(table->path())) return 0;
  // Files of numbers no link uses any more go.
  for (int number : former)
    if (number >= parents.count() && number < kMaxParents) _DeleteFile(fiFileName(table->path(), number, INDEX_FOREIGN));
  return reload(table);
}

void cTableRelations::changedLinks(cTable* table, const char* oldRecord, const char* newRecord, cArrayInt& out) {
  out.removeAll();
  for (int p = 0; p < parentCount(table); ++p) {
    const cArrayInt* fields = linkFields(table, p);
    if (!fields) continue;
    for (int k = 0; k < fields->count(); ++k) {
      const cFld* f = table->getFld((*fields)[k]);
      // One differing field is enough; the break lists link p once even when two of its fields
      // changed.
      if (std::memcmp(oldRecord + f->offset, newRecord + f->offset, static_cast<size_t>(f->size)) == 0) continue;
      out.append(p);
      break;
    }
  }
}

int cTableRelations::checkParentKey(cTable* table, const char* record, int parentNo, HFILE parentIndex,
                                    long* parentPno) {
  if (parentPno) *parentPno = -1;
  cArrayInt scratch;
  cBuffer key;
  const cArrayInt* fields = fieldsFor(table, parentNo, scratch);
  // filled is -1 when the fields cannot be had, 0 for an empty link and above 0 for a usable key.
  // The results are 0, 2 and, once the parent is found, 1; a 2 therefore means that there is no
  // parent to look for.
  int filled = fields ? relLinkKeyOf(key, table, record, *fields) : -1;
  if (filled <= 0) return filled == 0 ? 2 : 0;
  int found = -1;
  if (!fiFindLink(parentIndex, key, &found, nullptr, nullptr, nullptr)) return 0;
  if (parentPno) *parentPno = found;
  return 1;
}

int cTableRelations::getParentPno(cTable* table, const char* record, int parentNo, long* parentPno) {
  if (parentPno) *parentPno = -1;
  cArrayInt scratch;
  cBuffer key;
  const cArrayInt* fields = fieldsFor(table, parentNo, scratch);
  int filled = fields ? relLinkKeyOf(key, table, record, *fields) : -1;
  if (filled <= 0) return filled == 0 ? 2 : 0;
  HFILE index = fiOpenRead(parentFullName(table, parentNo), 0, INDEX_PRIMARY);
  if (!index) return 0;
  int found = -1, decided = -1;
  // The search's own message is held back, since the one built below names the parent file and the
  // link fields.
  qoErrorStop();
  int ok = fiFindLink(index, key, &found, nullptr, nullptr, &decided);
  qoErrorStart();
  fiClose(index);
  if (ok) {
    if (parentPno) *parentPno = found;
    return 1;
  }
  cString text("'");
  text << parentFileName(table, parentNo) << kMsgLinkValueNotFoundTail;
  qoErrorSetMsg(text);
  if (decided >= 0) {
    cString names;
    for (int k = 0; k < fields->count(); ++k) {
      cString name;
      table->fldName((*fields)[k], name);
      if (k > 0) names << ",";
      names << name;
    }
    qoErrorSetFldName(names);
  }
  return 0;
}

cLinkIndex* cTableRelations::openLinkIndex(cTable* table, int parentNo) {
  auto index = std::make_unique<cStoredLinkIndex>();
  if (!index->open(table->path(), parentNo, true, heldParents(table))) return nullptr;
  // The caller owns the index and gives it back through freeLinkIndex.
  return index.release();
}

void cTableRelations::freeLinkIndex(cLinkIndex* index) { delete index; }

int cTableRelations::link(cTable* table, cLinkIndex* index, const char* record, long recordNumber, int parentNo,
                          bool insert) {
  // Only a stored index can take entries; null or another kind gives null here and is refused
  // below.
  auto* stored = dynamic_cast<cStoredLinkIndex*>(index);
  cArrayInt scratch;
  const cArrayInt* fields = fieldsFor(table, parentNo, scratch);
  if (!stored || !fields) return qoErrorSetMsg(kMsgNoParentInfo);
  // The key is built from the record passed in, so moving an entry takes a removal with the old
  // record and an insertion with the new one.
  cBuffer key;
  relLinkKeyOf(key, table, record, *fields);
  return insert ? stored->insert(key, recordNumber) : stored->remove(key, recordNumber);
}

int cTableRelations::insertLink(cLinkIndex* index, cTable* table, const char* record, long recordNumber,
                                int parentNo) {
  return link(table, index, record, recordNumber, parentNo, true);
}

int cTableRelations::removeLink(cLinkIndex* index, cTable* table, const char* record, long recordNumber,
                                int parentNo) {
  return link(table, index, record, recordNumber, parentNo, false);
}

cChildLinks* cTableRelations::openChildLinks(cTable* table) {
  auto links = std::make_unique<cStoredChildLinks>(table);
  // No held state means no children are looked at and the object comes back without indexes, for
  // which isReferenced answers 0.
  State* state = stateOf(table);
  for (int c = 0; state && c < state->children.count(); ++c) {
    cString childPath = cString(table->dir()) + state->children.filename(c);
    int parentNo = relChildParentNo(childPath, table->path());
    // A child whose links do not name this table holds none of its keys.
    if (parentNo < 0) continue;
    auto index = std::make_unique<cStoredLinkIndex>();
    // One unreadable index fails the whole call: leaving it out could let a parent record in use
    // pass as free. The indexes opened so far go with links.
    if (!index->open(childPath, parentNo, false)) {
      qoErrorSetMsg(kMsgCannotOpenChildIndex);
      qoErrorSetFile(childPath);
      return nullptr;
    }
    links->indexes.push_back(std::move(index));
  }
  return links.release();
}

int cTableRelations::keyIsFree(cTable* table, const char* record) {
  if (childCount(table) == 0) return 1;
  std::unique_ptr<cChildLinks> links(openChildLinks(table));
  if (!links) return 0;
  return links->isReferenced(record) ? 0 : 1;
}

int cTableRelations::fillLinkFields(cTable* table, char* record, cTable* parent, long parentLogical) {
  if (!checkTableHandle(parent)) return 0;
  // The parent's number and its link fields come from one list: the one the
  // open table holds (a grid fills a new row's links each time it shows
  // one), else one reading of its dictionary.
  cParentList read;
  const cParentList* parents = heldParents(table);
  if (!parents && !read.load(table->path())) return 0;
  if (!parents) parents = &read;
  int parentNo = -1;
  if (!relParentNoIn(*parents, relFileNameOf(parent->path()), &parentNo)) return 0;
  cRecord parentRecord(parent->recSize());
  if (!parent->records().recRead(parentRecord, parentLogical)) return 0;
  cArrayInt keys, fields;
  if (!parent->primeFldArr(keys) || !relForeignFieldsOf(table, parents->item(parentNo), fields)) return 0;
  if (keys.count() != fields.count()) return qoErrorSetMsg(kMsgKeyAndLinkCountsDiffer);
  // All pairs are compared before the first byte is written, so a refusal leaves the record
  // unchanged.
  for (int k = 0; k < keys.count(); ++k)
    if (parent->fldType(keys[k]) != table->fldType(fields[k])) return qoErrorSetMsg(kMsgKeyAndLinkTypesDiffer);
  for (int k = 0; k < keys.count(); ++k) {
    const cFld* from = parent->getFld(keys[k]);
    const cFld* to = table->getFld(fields[k]);
    // Zeroing first clears the rest of a wider field: 8 key bytes into a field of 12 leave 4
    // zeros, into one of 6 only the first 6 are copied.
    std::memset(record + to->offset, 0, static_cast<size_t>(to->size));
    std::memcpy(record + to->offset, parentRecord + from->offset, static_cast<size_t>(std::min(from->size, to->size)));
  }
  return 1;
}

void cTableRelations::checkLinksOnOpen(cTable* table) {
  State* state = stateOf(table);
  if (!state) return;
  bool marked = false;
  // The held marks are looked at first, so that a table without marks skips the dictionary reading
  // in relCheckOnOpen. A failed check is shown to the user here, as nothing is returned.
  for (int i = 0; i < state->parents.count(); ++i) marked = marked || state->parents.item(i)->checkMark;
  if (marked && !relCheckOnOpen(table)) {
    qoErrorSetTask(kMsgTaskCheckLinks);
    qoErrorShow(nullptr);
  }
}

const char* relFileNameOf(const char* path) {
  if (!path) return "";
  // Names from a document's folder end in either separator.
  const char* name = path;
  // The result points into path and lives no longer than it does; "a/b\C" gives "C", and a path
  // ending in a separator gives an empty name.
  for (const char* p = path; *p; ++p)
    if (*p == '/' || *p == '\\') name = p + 1;
  return name;
}

int relChildParentNo(const char* childPath, const char* parentPath) {
  cParentList parents;
  qoErrorStop();
  int loaded = parents.load(childPath);
  qoErrorStart();
  // An unreadable child and one that does not name the parent give the same quiet -1; callers
  // cannot tell them apart.
  if (!loaded) return -1;
  for (int i = parents.count() - 1; i >= 0; --i)
    if (strCompareNoCase(parents.item(i)->name, relFileNameOf(parentPath)) == 0) return i;
  return -1;
}

extern "C" int dbIsChild(cTable* parent, const char* childPath) {
  if (!checkTableHandle(parent)) return 0;
  cChildList children;
  if (!children.load(parent->path())) return 0;
  for (int c = 0; c < children.count(); ++c) {
    // Full paths are compared, so a table of the same name in another folder is not taken for the
    // child.
    cString full = cString(parent->dir()) + children.filename(c);
    if (childPath && sameFileName(full, childPath)) return 1;
  }
  qoErrorSetMsg(kMsgNotAChildTable);
  qoErrorSetFile(childPath);
  return 0;
}

extern "C" cTable* dbOpenChildFile(const char* path) {
  auto table = std::make_unique<cTable>();
  if (!table->open(path)) return nullptr;
  // The view starts with no records in its order; dbSetChildIndex fills it for a parent record.
  // The caller owns the table.
  table->order().siEmpty();
  table->setChildView(1);
  return table.release();
}

extern "C" int dbSetChildIndex(cTable* child, cTable* parent, const char* parentRecord) {
  if (!checkTableHandle(child) || !checkTableHandle(parent)) return 0;
  // The parent's number and its link index's name come from the child's
  // parent list as the open child holds it, else from one reading of its
  // dictionary: a form shows a record's children this way each time it
  // shows a record.
  const cParentList* held = tableRelations().heldParents(child);
  std::optional<cDicReading> childDictionary;
  if (!held) childDictionary.emplace(child->path());
  if (!dbIsChild(parent, child->path())) return 0;
  int parentNo = -1;
  if (!relGetParentNo(child, relFileNameOf(parent->path()), &parentNo)) return 0;
  // Emptied before the record is looked at, so that a failure below leaves no rows of the
  // previously shown parent.
  child->order().unselectAll();
  child->order().siEmpty();
  if (!parentRecord) return qoErrorSetMsg(kMsgNoRecordBuffer2);
  cBuffer key;
  if (!parent->key().keySetData(key, parentRecord)) return 0;
  cStoredLinkIndex index;
  if (!index.open(child->path(), parentNo, false, held)) return 0;
  cArrayInt numbers;
  index.collect(key, numbers);
  for (int i = 0; i < numbers.count(); ++i) child->order().siAppend(numbers[i]);
  // A parent without children is a success with a message: 1 comes back and the order stays empty.
  if (numbers.count() == 0) qoErrorSetMsg(kMsgNoSuchData);
  return 1;
}

extern "C" int relGetParentPno(cTable* table, const char* record, int parentNo, long* parentPno) {
  if (parentPno) *parentPno = -1;
  if (!checkTableHandle(table)) return 0;
  return relations().getParentPno(table, record, parentNo, parentPno);
}
