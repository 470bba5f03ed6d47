// Links between real tables: made and released with their dictionary
// items, checked against the records, and kept by record operations.
#include "storage/relations/relation_links.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "core/data_block.h"
#include "platform/testkit/message_boxes.h"
#include "storage/dictionary/dictionary.h"
#include "storage/dictionary/dictionary_kinds.h"
#include "storage/indexes/index_file.h"
#include "storage/indexes/index_table_file.h"
#include "storage/indexes/primary_key.h"
#include "storage/indexes/table_indexes.h"
#include "storage/records/paste_counters.h"
#include "storage/records/record_delete.h"
#include "storage/records/table_records.h"
#include "storage/relations/child_list.h"
#include "storage/relations/parent_list.h"
#include "storage/relations/relation_checks.h"
#include "storage/relations/table_relations.h"
#include "storage/tables/record_field_flags.h"
#include "tests/storage/kill_points.h"
#include "tests/storage/open_table_fixture.h"
#include "tests/support/process_io.h"

namespace storage_test {
namespace {

// P.YB: ID text 4 (key, offset 5), NAME text 8. C.YB: CID text 4 (key,
// offset 5), PID text 4 (offset 9), N int (offset 13).
class RelationLinks : public OpenTable {
 protected:
  void makeParent(const std::vector<const char*>& ids, const char* name = "P.YB") {
    cFldList list;
    addField(list, "ID", TYPE_STR, 4, FLD_PRIMARY);
    addField(list, "NAME", TYPE_STR, 8);
    make(name, list);
    cTable t;
    ASSERT_EQ(t.open(path(name).c_str()), 1) << message();
    for (const char* id : ids) append(t, {{5, id}});
  }
  void makeChild(const std::vector<std::pair<const char*, const char*>>& records) {
    cFldList list;
    addField(list, "CID", TYPE_STR, 4, FLD_PRIMARY);
    addField(list, "PID", TYPE_STR, 4);
    addField(list, "N", TYPE_INT);
    addField(list, "R", TYPE_DOUBLE);
    make("C.YB", list);
    ASSERT_EQ(child.open(path("C.YB").c_str()), 1) << message();
    for (auto& [cid, pid] : records) append(child, {{5, cid}, {9, pid}});
  }
  void make(const char* name, cFldList& list) {
    cTableName table(path(name).c_str());
    int bad = -1;
    ASSERT_TRUE(table.createTableEx(list, CREATE_NO_INDEX, 0, nullptr, &bad)) << message();
    ASSERT_EQ(fiRebuildIndexesOfFile(path(name).c_str(), FI_REBUILD_PRIMARY | FI_REBUILD_FIELDS), 1) << message();
  }
  static int append(cTable& t, const std::vector<std::pair<int, const char*>>& texts) {
    std::vector<char> r(static_cast<size_t>(t.recSize()), 0);
    t.records().recNewDef(r.data());
    for (auto& [at, text] : texts) std::memcpy(&r[static_cast<size_t>(at)], text, std::strlen(text));
    cPasteFromFile counters;
    uint32_t flags = 0;
    return t.records().recAppend(r.data(), 1, 0, &counters, &flags);
  }
  int link(long* count = nullptr, long* marked = nullptr, const char* parent = "P.YB") {
    cSetRelation request;
    request.fields.append(1);
    request.parent = path(parent).c_str();
    long c = 0, m = 0;
    return dbSetRelation(&child, &request, count ? count : &c, marked ? marked : &m);
  }
  std::vector<unsigned char> item(const char* table, const char* name, uint16_t kind) {
    cData data;
    if (!dicxGetData(path(table).c_str(), name, kind, data) || data.size() < 1) return {};
    // The store hands the item back with a NUL after it.
    return std::vector<unsigned char>(data.dataptr(), data.dataptr() + data.size() - 1);
  }
  // Deletes parent record n with the parent's relations dropped, so that
  // its children keep their link to it.
  void deleteParentBehindTheLink(long n) {
    cTable parent;
    ASSERT_EQ(parent.open(path("P.YB").c_str()), 1) << message();
    tableRelations().drop(&parent);
    ASSERT_EQ(parent.records().recDelete(n), 1) << message();
  }
  // Parents p1 and p2 with one child of p2, linked; the parent open with
  // p2's record read and the child opened as a form's child view.
  void showChildOfSecondParent(cTable& parent, std::vector<char>& p2, std::unique_ptr<cTable>& view) {
    makeParent({"p1", "p2"});
    makeChild({{"c1", "p2"}});
    ASSERT_EQ(link(), 1) << message();
    ASSERT_EQ(parent.open(path("P.YB").c_str()), 1) << message();
    p2.assign(static_cast<size_t>(parent.recSize()), 0);
    ASSERT_EQ(parent.records().recRead(p2.data(), 1), 1);
    view.reset(dbOpenChildFile(path("C.YB").c_str()));
    ASSERT_NE(view, nullptr) << message();
  }
  bool childDeleted(long physical) {
    std::vector<unsigned char> b = bytes("C.YB");
    int32_t start = i32(b, 12);
    return (b[static_cast<size_t>(start) + static_cast<size_t>(physical) * child.recSize()] & RECFLAG_DELETED) != 0;
  }

