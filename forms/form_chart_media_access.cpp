// The chart and the media player of a form object as the language's chart
// and media methods reach them. A chart shows what it is fed at once.
#include "controls/chart_library.h"
#include "controls/media.h"
#include "core/error_state.h"
#include "forms/form_dialog_host.h"
#include "forms/form_view.h"
#include "forms/user_item.h"
#include "language/executor/run_view.h"
#include "language/host/chart_access.h"
#include "language/host/media_access.h"

namespace {

constexpr uint16_t kChartFormViewType = 3;

class cFormChartAccess : public cChartAccess {
 public:
  cFormChartAccess(cFormView* view, cUserItem* item)
      : view_(view), item_(item), chart_(static_cast<cChart*>(item->control())) {}
  void setData(const int32_t* values, int count) override {
    cArrayInt copy;
    if (count > 0) copy.append(values, count);
    chart_->setData(&copy);
    view_->invalidateItem(item_);
  }
  void setDataLabel(const cArrayStr& labels) override {
    chart_->setDataLabel(&labels);
    view_->invalidateItem(item_);
  }
  void setMax(int axis, int32_t value) override {
    chart_->setMax(axis, value);
    view_->invalidateItem(item_);
  }
  void setMin(int axis, int32_t value) override {
    chart_->setMin(axis, value);
    view_->invalidateItem(item_);
  }

 private:
  cFormView* view_;
  cUserItem* item_;
  cChart* chart_;
};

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
  if (!view || view->viewType() != kChartFormViewType) return nullptr;
  auto* form = static_cast<cFormView*>(view);
  // The lookup's message stays when there is no such object; an object
  // that is no chart (or has none) is left alone.
  cUserItem* item = form->findObject(object);
  if (!item || item->kind != ITEM_CHART || !item->control()) return nullptr;
  return new cFormChartAccess(form, item);
}

cMediaAccess* cFormDialogHost::mediaAccess(cRunView* view, const char* object) {
  if (!view || view->viewType() != kChartFormViewType) return nullptr;
  void* control = static_cast<cFormView*>(view)->objMediaControl(object);
  if (!control) {
    qoErrorClear();
    return nullptr;
  }
  return new cFormMediaAccess(static_cast<cMedia*>(control));
}
