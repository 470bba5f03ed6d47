// Events of a running form and the actions they run, driven as a person
// would: a button's click runs a macro step by step (its jumps, its gathered
// record changes), an event runs a stored procedure on the record shown,
// the background object catches what an object leaves, failures are shown
// once the click has been handled, and nothing runs after the close event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/frame.h"
#include "core/document_messages.h"
#include "core/error_state.h"
#include "language/actions/macro.h"
#include "language/variables/variables.h"
#include "language/host/language_host.h"
#include "storage/dictionary/dictionary_kinds.h"
#include "storage/records/table_records.h"
#include "tests/forms/running_form_fixture.h"

namespace formtest {
namespace {

struct Step {
  const char* name;
  const char* param;
  const char* jump;
};

// The application's global variables as the language finds them; the
// host in place before answers everything else.
class GlobalVariables : public cLanguageHost {
 public:
  GlobalVariables() : before_(setLanguageHost(this)) {}
  ~GlobalVariables() override { setLanguageHost(before_); }
  GlobalVariables(const GlobalVariables&) = delete;
  GlobalVariables& operator=(const GlobalVariables&) = delete;
  cRunView* viewOfWindow(HWND window) override { return before_ ? before_->viewOfWindow(window) : nullptr; }
  cVarList* globalVariables() override { return &list; }
  void text(const char* name, const char* value) {
    cVar* var = list.append();
    var->setName(name);
    var->setType(TYPE_STR);
    var->alloc();
    var->setData(value);
  }
  cVarList list;