  cTable child;
};

TEST_F(RelationLinks, MakingALinkWritesBothListsAndMarksOrphans) {
  makeParent({"p1", "p2"});
  makeChild({{"c1", "p1"}, {"c2", "zz"}, {"c3", ""}, {"c4", "P2"}});
  long count = -1, marked = -1;
  ASSERT_EQ(link(&count, &marked), 1) << message();
  EXPECT_EQ(marked, 1);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(std::vector<bool>({childDeleted(0), childDeleted(1), childDeleted(2), childDeleted(3)}),
            std::vector<bool>({false, true, false, false}));
  EXPECT_EQ(child.deletedCount(), 1);

  // "PAR", version 110, one item: "P.YB", index 0, check mark 0, "PID".
  std::vector<unsigned char> par = {'P', 'A', 'R', 110, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 'P', '.', 'Y', 'B',
                                    0,   0,   0,   0,   0, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0,   0,   'P', 'I', 'D'};
  EXPECT_EQ(item("C.YB", DIC_NAME_PARENT_LIST, DIC_PARENT_LIST), par);
  std::vector<unsigned char> children = item("P.YB", DIC_NAME_CHILD_LIST, DIC_CHILD_LIST);
  ASSERT_EQ(children.size(), 5u + 2 + 48 + 2);
  EXPECT_EQ(std::string(children.begin(), children.begin() + 5), "CHILD");
  EXPECT_EQ(children[5], 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&children[7])), "C.YB");
  EXPECT_TRUE(child.fldIsForeign(1));
  EXPECT_EQ(relParentCount(&child), 1);
  EXPECT_TRUE(exists(std::string("C.FF0")) || exists(std::string("C.ff0"))) << ::testing::PrintToString(files());
}

TEST_F(RelationLinks, RecordsKeepTheLinkBothWays) {
  makeParent({"p1", "p2"});
  makeChild({{"c1", "p1"}});
  ASSERT_EQ(link(), 1) << message();
  EXPECT_EQ(append(child, {{5, "c2"}, {9, "nope"}}), 0);
  EXPECT_NE(message().find("'P.YB'에서 찾을 수 없습니다."), std::string::npos) << message();
  EXPECT_EQ(append(child, {{5, "c2"}, {9, "p2"}}), 1) << message();

  cTable parent;
  ASSERT_EQ(parent.open(path("P.YB").c_str()), 1) << message();
  ASSERT_EQ(relChildCount(&parent), 1);
  EXPECT_EQ(parent.records().recDelete(0), 0);
  EXPECT_EQ(message().substr(0, message().find('\n')), "딸린서류에 연결되어 있는 자료입니다.");
  ASSERT_EQ(child.records().recDelete(0), 1) << message();
  ASSERT_EQ(parent.records().recDelete(0), 1) << message();
  // The child record's parent has gone: it cannot come back.
  EXPECT_EQ(child.records().recUndelete(0), 0);
  EXPECT_EQ(message().substr(0, message().find('\n', message().find('\n') + 1)),
            "레코드를 복구할 수 없습니다.\n참조항목의 내용을 'P.YB'에서 찾을 수 없습니다.");

  // The children of parent record p2.
  std::vector<char> p2(static_cast<size_t>(parent.recSize()));
  ASSERT_EQ(parent.records().recRead(p2.data(), 1), 1);
  cTable* view = dbOpenChildFile(path("C.YB").c_str());
  ASSERT_NE(view, nullptr) << message();
  ASSERT_EQ(dbSetChildIndex(view, &parent, p2.data()), 1) << message();
  EXPECT_EQ(view->entries(), 1);
  EXPECT_EQ(view->order().siPno(0), 1);
  delete view;
  // The child named the Windows way, as a document's folder makes names.
  std::string windowsName = path("C.YB");
  windowsName[windowsName.rfind('/')] = '\\';
  view = dbOpenChildFile(windowsName.c_str());
  ASSERT_NE(view, nullptr) << message();
  ASSERT_EQ(dbSetChildIndex(view, &parent, p2.data()), 1) << message();
  EXPECT_EQ(view->entries(), 1);
  // The parent named that way too, as the shell opens a form's base table.
  std::string windowsParent = path("P.YB");
  windowsParent[windowsParent.rfind('/')] = '\\';
  cTable parentToo;
  ASSERT_EQ(parentToo.open(windowsParent.c_str()), 1) << message();
  ASSERT_EQ(dbSetChildIndex(view, &parentToo, p2.data()), 1) << message();
  EXPECT_EQ(view->entries(), 1);
  delete view;
}

