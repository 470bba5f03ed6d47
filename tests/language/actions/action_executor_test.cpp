// The action executor on a real table: result fields, finding by a named
// condition, selection levels, message boxes answered through the test
// kit, conditional jumps, documents announced to the shell, dialogs
// through a host, server actions through a registered family, and the
// operations without their document or data source failing with their
// message.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/app_identity.h"
#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/files.h"
#include "core/notification.h"
#include "core/read_as.h"
#include "core/value_arrays.h"
#include "core/value_type.h"
#include "language/actions/action.h"
#include "language/actions/action_executor.h"
#include "language/actions/service_families.h"
#include "language/variables/variables.h"
#include "language/host/language_host.h"
#include "platform/testkit/message_boxes.h"
#include "platform/window/window.h"
#include "storage/dictionary/dictionary.h"
#include "storage/sorting/sort_definition.h"
#include "tests/language/action_table_fixture.h"
#include "tests/language/run_fixtures.h"
#include "tests/support/error_text.h"

namespace {

// The sizes are compared first because the subtraction is unsigned: with a tail longer than the
// text it would wrap round and compare would throw. For a text of 10 characters and a tail of 5
// the comparison starts at 5.
bool endsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Runs one action at a time on the fixture's table and keeps it as a member, so that a test can
// read the result fields afterwards. The next run replaces the action, so results have to be
// checked before it.
class ActionExecutor : public ActionTable {
 protected:
  // Returns what the executor returns: 1 also covers an action that merely chose a jump, so tests
  // look at resultJump as well. Without a view the action has no window to announce itself to.
  int run(const char* name, const char* param, const char* jump = "", HWND view = nullptr) {
    action = cAction(name, param);
    action.setJump(jump);
    return runCommonAction(&action, table.get(), nullptr, view, nullptr);
  }
  cAction action;
};

TEST_F(ActionExecutor, TypesOfOtherRunnersSucceedWithoutEffect) {
  for (const char* name : {"Print", "DelRec", "dlgReturn", "objSetFocus", "progressOpen", "StopMacro", "Close"}) {
    action = cAction(name, "1");
    // Stale results are planted on purpose. The executor has to clear them even for a type it
    // leaves to others: the jump becomes empty, the row -1 and the flags 0.
    action.resultJump = "old";
    action.resultFlags = 7;
    EXPECT_EQ(runCommonAction(&action, table.get(), nullptr, nullptr, nullptr), 1) << name;
    EXPECT_EQ(textOf(action.resultJump), "");
    EXPECT_EQ(action.resultRow, -1);
    EXPECT_EQ(action.resultFlags, 0u);
  }
  EXPECT_EQ(runCommonAction(nullptr, table.get(), nullptr, nullptr, nullptr), 0);
}

TEST_F(ActionExecutor, TableActionsWithoutATableDoNothing) {
  for (const char* name : {"FindIf", "SelectIf", "Unselect", "recCopy", "recPack", "EmptyTable"}) {
    action = cAction(name, "x");
    // Success is expected although no condition named "x" was ever stored: a missing table makes
    // these actions do nothing, not fail.
    EXPECT_EQ(runCommonAction(&action, nullptr, nullptr, nullptr, nullptr), 1) << name;
  }
}

TEST_F(ActionExecutor, FindIfReportsTheRowOrJumps) {
  // The rows are counted from 0 and hold 번호 1 to 5, so the condition holds for rows 3 and 4. From
  // row 0 the search reports 3; from row 3 with mode 0 it reports 4, so the current row itself is
  // passed over. The parameters may be parted by a semicolon or a comma.
  ASSERT_EQ(dicSetCond(path.c_str(), "넷이상", "번호 >= 4"), 1);
  table->setCurRno(0);
  ASSERT_EQ(run("FindIf", "넷이상;1", "NONE"), 1) << errorMessage();
  EXPECT_EQ(action.resultRow, 3);
  EXPECT_EQ(action.resultFlags, ACTRESULT_ROW);
  EXPECT_EQ(textOf(action.resultJump), "");
  table->setCurRno(3);
  ASSERT_EQ(run("FindIf", "넷이상,0", "NONE"), 1);
  EXPECT_EQ(action.resultRow, 4);
  // From the last record the search starts beyond the end: a jump.
  table->setCurRno(4);
  ASSERT_EQ(run("FindIf", "넷이상;0", "NONE"), 1) << errorMessage();
  EXPECT_EQ(textOf(action.resultJump), "NONE");
  EXPECT_EQ(action.resultRow, -1);
  ASSERT_EQ(dicSetCond(path.c_str(), "없음", "번호 > 100"), 1);
  // Finding nothing is a success that takes the jump, whereas a missing condition name below is a
  // failure with a message and the result 0.
  ASSERT_EQ(run("FindIf", "없음;1", "NONE"), 1);
  EXPECT_EQ(textOf(action.resultJump), "NONE");
  qoErrorClear();
  EXPECT_EQ(run("FindIf", ";1"), 0);
  EXPECT_EQ(errorMessage(), "조건문 이름이 지정되지 않았습니다.");
}

TEST_F(ActionExecutor, UnselectDropsOneLevelOrAll) {
  struct Case {
    const char* param;
    int depthAfter;
  } cases[] = {{"1", 0}, {"", 2}, {"0", 2}};
  for (const Case& c : cases) {
    // Tops the selection up to three levels before each case. After "1" has dropped them all,
    // three are pushed again; after a case that left two, one is enough.
    while (table->order().selected() < 3) {
      cArrayInt some;
      some.append(0);
      some.append(2);
      ASSERT_EQ(table->order().siPushLevel(some), 1) << errorMessage();
    }
    ASSERT_EQ(run("Unselect", c.param), 1) << errorMessage();
    EXPECT_EQ(table->order().selected(), c.depthAfter) << c.param;
    EXPECT_EQ(action.resultFlags, ACTRESULT_RECORDS);
  }
  // With nothing selected the action still succeeds but reports no changed records. It is called
  // by its Korean name here, which has to lead to the same action.
  table->order().unselectAll();
  ASSERT_EQ(run("풀기", "1"), 1);
  EXPECT_EQ(action.resultFlags, 0u);
}

TEST_F(ActionExecutor, SelectIfNeedsAConditionName) {
  qoErrorClear();
  EXPECT_EQ(run("SelectIf", ""), 0);
  EXPECT_EQ(errorMessage(), "Condition name is not specified.");
}

TEST_F(ActionExecutor, MessageBoxesAnsweredPickTheirJump) {
  // The parameters are text, title, a number for the buttons, and then one jump for each button in
  // order. With number 3 the answers yes, no and cancel pick A, B and C. When the list is too
  // short, as for "no" in the case with only A, the jump is empty and the action still succeeds.
  qoplat::testkit::MessageBoxRecorder boxes;
  struct Case {
    const char* param;
    int answer;
    const char* jump;
    UINT style;
  } cases[] = {
      {"\"저장할까요?\";\"확인\";1;A;B;C", IDOK, "A", MB_ICONQUESTION | MB_OKCANCEL},
      {"\"저장할까요?\";\"확인\";1;A;B;C", IDCANCEL, "B", MB_ICONQUESTION | MB_OKCANCEL},
      {"\"저장할까요?\";;3;A;B;C", IDYES, "A", MB_ICONQUESTION | MB_YESNOCANCEL},
      {"\"저장할까요?\";;3;A;B;C", IDNO, "B", MB_ICONQUESTION | MB_YESNOCANCEL},
      {"\"저장할까요?\";;3;A;B;C", IDCANCEL, "C", MB_ICONQUESTION | MB_YESNOCANCEL},
      {"\"저장할까요?\";;4;A;B", IDNO, "B", MB_ICONQUESTION | MB_YESNO},
      {"\"저장할까요?\";;4;A", IDNO, "", MB_ICONQUESTION | MB_YESNO},
      {"\"끝\" + 이름;;2;A;B", IDOK, "A", MB_ICONEXCLAMATION | MB_OK},
  };
  for (const Case& c : cases) {
    // Clearing the recorder in each round makes the count of one below mean this round's box, and
    // leaves the last case's box to be looked at after the loop.
    boxes.clear();
    boxes.script({c.answer});
    ASSERT_EQ(run("dlgMessageBox", c.param), 1) << c.param << errorMessage();
    EXPECT_EQ(textOf(action.resultJump), c.jump) << c.param;
    ASSERT_EQ(boxes.shown().size(), 1u);
    // The masks keep the button and icon bits, so other style flags do not disturb the comparison.
    EXPECT_EQ(boxes.shown()[0].style & (MB_TYPEMASK | MB_ICONMASK), c.style);
  }
  // The text is an expression evaluated on the current record. The name field was never filled in,
  // so "끝" + 이름 shows just "끝".
  EXPECT_EQ(boxes.shown()[0].text, "끝");
  boxes.clear();
  // An empty text is a failure, and no box may come up for it, since no answer has been scripted.
  EXPECT_EQ(run("알림", "\"\";\"제목\";1;A"), 0);
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(ActionExecutor, JumpsByMode) {
  ASSERT_EQ(dicSetCond(path.c_str(), "셋", "번호 == 3"), 1);
  // Row 2 holds 번호 3, so the condition holds: mode 1 takes the jump and mode 2 does not. Mode 0
  // needs no condition. On row 0, where 번호 is 1, mode 2 takes it instead. The jump is handed on as
  // text, so "-1" comes back as it was given.
  table->setCurRno(2);
  struct Case {
    const char* param;
    const char* jump;
    const char* taken;
  } cases[] = {
      {"0", "L", "L"},     {"", "", ""},         {"1;셋", "L", "L"}, {"2;셋", "L", ""},
      {"7;셋", "L", "L"}, {"1;T:셋", "-1", "-1"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(run("Jump", c.param, c.jump), 1) << c.param << errorMessage();
    EXPECT_EQ(textOf(action.resultJump), c.taken) << c.param;
  }
  table->setCurRno(0);
  ASSERT_EQ(run("Jump", "2;셋", "L"), 1);
  EXPECT_EQ(textOf(action.resultJump), "L");
  qoErrorClear();
  // A condition that the dictionary lacks is a failure, not a condition that does not hold.
  EXPECT_EQ(run("Jump", "1;없는조건", "L"), 0);
}

TEST_F(ActionExecutor, RecPasteFromAMissingFileJumps) {
  // The missing file is no failure here: the action returns 1 and leaves by its jump.
  ASSERT_EQ(run("recPaste", "\"없는.yb\";", "NOFILE"), 1);
  EXPECT_EQ(textOf(action.resultJump), "NOFILE");
}

TEST_F(ActionExecutor, SortOrdersByANamedDefinition) {
  cSort down;
  down.fromBuffer("SORT01;번호;-1;");
  ASSERT_EQ(dicSetSort(path.c_str(), "down", &down), 1) << errorMessage();
  ASSERT_EQ(run("Sort", "down;0"), 1) << errorMessage();
  EXPECT_EQ(action.resultFlags, 2u);
  // The definition's -1 sorts downwards, so logical row 0 holds 5 and row 4 holds 1. Reading by
  // logical number shows the order that the sort produced.
  for (long i = 0; i < 5; ++i) EXPECT_EQ(number(i), 5 - i);
  // Without a view "T:" names the table's dictionary too.
  ASSERT_EQ(run("Sort", "T:down;0"), 1) << errorMessage();
  EXPECT_EQ(number(0), 5);
  EXPECT_EQ(run("Sort", ";0"), 0);
  EXPECT_EQ(errorMessage(), "Sort name is not specified.");
  EXPECT_EQ(run("Sort", "up;0"), 0);
  EXPECT_EQ(errorMessage(), "Can not find name : up");
  EXPECT_EQ(action.resultFlags, 0u);
}

TEST_F(ActionExecutor, DiagFileRunsTheRepairsItsWordsName) {
  std::string other = makeTable("b.yb");
  {
    // The inner block closes this table before its file is changed and repaired from outside,
    // because the repair refuses a table in use, as the end of the test shows.
    cTable b;
    ASSERT_EQ(b.open(other.c_str()), 1) << errorMessage();
    appendRecords(b, 3);
  }
  // A record lock left behind by a program that ended abruptly.
  auto flagAt = [&](long record) -> size_t {
    std::ifstream in(other, std::ios::binary);
    unsigned char h[14];
    in.read(reinterpret_cast<char*>(h), sizeof h);
    // Two little-endian 16-bit numbers of the header give the place: bytes 12 and 13 where the
    // records begin, bytes 10 and 11 the length of one. With a start of 100 and a length of 20,
    // record 1 has its flag at 120.
    return static_cast<size_t>(h[12] | h[13] << 8) + static_cast<size_t>(record) * (h[10] | h[11] << 8);
  };
  auto flag = [&](long record) {
    // The file is opened anew for each look, so the byte read is the one on disk after the repair
    // and not a buffered one.
    std::ifstream in(other, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(flagAt(record)));
    return in.get();
  };
  {
    // Opening for both reading and writing keeps the file's contents; writing alone would empty
    // it. The block's end closes the stream, so the byte is on disk before the action runs.
    std::fstream io(other, std::ios::binary | std::ios::in | std::ios::out);
    io.seekp(static_cast<std::streamoff>(flagAt(1)));
    io.put(2);
  }
  // Only the dictionary named: the table file is not repaired.
  ASSERT_EQ(run("DiagFile", (other + ";;;dic").c_str()), 1) << errorMessage();
  EXPECT_EQ(flag(1), 2);
  // A file named alone: the table file and its indexes.
  ASSERT_EQ(run("DiagFile", other.c_str()), 1) << errorMessage();
  EXPECT_EQ(flag(1), 0);
  EXPECT_EQ(run("DiagFile", (other + ";yb;index;dic;ed").c_str()), 1) << errorMessage();
  // The words are exact: "YB" names nothing, so nothing is repaired.
  EXPECT_EQ(run("DiagFile", (other + ";YB").c_str()), 1) << errorMessage();
  // A table in use (the one the action runs on) is refused.
  qoErrorClear();
  EXPECT_EQ(run("DiagFile", path.c_str()), 0);
  EXPECT_NE(str(qoErrorGetMsg()).find("Repairing Table.."), std::string::npos);
}

TEST_F(ActionExecutor, OperationsWithoutTheirDocumentOrSourceFailWithTheirMessage) {
  static const char kNoDataSource[] =
      "[IM002] [unixODBC][Driver Manager]Data source name not found and no default driver specified";
  std::string other = makeTable("b.yb");
  struct Case {
    const char* name;
    const char* param;
    const char* message;
  } cases[] = {
      {"Query", "\"t.yb\";\"c.yb\"", "Query file이 아닙니다."},  // a table is no query document
      // No data source set yet: the driver manager's words come back.
      {"sqlCount", "\"select 1\";n", kNoDataSource},
      {"sqlInfoStr", "DBMS;v", kNoDataSource},
      {"PrintReport", "", "Report file is not specified."},
      {"GoFormView", "", "Form file is not specified."},
      {"GoReportView", ";1", "Report file is not specified."},
      {"OpenFile", "", "Open file is not specified."},
      {"modalOpen", "", "Open file is not specified."},
      {"DialogBox", "", "Dialog file is not specified."},
      {"sqlInfoStr", "", "Information type is not specified."},
  };
  for (const Case& c : cases) {
    // Cleared before each case, so that a message left by the case before cannot make this one
    // pass.
    qoErrorClear();
    EXPECT_EQ(run(c.name, c.param), 0) << c.name;
    EXPECT_EQ(errorMessage(), c.message) << c.name;
  }
  // A report that cannot be shown for printing (here: no window to make its
  // frame in) is told in a box by the view; the action itself goes on.
  qoErrorClear();
  EXPECT_EQ(run("PrintReport", "t.yb;0;1"), 1);
  EXPECT_EQ(errorMessage(), "");
  // Missing files fail without a message of their own.
  for (const char* name : {"GoFormView", "OpenFile", "PrintReport", "DialogBox"}) {
    qoErrorClear();
    EXPECT_EQ(run(name, "\"none.qfm\""), 0) << name;
  }
}

// The shell's side of the notifications: a frame that records what its
// view announces and a view that records its closing event.
struct Heard {
  // The texts are copied into strings while the message is being handled, so they can be checked
  // after the sender's cNoti is gone.
  WORD code;
  std::string text;
  std::string text2;
  int32_t value;
};
// Window procedures are plain functions without access to the fixture, so what they record lives
// here. Documents::SetUp empties both for each test.
std::vector<Heard> heard;
int closeEvents = 0;

LRESULT CALLBACK frameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == DOC_NOTIFY) {
    auto* noti = reinterpret_cast<cNoti*>(lParam);
    heard.push_back({static_cast<WORD>(wParam), textOf(noti->text), textOf(noti->text2), noti->value});
    // The announcement ends here with 1 as the shell's answer; other messages go on to the default
    // handling.
    return 1;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK viewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The event is counted and still passed on, so the view otherwise acts like a plain window.
  if (message == DOC_CLOSEEVENT) ++closeEvents;
  return DefWindowProcA(window, message, wParam, lParam);
}

// Adds a frame window with a child view to the executor's fixture, so that an action given the
// view has a parent to announce documents to.
class Documents : public ActionExecutor {
 protected:
  void SetUp() override {
    ActionExecutor::SetUp();
    // A window class stays registered for the life of the process and a second registration under
    // the same name fails, so this is done by the first test alone. Inside the block the local
    // frame and view are class descriptions that hide the members of the same names.
    static bool registered = false;
    if (!registered) {
      WNDCLASSA frame{};
      frame.lpfnWndProc = frameProc;
      frame.lpszClassName = "ActionTestFrame";
      RegisterClassA(&frame);
      WNDCLASSA view{};
      view.lpfnWndProc = viewProc;
      view.lpszClassName = "ActionTestView";
      RegisterClassA(&view);
      registered = true;
    }
    frame = CreateWindowExA(0, "ActionTestFrame", "", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                            nullptr, nullptr);
    view = CreateWindowExA(0, "ActionTestView", "", WS_CHILD, 0, 0, 100, 50, frame, nullptr, nullptr, nullptr);
    heard.clear();
    closeEvents = 0;
    // The contents are no real documents. That is enough, because frameProc records the
    // announcement and opens nothing; the files merely have to exist.
    folder.write("f.qfm", "form");
    folder.write("r.qrp", "report");
  }
  void TearDown() override {
    // Destroying the frame destroys its child view too, so the view needs no call of its own.
    DestroyWindow(frame);
    ActionExecutor::TearDown();
  }
  HWND frame = nullptr;
  HWND view = nullptr;
};

TEST_F(Documents, OpeningDocumentsIsAnnouncedToTheShell) {
  ASSERT_EQ(run("GoFormView", "f.qfm;시작", "", view), 1) << errorMessage();
  ASSERT_EQ(run("GoReportView", "r.qrp;1;M", "", view), 1) << errorMessage();
  ASSERT_EQ(run("OpenFile", "f.qfm;M2", "", view), 1);
  ASSERT_EQ(run("modalOpen", "r.qrp", "", view), 1);
  ASSERT_EQ(run("modalClose", "", "", view), 1);
  // This must stop the test when it fails, because the checks below index into the list. The
  // entries follow the order of the five runs.
  ASSERT_EQ(heard.size(), 5u);
  EXPECT_EQ(heard[0].code, NOTI_OPENFORM);
  EXPECT_TRUE(endsWith(heard[0].text, "f.qfm")) << heard[0].text;
  // The action was given a bare name, yet the announced path has to lead to the file from wherever
  // the process runs: the name was resolved beside the table.
  EXPECT_TRUE(qoIsFile(heard[0].text.c_str()));
  EXPECT_EQ(heard[0].text2, "시작");
  EXPECT_EQ(heard[1].code, NOTI_OPENREPORT);
  EXPECT_TRUE(endsWith(heard[1].text, "r.qrp")) << heard[1].text;
  EXPECT_EQ(heard[1].value, 1);
  EXPECT_EQ(heard[1].text2, "M");
  EXPECT_EQ(heard[2].code, NOTI_OPENDOC);
  EXPECT_EQ(heard[3].code, NOTI_OPENDOCSTACKED);
  EXPECT_EQ(heard[3].text2, "");
  EXPECT_EQ(heard[4].code, NOTI_CLOSEDOC);
  EXPECT_EQ(closeEvents, 2);
}

// A host that runs dialogs and server actions as a test tells it to.
class ScriptedHost : public cLanguageHost {
 public:
  // Installs itself as the language host and remembers the one before, which the destructor puts
  // back. Nested hosts must therefore end in the reverse order of their making.
  ScriptedHost() : before_(setLanguageHost(this)) {}
  ~ScriptedHost() override { setLanguageHost(before_); }
  cVarList* globalVariables() override { return &globals; }
  int runFormDialog(HWND, const char* path, cTable* table, const char* argument, long* result) override {
    dialogPath = path;
    dialogArgument = argument ? argument : "";
    dialogTable = table;
    *result = 42;
    return 1;
  }
  int askGroupFields(HWND, cTable* table, cString& fields) override {
    groupAsked = table;
    fields = groupAnswer.c_str();
    // An empty answer plays the person's cancel and returns 0.
    return groupAnswer.empty() ? 0 : 1;
  }
  cVarList globals;
  std::string dialogPath;
  std::string dialogArgument;
  cTable* dialogTable = nullptr;
  std::string groupAnswer;
  cTable* groupAsked = nullptr;

 private:
  cLanguageHost* before_;
};

// A server family, registered as a built one registers itself, that
// answers as a test tells it to.
class ScriptedServer {
 public:
  // The family is a table of plain function pointers, so its functions reach the object through
  // scripted(). That is set before the registration and cleared after the old family is back, so
  // no call can meet a null pointer. Only one such server may exist at a time.
  ScriptedServer() {
    scripted() = this;
    before_ = registerServerFunctions(&functions_);
  }
  ~ScriptedServer() {
    registerServerFunctions(before_);
    scripted() = nullptr;
  }
  std::string info;
  std::string checkMessage;

 private:
  static ScriptedServer*& scripted() {
    static ScriptedServer* server = nullptr;
    return server;
  }
  static int infoStr(const char*, cString& text) {
    text = scripted()->info.c_str();
    return 1;
  }
  static int checkCondition(const char*, const char*, cString& message) {
    message = scripted()->checkMessage.c_str();
    return 1;
  }
  static int count(const char*, long* count) {
    *count = 17;
    return 1;
  }
  static cServerFunctions answering() {
    // Starts from the set for a family that is not built and replaces three entries, so the others
    // keep a function to call.
    cServerFunctions functions = serverFunctionsNotBuilt();
    functions.infoStr = infoStr;
    functions.checkCondition = checkCondition;
    functions.count = count;
    return functions;
  }
  // Filled in by its initializer before the constructor's body runs, so the address registered
  // there already leads to a complete table. The table has to live as long as the registration.
  cServerFunctions functions_ = answering();
  const cServerFunctions* before_;
};

// Host and server are members, so they are installed before SetUp and removed after TearDown, the
// server first. The two variables belong to the host's list; the pointers here merely refer to
// them.
class HostActions : public ActionExecutor {
 protected:
  void SetUp() override {
    ActionExecutor::SetUp();
    result = declare("결과", TYPE_STR);
    count = declare("수", TYPE_INT);
  }
  cVar* declare(const char* name, unsigned short type) {
    cVar* var = host.globals.append();
    var->setName(name);
    var->setType(type);
    // Storage is made once the type is known; the tests then read it directly through dataPtr().
    var->alloc();
    return var;
  }
  std::string text() { return static_cast<const char*>(result->dataPtr()); }
  int32_t number() { return readAs<int32_t>(count->dataPtr()); }
  cVar* result = nullptr;
  cVar* count = nullptr;
  ScriptedHost host;
  ScriptedServer server;
};

TEST_F(HostActions, SelectGroupKeepsOneRecordOfEachGroupOfTheNamedOrAskedFields) {
  ASSERT_EQ(run("SelectGroup", "값"), 1) << errorMessage();  // every 값 is 0: one group
  EXPECT_EQ(table->order().selected(), 1);
  EXPECT_EQ(table->entries(), 1);
  EXPECT_EQ(action.resultFlags, ACTRESULT_RECORDS);
  // With the fields named in the parameter, the host must not have been asked.
  EXPECT_EQ(host.groupAsked, nullptr);
  table->order().unselectAll();

  // Without fields the person is asked; a cancel selects nothing.
  host.groupAnswer = "";
  ASSERT_EQ(run("SelectGroup", ""), 1) << errorMessage();
  EXPECT_EQ(host.groupAsked, table.get());
  EXPECT_EQ(table->order().selected(), 0);
  host.groupAnswer = "번호, 값";
  ASSERT_EQ(run("SelectGroup", ""), 1) << errorMessage();
  EXPECT_EQ(table->order().selected(), 1);
  // Together the two fields differ in every record because 번호 does, so each of the five is a group
  // of its own.
  EXPECT_EQ(table->entries(), 5);

  qoErrorClear();
  EXPECT_EQ(run("SelectGroup", "없는항목"), 0);
  EXPECT_FALSE(errorMessage().empty());
}

TEST_F(HostActions, DialogResultsAndServerTextsLandInVariables) {
  folder.write("d.qfm", "form");
  // The second parameter is an expression and reaches the host as 인수값; the third names the
  // variable that receives the dialog's result, the host's 42. Without them the run below still
  // succeeds and the argument is empty.
  ASSERT_EQ(run("DialogBox", "\"d.qfm\";\"인수\" + \"값\";수"), 1) << errorMessage();
  EXPECT_TRUE(endsWith(host.dialogPath, "d.qfm")) << host.dialogPath;
  EXPECT_TRUE(qoIsFile(host.dialogPath.c_str()));
  EXPECT_EQ(host.dialogArgument, "인수값");
  EXPECT_EQ(number(), 42);
  ASSERT_EQ(run("DialogBox", "\"d.qfm\""), 1) << errorMessage();
  EXPECT_EQ(host.dialogArgument, "");

  // Quotes and a slash in the answer have to arrive unchanged: the text is stored as a value and
  // not read again as an expression.
  server.info = "그는 \"예/아니오\"라 했다";
  ASSERT_EQ(run("sqlInfoStr", "DBMS;결과"), 1) << errorMessage();
  EXPECT_EQ(text(), server.info);

  // An empty message means that the condition holds, and the first jump is taken. With a message
  // the second jump is taken and the variable receives the text.
  server.checkMessage = "";
  ASSERT_EQ(run("sqlCheckCondition", "\"select\";\"c\";결과", "OK"), 1) << errorMessage();
  EXPECT_EQ(textOf(action.resultJump), "OK");
  server.checkMessage = "틀림";
  // Built by hand because run() sets no second jump.
  action = cAction("sqlCheckCondition", "\"select\";\"c\";결과");
  action.setJump("OK");
  action.setJump2("BAD");
  ASSERT_EQ(runCommonAction(&action, table.get(), nullptr, nullptr, nullptr), 1) << errorMessage();
  EXPECT_EQ(textOf(action.resultJump), "BAD");
  EXPECT_EQ(text(), "틀림");

  ASSERT_EQ(run("sqlCount", "\"select count\";수"), 1) << errorMessage();
  EXPECT_EQ(number(), 17);
  // The scripted count would answer 1, so the 0 shows that the action itself refuses an empty
  // statement.
  EXPECT_EQ(run("sqlCount", "\"\";수"), 0);
}

}  // namespace
