// Procedures compiled from source and run by the interpreter over real
// table files: fields of every type read and written, text (blob) fields,
// write marks, neighbour records read from the file, parent fields found
// through the parent's primary-key index, what the compiler asks of the
// table, and the storage engine's link into the language.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/buffer.h"
#include "core/error_state.h"
#include "core/value_type.h"
#include "language/compiler/compiler.h"
#include "language/executor/executor.h"
#include "language/executor/run_context.h"
#include "language/executor/run_procedures.h"
#include "language/executor/stored_run_table.h"
#include "language/start/language_start.h"
#include "language/variables/variables.h"
#include "storage/indexes/index_file.h"
#include "storage/indexes/index_table_file.h"
#include "storage/records/record.h"
#include "storage/records/table_records.h"
#include "storage/relations/parent_list.h"
#include "storage/relations/parent_tables.h"
#include "storage/relations/table_relations.h"
#include "storage/tables/blob_values.h"
#include "storage/tables/language_link.h"
#include "storage/tables/table.h"
#include "storage/tables/table_format.h"
#include "tests/storage/open_table_fixture.h"

namespace {

using storage_test::OpenTable;

// Copies sizeof(T) bytes because a field's offset in the record need not be aligned for T. T has
// to match the field's stored width: int32_t on a TYPE_SHORT field would take in the bytes that
// follow it.
template <class T>
T valueAt(const char* record, const cFld* f) {
  T v;
  std::memcpy(&v, record + f->offset, sizeof(T));
  return v;
}
// Writes the raw bytes alone and sets no record flag, so the caller has to store the record
// itself. It suits filling records that makeRecords writes afterwards.
template <class T>
void putValue(char* record, const cFld* f, T v) {
  std::memcpy(record + f->offset, &v, sizeof(T));
}

// Each test builds its table with makeRecords, runs source text over it with runAll, and then
// reads the file again with stored, so the checks see what was written and not what the run held
// in memory.
class RunBinding : public OpenTable {
 protected:
  void SetUp() override {
    OpenTable::SetUp();
  }
  void TearDown() override {
    // The table is a member and outlives TearDown, so it is closed by hand before the base class
    // does its own teardown.
    table.close();
    OpenTable::TearDown();
  }

  // Creates a table at name with the fields and count zero records, opens
  // it, lets fill set each record, writes them and opens the table again.
  template <class Fill>
  void makeRecords(cTable& t, const std::string& name, cFldList& list, int count, int options, Fill fill) {
    cTableName tableName(path(name).c_str());
    int bad = -1;
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on with the
    // table as it stands. The first failure reported is therefore the one to look at.
    ASSERT_TRUE(tableName.createTableEx(list, static_cast<uint16_t>(options), 0, nullptr, &bad)) << message();
    ASSERT_TRUE(t.open(path(name).c_str())) << message();
    std::vector<char> records(static_cast<size_t>(t.recSize()) * count, 0);
    for (int i = 0; i < count; ++i) {
      char* record = t.recPtr(records.data(), i);
      // Defaults go in before fill, so fill sets only the fields a test cares about. The other way
      // round, the defaults could overwrite its values.
      t.records().recNewDef(record);
      fill(t, record, i);
    }
    // Written as new records first, then counted.
    if (count) {
      // With a count of 0 the buffer is empty, so the write is skipped and the table is left with
      // no records.
      ASSERT_TRUE(t.records().recWriteP(records.data(), 0, count)) << message();
    }
    ASSERT_TRUE(t.setFileEntries(count));
    t.close();
    if (!(options & CREATE_NO_INDEX)) {
      // The index files are built from the records already in the file, by path, while this table
      // object is closed. A table made with CREATE_NO_INDEX has none to rebuild.
      ASSERT_TRUE(fiRebuildIndexesOfFile(path(name).c_str(), FI_REBUILD_PRIMARY | FI_REBUILD_FIELDS)) << message();
    }
    ASSERT_TRUE(t.open(path(name).c_str())) << message();
  }