// A form shows a record's children each time it shows a record: the
// child's dictionary is read for it as one reading, as inside a table's
// open, not opened and its directory read again for each thing it holds.
TEST_F(RelationLinks, ShowingARecordsChildrenReadsTheChildsDictionaryOnce) {
  cTable parent;
  std::vector<char> p2;
  std::unique_ptr<cTable> view;
  ASSERT_NO_FATAL_FAILURE(showChildOfSecondParent(parent, p2, view));
  auto readsOfOneShow = [&] {
    long long before = qotest::processIoCount("syscr");
    EXPECT_EQ(dbSetChildIndex(view.get(), &parent, p2.data()), 1) << message();
    EXPECT_EQ(view->entries(), 1);
    return qotest::processIoCount("syscr") - before;
  };
  readsOfOneShow();  // what the first show reads once for good
  long long alone = readsOfOneShow();
  long long asOneReading = 0;
  {
    cDicReading reading(path("C.YB").c_str());
    asOneReading = readsOfOneShow();
  }
  EXPECT_EQ(alone, asOneReading);
}

// An open child's links are the ones it was opened with: they change only
// through the child's single user, who holds it alone and reads them again,
// so a grid's new row and a form's record ask the child, not its dictionary.
// Written behind the open child's back, a changed list is seen by the next
// open only.
TEST_F(RelationLinks, AnOpenChildAnswersFromTheLinksItWasOpenedWith) {
  cTable parent;
  std::vector<char> p2;
  std::unique_ptr<cTable> view;
  ASSERT_NO_FATAL_FAILURE(showChildOfSecondParent(parent, p2, view));
  cParentList renamed;
  ASSERT_EQ(renamed.load(path("C.YB").c_str()), 1) << message();
  ASSERT_EQ(renamed.count(), 1);
  renamed.item(0)->name = "Q.YB";
  ASSERT_EQ(renamed.save(path("C.YB").c_str()), 1) << message();

  int parentNo = -1;
  EXPECT_EQ(relGetParentNo(view.get(), "p.yb", &parentNo), 1) << message();
  EXPECT_EQ(parentNo, 0);
  ASSERT_EQ(dbSetChildIndex(view.get(), &parent, p2.data()), 1) << message();
  EXPECT_EQ(view->entries(), 1);
  std::vector<char> fresh(static_cast<size_t>(view->recSize()));
  ASSERT_EQ(view->records().recNewEx(fresh.data(), &parent, 1), 1) << message();
  EXPECT_EQ(std::string(&fresh[9], 2), "p2");

  cTable reopened;
  ASSERT_EQ(reopened.open(path("C.YB").c_str()), 1) << message();
  EXPECT_EQ(relGetParentNo(&reopened, "P.YB", &parentNo), 0);
  EXPECT_EQ(message().substr(0, message().find('\n')), "어미서류가 아닙니다.");
  EXPECT_EQ(relGetParentNo(&reopened, "Q.YB", &parentNo), 1) << message();
}

