// The methods of the calendar objects of forms: the current, first and
// last shown dates, moving the date, and the marks, texts and colours of
// the shown days. They reach the calendar of the named object through the
// form view; elsewhere they fail saying so, and an object without a
// calendar does nothing.
// Exercised by tests/forms/form_calendar_methods_test.cpp.
#include <memory>
#include <string>

#include "core/error_state.h"
#include "core/messages.h"
#include "core/value_type.h"
#include "language/builtins/builtin_args.h"
#include "language/builtins/builtin_families.h"
#include "language/executor/executor.h"
#include "language/executor/run_view.h"
#include "language/host/calendar_access.h"
#include "language/host/language_host.h"

namespace {

constexpr uint16_t kFormViewForCalendars = 3;

std::unique_ptr<cCalendarAccess> calendarOf(const BuiltinCall& call, BuiltinArgs& a, const char* method) {
  const cObjectRef& ref = a.object<cObjectRef>(TYPE_CALENDAR);
  cRunView* view = call.executor->view();
  if (!view || view->viewType() != kFormViewForCalendars) {
    qoErrorSetMsg((std::string(method) + kMsgFormViewOnlyTail).c_str());
    return nullptr;
  }
  return std::unique_ptr<cCalendarAccess>(languageHost().calendarAccess(view, ref.name));
}

void calendarCurDate(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  if (auto c = calendarOf(call, a, "date")) r.word = static_cast<uint32_t>(c->date());
}
void calendarStartDate(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  if (auto c = calendarOf(call, a, "startDate")) r.word = static_cast<uint32_t>(c->startDate());
}
void calendarEndDate(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  if (auto c = calendarOf(call, a, "endDate")) r.word = static_cast<uint32_t>(c->endDate());
}
void calendarSetDate(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  auto c = calendarOf(call, a, "setDate");
  int32_t day = a.integer();
  if (c) c->setDate(day);
}
void calendarIsChecked(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  auto c = calendarOf(call, a, "isChecked");
  int32_t day = a.integer();
  if (c) r.word = c->isChecked(day) ? 1 : 0;
}
void calendarSetCheck(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  auto c = calendarOf(call, a, "setCheck");
  int32_t day = a.integer();
  int32_t state = a.integer();
  if (c) c->setCheck(day, state);
}
void calendarClearCheck(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  if (auto c = calendarOf(call, a, "clearCheck")) c->clearCheck();
}
void calendarSetText(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  auto c = calendarOf(call, a, "setText");
  int32_t day = a.integer();
  std::string text = a.text();
  if (c) c->setText(day, text.c_str());
}
void calendarClearText(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  if (auto c = calendarOf(call, a, "clearText")) c->clearText();
}

enum class CalendarColour { Mark, Text, Back };

template <CalendarColour Which>
void setCalendarColour(const BuiltinCall& call, BuiltinResult&) {
  static constexpr const char* kNames[] = {"setDateColor", "setDateTextColor", "setDateBackColor"};
  BuiltinArgs a(call);
  auto c = calendarOf(call, a, kNames[static_cast<int>(Which)]);
  int32_t day = a.integer();
  uint32_t colour = static_cast<uint32_t>(a.integer());
  if (!c) return;
  if (Which == CalendarColour::Mark) c->setDateColor(day, colour);
  if (Which == CalendarColour::Text) c->setDateTextColor(day, colour);
  if (Which == CalendarColour::Back) c->setDateBackColor(day, colour);
}

}  // namespace

void installCalendarBuiltins() {
  const BuiltinEntry entries[] = {
      {{333, -1}, calendarClearCheck},
      {{334, -1}, calendarClearText},
      {{335, -1}, calendarCurDate},
      {{336, -1}, calendarEndDate},
      {{337, -1}, calendarIsChecked},
      {{338, -1}, calendarSetCheck},
      {{339, -1}, calendarSetDate},
      {{340, -1}, calendarSetText},
      {{341, -1}, calendarStartDate},
      {{342, -1}, setCalendarColour<CalendarColour::Mark>},
      {{343, -1}, setCalendarColour<CalendarColour::Text>},
      {{344, -1}, setCalendarColour<CalendarColour::Back>},
  };
  installBuiltins(entries);
}
