// Copying and pasting records through a macro on a real table: the current
// record or all records into another table file (made when missing, made
// anew, or emptied first), one table file into another, pasting a table
// file's records back, all of them or those a named condition holds for,
// and the result of a query document copied into a table file.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/error_state.h"
#include "language/actions/action.h"
#include "language/actions/macro.h"
#include "language/actions/table_macros.h"
#include "storage/dictionary/dictionary.h"
#include "storage/tables/query_document.h"
#include "storage/tables/table.h"
#include "tests/language/action_table_fixture.h"
#include "tests/language/run_fixtures.h"

namespace {

class ActionCopies : public ActionTable {
 protected:
  int runMacro(cMacro& macro) { return tableRunMacro(table.get(), &macro, nullptr, nullptr); }
  static std::string quoted(const std::string& text) { return "\"" + text + "\""; }
  std::vector<int32_t> numbersOf(const std::string& file) {
    cTable other;
    EXPECT_EQ(other.open(file.c_str()), 1) << errorMessage();
    std::vector<int32_t> numbers;
    for (long i = 0; i < other.entries(); ++i) numbers.push_back(intAt(other, i, 0));
    return numbers;
  }
  // A query document of the folder: the table, a condition, a sort.
  void writeQuery(const char* name, const char* table, const char* condition, const char* sort) {
    cQryList steps;
    cQry* from = steps.append();
    from->setAct(QRY_FILE);
    from->setParam(0, table);
    cQry* select = steps.append();
    select->setAct(QRY_SELECT);
    select->setParam(0, condition);
    cQry* order = steps.append();
    order->setAct(QRY_SORT);
    order->setParam(0, sort);
    ASSERT_EQ(cQueryFile((folder / name).c_str()).save(steps), 1) << errorMessage();
  }
  std::set<std::string> filesOfFolder() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
      names.insert(entry.path().filename().string());
    return names;
  }
};

TEST_F(ActionCopies, AMacroCopiesRecordsOutAndPastesThemBack) {
  // File names are found beside the table.
  std::string c = "c.yb", d = "d.yb";
  ASSERT_EQ(dicSetCond(path.c_str(), "큰것", "번호 > 4"), 1) << errorMessage();
  cMacro macro;
  macro.append(step("recGoTo", "-6;3"));
  // The current record into a table made anew, then all records appended.
  macro.append(step("recCopy", (quoted(c) + ";1;2").c_str()));
  macro.append(step("recCopy", (quoted(c) + ";0").c_str()));
  // One file into another (emptied first, made when missing).
  macro.append(step("recCopyEx", (quoted(c) + ";" + quoted(d) + ";1").c_str()));
  macro.append(step("recPaste", (quoted(d) + ";").c_str()));
  macro.append(step("recPaste", (quoted(d) + ";큰것").c_str()));
  ASSERT_EQ(runMacro(macro), 1) << errorMessage();
  EXPECT_EQ(numbersOf(folder / c), (std::vector<int32_t>{3, 1, 2, 3, 4, 5}));
  EXPECT_EQ(numbersOf(folder / d), (std::vector<int32_t>{3, 1, 2, 3, 4, 5}));
  std::vector<int32_t> all;
  for (long i = 0; i < table->entries(); ++i) all.push_back(number(i));
  EXPECT_EQ(all, (std::vector<int32_t>{1, 2, 3, 4, 5, 3, 1, 2, 3, 4, 5, 5}));
}

TEST_F(ActionCopies, CopyingAMissingTableFailsAndCopyingIntoItselfAnewIsRefused) {
  std::string missing = "none.yb";
  cMacro fromMissing;
  fromMissing.append(step("recCopyEx", (quoted(missing) + ";" + quoted("e.yb")).c_str()));
  EXPECT_EQ(runMacro(fromMissing), 0);
  cMacro ontoItself;
  ontoItself.append(step("recCopy", (quoted("T.YB") + ";0;2").c_str()));
  EXPECT_EQ(runMacro(ontoItself), 0);
  EXPECT_NE(errorMessage().find("자신의 서류는 자료 삭제를 할 수 없습니다."), std::string::npos) << errorMessage();
  EXPECT_EQ(table->entries(), 5);
  EXPECT_EQ(numbersOf(path), (std::vector<int32_t>{1, 2, 3, 4, 5}));
}

TEST_F(ActionCopies, AQuerysResultIsCopiedIntoATableFileInEachModeAndLeavesNoResultBehind) {
  writeQuery("big.yq", "t.yb", "번호 > 2", "번호^");
  writeQuery("none.yq", "t.yb", "번호 > 100", "번호");
  struct Case {
    const char* param;
    std::vector<int32_t> after;
  } cases[] = {
      // Made anew, appended to, replaced; names are expressions.
      {"\"big.yq\";\"r.yb\";2", {5, 4, 3}},
      {"\"big\" + \".yq\";\"r.yb\"", {5, 4, 3, 5, 4, 3}},
      {"\"big.yq\";\"r.yb\";1", {5, 4, 3}},
      // A query that finds nothing empties the target it replaces.
      {"\"none.yq\";\"r.yb\";1", {}},
  };
  std::set<std::string> before = filesOfFolder();
  before.insert({"r.yb", "r.DIC"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param);
    cMacro macro;
    macro.append(step("Query", c.param));
    ASSERT_EQ(runMacro(macro), 1) << errorMessage();
    EXPECT_EQ(numbersOf(folder / "r.yb"), c.after);
    std::set<std::string> now = filesOfFolder();
    now.insert({"r.yb", "r.DIC"});
    EXPECT_EQ(now, before) << "the result's temporary files are deleted";
  }
  // The table the query read is left as it was.
  EXPECT_EQ(numbersOf(path), (std::vector<int32_t>{1, 2, 3, 4, 5}));
  // No query document, or a query that gives no result: the action fails
  // and the target is not touched.
  writeQuery("broken.yq", "gone.yb", "번호 > 2", "번호");
  for (const char* param : {"\"nothere.yq\";\"r.yb\";2", "\"broken.yq\";\"r.yb\";2"}) {
    SCOPED_TRACE(param);
    cMacro macro;
    macro.append(step("Query", param));
    EXPECT_EQ(runMacro(macro), 0);
    EXPECT_EQ(numbersOf(folder / "r.yb"), std::vector<int32_t>{});
  }
  std::set<std::string> now = filesOfFolder();
  now.insert({"r.yb", "r.DIC"});
  before.insert("broken.yq");
  EXPECT_EQ(now, before);
}

}  // namespace
