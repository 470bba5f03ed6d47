// Running procedures, conditions and expressions on one record buffer the
// caller holds, the executor's life around such a run, and the default
// values the storage engine runs through its link.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/memory.h"
#include "core/notification.h"
#include "language/compiler/compiler.h"
#include "language/executor/executor.h"
#include "language/executor/run_procedures.h"
#include "language/start/language_start.h"
#include "language/variables/variables.h"
#include "platform/window/window.h"
#include "services/app_info.h"
#include "services/environment.h"
#include "storage/records/table_triggers.h"
#include "storage/tables/language_link.h"
#include "storage/tables/table.h"
#include "tests/language/script_fixtures.h"

namespace {

// Runs compiled code, statement texts, conditions and expressions on a record buffer that the
// caller owns, then checks the buffer, the context's flags and the error state. SetUp adds three
// records whose 번호 are 1, 2 and 3, so logical record n holds n + 1. Later tests drive a cExecutor
// directly: init, a record window, tryRunAt, then its destruction, which sends the notice about
// written globals. TopWindow receives that notice and supplies the rounding setting.
class OnRecord : public ScriptRun {
 protected:
  void SetUp() override {
    ScriptRun::SetUp();
    addRecords(3);
  }
  int32_t intIn(const std::vector<char>& buffer, int field) const {
    int32_t v;
    std::memcpy(&v, buffer.data() + table.fields[static_cast<size_t>(field)].offset, 4);
    return v;
  }
};

TEST_F(OnRecord, WritingAFieldMarksTheCallersRecordChanged) {
  std::vector<char> buffer = record(1);
  cRunContext c = context();
  // A leftover value shows that the run replaces flags and does not add bits to it.
  c.flags = 99;
  ASSERT_EQ(procRunOnRecord(compile("값 = 번호 + 5;"), &c, 1, buffer.data()), 1) << errorMessage();
  EXPECT_EQ(intIn(buffer, value), 7);
  EXPECT_TRUE(buffer[0] & 32);
  EXPECT_EQ(c.flags, RUN_FIELD_WRITTEN);
  EXPECT_EQ(table.intAt(1, value), 0);  // only the caller's buffer
}

TEST_F(OnRecord, ReadingOnlyLeavesTheRecordAlone) {
  std::vector<char> buffer = record(2);
  cRunContext c = context();
  c.flags = 99;
  ASSERT_EQ(procRunOnRecord(compile("정수 x; x = 번호;"), &c, 2, buffer.data()), 1) << errorMessage();
  EXPECT_EQ(buffer[0], 0);
  EXPECT_EQ(c.flags, 0u);
}

TEST_F(OnRecord, WritingIndexedAndLinkFieldsIsReported) {
  std::vector<char> buffer = record(0);
  cRunContext c = context();
  ASSERT_EQ(procRunOnRecord(compile("색인 = 1; 연결 = 2;"), &c, 0, buffer.data()), 1) << errorMessage();
  EXPECT_EQ(c.flags, RUN_FIELD_WRITTEN | RUN_LINK_WRITTEN | RUN_INDEXED_WRITTEN);
}

TEST_F(OnRecord, ARunTimeErrorFailsWithTheMessageLeftForTheCaller) {
  // Abs fails with "record fails" while this object lives. The record noted with the error is the
  // logical number plus one, here 2.
  FailingBuiltin failing;
  std::vector<char> buffer = record(1);
  cRunContext c = context();
  EXPECT_EQ(procRunOnRecord(compile("실수 d; 값 = 1; d = Abs(-1);"), &c, 1, buffer.data()), 0);
  EXPECT_EQ(errorMessage(), "record fails");
  EXPECT_NE(std::string(qoErrorGetMsg().data()).find("2"), std::string::npos);  // the record noted
}

TEST_F(OnRecord, StatementTextsCompileForTheRecord) {
  std::vector<char> buffer = record(0);
  cRunContext c = context();
  ASSERT_EQ(procRunTextOnRecord("이름 = \"가나\"; 값 = 번호 * 3;", &c, 0, buffer.data()), 1) << errorMessage();
  EXPECT_EQ(intIn(buffer, value), 3);
  EXPECT_EQ(std::string(buffer.data() + table.fields[static_cast<size_t>(name)].offset), "가나");

  qoErrorClear();
  // A text of blanks and comments is a success that runs nothing, yet it leaves a message; a text
  // that does not compile returns 0.
  EXPECT_EQ(procRunTextOnRecord("  // nothing\r\n /* here */ ", &c, 0, buffer.data()), 1);
  EXPECT_EQ(errorMessage(), "조건식 또는 대입문이 없습니다.");

  EXPECT_EQ(procRunTextOnRecord("값 = ;", &c, 0, buffer.data()), 0);
  EXPECT_EQ(errorMessage().rfind("Compile Error: ", 0), 0u) << errorMessage();
}

TEST_F(OnRecord, ConditionsOnOneRecord) {
  cRunContext c = context();
  int result = 7;
  std::vector<char> first = record(0), second = record(1);
  ASSERT_EQ(runCondTrigger("번호 > 1", &c, 0, first.data(), &result), 1) << errorMessage();
  EXPECT_EQ(result, 0);
  ASSERT_EQ(runCondTrigger("번호 > 1", &c, 1, second.data(), &result), 1) << errorMessage();
  EXPECT_EQ(result, 1);

  // The cast gives both list elements the type const char*, without which the loop's list has no
  // single type. The 7 shows that result is set to 0 even when the call fails.
  for (const char* missing : {static_cast<const char*>(nullptr), ""}) {
    result = 7;
    EXPECT_EQ(runCondTrigger(missing, &c, 0, first.data(), &result), 0);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(errorMessage(), "No conditional string in runCondTrigger()");
  }
  EXPECT_EQ(runCondTrigger("   ", &c, 0, first.data(), &result), 0);
  EXPECT_NE(errorMessage().find("조건식이 없습니다."), std::string::npos) << errorMessage();

  FailingBuiltin failing;
  EXPECT_EQ(runCondTrigger("Abs(번호) > 1", &c, 1, second.data(), &result), 0);
  EXPECT_EQ(errorMessage(), "record fails");
}

TEST_F(OnRecord, ExpressionsAsIntegersAndTexts) {
  EXPECT_EQ(qoGetExpressionLong("1 + 2", nullptr, 0, nullptr, nullptr, HWND()), 3);
  std::vector<char> buffer = record(1);
  EXPECT_EQ(qoGetExpressionLong("번호 * 10", &table, 1, buffer.data(), nullptr, HWND()), 20);
  EXPECT_EQ(std::string(qoGetExpressionStr("\"ab\" + \"cd\"", nullptr, 0, nullptr, nullptr, HWND()).data()), "abcd");

  qoErrorClear();
  // A failure returns 0, which is also a valid result, so the error state is cleared first and
  // then tells them apart.
  EXPECT_EQ(qoGetExpressionLong("1 +", nullptr, 0, nullptr, nullptr, HWND()), 0);
  EXPECT_EQ(errorMessage().rfind("Compile Error: ", 0), 0u) << errorMessage();

  EXPECT_EQ(qoGetExpression(nullptr, nullptr, 0, nullptr, nullptr, HWND(), 2), nullptr);
  EXPECT_EQ(errorMessage(), "No expression.");
}

TEST_F(OnRecord, AnExpressionTextCarriesNoStatements) {
  std::vector<char> buffer = record(1);
  // Each text begins with a complete expression, 1, followed by something more. All are refused
  // when compiled, so the field stays 0 although four of them contain an assignment.
  for (const char* text : {"1; 값 = 5", "1, 값 = 5", "1;; 값 = 5", "1 /* ", "1; {값 = 5;}"}) {
    qoErrorClear();
    EXPECT_EQ(qoGetExpressionLong(text, &table, 1, buffer.data(), nullptr, HWND()), 0) << text;
    EXPECT_EQ(errorMessage().rfind("Compile Error: ", 0), 0u) << text;
    EXPECT_EQ(intIn(buffer, value), 0) << text;
  }
  EXPECT_NE(errorMessage().find("수식이 하나가 아닙니다."), std::string::npos) << errorMessage();
  EXPECT_EQ(qoGetExpressionLong("(번호 + 1) * 2 /* a comment */", &table, 1, buffer.data(), nullptr, HWND()), 6);
}

TEST_F(OnRecord, ExpressionsSeeTheCallersVariablesAndLeaveNoneBehind) {
  cVarList locals;
  cVar* var = locals.append();
  var->setName("배수");
  var->setType(TYPE_INT);
  var->alloc();
  int32_t three = 3;
  var->setData(&three);
  // This local hides the fixture's field index of the same name. The result is an allocated block
  // that the caller frees with qo_free, so 3 * 7 = 21 is copied out first.
  void* value = qoGetExpression("배수 * 7", nullptr, 0, nullptr, &locals, HWND(), TYPE_INT);
  ASSERT_NE(value, nullptr) << errorMessage();
  int32_t got;
  std::memcpy(&got, value, 4);
  qo_free(value);
  EXPECT_EQ(got, 21);
  EXPECT_EQ(locals.count(), 1);
}

TEST(NullProc, BlanksAndCommentsHoldNoCode) {
  qoErrorClear();
  EXPECT_EQ(dbIsNullProc("  /* block */ // line"), 1);
  EXPECT_EQ(errorMessage(), "조건식 또는 대입문이 없습니다.");
  EXPECT_EQ(dbIsNullProc(nullptr), 1);
  qoErrorClear();
  EXPECT_EQ(dbIsNullProc("a"), 0);
  EXPECT_FALSE(qoErrorPending());
}

// The application's top window, counting the global-variable notices and
// answering the program's round value when asked for the environment.
class TopWindow {
 public:
  // The counters are static because the window procedure has no object to reach, so they outlive
  // one TopWindow and are reset here. An earlier instance may have registered the class name
  // already; the result is ignored, and the window is made from the registered class.
  TopWindow() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &TopWindow::proc;
    wc.lpszClassName = "QoRunTop";
    RegisterClassA(&wc);
    window_ = CreateWindowExA(0, "QoRunTop", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    qoApp()->setAppTopWindow(window_);
    notices() = 0;
    round() = 0;
  }
  // The application lets go of the window before it is destroyed, so no notice is sent to a dead
  // handle.
  ~TopWindow() {
    qoApp()->setAppTopWindow(HWND());
    DestroyWindow(window_);
  }
  static int& notices() {
    static int count = 0;
    return count;
  }
  static int& round() {
    static int value = 0;
    return value;
  }

