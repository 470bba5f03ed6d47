/*
 * Gives each test a table of its own with five records, opened and ready, and puts the
 * process-wide state (errors, temporary folder, user, project stamp) into a known condition first.
 * SetUp makes the file, opens it through reopen() and then appends, since the appending needs the
 * open table. What a test writes into the dictionary goes by path, beside the open table.
 */
#include "action_table_fixture.h"

#include "core/error_state.h"
#include "core/value_type.h"
#include "language/actions/stored_automation.h"
#include "run_fixtures.h"
#include "services/app_info.h"
#include "storage/records/table_records.h"
#include "storage/tables/field.h"
#include "storage/tables/field_values.h"
#include "storage/tables/table_name.h"

void ActionTable::SetUp() {
  while (qoErrorSuppressed()) qoErrorStart();
  qoErrorClear();
  qoApp()->setTempDir((folder.path() + "/").c_str());
  qoApp()->setUser("", "");
  qoApp()->setProjectStamp("");
  path = makeTable("t.yb");
  reopen();
  appendRecords(*table, 5);
}

void ActionTable::TearDown() {
  // The table goes first, while its folder still exists: the folder is a member and is removed
  // after TearDown.
  table.reset();
  qoApp()->clearUserCancel();
  qoErrorClear();
}

std::string ActionTable::makeTable(const char* name) {
  cFldList list;
  struct Field {
    const char* name;
    uint16_t type;
    uint16_t width;
  } fields[] = {{"번호", TYPE_INT, 0}, {"값", TYPE_INT, 0}, {"이름", TYPE_STR, 10}};
  for (const Field& f : fields) {
    cFld* fld = list.append();
    fld->setName(f.name);
    fld->type = f.type;
    fld->width = f.width;
  }
  std::string file = folder / name;
  cTableName tableName(file.c_str());
  int bad = -1;
  EXPECT_TRUE(tableName.createTableEx(list, CREATE_NO_INDEX, 0, nullptr, &bad)) << errorMessage();
  return file;
}

void ActionTable::appendRecords(cTable& into, int count, int first) {
  std::string record(static_cast<size_t>(into.recSize()), '\0');
  for (int i = 0; i < count; ++i) {
    into.records().recNewDef(record.data());
    int32_t n = first + i;
    // Only field 0 is set here: count 3 with first 4 gives 4, 5, 6. The other fields keep what
    // recNewDef put there.
    into.values().fldSetValueNoTrigger(record.data(), 0, &n);
    ASSERT_EQ(into.records().recAppend(record.data(), 1, 0, nullptr, nullptr), 1) << errorMessage();
  }
}

int32_t ActionTable::intAt(cTable& of, long logical, int field) {
  std::string record(static_cast<size_t>(of.recSize()), '\0');
  EXPECT_EQ(of.records().recRead(record.data(), logical), 1) << errorMessage();
  int32_t v = 0;
  of.values().fldValue(record.data(), field, &v);
  return v;
}

void ActionTable::storeMacro(const char* name, const cMacro& macro) {
  ASSERT_EQ(dicSetMacro(path.c_str(), name, &macro), 1) << errorMessage();
}

void ActionTable::reopen() {
  // The assignment destroys the earlier cTable before the file is opened again, so references into
  // the old one end here.
  table = std::make_unique<cTable>();
  ASSERT_EQ(table->open(path.c_str()), 1) << errorMessage();
}

cAction* step(const char* name, const char* param, const char* jump) {
  auto* a = new cAction(name, param);
  a->setJump(jump);
  return a;
}