  // The source is compiled against run, so the table must already be open with its fields. Earlier
  // errors are cleared first so that message() speaks of this compile. A failure is recorded but
  // does not stop the test; the buffer is returned either way.
  cBuffer compile(const char* source, int flags = 0) {
    cBuffer code;
    qoErrorClear();
    EXPECT_EQ(runCompile(&code, source, &run, nullptr, 0, flags, nullptr), 1) << source << ": " << message();
    return code;
  }

  // Runs the program on every record with a window of windowSize records
  // and writes back the records it changed, as a run over the table does.
  // Returns 1 when every record ran.
  int runAll(const char* source, int windowSize = 1000, int flags = 0) {
    cBuffer code = compile(source, flags);
    // An empty buffer is taken as a compile that failed, which compile has already reported.
    if (code.size() == 0) return 0;
    cExecutor ex;
    if (!ex.setCode(code.pointer(), static_cast<size_t>(code.size()))) return 0;
    ex.setTable(&run);
    long n = table.entries();
    std::vector<char> window(static_cast<size_t>(table.recSize()) * windowSize);
    // Five records with a windowSize of 2 give windows starting at 0, 2 and 4, holding 2, 2 and 1
    // records. The one buffer is used again for each window.
    for (long first = 0; first < n; first += windowSize) {
      long count = std::min<long>(windowSize, n - first);
      if (table.records().recRead(window.data(), first, count) != count) return 0;
      ex.setRecordWindow(window.data(), static_cast<int32_t>(first), static_cast<int32_t>(count));
      for (long i = 0; i < count; ++i) {
        // tryRunAt takes the place within the window and returns nonzero on failure, while the
        // write below needs the record's number in the table, first + i. A failure ends the run at
        // once; records written before it stay written.
        if (ex.tryRunAt(static_cast<int32_t>(i))) return 0;
        char* record = table.recPtr(window.data(), i);
        // Only records the program marked as changed are written. This happens before the next
        // record runs, so a later record that reads an earlier one from the file finds its new
        // values.
        if (recflagHas(record, RECFLAG_CHANGED) && !recWriteLogical(&table, record, first + i, 1)) return 0;
      }
    }
    // The marks gather over the whole run: when only record 2 of 4 writes a field, the mark is
    // still there after record 3. A run that stops early leaves the member with its former value.
    resultFlags = ex.resultFlags();
    return 1;
  }

  std::vector<char> stored(cTable& t, long logical) {
    std::vector<char> record(static_cast<size_t>(t.recSize()));
    EXPECT_TRUE(t.records().recRead(record.data(), logical)) << message();
    return record;
  }
  const cFld* fld(cTable& t, const char* name) { return t.getFld(t.fldNo(name)); }

