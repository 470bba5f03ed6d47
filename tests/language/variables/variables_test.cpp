/*
 * Checks how a script variable gets, changes and gives up its storage, and how a new name is
 * tested for clashes. The type must be set before alloc, because it decides whether the block
 * holds a text, a plain value, a table record or the 4-byte handle of an object. setData then
 * writes by the same type, while object and varObjectGet lead from the handle to the object.
 * Errors go to a shared state, so tests that read a message clear it first.
 */
#include "language/variables/variables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "core/error_state.h"
#include "core/value_arrays.h"
#include "core/value_type.h"
#include "language/variables/folder_dialog_state.h"
#include "language/variables/var_objects.h"
#include "tests/language/language_fixtures.h"
#include "tests/support/error_text.h"

namespace {

// The variable has a type but no data yet, as alloc is not called. The list owns it, so the
// pointer must not be deleted.
cVar* make(cVarList& list, const char* name, unsigned short type) {
  cVar* v = list.append();
  v->setName(name);
  v->setType(type);
  return v;
}

TEST(Variables, NewVariableIsEmpty) {
  cVar v;
  EXPECT_EQ(v.name(), nullptr);
  EXPECT_EQ(v.remark(), nullptr);
  EXPECT_EQ(v.type(), 0);
  EXPECT_EQ(v.dataSize(), 0u);
  EXPECT_EQ(v.dataPtr(), nullptr);
  EXPECT_EQ(v.dataSize(1), 0u);
}

TEST(Variables, TextVariables) {
  cVar v;
  v.setType(TYPE_STR);
  EXPECT_EQ(v.alloc(), 1);
  // A fresh text block counts its closing zero and has size 1. Once setData has run, the size is
  // the length of the text alone: 3 for "abc" and 0 for null.
  EXPECT_EQ(v.dataSize(), 1u);
  EXPECT_STREQ(static_cast<char*>(v.dataPtr()), "");
  v.setData("abc");
  EXPECT_STREQ(static_cast<char*>(v.dataPtr()), "abc");
  EXPECT_EQ(v.dataSize(), 3u);
  v.setData("ab");
  EXPECT_EQ(v.dataSize(1), 2u);
  v.setData(nullptr);
  EXPECT_STREQ(static_cast<char*>(v.dataPtr()), "");
  EXPECT_EQ(v.dataSize(), 0u);
  v.setData("self");
  // The source is the variable's own block, so the old text must not be lost before it has been
  // copied.
  v.setData(v.dataPtr());
  EXPECT_STREQ(static_cast<char*>(v.dataPtr()), "self");
  std::string longText(5000, 'x');
  v.setData(longText.c_str());
  EXPECT_EQ(v.dataSize(1), 5000u);
}

struct PlainCase {
  unsigned short type;
  unsigned size;
};

TEST(Variables, PlainValuesAreZeroedBlocksOfTheTypeSize) {
  // TYPE_TEXT and TYPE_IMAGE take a fixed 4 bytes, unlike TYPE_STR, whose size follows its text.
  const PlainCase cases[] = {{TYPE_SHORT, 2}, {TYPE_INT, 4},  {TYPE_DOUBLE, 8}, {TYPE_DATE, 4}, {TYPE_TIME, 4},
                             {TYPE_BOOL, 1},  {TYPE_BIGINT, 8}, {TYPE_TIMESTAMP, 8}, {TYPE_TEXT, 4}, {TYPE_IMAGE, 4}};
  for (const PlainCase& c : cases) {
    cVar v;
    v.setType(c.type);
    EXPECT_EQ(v.alloc(), 1);
    EXPECT_EQ(v.dataSize(), c.size) << c.type;
    EXPECT_EQ(v.dataSize(1), c.size) << c.type;
    // Built with a count, since the zeros would otherwise end the text at its first byte.
    std::string zeros(c.size, '\0');
    EXPECT_EQ(std::memcmp(v.dataPtr(), zeros.data(), c.size), 0);
  }
}

TEST(Variables, SetDataCopiesOrClearsPlainValues) {
  cVar d;
  d.setType(TYPE_DOUBLE);
  double pi = 3.5;
  d.setData(&pi);  // allocates first
  EXPECT_EQ(*static_cast<double*>(d.dataPtr()), 3.5);
  d.setData(nullptr);
  EXPECT_EQ(*static_cast<double*>(d.dataPtr()), 0.0);
}

TEST(Variables, UnknownTypeGetsAnEmptyBlock) {
  cVar v;
  v.setType(TYPE_OLE);
  qoErrorClear();
  // alloc returns 1 even for a type it does not know, so the empty block and the message are the
  // only signs.
  EXPECT_EQ(v.alloc(), 1);
  EXPECT_EQ(v.dataSize(), 0u);
  EXPECT_STREQ(qoErrorGetMsg().data(), "Invalid type.");
}

TEST(Variables, RecordVariablesNeedTheirTable) {
  GlobalsHost services;
  FakeTable table;
  table.recordSize = 120;
  cVar v;
  v.setType(TYPE_REC);
  EXPECT_EQ(v.allocTable(&table), 1);
  EXPECT_EQ(v.dataSize(), 120u);
  EXPECT_EQ(static_cast<char*>(v.dataPtr())[1], ' ' + 1);  // the table's defaults
  qoErrorClear();
  // Asking again without a table fails and also drops the record block that allocTable had made.
  EXPECT_EQ(v.alloc(), 0);
  EXPECT_EQ(v.dataPtr(), nullptr);
  EXPECT_STREQ(qoErrorGetMsg().data(), "Type of 'rec' can not declared: No table");
  int value = 5;
  EXPECT_EQ(v.setData(&value), 1);  // nothing to write into
  EXPECT_EQ(v.dataPtr(), nullptr);
}

TEST(Variables, ObjectVariablesHoldHandles) {
  cVar v;
  v.setType(TYPE_EDIT);
  v.alloc();
  EXPECT_EQ(v.dataSize(), 4u);
  uint32_t handle = v.objectHandle();
  EXPECT_NE(handle, 0u);
  uint32_t stored;
  // The block holds the handle's number and not a pointer, which is why it is 4 bytes even where
  // pointers take 8.
  std::memcpy(&stored, v.dataPtr(), 4);
  EXPECT_EQ(stored, handle);
  cObjectRef* ref = static_cast<cObjectRef*>(v.object());
  ASSERT_NE(ref, nullptr);
  // For a control variable setData sets the name kept in the object and leaves the handle alone;
  // null takes the name away.
  v.setData("btnOK");
  EXPECT_STREQ(ref->name.data(), "btnOK");
  v.setData(nullptr);
  EXPECT_EQ(ref->name.data(), nullptr);
  // A handle resolves only as the type it was made for.
  EXPECT_EQ(varObjectGet(handle, TYPE_BUTTON), nullptr);
  v.freeData();
  // The size still reads 4 after the data is freed, so it does not tell whether an object exists;
  // looking up the handle does.
  EXPECT_EQ(v.dataSize(), 4u);
  EXPECT_EQ(varObjectGet(handle, TYPE_EDIT), nullptr);
}

TEST(Variables, ArrayVariables) {
  cVar strs;
  strs.setType(TYPE_STRS);
  strs.alloc();
  cArrayStr* texts = static_cast<cArrayStr*>(strs.object());
  ASSERT_NE(texts, nullptr);
  texts->append("one");
  uint32_t first = strs.objectHandle();
  strs.alloc();  // re-allocating deletes the old array and makes a new one
  // This also shows that the new array did not get the old handle number, or the lookup would find
  // it.
  EXPECT_EQ(varObjectGet(first, TYPE_STRS), nullptr);
  EXPECT_EQ(static_cast<cArrayStr*>(strs.object())->count(), 0);
  cVar ints;
  ints.setType(TYPE_INTS);
  ints.alloc();
  // TYPE_INTS is held in a cArrayBigInt. static_cast checks nothing at run time, so the class
  // named here must be the one that belongs to the type.
  EXPECT_NE(static_cast<cArrayBigInt*>(ints.object()), nullptr);
  cVar doubles;
  doubles.setType(TYPE_DOUBLES);
  doubles.alloc();
  EXPECT_NE(static_cast<cArrayDouble*>(doubles.object()), nullptr);
  EXPECT_EQ(varObjectGet(doubles.objectHandle(), TYPE_INTS), nullptr);
}

TEST(Variables, FileAndRegistryVariables) {
  const unsigned short types[] = {TYPE_FILE, TYPE_FILEIO, TYPE_REGISTRY};
  for (unsigned short type : types) {
    cVar v;
    v.setType(type);
    v.alloc();
    EXPECT_NE(v.object(), nullptr) << type;
    EXPECT_EQ(v.dataSize(), 4u);
  }
}

TEST(Variables, ReallocatingMakesANewObject) {
  cVar v;
  v.setType(TYPE_FOLDERDLG);
  v.alloc();
  static_cast<cDlgFolder*>(v.object())->comment = "pick";
  uint32_t first = v.objectHandle();
  v.alloc();
  EXPECT_EQ(varObjectGet(first, TYPE_FOLDERDLG), nullptr);
  EXPECT_EQ(static_cast<cDlgFolder*>(v.object())->comment.data(), nullptr);
  cVar s;
  s.setType(TYPE_CSTRING);
  s.alloc();
  // A cString variable takes the text into its object, unlike the folder dialog below, which
  // ignores a value.
  s.setData("text");
  EXPECT_STREQ(static_cast<cString*>(s.object())->data(), "text");
  // Other objects: a value cannot be copied over the handle; null empties
  // the object.
  cDlgFolder* folder = static_cast<cDlgFolder*>(v.object());
  folder->comment = "kept";
  uint32_t bogus = 12345;
  v.setData(&bogus);
  // Had the value been copied, the block would hold 12345 as its handle and the dialog would be
  // out of reach.
  EXPECT_EQ(v.object(), folder);
  EXPECT_STREQ(folder->comment.data(), "kept");
  v.setData(nullptr);
  EXPECT_NE(v.objectHandle(), 0u);
  // The object is fetched again and not read through folder, so the check holds whether it was
  // emptied in place or replaced.
  EXPECT_EQ(static_cast<cDlgFolder*>(v.object())->comment.data(), nullptr);
}

TEST(Variables, ListsOwnTheirVariables) {
  cVarList list;
  cVar* a = make(list, "B", TYPE_INT);
  make(list, "a", TYPE_INT);
  make(list, "A", TYPE_INT);
  EXPECT_EQ(list.count(), 3);
  EXPECT_EQ(list.get(0), a);
  EXPECT_EQ(list.get(3), nullptr);
  EXPECT_EQ(list.get(-1), nullptr);
  EXPECT_EQ(list.getIndex(a), 0);
  cVar outside;
  EXPECT_EQ(list.getIndex(&outside), -1);
  // Names are ordered by character code, capitals before small letters, so B, a, A becomes A, B,
  // a.
  list.sortByName();
  EXPECT_STREQ(list.get(0)->name(), "A");
  EXPECT_STREQ(list.get(1)->name(), "B");
  EXPECT_STREQ(list.get(2)->name(), "a");
  list.remove(0);
  EXPECT_EQ(list.count(), 2);
  list.removeAll();
  EXPECT_EQ(list.count(), 0);
  cVarList* heap = newVarList();
  // The variable has a type but was never allocated, so deleting the list must cope with an array
  // that was not made.
  heap->append()->setType(TYPE_STRS);
  deleteVarList(heap);
  // Null is accepted and does nothing.
  deleteVar(nullptr);
  deleteVar(newVar());
}

// Sets up one taken name of each kind, a global, a local and a table field, so that the message
// tells which check a name ran into.
class VarExists : public ::testing::Test {
 protected:
  void SetUp() override {
    make(globals, "total", TYPE_INT);
    make(locals, "count", TYPE_INT);
    table.named = {{"price", 3, 8, 0}};
    // dbIsVarExist is not passed the globals; it gets them from the host services, so they must be
    // attached before a test runs.
    services.globals = &globals;
  }

