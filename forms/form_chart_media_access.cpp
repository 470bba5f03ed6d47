// The chart of a form's object or a report's element and the media player
// of a form object as the language's chart and media methods reach them.
// A form's chart shows what it is fed at once.
// Exercised by tests/forms/form_chart_test.cpp.
// Exercised by tests/forms/form_media_test.cpp.
#include <functional>
#include <utility>

#include "controls/chart_library.h"
#include "controls/media.h"
#include "core/error_state.h"
#include "forms/form_dialog_host.h"
#include "forms/form_view.h"
#include "forms/report_view.h"
#include "forms/user_item.h"
#include "language/executor/run_view.h"
#include "language/host/chart_access.h"
#include "language/host/media_access.h"

namespace {

constexpr uint16_t kChartFormViewType = 3;

// The chart of a chart object, fed as the methods ask; redraw shows the
// change where the object stands (a form draws it at once; a report's
// pages take the chart of the band's element when the band is filled).
class cItemChartAccess : public cChartAccess {
 public:
  cItemChartAccess(cUserItem* item, std::function<void()> redraw)
      : chart_(static_cast<cChart*>(item->control())), redraw_(std::move(redraw)) {}
  void setData(const int32_t* values, int count) override {
    cArrayInt copy;
    if (count > 0) copy.append(values, count);
    chart_->setData(&copy);
    redraw_();
  }
  void setDataLabel(const cArrayStr& labels) override {
    chart_->setDataLabel(&labels);
    redraw_();
  }
  void setMax(int axis, int32_t value) override {
    chart_->setMax(axis, value);
    redraw_();
  }
  void setMin(int axis, int32_t value) override {
    chart_->setMin(axis, value);
    redraw_();
  }

 private:
  cChart* chart_;
  std::function<void()> redraw_;
};

// The chart object of the name, or null: the lookup's message stays when
// there is no such object; an object that is no chart (or has none) is
// left alone.
cUserItem* chartItem(cUserItem* item) {
  return item && item->kind == ITEM_CHART && item->control() ? item : nullptr;
}

class cFormMediaAccess : public cMediaAccess {
 public:
  explicit cFormMediaAccess(cMedia* media) : m(media) {}
  int open(const char* file) override { return m->open(file); }
  void close() override { m->close(); }
  int play() override { return m->play(); }
  int playReverse() override { return m->playReverse(); }
  int pause() override { return m->pause(); }
  int stop() override { return m->stop(); }
  int home() override { return m->home(); }
  int end() override { return m->end(); }
  int step(int frames) override { return m->step(frames); }
  int isOpened() override { return m->isOpened(); }
  long length() override { return m->length(); }
  long position() override { return m->pos(); }
  int setPosition(long position) override { return m->setPos(position); }
  long speed() override { return m->speed(); }
  int setSpeed(long speed) override { return m->setSpeed(speed); }
  long volume() override { return m->volume(); }
  int setVolume(long volume) override { return m->setVolume(volume); }
  int showButtons(int shown) override { return m->showButtons(shown); }
  int showTrack(int shown) override { return m->showTrack(shown); }
  int isButtonVisible() override { return m->isButtonVisible(); }
  int isTrackVisible() override { return m->isTrackVisible(); }

 private:
  cMedia* m;
};

}  // namespace

cChartAccess* cFormDialogHost::chartAccess(cRunView* view, const char* object) {
  if (!view) return nullptr;
  if (view->viewType() == kChartFormViewType) {
    auto* form = static_cast<cFormView*>(view);
    cUserItem* item = chartItem(form->input.findObject(object));
    return item ? new cItemChartAccess(item, [form, item] { form->surface.invalidateItem(item); }) : nullptr;
  }
  if (view->viewType() == kReportViewType) {
    // The elements of the band being filled.
    cUserItem* item = chartItem(static_cast<cReportView*>(view)->findObject(object));
    return item ? new cItemChartAccess(item, [] {}) : nullptr;
  }
  return nullptr;
}

cMediaAccess* cFormDialogHost::mediaAccess(cRunView* view, const char* object) {
  if (!view || view->viewType() != kChartFormViewType) return nullptr;
  void* control = static_cast<cFormView*>(view)->objects.objMediaControl(object);
  if (!control) {
    qoErrorClear();
    return nullptr;
  }
  return new cFormMediaAccess(static_cast<cMedia*>(control));
}