 private:
  cLanguageHost* before_;
};

class FormEvents : public RunningForm {
 protected:
  void SetUp() override {
    RunningForm::SetUp();
    buildPeopleForm();
  }
  // Keeps a macro of the steps in the table's dictionary.
  void keepMacro(cFormView* view, const char* name, std::initializer_list<Step> steps) {
    cMacro macro;
    for (const Step& s : steps) {
      auto* action = new cAction(s.name, s.param);
      action->setJump(s.jump);
      macro.append(action);
    }
    ASSERT_TRUE(view->macroData(1, name, macro, 1)) << message();
  }
  void clickButton() {
    ui.click(item("Go")->window, 5, 5);
    ui.runUntilIdle();
  }
};

TEST_F(FormEvents, AButtonRunsAMacroAndTheFormShowsTheRecordItChose) {
  item("Go")->eventSetAction(EVENT_CLICK, "Macro", "ToPark");
  cFormView* view = open(0);
  ASSERT_NE(view, nullptr) << message();
  keepMacro(view, "ToPark", {{"recGoTo", "-6;2+1", ""}});
  clickButton();
  EXPECT_EQ(view->curRno(), 2);
  EXPECT_EQ(shown("Name"), "Park");
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(FormEvents, MacroJumpsPickTheNextStep) {
  struct Case {
    const char* jump;
    long ends;  // the record the form shows afterwards
  };
  // 1 goes to the last record, 2 jumps, 3 goes one back, 4 is the label
  // "there", 5 goes one back.
  for (Case c : {Case{"", 0}, Case{"0", 0}, Case{"-1", 2}, Case{"there", 1}, Case{"5", 1}, Case{"9", 2}}) {
    SCOPED_TRACE(c.jump);
    freshPeopleForm();
    item("Go")->eventSetAction(EVENT_CLICK, "Macro", "Walk");
    cFormView* view = open(0);
    ASSERT_NE(view, nullptr) << message();
    keepMacro(view, "Walk",
              {{"recGoTo", "-4", ""}, {"Jump", "0", c.jump}, {"recGoTo", "-2", ""}, {"", "", "there"},
               {"recGoTo", "-2", ""}});
    clickButton();
    EXPECT_EQ(view->curRno(), c.ends);
    EXPECT_TRUE(boxes.shown().empty());
    closeForm();
  }
}

TEST_F(FormEvents, AFoundRecordIsShownAtOnceAndAMissOnlyTakesTheJump) {
  struct Case {
    const char* who;
    long ends;
  };
  // From record 2: a find from the start; a miss jumps to the label whose
  // step goes one record back.
  for (Case c : {Case{"Kim", 0}, Case{"Pa", 2}, Case{"Nobody", 1}}) {
    SCOPED_TRACE(c.who);
    GlobalVariables globals;
    globals.text("who", c.who);
    freshPeopleForm();
    item("Go")->eventSetAction(EVENT_CLICK, "Macro", "Seek");
    cFormView* view = open(2);
    ASSERT_NE(view, nullptr) << message();
    keepMacro(view, "Seek",
              {{"Find", "who;NAME;1;2", "missing"}, {"StopMacro", "", ""}, {"", "", "missing"}, {"recGoTo", "-2", ""}});
    clickButton();
    EXPECT_TRUE(boxes.shown().empty()) << (boxes.shown().empty() ? "" : boxes.shown()[0].text);
    EXPECT_EQ(view->curRno(), c.ends);
    closeForm();
  }
}

TEST_F(FormEvents, AMissingLabelFailsTheMacroAtItsStepAfterTheClick) {
  item("Go")->eventSetAction(EVENT_CLICK, "Macro", "Lost");
  cFormView* view = open(0);
  ASSERT_NE(view, nullptr) << message();
  keepMacro(view, "Lost", {{"recGoTo", "-4", ""}, {"Jump", "0", "nowhere"}, {"recGoTo", "-1", ""}});
  clickButton();
  ASSERT_EQ(boxes.shown().size(), 1u);
  const std::string text = boxes.shown()[0].text;
  EXPECT_NE(text.find("점프할 이름 'nowhere'를 찾을 수 없습니다."), std::string::npos) << text;
  EXPECT_NE(text.find("Macro #2"), std::string::npos) << text;
  // The move of step 1 was made; step 3 never ran.
  EXPECT_EQ(view->curRno(), 2);
}

TEST_F(FormEvents, AnEventRunsAStoredProcedureOnTheRecordShown) {
  item("Go")->eventSetAction(EVENT_CLICK, "Proc", "Older;1");
  cFormView* view = open(1);
  ASSERT_NE(view, nullptr) << message();
  ASSERT_TRUE(view->procSet(1, DIC_PROC, "Older", "AGE = AGE + 1;")) << message();
  clickButton();
  EXPECT_EQ(shown("Age"), "43");
  EXPECT_EQ(view->recStatus(), REC_WRITING);
  EXPECT_EQ(stored(1, 1), "42");
  navigate(FRAME_NEXT);
  EXPECT_EQ(stored(1, 1), "43");
}

// A procedure sees the form's value boxes as its variables, what was
// typed in them included, and what it sets in them is shown.
TEST_F(FormEvents, AProcedureReadsAndSetsTheFormsValueBoxes) {
  item("Go")->eventSetAction(EVENT_CLICK, "Proc", "Sum;1");
  cFormView* view = open(1);
  ASSERT_NE(view, nullptr) << message();
  ASSERT_TRUE(view->procSet(1, DIC_PROC, "Sum", "AGE = AGE + Count; Count = Count * 2;")) << message();
  clickInto("Count");
  type("5");
  clickButton();
  EXPECT_TRUE(boxes.shown().empty()) << boxes.shown()[0].text;
  EXPECT_EQ(shown("Age"), "47");
  EXPECT_EQ(shown("Count"), "10.00");
  EXPECT_STREQ(static_cast<const char*>(item("Count")->valueText), "10.00");
}

TEST_F(FormEvents, TheBackgroundCatchesWhatAnObjectLeaves) {
  root->eventSetAction(EVENT_PARENTNOTIFY, "recGoTo", "-4");
  cFormView* view = open(0);
  ASSERT_NE(view, nullptr) << message();
  // A double click is the button's own business.
  ui.doubleClick(item("Go")->window, 5, 5);
  ui.runUntilIdle();
  EXPECT_EQ(view->curRno(), 2);
  view->binding.moveRecord(0, 0);
  cEvent dbl(EVENT_DBLCLICK, "Go");
  view->actionRunner.fireItemEvent(item("Go"), EVENT_DBLCLICK, &dbl);
  EXPECT_EQ(view->curRno(), 0);
}

TEST_F(FormEvents, GoToRecordPicksItsRowFromWhereAndCount) {
  struct Case {
    const char* param;
    long from;
    long to;
  };
  // -1 first, -2 back by the count, -3 on by the count, -4 last, -5 the
  // new-record row, -6 the count-th record; a count below 1 counts as 1.
  for (Case c : {Case{"-1", 2, 0}, Case{"-2;1+1", 2, 0}, Case{"-3", 0, 1}, Case{"-4", 0, 2}, Case{"-5", 0, 3},
                 Case{"-6;3", 0, 2}, Case{"-6;0", 2, 0}, Case{"-3;-4", 1, 2}, Case{"7", 2, 0}}) {
    SCOPED_TRACE(c.param);
    freshPeopleForm();
    cFormView* view = open(c.from);
    ASSERT_NE(view, nullptr) << message();
    cAction go("recGoTo", c.param);
    EXPECT_EQ(SendMessageA(view->wnd(), DOC_RUNACTION, 0, reinterpret_cast<LPARAM>(&go)), 1) << message();
    EXPECT_EQ(view->curRno(), c.to);
    EXPECT_EQ(go.resultFlags, ACTRESULT_ROW);
    closeForm();
  }
}

TEST_F(FormEvents, EnterRunsTheFieldsEnterEventThenMovesOn) {
  item("Name")->eventSetAction(EVENT_ENTER, "recGoTo", "-4");
  cFormView* view = open(0);
  ASSERT_NE(view, nullptr) << message();
  press(VK_RETURN);
  EXPECT_EQ(view->curRno(), 2);
  EXPECT_EQ(view->focusedItem(), item("Age"));
}

TEST_F(FormEvents, DeletingTheCurrentRecordMarksItInTheFile) {
  item("Go")->eventSetAction(EVENT_CLICK, "DelRec", "1");
  cFormView* view = open(1);
  ASSERT_NE(view, nullptr) << message();
  clickButton();
  EXPECT_TRUE(boxes.shown().empty());
  cTable other;
  ASSERT_TRUE(other.open(tablePath().c_str()));
  EXPECT_EQ(other.records().recIsDeleted(0), 0);
  EXPECT_NE(other.records().recIsDeleted(1), 0);
  EXPECT_EQ(view->curRno(), 1);
}

TEST_F(FormEvents, ProcedureTextRunsOnTheCurrentRecordOrOnAll) {
  struct Case {
    int mode;
    const char* ages[3];
  };
  for (Case c : {Case{0, {"31", "52", "27"}}, Case{1, {"41", "52", "37"}}, Case{5, {"31", "42", "27"}}}) {
    SCOPED_TRACE(c.mode);
    freshPeopleForm();
    makePeopleAgain();
    cFormView* view = open(1);
    ASSERT_NE(view, nullptr) << message();
    view->runProc("AGE = AGE + 10;", c.mode);
    EXPECT_EQ(shown("Age"), c.ages[1]);
    navigate(FRAME_FIRST);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(stored(i, 1), c.ages[i]) << i;
    closeForm();
  }
}

TEST_F(FormEvents, ProcedureTextNeedsTheRightToChange) {
  cFormView* view = open(0);
  ASSERT_NE(view, nullptr) << message();
  view->setViewFlags(view->viewFlags() | VIEW_NO_MODIFY);
  view->runProc("AGE = 0;", 1);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text.rfind("Update is not allowed.", 0), 0u) << boxes.shown()[0].text;
  EXPECT_EQ(stored(0, 1), "31");
}

TEST_F(FormEvents, FormsRefuseTheProgressStepsAsActions) {
  cFormView* view = open(0);
  ASSERT_NE(view, nullptr) << message();
  cAction open("progressOpen", "x");
  boxes.clear();
  EXPECT_EQ(SendMessageA(view->wnd(), DOC_RUNACTION, 0, reinterpret_cast<LPARAM>(&open)), 0);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text.rfind(std::string(open.nameKor()) + " : 꾸민서류에서 사용할 수 없는 기능입니다.", 0),
            0u)
      << boxes.shown()[0].text;
}

// While a box of the running action is up, the user asks the form to
// close; the form must stay until the action is over.
class CloseAskedDuringABox : public qoplat::testkit::MessageBoxRecorder {
 public:
  int answerBox(HWND owner, const char* text, const char* caption, UINT type) override {
    closeAnswer = SendMessageA(form, DOC_QUERYCLOSE, 0, 0);
    return MessageBoxRecorder::answerBox(owner, text, caption, type);
  }
  HWND form = nullptr;
  LRESULT closeAnswer = -1;
};

TEST_F(FormEvents, AFormIsNotClosedUnderTheActionThatIsRunning) {
  cFormView* view = open(0);
  ASSERT_NE(view, nullptr) << message();
  CloseAskedDuringABox box;
  box.form = view->wnd();
  cAction ask("dlgMessageBox", "\"잠깐\";;2");
  EXPECT_EQ(SendMessageA(view->wnd(), DOC_RUNACTION, 0, reinterpret_cast<LPARAM>(&ask)), 1);
  ASSERT_EQ(box.shown().size(), 1u);
  EXPECT_EQ(box.closeAnswer, 0);
  // Once the action is over, the form may close.
  EXPECT_EQ(SendMessageA(view->wnd(), DOC_QUERYCLOSE, 0, 0), 1);
}

TEST_F(FormEvents, NothingRunsAfterTheCloseEvent) {
  cFormView* view = open(0);
  ASSERT_NE(view, nullptr) << message();
  SendMessageA(view->wnd(), DOC_CLOSEEVENT, 0, 0);
  cAction last("recGoTo", "-4");
  EXPECT_EQ(SendMessageA(view->wnd(), DOC_RUNACTION, 0, reinterpret_cast<LPARAM>(&last)), 1);
  ui.runUntilIdle();
  EXPECT_EQ(view->curRno(), 0);
}

}  // namespace
}  // namespace formtest
