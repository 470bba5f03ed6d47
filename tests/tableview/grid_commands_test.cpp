// Commands other windows send the grid: sorting by a list of fields, in
// the grid's order or in the file itself, and the table's backup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "language/actions/action.h"
#include "language/actions/macro.h"
#include "language/actions/stored_automation.h"
#include "language/variables/variables.h"
#include "language/host/language_host.h"
#include "platform/window/keys.h"
#include "shell/view_language_host.h"
#include "storage/dictionary/dictionary.h"
#include "storage/records/record.h"
#include "storage/records/table_records.h"
#include "storage/sorting/record_search.h"
#include "storage/tables/field.h"
#include "storage/tables/table_format.h"
#include "storage/tables/table_header_words.h"
#include "storage/tables/table_name.h"
#include "tests/tableview/grid_alone_fixture.h"
#include "tests/tableview/grid_printer_fixture.h"

namespace gridtest {
namespace {

using formtest::text;

class GridCommands : public GridAlone {
 protected:
  std::vector<std::string> storedNames() {
    std::vector<std::string> out;
    for (long n = 0; n < storedCount(); ++n) out.push_back(stored(n, 0));
    return out;
  }
};

TEST_F(GridCommands, ASortListOrdersTheGridOrTheFile) {
  ASSERT_NE(open({{"Kim", 31}, {"Lee", 42}, {"Park", 27}, {"Ahn", 42}}), nullptr) << message();
  const int32_t byAgeThenName[] = {1, 0};
  const int32_t descendingThenAscending[] = {-1, 1};
  DOCSORTLIST list;
  list.fields = byAgeThenName;
  list.orders = descendingThenAscending;
  list.count = 2;
  press(VK_DOWN);
  EXPECT_EQ(send(DOC_SORTFIELDS, 0, reinterpret_cast<LPARAM>(&list)), 1);
  EXPECT_EQ(names(), (std::vector<std::string>{"Ahn", "Lee", "Kim", "Park"}));
  EXPECT_EQ(current(), 0);  // the grid starts again at the top
  EXPECT_EQ(storedNames(), (std::vector<std::string>{"Kim", "Lee", "Park", "Ahn"}));

  // The file itself, ascending without orders, after the backup the table
  // asks for before a sort.
  ASSERT_TRUE(dbSetBackupFlag(&table, BACKUP_SORT));
  const int32_t byName[] = {0};
  DOCSORTLIST plain;
  plain.fields = byName;
  plain.count = 1;
  EXPECT_EQ(send(DOC_SORTFIELDS, 1, reinterpret_cast<LPARAM>(&plain)), 1);
  EXPECT_EQ(storedNames(), (std::vector<std::string>{"Ahn", "Kim", "Lee", "Park"}));
  EXPECT_TRUE(folder.exists("people.~YB"));
}

TEST_F(GridCommands, AQuickSelectionKeepsTheRecordsWhoseFieldMatches) {
  ASSERT_NE(open({{"Kim", 31}, {"Lee", 42}, {"Park", 27}, {"lee", 50}}), nullptr) << message();
  cFindRequest find;
  find.text = "LEE";
  find.field = "NAME";
  find.flags = 12;  // the whole value, case ignored
  press(VK_DOWN);
  EXPECT_EQ(send(DOC_SELECTQUICK, 0, reinterpret_cast<LPARAM>(&find)), 0);
  EXPECT_EQ(grid->entries(), 2);
  EXPECT_EQ(current(), 0);
  EXPECT_EQ(names(), (std::vector<std::string>{"Lee", "lee"}));
  EXPECT_NE(std::find(notes.begin(), notes.end(), int(NOTI_SELECTED)), notes.end());
}

TEST_F(GridCommands, WithoutASortListTheMessageBacksTheTableUp) {
  ASSERT_NE(open(), nullptr) << message();
  EXPECT_FALSE(folder.exists("people.~YB"));
  EXPECT_EQ(send(DOC_BACKUP), 1);
  EXPECT_TRUE(folder.exists("people.~YB"));
  EXPECT_EQ(storedNames(), (std::vector<std::string>{"Kim", "Lee", "Park"}));
}


TEST_F(GridCommands, ActionsRunOnTheGridsRecords) {
  ASSERT_NE(open(), nullptr) << message();
  ASSERT_EQ(dicSetProc(tablePathText.c_str(), "Older", "AGE = AGE + 1;"), 1);
  auto run = [&](const char* name, const char* param) {
    cAction action(name, param);
    return grid->actionRunner.runAction(&action, 0);
  };
  // On the current record the change waits for the commit.
  EXPECT_EQ(run("Proc", "Older;1"), 1) << message();
  EXPECT_EQ(grid->recStatus(), REC_WRITING);
  EXPECT_EQ(stored(0, 1), "31");
  press(VK_DOWN);
  EXPECT_EQ(stored(0, 1), "32");
  // On all records it is written at once.
  EXPECT_EQ(run("Proc", "Older"), 1) << message();
  EXPECT_EQ(stored(0, 1), "33");
  EXPECT_EQ(stored(2, 1), "28");

  struct Move {
    const char* param;
    long to;
  };
  const Move moves[] = {{"-6;3", 2}, {"-2;0", 1}, {"-3;1", 2}, {"-4", 2}, {"-5", 3}, {"-1", 0}, {"-6;10", 3}};
  for (const Move& m : moves) {
    EXPECT_EQ(run("recGoTo", m.param), 1);
    EXPECT_EQ(current(), m.to) << m.param;
  }
  // Only forms set the focus on objects.
  EXPECT_EQ(run(text(_GetActionName(ACT_OBJ_SET_FOCUS)).c_str(), "NAME"), 0);
  EXPECT_EQ(text(qoErrorGetMsg()), text(_GetActionNameKor(ACT_OBJ_SET_FOCUS)) + kMsgActionUnusableSeparator + kMsgGridActionUnusableTail);
  // DelRec with 1 takes the current record only.
  EXPECT_EQ(run("recGoTo", "-6;2"), 1);
  EXPECT_EQ(run("DelRec", "1"), 1) << message();
  std::vector<char> buffer(static_cast<size_t>(table.recSize()));
  table.records().recRead(buffer.data(), 0);
  EXPECT_FALSE(recflagHas(buffer.data(), RECFLAG_DELETED));
  table.records().recRead(buffer.data(), 1);
  EXPECT_TRUE(recflagHas(buffer.data(), RECFLAG_DELETED));
}

TEST_F(GridCommands, MacrosRunStepByStepAndAreFoundInTheTable) {
  ASSERT_NE(open(), nullptr) << message();
  cMacro macro;
  macro.append(new cAction("recGoTo", "-6;2"));
  macro.append(new cAction("StopMacro", ""));
  macro.append(new cAction("recGoTo", "-6;3"));
  EXPECT_EQ(send(DOC_RUNMACRO, 0, reinterpret_cast<LPARAM>(&macro)), 1);
  EXPECT_EQ(current(), 1);
  ASSERT_EQ(dicSetMacro(tablePathText.c_str(), "ToLast", &macro), 1);
  cAction byName("Macro", "ToLast");
  press(VK_UP);
  EXPECT_EQ(send(DOC_RUNACTION, 0, reinterpret_cast<LPARAM>(&byName)), 1);
  EXPECT_EQ(current(), 1);
  cAction missing("Macro", "NoSuch");
  EXPECT_EQ(grid->actionRunner.runAction(&missing, 0), 0);
  EXPECT_EQ(text(qoErrorGetMsg()), kMsgMacroNotInTable);
}

// The application's globals for a test: the Find action looks its value up
// there.
class GlobalsOfTest : public cShellLanguageHost {
 public:
  GlobalsOfTest() : before_(setLanguageHost(this)) {}
  ~GlobalsOfTest() override { setLanguageHost(before_); }
  cVarList* globalVariables() override { return &globals; }
  cVarList globals;