 private:
  // An environment query is answered in place: the record behind lParam is filled during the call,
  // so the asker can read it once the message returns. Both notices still go on to DefWindowProcA.
  static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == DOC_NOTIFY && wParam == NOTI_GLOBALVAR) ++notices();
    if (msg == DOC_NOTIFY && wParam == NOTI_QUERYENV) {
      cEnvironmentValues values;
      values.round = round();
      envRecordFill(reinterpret_cast<cNoti*>(lParam)->data, values);
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
  HWND window_;
};

TEST_F(OnRecord, RealsBecomeIntegersByTheApplicationsRounding) {
  TopWindow top;
  // Set after the constructor, which resets it to 0. With 1 the fraction of 2.7 is dropped, giving
  // 2; with 0 it rounds to 3.
  TopWindow::round() = 1;
  EXPECT_EQ(qoGetExpressionLong("2.7", nullptr, 0, nullptr, nullptr, HWND()), 2);
  TopWindow::round() = 0;
  EXPECT_EQ(qoGetExpressionLong("2.7", nullptr, 0, nullptr, nullptr, HWND()), 3);
}

TEST_F(OnRecord, AWrittenGlobalIsAnnouncedOnceWhenTheExecutorEnds) {
  TopWindow top;
  cVarList globals;
  cVar* var = globals.append();
  var->setName("합계");
  var->setType(TYPE_INT);
  var->alloc();
  // The global list is in place before compiling, as the text names 합계 without declaring it.
  services.globals = &globals;
  cBuffer code = compile("합계 = 합계 + 번호;");
  cRunContext c = context();
  {
    // The inner scope ends the executor's life: three records write the global, yet the notice
    // count is 0 inside and 1 after the destructor. tryRunAt returns 0 on success, unlike init.
    cExecutor executor;
    ASSERT_EQ(executor.init(code, &c, 0), 1);
    std::vector<char> block = table.window(0, 3);
    executor.setRecordWindow(block.data(), 0, 3);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(executor.tryRunAt(i), 0) << errorMessage();
    EXPECT_EQ(TopWindow::notices(), 0);
  }
  EXPECT_EQ(TopWindow::notices(), 1);
  int32_t sum;
  std::memcpy(&sum, var->dataPtr(), 4);
  EXPECT_EQ(sum, 6);

  std::vector<char> buffer = record(0);
  // The executor behind this call ends with it, hence the second notice. The record itself is not
  // written, so the global bit stands alone in flags.
  ASSERT_EQ(procRunOnRecord(code, &c, 0, buffer.data()), 1);
  EXPECT_EQ(c.flags, RUN_GLOBAL_WRITTEN);
  EXPECT_EQ(TopWindow::notices(), 2);
}

TEST_F(OnRecord, InitTakesTheContextAndTheApplicationsVariables) {
  cVarList globals, locals;
  services.globals = &globals;
  cBuffer code = compile("정수 x;");
  cRunContext c = context();
  c.locals = &locals;
  FakeView view;
  view.kind = 4;
  c.view = &view;
  cExecutor withVariables;
  ASSERT_EQ(withVariables.init(code, &c, 0), 1);
  EXPECT_EQ(withVariables.table(), &table);
  EXPECT_EQ(withVariables.locals(), &locals);
  EXPECT_EQ(withVariables.globals(), &globals);
  EXPECT_EQ(withVariables.view(), &view);
  EXPECT_EQ(withVariables.viewType(), 4);
  cExecutor without;
  // The same context and services are given, but EXEC_NO_VARIABLES keeps both variable lists out
  // of the executor.
  ASSERT_EQ(without.init(code, &c, EXEC_NO_VARIABLES), 1);
  EXPECT_EQ(without.locals(), nullptr);
  EXPECT_EQ(without.globals(), nullptr);
  EXPECT_EQ(without.flags(), EXEC_NO_VARIABLES);

  c.view = nullptr;
  cExecutor noView;
  ASSERT_EQ(noView.init(code, &c, 0), 1);
  EXPECT_EQ(noView.viewType(), 0);

  cBuffer stale(code);
  static_cast<char*>(stale)[0] = 0;  // another version word
  cExecutor refused;
  EXPECT_EQ(refused.init(stale, &c, 0), 0);
  EXPECT_EQ(errorMessage(), "Invalid compiled code.");
}

TEST(DefaultValuesLink, RunsTheTablesDefaultValueCode) {
  cTable* table = new_cTable();
  char record[8] = {};
  EXPECT_EQ(storageLanguageLink().runDefaultValues(table, record, 0), 1);  // no code: nothing to run

  cBuffer code;
  ASSERT_EQ(runCompile(&code, "정수 x; x = 1;", nullptr, nullptr, 0, 1, nullptr), 1);
  // The code goes straight into the table's trigger slot, where the link finds it; it uses no
  // field, so the 8 zero bytes serve as a record.
  table->triggers().triggerCode(TRIGGER_DEFAULT_VALUES) = code;
  EXPECT_EQ(storageLanguageLink().runDefaultValues(table, record, 0), 1);

  FailingBuiltin failing;
  ASSERT_EQ(runCompile(&code, "실수 d; d = Abs(1);", nullptr, nullptr, 0, 1, nullptr), 1);
  table->triggers().triggerCode(TRIGGER_DEFAULT_VALUES) = code;
  EXPECT_EQ(storageLanguageLink().runDefaultValues(table, record, 0), 0);
  EXPECT_EQ(errorMessage(), "record fails");
  delete_cTable(table);
}

}  // namespace