  GlobalsHost services;
  FakeTable table;
  cVarList globals;
  cVarList locals;
};

TEST_F(VarExists, ChecksInOrder) {
  qoErrorClear();
  EXPECT_EQ(dbIsVarExist("total", &locals, &table, nullptr, 0), 1);
  EXPECT_EQ(message(), "같은 이름의 공용 변수가 있습니다.");
  qoErrorClear();
  EXPECT_EQ(dbIsVarExist("price", &locals, &table, nullptr, 0), 1);
  EXPECT_EQ(message(), "변수의 이름이 잘못되었습니다.\n(같은 이름의 항목이 있음)");
  qoErrorClear();
  EXPECT_EQ(dbIsVarExist("count", &locals, &table, nullptr, 0), 1);
  EXPECT_EQ(message(), "같은 이름의 변수가 있습니다.");
  qoErrorClear();
  // A free name gives 0 and leaves no error pending; 1 means that the name cannot be used.
  EXPECT_EQ(dbIsVarExist("fresh", &locals, &table, nullptr, 0), 0);
  EXPECT_FALSE(qoErrorPending());
  // The storage engine's name check, with the name noted.
  EXPECT_EQ(dbIsVarExist("1fresh", &locals, &table, nullptr, 0), 1);
  EXPECT_EQ(message(), "항목명이나 변수명으로 쓰기에 적합하지 않습니다.\n항목명 : 1fresh");
}

TEST_F(VarExists, RenamingSkipsTheVariableItself) {
  // The fourth argument is the variable's present name and the last tells whether it is a global.
  // "total" is skipped as the global itself with 1, but with 0 it would be a local clashing with
  // that global.
  EXPECT_EQ(dbIsVarExist("total", &locals, nullptr, "total", 1), 0);
  EXPECT_EQ(dbIsVarExist("total", &locals, nullptr, "total", 0), 1);
  // The same the other way round: "count" is the local itself with 0, and with 1 a global that
  // would clash with it.
  EXPECT_EQ(dbIsVarExist("count", &locals, nullptr, "count", 0), 0);
  EXPECT_EQ(dbIsVarExist("count", &locals, nullptr, "count", 1), 1);
  // A field is reported even when no variable has the name.
  EXPECT_EQ(dbIsVarExist("price", nullptr, &table, "price", 0), 1);
}

}  // namespace