TEST_F(RelationLinks, RefusalsChangeNothing) {
  makeParent({"p1"});
  makeChild({});
  struct Case {
    int field;
    const char* expected;
  };
  for (const Case& c : {Case{2, "형식이 맞지 않습니다."}, Case{3, "형식이 맞지 않습니다."}, Case{9, "항목 번호가 이상합니다."}}) {
    cSetRelation request;
    request.fields.append(c.field);
    request.parent = path("P.YB").c_str();
    long count = 0, marked = 0;
    EXPECT_EQ(dbSetRelation(&child, &request, &count, &marked), 0) << c.field;
    EXPECT_EQ(message().substr(0, message().find('\n')), c.expected) << c.field;
  }
  EXPECT_TRUE(item("C.YB", DIC_NAME_PARENT_LIST, DIC_PARENT_LIST).empty());
  ASSERT_EQ(link(), 1) << message();
  // The same parent again, whatever the case of its name.
  cSetRelation again;
  again.fields.append(0);
  again.parent = path("p.yb").c_str();
  long count = 0, marked = 0;
  EXPECT_EQ(dbSetRelation(&child, &again, &count, &marked), 0);
  EXPECT_EQ(message().substr(0, message().find('\n')), "같은 이름의 어미 서류가 있습니다.");
  EXPECT_FALSE(child.fldIsForeign(0));
  // A parent keeps its key while it has children.
  cTable parent;
  ASSERT_EQ(parent.open(path("P.YB").c_str()), 1) << message();
  cArrayInt name;
  name.append(1);
  EXPECT_EQ(parent.key().setKey(name), 0);
  EXPECT_EQ(message().substr(0, message().find('\n')), "딸린 서류가 있으면 기본항목을 해제할 수 없습니다.");
}

TEST_F(RelationLinks, ReleasingTakesEverythingBack) {
  makeParent({"p1"});
  makeChild({{"c1", "p1"}});
  ASSERT_EQ(link(), 1) << message();
  cFileName parent(path("P.YB").c_str());
  ASSERT_EQ(dbReleaseRelation(&child, &parent), 1) << message();
  EXPECT_TRUE(item("C.YB", DIC_NAME_PARENT_LIST, DIC_PARENT_LIST).empty());
  EXPECT_TRUE(item("P.YB", DIC_NAME_CHILD_LIST, DIC_CHILD_LIST).empty());
  EXPECT_FALSE(child.fldIsForeign(1));
  EXPECT_EQ(relParentCount(&child), 0);
  EXPECT_FALSE(exists("C.FF0"));
  EXPECT_EQ(dbReleaseRelation(&child, &parent), 0);
  EXPECT_EQ(message().substr(0, message().find('\n')), "연결 정보에서 어미서류를 찾을 수 없습니다.");
}

TEST_F(RelationLinks, ACheckMarkedForOpenRunsOnlyForTheSingleUser) {
  makeParent({"p1", "p2"});
  makeChild({{"c1", "p1"}, {"c2", "p2"}});
  ASSERT_EQ(link(), 1) << message();
  child.close();
  // Parent record p2 goes behind the link's back and the child is marked
  // for a check.
  deleteParentBehindTheLink(1);
  cParentList parents;
  ASSERT_EQ(parents.load(path("C.YB").c_str()), 1);
  parents.item(0)->checkMark = 1;
  ASSERT_EQ(parents.save(path("C.YB").c_str()), 1);
  {
    // Another user who opens the child without its parent list.
    std::string file = path("C.YB");
    Child other([file] {
      static cTable* held = new cTable;
      return held->open(file.c_str(), 0x00E9);
    });
    ASSERT_EQ(other.result(), 1);
    ASSERT_EQ(child.open(path("C.YB").c_str()), 1) << message();
    EXPECT_FALSE(childDeleted(1));
    child.close();
  }
  ASSERT_EQ(child.open(path("C.YB").c_str()), 1) << message();
  EXPECT_TRUE(childDeleted(1));
  EXPECT_FALSE(childDeleted(0));
  cParentList after;
  ASSERT_EQ(after.load(path("C.YB").c_str()), 1);
  EXPECT_EQ(after.item(0)->checkMark, 0);
}

