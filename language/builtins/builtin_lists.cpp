// The methods of the list box and combo box objects of forms: items added,
// found, selected and read by position (from 1), their columns and values,
// and the columns' widths and alignment. They reach the control of the
// named object through the form view; elsewhere they fail saying so.
// Exercised by tests/forms/form_list_methods_test.cpp.
#include <memory>
#include <string>

#include "core/error_state.h"
#include "core/messages.h"
#include "core/value_type.h"
#include "language/builtins/builtin_args.h"
#include "language/builtins/builtin_families.h"
#include "language/executor/executor.h"
#include "language/host/language_host.h"
#include "language/host/list_access.h"
#include "language/executor/run_view.h"

namespace {

// controlOf compares this with the run's viewType(). A run with another kind of view, or with no
// view, gets the message instead of a control.
constexpr uint16_t kFormViewKind = 3;

// The control of the call's receiver, or null (with the message when the
// run has no form view); the receiver is read from the arguments.
std::unique_ptr<cListAccess> controlOf(const BuiltinCall& call, BuiltinArgs& a, unsigned short type,
                                       const char* method) {
  // The receiver is read before the view is tested, so the argument reader has moved past it even
  // when null is returned. Handlers must therefore call controlOf before they read their own
  // arguments.
  const cObjectRef& ref = a.object<cObjectRef>(type);
  cRunView* view = call.executor->view();
  // The null test has to come first, since a run without a view has no viewType() to ask. The
  // message starts with the method name the handler passed in.
  if (!view || view->viewType() != kFormViewKind) {
    qoErrorSetMsg((std::string(method) + kMsgFormViewOnlyTail).c_str());
    return nullptr;
  }
  // The caller owns the access object, which lasts for one built-in call and is freed when the
  // handler returns. The last argument tells the host whether the named object is a combo box or a
  // list box.
  return std::unique_ptr<cListAccess>(languageHost().listAccess(view, ref.name, type == TYPE_COMBO));
}

// Positions of the language count from 1, the control's from 0; none is 0.
uint32_t position(int index) { return index < 0 ? 0u : static_cast<uint32_t>(index + 1); }

// Gives the n-th tab-separated column, counting from 1, or an empty text when n is below 1 or past
// the last column. With "a\tb\tc" and n = 2 the loop runs once and leaves at = 2, the next tab is
// at 3, and substr(2, 1) gives "b".
std::string column(const char* text, int n) {
  // A null text becomes an empty one here, because building a std::string from a null pointer is
  // undefined.
  std::string all = text ? text : "";
  if (n < 1) return {};
  size_t at = 0;
  for (int i = 1; i < n; ++i) {
    at = all.find('\t', at);
    if (at == std::string::npos) return {};
    ++at;
  }
  // For the last column find gives npos. The length npos - at is then still at least as long as
  // the rest, and substr cuts it at the end of the text.
  return all.substr(at, all.find('\t', at) - at);
}

// The handlers below share one shape: controlOf takes the receiver, the other arguments are read
// in the order the call gives them, and only then is the control tested. Type picks list box or
// combo box at compile time, so one body serves both under different built-in numbers.
template <unsigned short Type>
void add(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  auto c = controlOf(call, a, Type, "add");
  std::string text = a.text();
  if (c) r.word = position(c->add(text.c_str()));
}
template <unsigned short Type>
void insert(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  auto c = controlOf(call, a, Type, "insert");
  int at = a.integer();
  std::string text = a.text();
  // The position goes down by one on the way in and position() adds one on the way out: inserting
  // at 3 asks the control for index 2, and an answer of 2 is reported as 3.
  if (c) r.word = position(c->insert(at - 1, text.c_str()));
}
template <unsigned short Type>
void remove(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  auto c = controlOf(call, a, Type, "remove");
  int at = a.integer();
  if (c) c->remove(at - 1);
}
template <unsigned short Type>
void removeAll(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  if (auto c = controlOf(call, a, Type, "removeAll")) c->removeAll();
}
template <unsigned short Type>
void count(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  // A count goes out as it is; position() is for indexes only and would make it one too high.
  if (auto c = controlOf(call, a, Type, "count")) r.word = static_cast<uint32_t>(c->count());
}
void countSelected(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  if (auto c = controlOf(call, a, TYPE_LIST, "countSelected")) r.word = static_cast<uint32_t>(c->selectedCount());
}
template <unsigned short Type>
void index(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  // With nothing selected a negative index becomes 0, which no item can have because positions
  // start at 1.
  if (auto c = controlOf(call, a, Type, "index")) r.word = position(c->current());
}
template <unsigned short Type>
void select(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  auto c = controlOf(call, a, Type, "select");
  int at = a.integer();
  if (c) c->select(at - 1);
}
void deselect(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  auto c = controlOf(call, a, TYPE_LIST, "deselect");
  int at = a.integer();
  if (c) c->deselect(at - 1);
}
void isSelected(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  auto c = controlOf(call, a, TYPE_LIST, "isSelected");
  int at = a.integer();
  if (c) r.word = c->isSelected(at - 1) ? 1 : 0;
}
template <unsigned short Type>
void selectText(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  auto c = controlOf(call, a, Type, "selectText");
  std::string text = a.text();
  if (c) r.word = position(c->selectText(text.c_str()));
}
template <unsigned short Type>
void find(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  auto c = controlOf(call, a, Type, "find");
  std::string text = a.text();
  if (c) r.word = position(c->find(text.c_str()));
}
// A list box hands its start over unchanged; a combo always searches the
// whole list.
template <unsigned short Type>
void findFirst(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  auto c = controlOf(call, a, Type, "findFirst");
  // The start is read for a combo box too, although it is not used there, because the text comes
  // after it in the arguments.
  int start = a.integer();
  std::string text = a.text();
  if (c) r.word = position(c->findFirst(Type == TYPE_LIST ? start : -1, text.c_str()));
}
// Column fixes the column at compile time; 0 means that the call passes the number itself. Only
// then is an integer read, so the fixed forms take nothing beyond the receiver.
template <unsigned short Type, int Column>
void columnText(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  // The result text is taken before the receiver, as in textOf, and emptied at once, so a call
  // without a control gives an empty text.
  cString& result = a.result();
  result = "";
  auto c = controlOf(call, a, Type, "text");
  int n = Column ? Column : a.integer();
  if (c) result = column(c->currentText(), n).c_str();
}
template <unsigned short Type>
void textOf(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  cString& result = a.result();
  result = "";
  auto c = controlOf(call, a, Type, "textOf");
  int at = a.integer();
  if (c) result = c->textOf(at - 1);
}
template <unsigned short Type>
void value(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  auto c = controlOf(call, a, Type, "value");
  // With no current item there is no index to ask a value for, so the result word is left as it
  // was.
  if (c && c->current() >= 0) r.word = static_cast<uint32_t>(c->valueOf(c->current()));
}
template <unsigned short Type>
void valueOf(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  auto c = controlOf(call, a, Type, "valueOf");
  int at = a.integer();
  if (c) r.word = static_cast<uint32_t>(c->valueOf(at - 1));
}
template <unsigned short Type>
void setValue(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  auto c = controlOf(call, a, Type, "setValue");
  int at = a.integer();
  int32_t v = a.integer();
  if (c) c->setValue(at - 1, v);
}
template <unsigned short Type>
void setColumnWidth(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  auto c = controlOf(call, a, Type, "setColumnWidth");
  int col = a.integer();
  int width = a.integer();
  // Columns are shifted from 1-based to 0-based like items, while the width is passed on
  // unchanged.
  if (c) c->setColumnWidth(col - 1, width);
}
template <unsigned short Type>
void align(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  auto c = controlOf(call, a, Type, "align");
  int col = a.integer();
  int alignment = a.integer();
  if (c) c->align(col - 1, alignment);
}
void setText(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  auto c = controlOf(call, a, TYPE_COMBO, "setText");
  std::string text = a.text();
  // The result is set to 1 once the control has been given the text; it tells that a control was
  // reached, not what the control did with the text.
  if (!c) return;
  c->setText(text.c_str());
  r.word = 1;
}
void setListWidth(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  auto c = controlOf(call, a, TYPE_COMBO, "setListWidth");
  int width = a.integer();
  if (c) c->setListWidth(width);
}

}  // namespace

