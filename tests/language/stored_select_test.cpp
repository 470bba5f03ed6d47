// Selecting the records of a table file by a condition text, and finding a
// record by the value of a script variable, through the language.
#include <gtest/gtest.h>

#include <vector>

#include "core/value_arrays.h"
#include "core/value_type.h"
#include "language/record_find_var.h"
#include "language/run_procedures.h"
#include "language/variables.h"
#include "run_fixtures.h"
#include "stored_builtin_fixture.h"

namespace {

class StoredSelect : public StoredBuiltinRun {
 protected:
  // Lists the record numbers in the order the logical index shows them, so a test sees both which
  // records are selected and how they are arranged.
  std::vector<int32_t> order() const {
    std::vector<int32_t> out;
    for (int i = 0; i < table.logicalIndex()->count(); ++i) out.push_back((*table.logicalIndex())[i]);
    return out;
  }
};

TEST_F(StoredSelect, AConditionTextSelectsTheRecordsItHoldsFor) {
  // Records are numbered from 0, so the values above 4, which are 5, 7 and 9, sit in records 0, 2
  // and 4.
  for (int n : {5, 1, 7, 3, 9}) append(n, 0.5);
  long count = 0, count2 = 0;
  ASSERT_EQ(selectRecordsIf(&run, "N > 4", view, nullptr, &count, &count2, 0), 1) << errorMessage();
  EXPECT_EQ(count, 3);
  EXPECT_EQ(count2, -1);
  EXPECT_EQ(order(), (std::vector<int32_t>{0, 2, 4}));
  // Nothing holds, or the text does not compile: nothing is pushed.
  EXPECT_EQ(selectRecordsIf(&run, "N > 100", view, nullptr, &count, &count2, 0), 0);
  EXPECT_EQ(errorMessage().substr(0, 21), "해당 자료가 없습니다.");
  EXPECT_EQ(selectRecordsIf(&run, "N >", view, nullptr, &count, &count2, 0), 0);
  EXPECT_EQ(count, -1);
  // Only the first of the three calls pushed a selection, so a single unselect brings all five
  // records back.
  EXPECT_EQ(table.selected(), 1);
  ASSERT_EQ(table.unselect(), 1);
  EXPECT_EQ(order(), (std::vector<int32_t>{0, 1, 2, 3, 4}));
}

TEST_F(StoredSelect, AVariableSuppliesTheValueToFind) {
  // The value 7 is in records 2 and 4. Each search starts after the record it is given, so -1
  // finds 2, then 2 finds 4, and 4 finds nothing more.
  for (int n : {5, 1, 7, 3, 7}) append(n, 0.5);
  cVarList globals, locals;
  GlobalsHost host;
  host.globals = &globals;
  // The type is set before alloc because the size of the block depends on it; setData then fills
  // the block from value.
  auto declare = [](cVarList& list, const char* name, unsigned short type, const void* value) {
    cVar* v = list.append();
    v->setName(name);
    v->setType(type);
    v->alloc();
    v->setData(value);
  };
  int32_t seven = 7, three = 3;
  int64_t big = 7;
  declare(globals, "x", TYPE_INT, &three);
  declare(globals, "x", TYPE_INT, &seven);  // the last declared counts
  declare(locals, "y", TYPE_BIGINT, &big);
  // Starts at a number that no search here gives, so a result left unwritten would show.
  long out = -9;
  ASSERT_EQ(dbFindRecordWithVar(&table, -1, N, "x", &locals, 0, &out), 1) << errorMessage();
  EXPECT_EQ(out, 2);
  ASSERT_EQ(dbFindRecordWithVar(&table, 2, N, "x", &locals, 0, &out), 1);
  EXPECT_EQ(out, 4);
  // Running out of records is not an error: the call still returns 1 and out becomes -1. A return
  // of 0 is kept for a variable that cannot be used.
  ASSERT_EQ(dbFindRecordWithVar(&table, 4, N, "x", &locals, 0, &out), 1);
  EXPECT_EQ(out, -1);
  // The types are compared, not the values: y holds 7 as a big integer, which would fit the int
  // field, and is still refused.
  EXPECT_EQ(dbFindRecordWithVar(&table, -1, N, "y", &locals, 0, &out), 0);
  // Only the head of the message is compared, which leaves open what follows it.
  EXPECT_EQ(errorMessage().substr(0, 43), "Variable type is different from field type.");
  EXPECT_EQ(dbFindRecordWithVar(&table, -1, N, "zz", &locals, 0, &out), 0);
  EXPECT_EQ(errorMessage().substr(0, 39), "The variable name is not declared. - zz");
}

}  // namespace