// The check marks a child whose parent is gone deleted and takes its key
// and link entries out: a kill at any of its writes leaves the child's
// indexes in step with its records, or found out by the open.
TEST_F(RelationLinks, AKillWhileOrphansAreMarkedLeavesTheChildsIndexesInStepWithItsRecords) {
  makeParent({"p1", "p2", "p3"});
  makeChild({{"c1", "p1"}, {"c2", "p2"}, {"c3", "p3"}, {"c4", "p2"}});
  ASSERT_EQ(link(), 1) << message();
  child.close();
  deleteParentBehindTheLink(1);
  std::map<std::string, std::vector<unsigned char>> start;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    start[e.path().filename().string()] = bytes(e.path().filename().string().c_str());
  qoplat::testkit::MessageBoxRecorder boxes;
  int points = sweepKillPoints(
      [&] {
        for (const auto& e : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(e.path());
        for (const auto& [name, content] : start) writeBytes(name.c_str(), content);
      },
      [&](int n) {
        cTable parent;
        if (!parent.open(path("P.YB").c_str()) || !child.open(path("C.YB").c_str())) return false;
        cArrayInt fields;
        fields.append(1);
        long count = 0, marked = 0;
        armKillAt(n);
        return relCheckLinks(&parent, &child, fields, &count, &marked) == 1;
      },
      [&](int n) {
        ASSERT_EQ(child.open(path("C.YB").c_str()), 1) << n << " " << message();
        EXPECT_EQ(fiCheckIndexEntries(&child), 1) << n << " " << message();
        child.close();
      });
  EXPECT_GT(points, 3);
}

TEST_F(RelationLinks, AChildListOfTwoNamesIs105Bytes) {
  cChildList list;
  ASSERT_EQ(list.append("a.yb"), 1);
  ASSERT_EQ(list.append("B.YB"), 1);
  std::vector<unsigned char> b = list.toBytes();
  ASSERT_EQ(b.size(), 105u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[7])), "A.YB");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[55])), "B.YB");
  cChildList back;
  ASSERT_EQ(back.fromBytes(b.data(), static_cast<int>(b.size())), 1);
  EXPECT_EQ(std::string(back.filename(1)), "B.YB");
  EXPECT_EQ(list.append(std::string(48, 'x').c_str()), 0);
}

// The repair of the lists: of four links only the first can work. The last
// names the first's parent again, the third a field the child does not
// have, the second a parent that is gone.
TEST_F(RelationLinks, TheParentListCheckDropsLinksThatCannotWork) {
  makeParent({"p1"});
  makeParent({"q1"}, "Q.YB");
  makeChild({{"c1", "p1"}});
  ASSERT_EQ(link(), 1) << message();
  std::vector<unsigned char> oneLink = item("C.YB", DIC_NAME_PARENT_LIST, DIC_PARENT_LIST);
  child.getFld(2)->flags |= FLD_LINK;
  ASSERT_EQ(child._WriteFldAll(), 1);
  cParentList parents;
  ASSERT_EQ(parents.load(path("C.YB").c_str()), 1);
  auto add = [&parents](const char* name, int number, const char* field) {
    auto* it = new cParentItem;
    it->name = name;
    it->indexNo = number;
    it->linkFields.append(field);
    parents.append(it);
  };
  add("GONE.YB", 1, "PID");
  add("Q.YB", 2, "NOPE");
  add("P.YB", 3, "N");
  ASSERT_EQ(parents.save(path("C.YB").c_str()), 1);
  for (const char* index : {"C.FF1", "C.FF2", "C.FF3"}) writeBytes(index, {1});
  cChildList qChildren;
  ASSERT_EQ(qChildren.append("C.YB"), 1);
  ASSERT_EQ(qChildren.append("OTHER.YB"), 1);
  ASSERT_EQ(qChildren.save(path("Q.YB").c_str()), 1);

  qoplat::testkit::MessageBoxRecorder boxes;
  ASSERT_EQ(relCheckParentList(&child), 1) << message();
  ASSERT_EQ(boxes.shown().size(), 2u);
  EXPECT_EQ(boxes.shown()[0].text,
            "어미서류 'Q.YB'에 연결된 항목 중 'NOPE'을 찾을 수 없습니다.\n이 연결은 복구할 수 없으므로 연결을 해제합니다.");
  EXPECT_EQ(boxes.shown()[1].text, "어미서류 'GONE.YB'을 찾을 수 없습니다.\n이 연결은 복구할 수 없으므로 연결을 해제합니다.");
  EXPECT_EQ(boxes.shown()[1].style, static_cast<UINT>(MB_ICONHAND | MB_OK));
  EXPECT_EQ(item("C.YB", DIC_NAME_PARENT_LIST, DIC_PARENT_LIST), oneLink);
  EXPECT_TRUE(exists("C.FF0"));
  for (const char* index : {"C.FF1", "C.FF2", "C.FF3"}) EXPECT_FALSE(exists(index)) << index;
  cChildList left;
  ASSERT_EQ(left.load(path("Q.YB").c_str()), 1);
  ASSERT_EQ(left.count(), 1);
  EXPECT_STREQ(left.filename(0), "OTHER.YB");
  EXPECT_EQ(relParentCount(&child), 1);
  child.close();
  ASSERT_EQ(child.open(path("C.YB").c_str()), 1) << message();
  EXPECT_TRUE(child.fldIsForeign(1));
  EXPECT_FALSE(child.fldIsForeign(2));

  // A sound list is left alone.
  ASSERT_EQ(relCheckParentList(&child), 1) << message();
  EXPECT_EQ(boxes.shown().size(), 2u);
  EXPECT_EQ(item("C.YB", DIC_NAME_PARENT_LIST, DIC_PARENT_LIST), oneLink);
}

