// The action record: types from names, the name tables, jumps, renewal of
// old names and the parameter in words.
#include <gtest/gtest.h>

#include <string>

#include "language/actions/action.h"
#include "tests/language/run_fixtures.h"

namespace {

// Exercises the action record on its own, with no table and no macro run. Setting a name derives
// the type through the name tables; jumps, renewal and the readable parameter then work from the
// stored texts and that type. Several tests walk a local array of cases and stream the case's text
// into the failure message, so a new name or parameter form is covered by adding a row.
TEST(Action, TypeFollowsTheNameInEitherLanguageAndAnyCase) {
  struct Case {
    const char* name;
    uint16_t type;
  } cases[] = {
      {"findif", ACT_FIND_IF}, {"FINDIF", ACT_FIND_IF}, {"찾기(조건문)", ACT_FIND_IF}, {"Close", ACT_CLOSE},
      {"닫기", ACT_CLOSE},     {"RECGOTO", ACT_REC_GOTO}, {"sqlCheckCondition", ACT_SQL_CHECK_CONDITION},
      {"자료 읽어들이기", ACT_REC_PASTE}, {"", ACT_NONE}, {"END", ACT_NONE}, {"(None)", ACT_NONE},
  };
  for (const Case& c : cases) {
    cAction a;
    a.setName(c.name);
    EXPECT_EQ(a.type(), c.type) << c.name;
  }
}

// A label is a step whose name has no type and whose jump holds the label's text. Here "END" stays
// ACT_NONE after setJump, so the jump does not influence the type.
TEST(Action, AnUnknownNameWithAJumpIsALabel) {
  cAction label("END", "");
  label.setJump("END");
  EXPECT_EQ(label.type(), ACT_NONE);
  EXPECT_EQ(textOf(label.jump()), "END");
}

// name() gives back the text exactly as set, "close" in lower case included, while nameKor() is
// looked up through the type and so gives the same Korean name for either spelling.
TEST(Action, NamesKeepWhatWasSetAndNameKorFollowsTheType) {
  cAction a("닫기", "");
  EXPECT_EQ(textOf(a.name()), "닫기");
  EXPECT_EQ(textOf(a.nameKor()), "닫기");
  cAction b("close", "");
  EXPECT_EQ(textOf(b.name()), "close");
  EXPECT_EQ(textOf(b.nameKor()), "닫기");
  EXPECT_EQ(textOf(_GetActionName(4)), "Close");
  // Codes outside the table, here 67 and -1, give the name of no action instead of indexing past
  // its ends.
  EXPECT_EQ(textOf(_GetActionName(67)), "(None)");
  EXPECT_EQ(textOf(_GetActionName(-1)), "(None)");
  EXPECT_EQ(textOf(_GetActionNameKor(0)), "(없음)");
  EXPECT_EQ(textOf(_GetActionNameKor(59)), "전화걸기");
  EXPECT_EQ(textOf(_GetActionName(66)), "sqlCheckCondition");
}

TEST(Action, EveryCodeFindsItselfByBothNames) {
  // Starts at 1 because code 0 is no action. Two codes sharing a name would fail here, since the
  // lookup can answer just one of them; a new code therefore needs its own name in both tables.
  for (int type = 1; type < ACT_TYPE_COUNT; ++type) {
    EXPECT_EQ(actionTypeOfName(_GetActionName(type)), type);
    EXPECT_EQ(actionTypeOfName(_GetActionNameKor(type)), type);
  }
}

// Zero means no jump and is stored as an empty text, not as "0"; other integers become their
// decimal digits, and -1 keeps its sign.
TEST(Action, IntegerJumpsAreDigitsOrEmpty) {
  cAction a;
  a.setJump(0);
  EXPECT_EQ(textOf(a.jump()), "");
  a.setJump(12);
  EXPECT_EQ(textOf(a.jump()), "12");
  a.setJump2(-1);
  EXPECT_EQ(textOf(a.jump2()), "-1");
}

// The test reads resultJump, the jump a run leaves behind, not the configured jump, so the cases
// set that field directly. An empty text counts as a number, -1 is accepted but -2 is not, and
// "1a" shows that the whole text must be digits.
TEST(Action, NumberJumpLines) {
  struct Case {
    const char* jump;
    bool number;
  } cases[] = {{"", true}, {"0", true}, {"7", true}, {"-1", true}, {"-2", false}, {"END", false}, {"1a", false}};
  for (const Case& c : cases) {
    cAction a;
    a.resultJump = c.jump;
    EXPECT_EQ(a.isNumberJumpLine(), c.number) << c.jump;
  }
}

TEST(Action, CopiesAndClearTakeEveryField) {
  cAction a("Jump", "1;큰것");
  a.setJump("L");
  a.setJump2("M");
  a.setDescription("설명");
  // The result fields are copied along with the definition, and resultJump is kept apart from
  // jump: "3" here against "L" above.
  a.resultFlags = 5;
  a.resultJump = "3";
  a.resultRow = 9;
  cAction b(a);
  EXPECT_EQ(b.type(), ACT_JUMP);
  EXPECT_EQ(textOf(b.param()), "1;큰것");
  EXPECT_EQ(textOf(b.jump2()), "M");
  EXPECT_EQ(textOf(b.description()), "설명");
  EXPECT_EQ(b.resultFlags, 5u);
  EXPECT_EQ(textOf(b.resultJump), "3");
  EXPECT_EQ(b.resultRow, 9);
  b.clear();
  EXPECT_EQ(b.type(), ACT_NONE);
  EXPECT_EQ(textOf(b.name()), "");
  EXPECT_EQ(b.resultRow, 0);
  EXPECT_EQ(textOf(b.jump()), "");
}

// Renewal matches the exact case, unlike setName: "GoLast" becomes recGoTo with -4 and loses its
// old parameter, while "golast" is left as it was with no type. Parameters are rewritten too:
// CopyRecToFile's B.YB;1;2 gets its file name quoted and its third field dropped, and MessageBox's
// commas become semicolons with the first two texts quoted.
TEST(Action, RenewMigratesOldNamesCaseSensitively) {
  struct Case {
    const char* name;
    const char* param;
    const char* newName;
    const char* newParam;
    uint16_t type;
  } cases[] = {
      {"GoLast", "anything", "recGoTo", "-4", ACT_REC_GOTO},
      {"GoFirst", "", "recGoTo", "-1", ACT_REC_GOTO},
      {"GoAppend", "", "recGoTo", "-5", ACT_REC_GOTO},
      {"golast", "x", "golast", "x", ACT_NONE},
      {"RunStored", "P1;1", "Proc", "P1;1", ACT_PROC},
      {"UnselRecAll", "", "Unselect", "1", ACT_UNSELECT},
      {"UnselRec", "0", "Unselect", "0", ACT_UNSELECT},
      {"Exit", "", "StopMacro", "", ACT_STOP_MACRO},
      {"objRepaint", "E1", "objReset", "E1", ACT_OBJ_RESET},
      {"sqlSelect", "s", "sqlExecute", "s", ACT_SQL_EXECUTE},
      {"CopyRecToFile", "B.YB;1;2", "recCopy", "\"B.YB\";1", ACT_REC_COPY},
      {"PasteFromFile", "B.YB;큰것", "recPaste", "\"B.YB\";큰것", ACT_REC_PASTE},
      {"MessageBox", "안녕,제목,1,A,B,C", "dlgMessageBox", "\"안녕\";\"제목\";1;A;B;C", ACT_DLG_MESSAGE_BOX},
  };
  for (const Case& c : cases) {
    cAction a(c.name, c.param);
    // The answer is 1 even for a name that needs no renewal.
    EXPECT_EQ(a.renew(), 1);
    EXPECT_EQ(textOf(a.name()), c.newName) << c.name;
    EXPECT_EQ(textOf(a.param()), c.newParam) << c.name;
    EXPECT_EQ(a.type(), c.type) << c.name;
  }
}

// paramStr turns codes into words by action type and returns the parameter untouched for other
// types. In dlgMessageBox the third field picks the buttons and so the number of button fields
// shown: code 3 has three, so A;B is filled up with 0, while code 4 has two, so C is dropped.
TEST(Action, ParameterInWords) {
  struct Case {
    const char* name;
    const char* param;
    const char* jump;
    const char* jump2;
    const char* shown;
  } cases[] = {
      {"recGoTo", "-3;2", "", "", "다음으로;2"},
      {"recGoTo", "-1", "", "", "처음으로"},
      {"recGoTo", "-4;2", "", "", "끝으로"},
      {"recGoTo", "-6;n+1", "", "", "지정위치로;n+1"},
      {"recGoTo", "-5", "", "", "자료추가로"},
      {"recGoTo", "-2", "", "", "앞으로"},
      {"Proc", "P1,1", "", "", "P1;현재 자료"},
      {"Proc", "P1", "", "", "P1;전체 자료"},
      {"FindIf", "큰것;1", "L", "", "큰것;처음부터;자료없으면 Jump to L"},
      {"FindIf", "큰것", "", "", "큰것;다음찾기;"},
      {"PrintReport", "\"r.qrp\";1;0;M", "", "", "\"r.qrp\";현재 자료;Hide Print Dialog;M"},
      {"PrintReport", "r;0;1", "", "", "r;전체 자료;Show Print Dialog;"},
      {"SelectIf", "큰것;1", "L", "", "큰것;Accept Null Entry;자료없으면 Jump to L"},
      {"SelectIf", "큰것;0", "", "", "큰것;;"},
      {"Sort", "S1;1", "", "", "S1;Disk에 쓰기"},
      {"Sort", "S1", "", "", "S1;"},
      {"recCopy", "\"b.yb\";0;2", "", "", "\"b.yb\";전체 자료;2"},
      {"recPaste", "\"b.yb\";C", "L", "", "\"b.yb\";C;서류없으면 Jump to L"},
      {"GoReportView", "r;1;M", "", "", "r;현재 자료;M"},
      {"dlgMessageBox", "\"글\";;3;A;B", "", "", "\"글\";;YESNOCANCEL;A;B;0"},
      {"dlgMessageBox", "\"글\";\"제\";1;A", "", "", "\"글\";\"제\";OKCANCEL;A;0"},
      {"dlgMessageBox", "\"글\"", "", "", "\"글\";;OK;0"},
      {"dlgMessageBox", "t;c;4;A;B;C", "", "", "t;c;YESNO;A;B"},
      {"Jump", "1;큰것", "L", "", "If;큰것;L"},
      {"Jump", "2;큰것", "L", "", "IfNot;큰것;L"},
      {"Jump", "", "-1", "", "Always;;-1"},
      {"sqlCheckCondition", "a;b;v", "J1", "J2", "a;b;v;Jump to J1if No Error;Jump to J2if Error"},
      {"Close", "as stored", "", "", "as stored"},
      {"nothing", "as stored", "", "", "as stored"},
  };
  for (const Case& c : cases) {
    cAction a(c.name, c.param);
    a.setJump(c.jump);
    a.setJump2(c.jump2);
    EXPECT_EQ(textOf(a.paramStr()), c.shown) << c.name << " " << c.param;
  }
}

}  // namespace
