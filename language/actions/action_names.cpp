// The English and Korean names of the 67 action types, by code.
// Exercised by tests/language/actions/action_test.cpp.
#include "language/actions/action_names.h"

#include "core/str_functions.h"

namespace {

// The position in the list is the type code, so the order must follow ActionType: "recGoTo" stands
// at index 3, ACT_REC_GOTO. The array is sized by ACT_TYPE_COUNT, so a name left out would shift
// those after it and leave a null pointer at the end.
const char* const kEnglish[ACT_TYPE_COUNT] = {
    "(None)",         "Proc",         "Macro",          "recGoTo",      "Close",         "Find",
    "FindIf",         "Print",        "PrintReport",    "SelectIf",     "SelectGroup",   "Unselect",
    "Sort",           "Shuffle",      "Query",          "recCopy",      "recPaste",      "DelRec",
    "UndelRec",       "UndoRecord",   "recPack",        "EmptyTable",   "GoFormView",    "GoReportView",
    "OpenFile",       "modalOpen",    "modalClose",     "ProcEx",       "MacroEx",       "recCopyEx",
    "DialogBox",      "dlgReturn",    "dlgConfig",      "DiagFile",     "FindDlg",       "dlgGetPassword",
    "dlgMessageBox",  "Jump",         "StopMacro",      "ExitProgram",  "objSetFocus",   "objShow",
    "objHide",        "objEnable",    "objDisable",     "objReset",     "objSetTimer",   "objKillTimer",
    "objSetList",     "subtableChange", "subtableProc", "subtableMacro", "menuSetMain",  "menuPopUp",
    "progressOpen",   "progressSetPos", "progressClose", "shellExec",   "soundPlay",     "Dial",
    "sqlSetConnect",  "sqlCount",     "sqlExecute",     "sqlInfoStr",   "sqlSetOption",  "sqlTable",
    "sqlCheckCondition",
};

// Same order as kEnglish. Types without a Korean name repeat the English one. actionTypeOfName
// compares against these texts, so an action stored under a name changed here would no longer find
// its type.
const char* const kKorean[ACT_TYPE_COUNT] = {
    "(없음)",         "대입문",       "매크로",         "recGoTo",      "닫기",          "찾기",
    "찾기(조건문)",   "인쇄",         "서식인쇄",       "모으기",       "SelectGroup",   "풀기",
    "재배열",         "섞기",         "Query",          "자료 복사",    "자료 읽어들이기", "자료 삭제",
    "자료 복구",      "원래자료로",   "자료정리",       "EmptyTable",   "꾸민서류로",    "서식서류로",
    "서류 꺼내기",    "modalOpen",    "modalClose",     "외부대입문",   "외부매크로",    "recCopyEx",
    "DialogBox",      "dlgReturn",    "환경설정",       "서류진단",     "찾기상자",      "dlgGetPassword",
    "알림",           "Jump",         "매크로마침",     "Program종료",  "objSetFocus",   "objShow",
    "objHide",        "objEnable",    "objDisable",     "objReset",     "objSetTimer",   "objKillTimer",
    "objSetList",     "subtableChange", "subtableProc", "subtableMacro", "menuSetMain",  "menuPopUp",
    "progressOpen",   "progressSetPos", "progressClose", "shellExec",   "soundPlay",     "전화걸기",
    "sqlSetConnect",  "sqlCount",     "sqlExecute",     "sqlInfoStr",   "sqlSetOption",  "sqlTable",
    "sqlCheckCondition",
};

// The macro steps of the oldest buffers carry four Korean names of their
// own, replaced before the name is set.
struct OldName {
  const char* old;
  const char* now;
};
// Of these old names only "모으기" is still in kKorean; the other three would give ACT_NONE if they
// reached setName unreplaced.
const OldName kOldestNames[] = {
    {"모으기", "SelectIf"},
    {"모두풀기", "Unselect"},
    {"삭제", "DelRec"},
    {"복구", "UndelRec"},
};

}  // namespace

// The code is signed, so both ends are checked: 12 gives "Sort", while -1 and 67 fall back to
// entry 0.
const char* actionEnglishName(int type) { return type > 0 && type < ACT_TYPE_COUNT ? kEnglish[type] : kEnglish[0]; }

const char* actionKoreanName(int type) { return type > 0 && type < ACT_TYPE_COUNT ? kKorean[type] : kKorean[0]; }

// A name not in the list comes back as the same pointer, so the result lives only as long as the
// caller's text; a replacement is a constant.
const char* oldestActionName(const char* name) {
  for (const OldName& entry : kOldestNames)
    if (strCompare(entry.old, name) == 0) return entry.now;
  return name;
}
