// The calendar of a form object as the language's calendar methods reach it.
// Exercised by tests/forms/form_calendar_methods_test.cpp.
#include "controls/calendar_host.h"
#include "core/error_state.h"
#include "forms/form_dialog_host.h"
#include "forms/form_view.h"
#include "language/executor/run_view.h"
#include "language/host/calendar_access.h"

namespace {

// The static_cast to cFormView below relies on this value, so it must stay the type that only form
// views report.
constexpr uint16_t kFormViewOfCalendars = 3;

// Forwards each call unchanged to the live control and keeps no state of its own. The pointer is
// borrowed and never deleted here, so an adapter must not be used after destroyItemControl has
// freed the calendar.
class cFormCalendarAccess : public cCalendarAccess {
 public:
  explicit cFormCalendarAccess(cCalendar* calendar) : c(calendar) {}
  long date() override { return c->date(); }
  long startDate() override { return c->startDate(); }
  long endDate() override { return c->endDate(); }
  void setDate(long day) override { c->setDate(day); }
  int isChecked(long day) override { return c->isChecked(day); }
  void setCheck(long day, int state) override { c->setCheck(day, state); }
  void clearCheck() override { c->clearCheck(); }
  void setText(long day, const char* text) override { c->setText(day, text); }
  void clearText() override { c->clearText(); }
  void setDateColor(long day, uint32_t colour) override { c->setDateColor(day, colour); }
  void setDateTextColor(long day, uint32_t colour) override { c->setDateTextColor(day, colour); }
  void setDateBackColor(long day, uint32_t colour) override { c->setDateBackColor(day, colour); }

 private:
  cCalendar* c;
};

}  // namespace

// Hands back a newly allocated adapter, or null when there is no view, the view is no form, or the
// object has no calendar. The type is tested before the cast because static_cast checks nothing
// itself.
cCalendarAccess* cFormDialogHost::calendarAccess(cRunView* view, const char* object) {
  if (!view || view->viewType() != kFormViewOfCalendars) return nullptr;
  void* control = static_cast<cFormView*>(view)->objects.objCalendarControl(object);
  if (!control) {
    // An object without a calendar is left alone, without a message.
    qoErrorClear();
    return nullptr;
  }
  return new cFormCalendarAccess(static_cast<cCalendar*>(control));
}
