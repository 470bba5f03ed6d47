/*
 * Holds an action's texts and turns them into other forms: a name into a type code, an old name
 * into a current one, a parameter into words. The type is worked out when the name is set, and
 * paramStr and nameKor choose by it, so a new name has to go through setName. renew rewrites the
 * stored texts, while paramStr only reads them. The outcome of the last run sits beside the texts
 * and is copied with them.
 */
#include "language/actions/action.h"

#include "core/messages.h"
#include "core/str_functions.h"
#include "language/actions/action_names.h"
#include "language/actions/action_params.h"

// The search starts at 1, so the placeholder name of code 0 is not tried. Both languages are
// tested for one code before the next, and the lowest matching code wins.
uint16_t actionTypeOfName(const char* name) {
  if (!name || !*name) return ACT_NONE;
  for (int type = 1; type < ACT_TYPE_COUNT; ++type) {
    if (strIsEqualNoCase(name, actionEnglishName(type)) || strIsEqualNoCase(name, actionKoreanName(type)))
      return static_cast<uint16_t>(type);
  }
  return ACT_NONE;
}

cAction::cAction() {}

cAction::cAction(const cAction& other) : cBase() { *this = other; }

cAction::cAction(const char* name, const char* param) {
  setName(name);
  param_ = param;
}

cAction& cAction::operator=(const cAction& other) {
  if (this == &other) return *this;
  name_ = other.name_;
  param_ = other.param_;
  jump_ = other.jump_;
  jump2_ = other.jump2_;
  description_ = other.description_;
  resultFlags = other.resultFlags;
  resultJump = other.resultJump;
  resultRow = other.resultRow;
  type_ = other.type_;
  return *this;
}

// resultRow becomes 0 here, while runCommonAction starts a run with -1, so a cleared action does
// not look like one that has just been prepared for a run.
void cAction::clear() {
  name_.setBlank();
  param_.setBlank();
  jump_.setBlank();
  jump2_.setBlank();
  description_.setBlank();
  resultFlags = 0;
  resultJump.setBlank();
  resultRow = 0;
  type_ = ACT_NONE;
}

cString cAction::nameKor() const { return cString(actionKoreanName(type_)); }

// The text is kept as given even when it matches no type; type_ is then ACT_NONE.
void cAction::setName(const char* name) {
  name_ = name;
  type_ = actionTypeOfName(name);
}

namespace {

// 12 gives "12" and 0 gives an empty text, which appendJumpWhenSet takes as no jump.
cString digitsOrEmpty(int n) {
  cString text;
  if (n != 0) text << n;
  return text;
}

}  // namespace

void cAction::setJump(int n) { jump_ = digitsOrEmpty(n); }

void cAction::setJump2(int n) { jump2_ = digitsOrEmpty(n); }

// "-1" needs its own test because the loop refuses the minus sign: "12" passes, "-2" and "1a" do
// not. An empty text never enters the loop and passes.
bool cAction::isNumberJumpLine() const {
  if (resultJump.equals("-1")) return true;
  for (int i = 0; i < resultJump.length(); ++i)
    if (resultJump[i] < '0' || resultJump[i] > '9') return false;
  return true;
}

namespace {

// Old names that became another name, with the parameter they now carry
// (null: kept).
struct Renewal {
  const char* old;
  const char* now;
  const char* param;
};

// A parameter given here replaces the stored one: "GoLast" becomes recGoTo with "-4", the code
// goToWord shows as the last record. "UnselRec" keeps its parameter, but "UnselRecAll" gets "1".
const Renewal kRenewals[] = {
    {"GoFirst", "recGoTo", "-1"},       {"GoLast", "recGoTo", "-4"},        {"GoPrev", "recGoTo", "-2"},
    {"GoNext", "recGoTo", "-3"},        {"GoAppend", "recGoTo", "-5"},      {"objGoTo", "objSetFocus", nullptr},
    {"objRepaint", "objReset", nullptr}, {"RunStored", "Proc", nullptr},    {"DelRecIf", "DelRec", nullptr},
    {"UndelRecIf", "UndelRec", nullptr}, {"SelRecIf", "SelectIf", nullptr}, {"UnselRec", "Unselect", nullptr},
    {"UnselRecAll", "Unselect", "1"},   {"UnselectAll", "Unselect", "1"},   {"Exit", "StopMacro", nullptr},
    {"OpenModal", "modalOpen", nullptr}, {"CloseModal", "modalClose", nullptr},
    {"sqlGetInfoStr", "sqlInfoStr", nullptr}, {"sqlConnect", "sqlSetConnect", nullptr},
    {"sqlSelect", "sqlExecute", nullptr},
};

cString quoted(const cString& text) { return cString("\"") + text + "\""; }

}  // namespace

int cAction::renew() {
  for (const Renewal& r : kRenewals) {
    if (!name_.equals(r.old)) continue;
    if (r.param) param_ = r.param;
    setName(r.now);
    return 1;
  }
  if (name_.equals("CopyRecToFile") || name_.equals("PasteFromFile")) {
    // The file became an expression: its name is now written in quotes.
    cActionParams t(param_, ";");
    // Only the first two pieces are carried over, and the separator is written even when the
    // second is missing.
    param_ = quoted(t.text(0)) + ";" + t.text(1);
    // Only two names reach this line, so the first letter tells them apart. It must be read before
    // setName replaces the name.
    setName(name_[0] == 'C' ? "recCopy" : "recPaste");
    return 1;
  }
  if (name_.equals("MessageBox")) {
    cActionParams t(param_, ";,");
    cString joined = quoted(t.text(0)) + ";" + quoted(t.text(1));
    // Pieces 2 to 5 go over unquoted, and missing ones leave empty places: "Hi,Title,4" becomes
    // "Hi";"Title";4;;; with the quotes stored.
    for (int i = 2; i < 6; ++i) joined << ";" << t.text(i);
    param_ = joined;
    setName("dlgMessageBox");
    return 1;
  }
  // A name that is not an old one leaves the action untouched and also answers 1, so the answer
  // does not tell whether anything changed.
  return 1;
}