  // Must stay declared ahead of run, since members are built in order of declaration and run is
  // built from this one. The same run object goes on serving after makeRecords closes and opens
  // the table again.
  cTable table;
  // The language's view of the table.
  cStoredRunTable run{table};
  uint32_t resultFlags = 0;
};

// The statements run in order and see each other's results. N becomes 11, 21 and 31 before it is
// compared with 15, so BO is set in records 1 and 2 only, and COPY takes NAME after it was cut to
// its width.
TEST_F(RunBinding, FieldsOfEveryTypeAreReadAndWrittenInTheFile) {
  cFldList list;
  addField(list, "N", TYPE_INT);
  addField(list, "BIG", TYPE_BIGINT);
  addField(list, "R", TYPE_DOUBLE, 10);
  addField(list, "DT", TYPE_DATE);
  addField(list, "TM", TYPE_TIME);
  addField(list, "SH", TYPE_SHORT);
  addField(list, "BO", TYPE_BOOL);
  addField(list, "NAME", TYPE_STR, 6);
  addField(list, "COPY", TYPE_STR, 10);
  makeRecords(table, "t.yb", list, 3, 0, [&](cTable& t, char* r, int i) {
    putValue<int32_t>(r, fld(t, "N"), i + 1);
    // Five thousand million does not fit in 32 bits, so a value cut short on the way in or out
    // would show.
    putValue<int64_t>(r, fld(t, "BIG"), 5000000000LL + i);
    putValue<double>(r, fld(t, "R"), 1.5 * (i + 1));
    putValue<int32_t>(r, fld(t, "DT"), 20261231);
    putValue<int32_t>(r, fld(t, "TM"), 235900);
    putValue<int16_t>(r, fld(t, "SH"), static_cast<int16_t>(10 * i));
    std::memcpy(r + fld(t, "NAME")->offset, "ab    ", 6);
  });
  ASSERT_EQ(runAll("N = N * 10 + 1; BIG = BIG * 2; R = R / 2; DT = DT + 1; TM = TM + 60; SH = 7;"
                   "if (N > 15) BO = 1; NAME = \"가나다라\"; COPY = NAME + \"z\";"),
            1)
      << message();
  for (int i = 0; i < 3; ++i) {
    std::vector<char> r = stored(table, i);
    EXPECT_EQ(valueAt<int32_t>(r.data(), fld(table, "N")), (i + 1) * 10 + 1);
    EXPECT_EQ(valueAt<int64_t>(r.data(), fld(table, "BIG")), 2 * (5000000000LL + i));
    EXPECT_DOUBLE_EQ(valueAt<double>(r.data(), fld(table, "R")), 0.75 * (i + 1));
    // Dates are numbers of the form year, month, day, but adding 1 moves by a calendar day:
    // 20261231 becomes 20270101, not 20261232.
    EXPECT_EQ(valueAt<int32_t>(r.data(), fld(table, "DT")), 20270101);
    // The added 60 counts as seconds: 23:59:00 plus one minute passes midnight and wraps to 0, and
    // the date field is not carried along.
    EXPECT_EQ(valueAt<int32_t>(r.data(), fld(table, "TM")), 0);
    EXPECT_EQ(valueAt<int16_t>(r.data(), fld(table, "SH")), 7);
    EXPECT_EQ(r[static_cast<size_t>(fld(table, "BO")->offset)], i >= 1 ? 1 : 0);
    // A Hangul syllable takes two bytes here, so the 6 bytes of NAME keep three of the four
    // syllables. COPY then holds those 6 bytes, the z and a zero byte.
    EXPECT_EQ(std::string(r.data() + fld(table, "NAME")->offset, 6), std::string("가나다", 6));
    EXPECT_EQ(std::string(r.data() + fld(table, "COPY")->offset, 8), std::string("가나다z\0\0", 8));
    // Buffer-only flags never reach the file.
    std::vector<char> raw(static_cast<size_t>(table.recSize()));
    // Byte 0 of a record holds its flags. The run marked the record as changed in the buffer, and
    // the physical read shows that the mark was not stored.
    ASSERT_EQ(recReadPhysical(&table, raw.data(), i, 1), 1);
    EXPECT_EQ(raw[0], 0);
  }
}

TEST_F(RunBinding, TextFieldsReadTheirBlobText) {
  cFldList list;
  addField(list, "N", TYPE_INT);
  addField(list, "MEMO", TYPE_TEXT);
  addField(list, "NAME", TYPE_STR, 8);
  makeRecords(table, "t.yb", list, 3, CREATE_NO_INDEX, [&](cTable& t, char* r, int i) {
    const char* texts[] = {"hello world", "", "짧음"};
    int32_t offset = 0;
    // The record holds only the blob's offset, not the text. An empty text gets no blob and leaves
    // the offset at 0, which the run reads back as an empty string.
    if (*texts[i]) offset = t.blobs().blobNew(BLOB_TEXT, texts[i], static_cast<int32_t>(std::strlen(texts[i])));
    putValue<int32_t>(r, fld(t, "MEMO"), offset);
  });
  ASSERT_EQ(runAll("문자 s; NAME = MEMO; s = MEMO; if (s == \"짧음\") N = 7;"), 1) << message();
  // These are compared as 8 raw bytes, so the zero padding is part of the expected value. The 11
  // characters of the first text are cut to the 8 that NAME holds.
  const char* expected[] = {"hello wo", "\0\0\0\0\0\0\0\0", "짧음\0\0\0\0"};
  for (int i = 0; i < 3; ++i) {
    std::vector<char> r = stored(table, i);
    EXPECT_EQ(std::string(r.data() + fld(table, "NAME")->offset, 8), std::string(expected[i], 8)) << i;
    EXPECT_EQ(valueAt<int32_t>(r.data(), fld(table, "N")), i == 2 ? 7 : 0);
  }
  cString text;
  std::vector<char> first = stored(table, 0);
  // Read through fieldText, the text comes back whole, since no field width limits it.
  EXPECT_EQ(run.fieldText(first.data(), table.fldNo("MEMO"), &text), 1);
  EXPECT_STREQ(text.data(), "hello world");
}

TEST_F(RunBinding, WriteMarksFollowTheFieldsFlags) {
  cFldList list;
  addField(list, "N", TYPE_INT);
  addField(list, "IX", TYPE_INT, 0, FLD_INDEX);
  addField(list, "LK", TYPE_INT, 0, FLD_LINK);
  makeRecords(table, "t.yb", list, 4, 0, [&](cTable& t, char* r, int i) { putValue<int32_t>(r, fld(t, "N"), i); });
  struct Case {
    const char* source;
    uint32_t flags;
  };
  // The cases run in this order on the same records, and each leaves its changes for the next.
  // After the second, record 2 has N = 5, so the third copies 5 into its IX; record 3 still gets
  // 3. Each run has a new executor, so marks do not carry over.
  const Case cases[] = {
      {"정수 x; x = N;", 0},
      {"if (N == 2) N = 5;", RUN_FIELD_WRITTEN},
      {"IX = N;", RUN_FIELD_WRITTEN | RUN_INDEXED_WRITTEN},
      {"LK = 1;", RUN_FIELD_WRITTEN | RUN_LINK_WRITTEN},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(runAll(c.source), 1) << c.source << ": " << message();
    EXPECT_EQ(resultFlags, c.flags) << c.source;
  }
  EXPECT_EQ(valueAt<int32_t>(stored(table, 2).data(), fld(table, "N")), 5);
  EXPECT_EQ(valueAt<int32_t>(stored(table, 3).data(), fld(table, "IX")), 3);
}

TEST_F(RunBinding, NeighboursOutsideTheWindowComeFromTheFile) {
  cFldList list;
  addField(list, "N", TYPE_INT);
  addField(list, "PREVN", TYPE_INT);
  addField(list, "NEXTN", TYPE_INT);
  addField(list, "LASTPOS", TYPE_INT);
  makeRecords(table, "t.yb", list, 5, CREATE_NO_INDEX,
              [&](cTable& t, char* r, int i) { putValue<int32_t>(r, fld(t, "N"), (i + 1) * 100); });
  // A window of two records: every other neighbour lies outside it.
  ASSERT_EQ(runAll("PREVN = 앞.N; NEXTN = 다음.N; LASTPOS = 끝;", 2), 1) << message();
  for (int i = 0; i < 5; ++i) {
    std::vector<char> r = stored(table, i);
    EXPECT_EQ(valueAt<int32_t>(r.data(), fld(table, "PREVN")), i * 100) << i;
    // Past either end of the table a neighbour's field reads as 0: record 0 has no previous record
    // and record 4 no next one.
    EXPECT_EQ(valueAt<int32_t>(r.data(), fld(table, "NEXTN")), i < 4 ? (i + 2) * 100 : 0) << i;
    EXPECT_EQ(valueAt<int32_t>(r.data(), fld(table, "LASTPOS")), 5);
  }
}

TEST_F(RunBinding, RecordVariablesTakeTheTablesLayoutAndDefaults) {
  cFldList list;
  addField(list, "N", TYPE_INT);
  addField(list, "DT", TYPE_DATE);
  addField(list, "M", TYPE_INT);
  makeRecords(table, "t.yb", list, 2, CREATE_NO_INDEX, [&](cTable&, char*, int) {});
  // A new record's date is empty; its integer is 0.
  ASSERT_EQ(runAll("rec r; r.N = 5; N = r.N + r.M; if (r.DT == r.DT) M = 1;"), 1) << message();
  std::vector<char> r = stored(table, 1);
  EXPECT_EQ(valueAt<int32_t>(r.data(), fld(table, "N")), 5);
  EXPECT_EQ(valueAt<int32_t>(r.data(), fld(table, "M")), 1);
}

TEST_F(RunBinding, TheCompilersQuestionsAreAnsweredFromTheTable) {
  cFldList list;
  addField(list, "N", TYPE_INT, 0, FLD_PRIMARY);
  addField(list, "이름", TYPE_STR, 12);
  makeRecords(table, "t.yb", list, 0, 0, [&](cTable&, char*, int) {});
  RunField info;
  ASSERT_EQ(run.findField("이름", &info), 1);
  // Field numbers count from 0 in the order the fields were added, so the second field is number
  // 1.
  EXPECT_EQ(info.number, 1);
  EXPECT_EQ(info.type, TYPE_STR);
  EXPECT_EQ(info.width, 12);
  EXPECT_EQ(info.offset, fld(table, "이름")->offset);
  EXPECT_EQ(run.findField("n", &info), 0);  // names compare exactly
  ASSERT_EQ(run.findField("N", &info), 1);
  EXPECT_EQ(info.flags, FLD_PRIMARY);
  EXPECT_EQ(run.recSize(), table.recSize());
  // Filled with 'x' so that a newRecord which left the key untouched would not pass by luck.
  std::vector<char> record(static_cast<size_t>(table.recSize()), 'x');
  ASSERT_EQ(run.newRecord(record.data()), 1);
  EXPECT_EQ(valueAt<int32_t>(record.data(), fld(table, "N")), QO_EMPTY_INT);  // a key starts empty
  // 0 means the name is free for a variable. 1 covers both a name that cannot be one, such as one
  // starting with a digit, and a name already taken by a field of the table.
  EXPECT_EQ(dbIsVarExist("합계_1", nullptr, &run, nullptr, 0), 0);
  EXPECT_EQ(dbIsVarExist("1합계", nullptr, &run, nullptr, 0), 1);
  EXPECT_EQ(dbIsVarExist("이름", nullptr, &run, nullptr, 0), 1);
  EXPECT_EQ(head(), "변수의 이름이 잘못되었습니다.");
  int parentNo = -1;
  EXPECT_EQ(run.findParent("P.YB", &parentNo), 0);
  EXPECT_EQ(head(), "어미서류가 없습니다.");
}

TEST_F(RunBinding, TheStorageLinkRunsOnTheTablesRecords) {
  // The library's start put the language's link in the storage engine's hands.
  cLanguageLink& link = languageLink();
  ASSERT_EQ(&link, &storageLanguageLink());
  cFldList list;
  addField(list, "N", TYPE_INT);
  addField(list, "V", TYPE_INT);
  makeRecords(table, "t.yb", list, 3, CREATE_NO_INDEX,
              [&](cTable& t, char* r, int i) { putValue<int32_t>(r, fld(t, "N"), i + 1); });
  std::vector<char> buffer = stored(table, 1);
  // The calls below share one buffer and build on each other: V goes to 5, then to N, which is 2
  // in record 1, then the condition tests that 2, and the trigger makes it 20.
  ASSERT_EQ(link.runCompiledOnRecord(&table, compile("V = 5;"), 1, buffer.data()), 1) << message();
  EXPECT_EQ(valueAt<int32_t>(buffer.data(), fld(table, "V")), 5);
  EXPECT_TRUE(recflagHas(buffer.data(), RECFLAG_CHANGED));
  ASSERT_EQ(link.runTextOnRecord(&table, "V = N;", 1, buffer.data()), 1) << message();
  EXPECT_EQ(valueAt<int32_t>(buffer.data(), fld(table, "V")), 2);
  int result = 0;
  // The return value tells only that the condition could be run; whether it held comes back in
  // result.
  ASSERT_EQ(link.runConditionOnRecord(&table, "V == 2", 1, buffer.data(), &result), 1) << message();
  EXPECT_EQ(result, 1);

  cBuffer trigger;
  ASSERT_EQ(link.compileTrigger(&table, "V = N * 10;", trigger), 1) << message();
  ASSERT_EQ(link.runCompiledOnRecord(&table, trigger, 1, buffer.data()), 1) << message();
  EXPECT_EQ(valueAt<int32_t>(buffer.data(), fld(table, "V")), 20);
  EXPECT_TRUE(link.isKeyword("정수"));
  EXPECT_FALSE(link.isKeyword("N"));
  // Only the caller's buffer changed.
  EXPECT_EQ(valueAt<int32_t>(stored(table, 1).data(), fld(table, "V")), 0);
}

TEST_F(RunBinding, AProcedureTextRunsOverTheWholeTable) {
  cFldList list;
  addField(list, "N", TYPE_INT);
  addField(list, "V", TYPE_INT);
  addField(list, "IX", TYPE_INT, 0, FLD_INDEX);
  const int count = 2500;
  makeRecords(table, "t.yb", list, count, 0, [&](cTable& t, char* r, int i) { putValue<int32_t>(r, fld(t, "N"), i); });
  cRunContext context;
  context.table = &run;
  int32_t position = -1;
  ASSERT_EQ(procRunTextAll("V = N * 3; IX = N % 10;", &context, &position), 1) << message();
  EXPECT_EQ(context.flags, static_cast<uint32_t>(RUN_FIELD_WRITTEN | RUN_INDEXED_WRITTEN));
  // Takes the first and last records and those on both sides of 1000 and 2000, where a run working
  // in blocks of a thousand would show a wrong record number.
  for (int i : {0, 999, 1000, 1999, 2000, 2499}) {
    std::vector<char> r = stored(table, i);
    EXPECT_EQ(valueAt<int32_t>(r.data(), fld(table, "V")), i * 3) << i;
    EXPECT_EQ(valueAt<int32_t>(r.data(), fld(table, "IX")), i % 10) << i;
  }
  // The field index of IX was rebuilt from the new values.
  HFILE index = fiOpenRead(table.path(), table.fldNo("IX"), INDEX_FIELD);
  ASSERT_NE(index, nullptr) << message();
  cArrayInt found;
  int32_t seven = 7;
  // The key is passed as raw bytes, so it has to be an int32_t like the field. One record in ten
  // has N % 10 equal to 7, which makes 250 entries for 2500 records.
  EXPECT_EQ(fiFindAll(index, &seven, found, 0), 1);
  fiClose(index);
  EXPECT_EQ(found.count(), count / 10);
}

// A child table C.YB whose link field PK points into P.YB, keyed by CODE.
class ParentRun : public RunBinding {
 protected:
  void SetUp() override {
    RunBinding::SetUp();
    cFldList parentFields;
    addField(parentFields, "CODE", TYPE_INT, 0, FLD_PRIMARY);
    addField(parentFields, "QTY", TYPE_INT);
    addField(parentFields, "LABEL", TYPE_STR, 6);
    // The codes are out of order on purpose of the lookup: code 10 is physical record 1, so taking
    // a record's position for its key order would give the wrong parent.
    const int codes[] = {30, 10, 20};
    makeRecords(parent, "P.YB", parentFields, 3, 0, [&](cTable& t, char* r, int i) {
      putValue<int32_t>(r, fld(t, "CODE"), codes[i]);
      putValue<int32_t>(r, fld(t, "QTY"), codes[i] + 1);
      std::memcpy(r + fld(t, "LABEL")->offset, i == 1 ? "ten   " : "other ", 6);
    });
    // Closed here so that a run has to open P.YB for itself through the child's parent list.
    parent.close();
    cFldList childFields;
    addField(childFields, "N", TYPE_INT);
    addField(childFields, "PK", TYPE_INT, 0, FLD_LINK);
    addField(childFields, "NAME", TYPE_STR, 6);
    // Children of 10, 20, none (empty link) and a code no parent has.
    const int links[] = {10, 20, QO_EMPTY_INT, 99};
    makeRecords(table, "C.YB", childFields, 4, CREATE_NO_INDEX,
                [&](cTable& t, char* r, int i) { putValue<int32_t>(r, fld(t, "PK"), links[i]); });
    cParentList parents;
    cParentItem* item = new cParentItem;
    item->name = "P.YB";
    item->indexNo = 0;
    item->linkFields.append("PK");
    parents.append(item);
    ASSERT_EQ(parents.save(path("C.YB").c_str()), 1) << message();
    // As the single user who makes a link does, the open table reads its
    // lists again.
    ASSERT_EQ(tableRelations().reload(&table), 1) << message();
  }
  // Opens the file anew instead of using the table the run may still hold, so it sees only what
  // was really written. The number is the physical one, in the order SetUp wrote the records: 0 is
  // code 30.
  int32_t parentQty(long physical) {
    cTable p;
    EXPECT_TRUE(p.open(path("P.YB").c_str()));
    std::vector<char> r(static_cast<size_t>(p.recSize()));
    EXPECT_EQ(recReadPhysical(&p, r.data(), physical, 1), 1);
    return valueAt<int32_t>(r.data(), fld(p, "QTY"));
  }
  cTable parent;
};

TEST_F(ParentRun, ParentFieldsAreFoundThroughTheKeyIndex) {
  ASSERT_EQ(runAll("N = P.QTY; NAME = P.LABEL;"), 1) << message();
  // Each parent has QTY = CODE + 1, so the links 10 and 20 give 11 and 21. Neither the empty link
  // nor 99 stops the run.
  const int32_t expected[] = {11, 21, 0, 0};  // a missing parent reads as zero bytes
  for (int i = 0; i < 4; ++i) {
    std::vector<char> r = stored(table, i);
    EXPECT_EQ(valueAt<int32_t>(r.data(), fld(table, "N")), expected[i]) << i;
  }
  EXPECT_EQ(std::string(stored(table, 0).data() + fld(table, "NAME")->offset, 6), "ten   ");
  // The run left the parent table in the child's slot 0.
  ASSERT_NE(table.parents().parentTable(0), nullptr);
  EXPECT_STREQ(table.parents().parentTable(0)->path(), path("P.YB").c_str());
}

TEST_F(ParentRun, ParentWritesGoBackToTheParentFile) {
  // runAll writes back records of the child table only, so the changes to P.YB have to come from
  // the executor's own work.
  ASSERT_EQ(runAll("P.QTY = P.QTY * 2;"), 1) << message();
  // Physical records of P: 30, 10, 20. The children of 10 and 20 doubled
  // theirs; 30 has no child; the empty and missing links wrote nothing.
  EXPECT_EQ(parentQty(0), 31);
  EXPECT_EQ(parentQty(1), 22);
  EXPECT_EQ(parentQty(2), 42);
}

TEST_F(ParentRun, ParentsAreNamedByTheParentList) {
  int parentNo = -1;
  // The parent's name is matched without regard to case, unlike field names, which compare
  // exactly.
  EXPECT_EQ(relGetParentNo(&table, "p.yb", &parentNo), 1);
  EXPECT_EQ(parentNo, 0);
  EXPECT_EQ(relGetParentNo(&table, "Q.YB", &parentNo), 0);
  EXPECT_EQ(head(), "어미서류가 아닙니다.");
  cString full;
  ASSERT_EQ(relParentFullName(&table, 0, full), 1);
  EXPECT_STREQ(full.data(), path("P.YB").c_str());
  // The list holds a single parent, so 1 is already past its end and must fail with an error
  // instead of giving a name.
  EXPECT_EQ(relParentFullName(&table, 1, full), 0);
  EXPECT_EQ(head(), "어미서류 정보가 없습니다.");
}

TEST_F(ParentRun, AMissingParentTableStopsTheRun) {
  // Compiled while P.YB still exists, so that the failure below comes from running the code and
  // not from compiling it.
  cBuffer code = compile("N = P.QTY;");
  ASSERT_GT(code.size(), 0);
  table.close();
  std::filesystem::remove(path("P.YB"));
  // The child opens and its records can be read without the parent. The error comes only when the
  // program asks for P.QTY, and tryRunAt then returns 1.
  ASSERT_TRUE(table.open(path("C.YB").c_str()));
  cExecutor ex;
  ASSERT_EQ(ex.setCode(code.pointer(), static_cast<size_t>(code.size())), 1);
  ex.setTable(&run);
  std::vector<char> window(static_cast<size_t>(table.recSize()));
  ASSERT_TRUE(table.records().recRead(window.data(), 0));
  ex.setRecordWindow(window.data(), 0, 1);
  EXPECT_EQ(ex.tryRunAt(0), 1);
  EXPECT_EQ(head(), "Can not open parent table '" + path("P.YB") + "'.");
}

}  // namespace
