// Procedures run from procedures, conditions checked and stored, commands
// sent to the form, and the event value, from procedure source: a nested
// run's writes and flags become the caller's, a failing one ends only
// itself.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/error_state.h"
#include "core/event.h"
#include "language/actions/macro.h"
#include "language/actions/stored_automation.h"
#include "language/executor/run_procedures.h"
#include "storage/dictionary/dictionary.h"
#include "storage/dictionary/dictionary_kinds.h"
#include "storage/records/table_records.h"
#include "storage/tables/field_values.h"
#include "tests/language/action_table_fixture.h"
#include "tests/language/builtin_fixtures.h"
#include "tests/language/stored_builtin_fixture.h"

namespace {

class ProcedureBuiltins : public BuiltinRun {
 protected:
  std::vector<char> runWith(cRunContext& c, const std::string& source) {
    std::vector<char> buffer = record(0);
    EXPECT_EQ(procRunOnRecord(compile(source.c_str()), &c, 0, buffer.data()), 1) << source << ": " << errorMessage();
    return buffer;
  }
};

// A form that keeps the commands posted to it and runs sub-table actions.
struct FormView : FakeView {
  std::vector<std::string> commands;
  std::string action;
  void postCommand(const char* text) override { commands.push_back(text); }
  int subtableAction(int kind, const char* object, const char* name, int flag) override {
    action = std::to_string(kind) + object + name + std::to_string(flag);
    return 1;
  }
};

TEST_F(ProcedureBuiltins, ANestedProcedureWritesTheCallersRecord) {
  FormView form;  // its procedures read "값 = 42;"
  cRunContext c = context();
  c.view = &form;
  std::vector<char> buffer = runWith(c, "Proc(\"다른\");");
  EXPECT_EQ(intIn(buffer), 42);
  EXPECT_TRUE(buffer[0] & 0x20);  // written back though the caller assigned nothing
  EXPECT_EQ(form.lastName, "다른");
  EXPECT_EQ(c.flags & 2u, 2u);
  // Without a view the table's dictionary has no such procedure.
  EXPECT_EQ(intIn(run("값 = 5 + Proc(\"없는것\");")), 5);
}

TEST_F(ProcedureBuiltins, ConditionsAreCheckedWithoutRunning) {
  EXPECT_EQ(intOf("checkConditional(\"값 > 10\")"), 1);
  EXPECT_EQ(intOf("checkConditional(\"(값 > 10\")"), 0);
  EXPECT_NE(errorMessage(), "");
  qoErrorClear();
  EXPECT_EQ(intOf("setConditional(\"큰것\", \"값 > 1\")"), 0);
  EXPECT_EQ(errorMessage(), "Table handle이 없습니다.");
  qoErrorClear();
}

TEST_F(ProcedureBuiltins, CommandsGoToFormsOnly) {
  run("notifyCommand(\"저장\");");
  EXPECT_EQ(errorMessage(), "notifyCommand( )은 꾸민서류에서만 사용할 수 있습니다.");
  qoErrorClear();
  FormView form;
  cRunContext c = context();
  c.view = &form;
  runWith(c, "notifyCommand(\"저장\"); 값 = subtableProc(\"명세\", \"합계\", 7) + subtableMacro(\"명세\", \"정리\");");
  EXPECT_EQ(form.commands, std::vector<std::string>{"저장"});
  EXPECT_EQ(form.action, "2명세정리0");
  EXPECT_EQ(intIn(runWith(c, "값 = subtableProc(\"명세\", \"합계\", 7);")), 1);
  EXPECT_EQ(form.action, "1명세합계1");
  EXPECT_EQ(intOf("subtableProc(\"명세\", \"합계\", 0)"), 0);
}

TEST_F(ProcedureBuiltins, TheEventValue) {
  EXPECT_EQ(textIn(run("cEvent e; 값 = e.type() + e.value() + e.x() + e.y(); 글자 = e.objName() + e.text();")), "");
  cEvent event(109, "단추");
  event.setCommand("열기");
  event.setValue(100);
  event.setPos(3, 4);
  cRunContext c = context();
  c.event = &event;
  std::vector<char> buffer =
      runWith(c, "cEvent e; e.getInfo(); 값 = e.type() * 1000 + e.value() + e.x() * 10 + e.y(); 글자 = e.objName() + e.text();");
  EXPECT_EQ(intIn(buffer), 109134);
  EXPECT_EQ(textIn(buffer), "단추열기");
  EXPECT_EQ(intIn(run("cEvent e; e.getInfo(); 값 = e.type();")), 0);
}

// Procedures run on record 0 of a second opening of the table (the one a
// built-in opens by its file name is a third).
class StoredProcedureBuiltins : public StoredBuiltinRun {
 protected:
  cTable holder;
  cStoredRunTable heldRun{holder};
  cRunContext held;
  std::vector<char> record;