namespace {

const char* currentOrAll(long flag) { return flag ? kMsgActionCurrentRecord : kMsgActionAllRecords; }

// Any code outside -6 to -2 is shown as the first record, including -1 and the 0 of an empty
// parameter.
const char* goToWord(long code) {
  switch (code) {
    case -6: return kMsgActionGoToNumber;
    case -5: return kMsgActionGoToNew;
    case -4: return kMsgRecordLast;
    case -3: return kMsgRecordNext;
    case -2: return kMsgRecordPrevious;
    default: return kMsgRecordFirst;
  }
}

void appendJumpWhenSet(cString& out, const char* head, const cString& jump) {
  if (jump.hasContent()) out << head << jump;
}

// The codes 1, 3 and 4 are those of the Windows message box, and the number of labels follows the
// buttons. "Save;Title;4;10;20" gives "Save;Title;YESNO;10;20"; without the last piece the second
// label would show as "0".
cString messageBoxParam(const cActionParams& t) {
  auto labelOrZero = [&](int i) { return t.has(i) ? t.text(i) : cString("0"); };
  cString out = t.text(0) + ";" + t.text(1) + ";";
  long buttons = t.number(2);
  const char* word = buttons == 1 ? "OKCANCEL" : buttons == 3 ? "YESNOCANCEL" : buttons == 4 ? "YESNO" : "OK";
  out << word << ";" << labelOrZero(3);
  if (buttons == 1 || buttons == 3 || buttons == 4) out << ";" << labelOrZero(4);
  if (buttons == 3) out << ";" << labelOrZero(5);
  return out;
}

}  // namespace

cString cAction::paramStr() const {
  // Only Proc is cut at commas too; in other types a comma stays part of its piece.
  cActionParams t(param_, type_ == ACT_PROC ? ";," : ";");
  cString out;
  switch (type_) {
    case ACT_PROC:
      out << t.text(0) << ";" << currentOrAll(t.number(1));
      return out;
    case ACT_REC_GOTO: {
      long code = t.number(0);
      out << goToWord(code);
      // The second piece is shown only for next, previous and go to number: "-3;5" gives the word
      // for next, then ";5". For the other codes it is left out.
      if ((code == -6 || code == -3 || code == -2) && t.has(1)) out << ";" << t.text(1);
      return out;
    }
    case ACT_FIND_IF:
      out << t.text(0) << ";" << (t.number(1) ? kMsgActionFromStart : kMsgActionFindNext) << ";";
      appendJumpWhenSet(out, kMsgActionNoRecordJumpTo, jump_);
      return out;
    case ACT_PRINT_REPORT:
      out << t.text(0) << ";" << currentOrAll(t.number(1)) << ";"
          << (t.number(2) ? "Show Print Dialog" : "Hide Print Dialog") << ";" << t.text(3);
      return out;
    case ACT_SELECT_IF:
      // An option that is off leaves an empty place between the separators, so the parts after it
      // keep their position.
      out << t.text(0) << ";" << (t.number(1) ? "Accept Null Entry" : "") << ";";
      appendJumpWhenSet(out, kMsgActionNoRecordJumpTo, jump_);
      return out;
    case ACT_SORT:
      out << t.text(0) << ";" << (t.number(1) ? kMsgActionWriteToDisk : "");
      return out;
    case ACT_REC_COPY:
      out << t.text(0) << ";" << currentOrAll(t.number(1)) << ";" << t.text(2);
      return out;
    case ACT_REC_PASTE:
      out << t.text(0) << ";" << t.text(1) << ";";
      appendJumpWhenSet(out, kMsgActionNoFileJumpTo, jump_);
      return out;
    case ACT_GO_REPORT_VIEW:
      out << t.text(0) << ";" << currentOrAll(t.number(1)) << ";" << t.text(2);
      return out;
    case ACT_DLG_MESSAGE_BOX:
      return messageBoxParam(t);
    case ACT_JUMP: {
      long mode = t.number(0);
      // The target comes from jump_, not from the parameter: "1;cond" with jump 5 gives
      // "If;cond;5".
      out << (mode == 1 ? "If" : mode == 2 ? "IfNot" : "Always") << ";" << t.text(1) << ";" << jump_;
      return out;
    }
    case ACT_SQL_CHECK_CONDITION:
      out << t.text(0) << ";" << t.text(1) << ";" << t.text(2) << ";" << "Jump to " << jump_ << "if No Error"
          << ";" << "Jump to " << jump2_ << "if Error";
      return out;
    // Types without a wording of their own show the raw parameter.
    default:
      return param_;
  }
}

// The caller owns the new action and releases it with delete_cAction.
cAction* new_cAction() { return new cAction(); }

cAction* new_cAction(const cAction& other) { return new cAction(other); }

cAction* new_cAction(const char* name, const char* param) { return new cAction(name, param); }

void delete_cAction(cAction* action) { delete action; }

cString _GetActionName(int type) { return cString(actionEnglishName(type)); }

cString _GetActionNameKor(int type) { return cString(actionKoreanName(type)); }