 private:
  cLanguageHost* before_;
};

TEST_F(GridCommands, AFindInAMacroMovesToTheRecordOrContinuesAtTheJumpLabel) {
  ASSERT_NE(open(), nullptr) << message();  // Kim 31, Lee 42, Park 27
  GlobalsOfTest host;
  cVar* wanted = host.globals.append();
  wanted->setName("WHO");
  wanted->setType(TYPE_INT);
  wanted->alloc();
  // Find from the first record on AGE; found: stop there; not found: on at
  // the label "MISS", which goes to the second record.
  cMacro macro;
  auto* find = new cAction("Find", "WHO;AGE;1;1");
  find->setJump("MISS");
  macro.append(find);
  macro.append(new cAction("StopMacro", ""));
  auto* label = new cAction(text(_GetActionName(ACT_NONE)).c_str(), "");
  label->setJump("MISS");
  macro.append(label);
  macro.append(new cAction("recGoTo", "-6;2"));
  struct Case {
    int32_t age;
    long to;
  } cases[] = {{27, 2}, {99, 1}, {31, 0}};
  for (const Case& c : cases) {
    wanted->setData(&c.age);
    ASSERT_EQ(send(DOC_MOVERECORD, 0, 2), 1);
    EXPECT_EQ(send(DOC_RUNMACRO, 0, reinterpret_cast<LPARAM>(&macro)), 1) << message();
    EXPECT_EQ(current(), c.to) << c.age;
  }
  EXPECT_TRUE(boxes.shown().empty());
}

// The actions the grid hands to the common executor: a condition's first
// record is moved to, a selection shows its records from the first, and
// its release keeps the grid on the record it was on.
TEST_F(GridCommands, SharedActionsMoveTheGridOrShowItsNewOrder) {
  ASSERT_NE(open({{"Kim", 31}, {"Lee", 42}, {"Park", 27}, {"Ahn", 45}}), nullptr) << message();
  ASSERT_EQ(dicSetCond(tablePathText.c_str(), "Older", "AGE > 40"), 1) << message();
  auto run = [&](const char* name, const char* param) {
    cAction action(name, param);
    return grid->actionRunner.runAction(&action, 0);
  };
  EXPECT_EQ(run("FindIf", "Older;1"), 1) << message();
  EXPECT_EQ(current(), 1);
  EXPECT_EQ(run("FindIf", "Older"), 1) << message();
  EXPECT_EQ(current(), 3);
  EXPECT_EQ(run("SelectIf", "Older"), 1) << message();
  EXPECT_EQ(grid->entries(), 2);
  EXPECT_EQ(names(), (std::vector<std::string>{"Lee", "Ahn"}));
  EXPECT_EQ(current(), 0);
  EXPECT_EQ(box(FRAME_ENTRY), "2 (1)");
  EXPECT_EQ(run("Unselect", ""), 1) << message();
  EXPECT_EQ(grid->entries(), 4);
  EXPECT_EQ(current(), 1) << "still on Lee";
  EXPECT_EQ(box(FRAME_ENTRY), "4");
  EXPECT_TRUE(boxes.shown().empty());
}

// A grid finds its macros in its table's dictionary only: a bare name or
// one marked "T:", never one marked for the form's.
TEST_F(GridCommands, MacroNamesAreLookedUpInTheTablesDictionary) {
  ASSERT_NE(open(), nullptr) << message();
  cMacro toLast;
  toLast.append(new cAction("recGoTo", "-4"));
  ASSERT_EQ(dicSetMacro(tablePathText.c_str(), "ToLast", &toLast), 1);
  struct Case {
    const char* name;
    const char* said;  // null: found and run
  } cases[] = {
      {"ToLast", nullptr},
      {"T:ToLast", nullptr},
      {"F:ToLast", kMsgMacroNotInTable},
      {"", kMsgNoMacroName},
      {"NoSuch", kMsgMacroNotInTable},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(send(DOC_MOVERECORD, 0, 0), 1);
    qoErrorClear();
    cAction byName("Macro", c.name);
    EXPECT_EQ(grid->actionRunner.runAction(&byName, 0), c.said ? 0 : 1) << c.name;
    EXPECT_EQ(current(), c.said ? 0 : 2) << c.name;
    EXPECT_EQ(message(), c.said ? c.said : "") << c.name;
  }
}

// A failing action ends the macro; the grid says it once, naming the
// action's number; the actions before it have run.
TEST_F(GridCommands, AFailingActionEndsTheMacroAndIsSaidWithItsNumber) {
  ASSERT_NE(open(), nullptr) << message();
  cMacro macro;
  macro.append(new cAction("recGoTo", "-6;2"));
  macro.append(new cAction(text(_GetActionName(ACT_OBJ_SET_FOCUS)).c_str(), "NAME"));
  macro.append(new cAction("recGoTo", "-6;3"));
  EXPECT_EQ(send(DOC_RUNMACRO, 0, reinterpret_cast<LPARAM>(&macro)), 0);
  EXPECT_EQ(current(), 1);
  ASSERT_EQ(boxes.shown().size(), 1u);
  const std::string said = boxes.shown()[0].text;
  EXPECT_NE(said.find(kMsgGridActionUnusableTail), std::string::npos) << said;
  EXPECT_NE(said.find("Macro #2"), std::string::npos) << said;
}

TEST_F(GridCommands, DelRecWithoutAParameterDeletesEveryRecordOfTheOrder) {
  ASSERT_NE(open(), nullptr) << message();
  for (const char* param : {"0", ""}) {
    cAction undelete("UndelRec", "");
    ASSERT_EQ(grid->actionRunner.runAction(&undelete, 0), 1) << message();
    cAction del("DelRec", param);
    EXPECT_EQ(grid->actionRunner.runAction(&del, 0), 1) << message();
    std::vector<char> buffer(static_cast<size_t>(table.recSize()));
    for (long r = 0; r < 3; ++r) {
      table.records().recRead(buffer.data(), r);
      EXPECT_TRUE(recflagHas(buffer.data(), RECFLAG_DELETED)) << "record " << r << " with '" << param << "'";
    }
  }
}

TEST_F(GridCommands, AMissingActionIsSaidInAWarningBox) {
  ASSERT_NE(open(), nullptr) << message();
  EXPECT_EQ(grid->actionRunner.runAction(nullptr, 1), 0);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "No action pointer in runAction().");
  EXPECT_EQ(boxes.shown()[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
}

TEST_F(GridCommands, ProcedureTextRunsOnTheCurrentRecordOrOnAllOfThem) {
  ASSERT_NE(open(), nullptr) << message();
  press(VK_DOWN);
  // On the current record: a change waits in the record for the commit.
  grid->runProc("AGE = AGE + 10;", 0);
  EXPECT_EQ(grid->recStatus(), REC_WRITING);
  EXPECT_EQ(stored(1, 1), "42");
  press(VK_DOWN);
  EXPECT_EQ(stored(1, 1), "52");
  // A text that changes no field leaves the record idle.
  grid->runProc("// nothing to change\r\n", 0);
  EXPECT_TRUE(boxes.shown().empty()) << boxes.shown()[0].text;
  EXPECT_EQ(grid->recStatus(), REC_IDLE);
  // On all records, written at once; mode 2 backs the table up first.
  grid->runProc("AGE = AGE + 1;", 1);
  EXPECT_EQ(stored(0, 1), "32");
  EXPECT_EQ(stored(2, 1), "28");
  EXPECT_FALSE(folder.exists("people.~YB"));
  grid->runProc("AGE = AGE + 1;", 2);
  EXPECT_EQ(stored(0, 1), "33");
  EXPECT_TRUE(folder.exists("people.~YB"));
  // Other modes run nothing; a failing text shows its error.
  grid->runProc("AGE = AGE + 1;", 3);
  EXPECT_EQ(stored(0, 1), "33");
  EXPECT_TRUE(boxes.shown().empty());
  grid->runProc("AGE = ;", 1);
  EXPECT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(stored(0, 1), "33");
  // Without the right to change records nothing runs.
  boxes.clear();
  grid->SetNoModifyEx(1);
  grid->runProc("AGE = 0;", 1);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "Update is not allowed.");
  EXPECT_EQ(stored(0, 1), "33");
}

// What another user holds stops a procedure run, said and with nothing
// changed; on the new row the run takes what was typed so far.
TEST_F(GridCommands, ProceduresStopAtAnotherUsersRecordAndTakeTheNewRowAsTyped) {
  ASSERT_NE(open(), nullptr) << message();
  {
    cTable other;
    ASSERT_TRUE(other.open(tablePathText.c_str())) << message();
    ASSERT_TRUE(other.records().recLock(0)) << message();
    grid->runProc("AGE = 99;", 0);
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(grid->recStatus(), REC_WRITING);
    // A record being entered elsewhere keeps the whole table from being
    // locked for a run over all records.
    grid->runProc("AGE = 99;", 1);
    EXPECT_EQ(boxes.shown().size(), 2u);
    other.records().recUnlock(0);
  }
  press(VK_DOWN);
  EXPECT_EQ(stored(0, 1), "31");
  EXPECT_EQ(stored(2, 1), "27");

  boxes.clear();
  grid->setFocus();
  key(VK_END, {VK_CONTROL});
  key(VK_DOWN);
  ASSERT_EQ(current(), 3);
  type("Jung");
  grid->runProc("AGE = 50;", 0);
  key(VK_UP);
  EXPECT_EQ(grid->entries(), 4);
  EXPECT_EQ(stored(3, 0), "Jung");
  EXPECT_EQ(stored(3, 1), "50");
  EXPECT_TRUE(boxes.shown().empty()) << boxes.shown()[0].text;
}

// While the grid shows its list preview a release of the selection is
// refused with the message left for the caller.
class GridCommandsInPreview : public GridOnPrinter {};

TEST_F(GridCommandsInPreview, UnselectIsRefusedWhileTheListPreviewShows) {
  ASSERT_NE(open(numberedPeople(6)), nullptr) << message();
  cFindRequest find;
  find.text = "P1";
  find.field = "NAME";
  find.flags = 4;  // at the start of the value
  send(DOC_SELECTQUICK, 0, reinterpret_cast<LPARAM>(&find));
  const long selected = grid->entries();
  ASSERT_LT(selected, 6);
  vetoes.insert(NOTI_QUERYSWITCH);
  storeListFormat(tablePathText, "목록", {{"NAME", 120, FID_SHOWN}}, 150, "목록", {400, 400, 300, 150, 400});
  chooseFirstFormat();
  ASSERT_EQ(SendMessageA(frameWindow, DOC_PREVIEWENTER, 0, 0), 1) << message();
  ui.runUntilIdle();
  qoErrorClear();
  EXPECT_EQ(grid->unselect(1), 0);
  EXPECT_EQ(message(), "Preview does not support unselect.");
  EXPECT_EQ(grid->baseTable()->order().selected(), 1);
  ASSERT_EQ(SendMessageA(frameWindow, DOC_PREVIEWLEAVE, 0, 0), 1);
  EXPECT_EQ(grid->unselect(1), 1);
  EXPECT_EQ(grid->entries(), 6);
}

TEST_F(GridCommands, ACellsPushButtonRunsItsFieldsProcedure) {
  cFldList list;
  addField(list, "NAME", TYPE_STR, 12);
  addField(list, "AGE", TYPE_INT);
  list.item(0)->clickProc = "Older";
  makeOneRecord(list, {"Kim", "31"});
  ASSERT_EQ(dicSetProc(tablePathText.c_str(), "Older", "AGE = AGE + 1;"), 1);
  ASSERT_NE(openView(), nullptr) << message();
  RECT edit{};
  grid->painter.editRect(&edit, 0, 0);
  ui.click(grid->wnd(), edit.left - 9, edit.top + 5);
  ui.runUntilIdle();
  press(VK_DOWN);
  EXPECT_EQ(stored(0, 1), "32");
}

}  // namespace
}  // namespace gridtest