  void hold() {
    table.close();
    ASSERT_TRUE(holder.open(tablePath().c_str())) << message();
    held.table = &heldRun;
    record.assign(static_cast<size_t>(holder.recSize()), 0);
    holder.records().recRead(record.data(), 0);
  }
  // Runs the procedure on the held record; R afterwards.
  double rAfter(const std::string& source) {
    qoErrorClear();
    EXPECT_EQ(procRunTextOnRecord(source.c_str(), &held, 0, record.data()), 1) << source << ": " << message();
    double r = 0;
    holder.values().fldValue(record.data(), R, &r);
    return r;
  }
  // The table file's name as a text of the language ("/" written twice).
  std::string literal() const {
    std::string out;
    for (char ch : tablePath()) out += ch == '/' ? std::string("//") : std::string(1, ch);
    return out;
  }
  // N of every record, read from the table opened anew.
  std::vector<int32_t> numbers() {
    holder.close();
    EXPECT_TRUE(table.open(tablePath().c_str()));
    std::vector<int32_t> ns;
    for (long i = 0; i < table.entries(); ++i) {
      std::vector<char> rec(static_cast<size_t>(table.recSize()));
      table.records().recRead(rec.data(), i);
      ns.push_back(valueIn<int32_t>(rec, N));
    }
    return ns;
  }
};

TEST_F(StoredProcedureBuiltins, ProceduresOfAnotherTableAndStoredConditions) {
  append(1, 0);
  append(2, 0);
  const char* body = "N = N * 10;";
  ASSERT_EQ(dicxNewData(tablePath().c_str(), "곱", DIC_PROC, body, static_cast<int32_t>(std::strlen(body))), 1);
  hold();
  // ProcEx opens the table itself: a third opening of the file.
  EXPECT_EQ(rAfter("R = ProcEx(\"" + literal() + "\", \"곱\") * 10 + ProcEx(\"" + literal() +
                   "x\", \"곱\") + setConditional(\"큰것\", \"N > 1\") * 100;"),
            110);
  cString stored;
  ASSERT_EQ(holder.conditional("큰것", stored), 1);
  EXPECT_STREQ(stored.data(), "N > 1");
  EXPECT_EQ(numbers(), (std::vector<int32_t>{10, 20}));
}

// MacroEx opens the other table file itself and runs the macro of its
// dictionary there: true only when the macro was found and ran.
TEST_F(StoredProcedureBuiltins, MacrosOfAnotherTableFile) {
  append(1, 0);
  append(2, 0);
  ASSERT_EQ(dicSetProc(tablePath().c_str(), "곱", "N = N * 10;"), 1);
  cMacro tenfold;
  tenfold.append(step("Proc", "곱;0"));
  ASSERT_EQ(dicSetMacro(tablePath().c_str(), "열배", &tenfold), 1);
  cMacro failing;
  failing.append(step("Close"));
  ASSERT_EQ(dicSetMacro(tablePath().c_str(), "실패", &failing), 1);
  hold();
  const struct {
    std::string call;
    double result;
    const char* message;
  } cases[] = {
      {"MacroEx(\"" + literal() + "\", \"열배\")", 1, ""},
      {"MacroEx(\"" + literal() + "\", \"없는매크로\")", 0, "Can not find name : 없는매크로"},
      {"MacroEx(\"" + literal() + "\", \"실패\")", 0, "닫기 : 사용할 수 없는 기능입니다."},
      {"MacroEx(\"" + literal() + "\", \"\")", 0, "매크로 이름이 지정되지 않았습니다."},
      {"MacroEx(\"" + literal() + "x\", \"열배\")", 0, nullptr},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(rAfter("R = " + k.call + ";"), k.result) << k.call;
    if (k.message) {
      EXPECT_NE(message().find(k.message), std::string::npos) << k.call << ": " << message();
    }
  }
  // The one macro that ran multiplied every record once.
  EXPECT_EQ(numbers(), (std::vector<int32_t>{10, 20}));
}

}  // namespace