TEST_F(RelationLinks, TheChildListCheckForgetsChildrenThatAreGone) {
  makeParent({"p1"});
  makeChild({{"c1", "p1"}});
  ASSERT_EQ(link(), 1) << message();
  std::vector<unsigned char> oneChild = item("P.YB", DIC_NAME_CHILD_LIST, DIC_CHILD_LIST);
  cChildList children;
  ASSERT_EQ(children.load(path("P.YB").c_str()), 1);
  ASSERT_EQ(children.append("GONE.YB"), 1);
  ASSERT_EQ(children.save(path("P.YB").c_str()), 1);
  ASSERT_EQ(item("P.YB", DIC_NAME_CHILD_LIST, DIC_CHILD_LIST).size(), 105u);
  cTable parent;
  ASSERT_EQ(parent.open(path("P.YB").c_str()), 1) << message();
  ASSERT_EQ(relChildCount(&parent), 2);
  ASSERT_EQ(relCheckChildList(&parent), 1) << message();
  EXPECT_EQ(item("P.YB", DIC_NAME_CHILD_LIST, DIC_CHILD_LIST), oneChild);
  EXPECT_EQ(relChildCount(&parent), 1);
}

TEST_F(RelationLinks, CountsByPathAndTheParentOfARecord) {
  makeParent({"p1", "p2"});
  makeChild({{"c1", "p2"}, {"c2", ""}, {"c3", "p1"}});
  EXPECT_EQ(cTableName(path("C.YB").c_str()).parentCount(), 0);
  ASSERT_EQ(link(), 1) << message();
  EXPECT_EQ(cTableName(path("C.YB").c_str()).parentCount(), 1);
  EXPECT_EQ(cTableName(path("P.YB").c_str()).childCount(), 1);
  EXPECT_EQ(cTableName(path("P.YB").c_str()).parentCount(), 0);
  std::vector<char> r(static_cast<size_t>(child.recSize()));
  long pno = -5;
  ASSERT_EQ(child.records().recRead(r.data(), 0), 1);
  EXPECT_EQ(relGetParentPno(&child, r.data(), 0, &pno), 1) << message();
  EXPECT_EQ(pno, 1);
  ASSERT_EQ(child.records().recRead(r.data(), 1), 1);
  EXPECT_EQ(relGetParentPno(&child, r.data(), 0, &pno), 2);
  EXPECT_EQ(pno, -1);
  std::memcpy(&r[9], "zz\0\0", 4);
  EXPECT_EQ(relGetParentPno(&child, r.data(), 0, &pno), 0);
  EXPECT_EQ(message().substr(0, message().find('\n')), "'P.YB'에서 연결 자료를 찾을 수 없습니다.");
  EXPECT_EQ(relGetParentPno(nullptr, r.data(), 0, &pno), 0);
  EXPECT_EQ(message(), "Table handle이 없습니다.");
}

}  // namespace
}  // namespace storage_test