void installListBuiltins() {
  // Short names for the template arguments in the table. The type must match the kind of object
  // the number belongs to, since controlOf uses it both to read the receiver and to choose the
  // control.
  constexpr unsigned short L = TYPE_LIST, C = TYPE_COMBO;
  // Numbers 283 to 305 serve list boxes and 306 to 327 combo boxes, none with a global twin. The
  // combo half has no entries for countSelected, deselect and isSelected, and the list half none
  // for setListWidth and setText.
  const BuiltinEntry entries[] = {
      {{283, -1}, add<L>},
      {{284, -1}, align<L>},
      {{285, -1}, count<L>},
      {{286, -1}, countSelected},
      {{287, -1}, deselect},
      {{288, -1}, find<L>},
      {{289, -1}, findFirst<L>},
      {{290, -1}, index<L>},
      {{291, -1}, insert<L>},
      {{292, -1}, isSelected},
      {{293, -1}, remove<L>},
      {{294, -1}, removeAll<L>},
      {{295, -1}, select<L>},
      {{296, -1}, selectText<L>},
      {{297, -1}, setColumnWidth<L>},
      {{298, -1}, setValue<L>},
      {{299, -1}, columnText<L, 1>},
      {{300, -1}, columnText<L, 2>},
      {{301, -1}, columnText<L, 3>},
      {{302, -1}, textOf<L>},
      {{303, -1}, columnText<L, 0>},
      {{304, -1}, value<L>},
      {{305, -1}, valueOf<L>},
      {{306, -1}, add<C>},
      {{307, -1}, align<C>},
      {{308, -1}, count<C>},
      {{309, -1}, find<C>},
      {{310, -1}, findFirst<C>},
      {{311, -1}, index<C>},
      {{312, -1}, insert<C>},
      {{313, -1}, remove<C>},
      {{314, -1}, removeAll<C>},
      {{315, -1}, select<C>},
      {{316, -1}, selectText<C>},
      {{317, -1}, setColumnWidth<C>},
      {{318, -1}, setListWidth},
      {{319, -1}, setText},
      {{320, -1}, setValue<C>},
      {{321, -1}, columnText<C, 1>},
      {{322, -1}, columnText<C, 2>},
      {{323, -1}, columnText<C, 3>},
      {{324, -1}, textOf<C>},
      {{325, -1}, columnText<C, 0>},
      {{326, -1}, value<C>},
      {{327, -1}, valueOf<C>},
  };
  // The array overload takes the number of entries from the array's type, so a new row needs no
  // count to be changed.
  installBuiltins(entries);
}
