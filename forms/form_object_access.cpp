// The objects of a running form as the language's form-object built-ins
// reach them: each operation is the form view's own, by object name.
// Exercised by tests/forms/form_object_builtins_test.cpp.
#include "controls/splitter.h"
#include "controls/typed_edit.h"
#include "forms/form_dialog_host.h"
#include "forms/form_view.h"
#include "forms/report_object_access.h"
#include "forms/report_view.h"
#include "forms/user_item.h"
#include "language/executor/run_view.h"
#include "language/host/form_object_access.h"

namespace {

// Lets the language's form-object built-ins work on the objects of a running form or report.
// formObjects chooses by the view's type: a report gets the adapter newReportObjects makes, a form
// gets cFormViewObjects, and anything else gets null. The form adapter stores only the view and
// passes the object's name on with each call, so it never holds an object that may have gone in
// the meantime. Most calls go straight to the view's named objects; a few read the item or its
// control themselves.
constexpr uint16_t kObjectsOfFormView = 3;

class cFormViewObjects : public cFormObjects {
 public:
  // The view is borrowed, so it must outlive the adapter.
  explicit cFormViewObjects(cFormView* view) : v(view) {}

  int show(const char* name) override { return v->objects.objShow(name); }
  int hide(const char* name) override { return v->objects.objHide(name); }
  int enable(const char* name, int enable) override { return v->objects.objEnable(name, enable); }
  int isEnabled(const char* name) override { return v->objects.objIsEnabled(name); }
  // Answers with the rectangle kept in the item, not one asked from its window. When the name is
  // not found the result is 0, out keeps its old contents, and findObject has set the error.
  int rect(const char* name, RECT& out) override {
    cUserItem* item = v->input.findObject(name);
    if (!item) return 0;
    out = item->rect;
    return 1;
  }
  int isVisible(const char* name) override {
    cUserItem* item = v->input.findObject(name);
    // Only the item's own hidden flag counts, so an object scrolled out of sight is still visible.
    // A name that is not found answers 0 as well, with the error set by findObject.
    return item && !item->hasFlag(ITEMF_HIDDEN);
  }
  int moveTo(const char* name, int x, int y) override { return v->objects.objMoveTo(name, x, y); }
  int setSize(const char* name, int width, int height) override { return v->objects.objSetSize(name, width, height); }
  int setDescription(const char* name, const char* text) override { return v->objects.objSetDescription(name, text); }
  int setFocus(const char* name) override { return v->objects.objSetFocus(name); }
  int isFocused(const char* name) override { return v->objects.objIsFocused(name); }
  int setTimer(const char* name, int period) override { return v->objects.objSetTimer(name, period); }
  int killTimer(const char* name) override { return v->objects.objKillTimer(name); }
  int reset(const char* name) override { return v->objects.objReset(name); }
  int getText(const char* name, cString& out) override { return v->objects.objGetText(name, out); }
  int setText(const char* name, const char* text) override { return v->objects.objSetText(name, text); }
  int setValue(const char* name, int value) override { return v->objects.objSetValue(name, value); }
  int value(const char* name) override { return v->objects.objValue(name); }
  COLORREF color(const char* name, int which) override { return v->objects.objColor(name, which); }
  int setColor(const char* name, int which, COLORREF colour) override { return v->objects.objSetColor(name, which, colour); }
  int setImageFile(const char* name, const char* file) override { return v->objects.objSetImageFile(name, file); }
  int setImage(const char* name, const cImage& picture) override { return v->objects.objSetImage(name, picture); }
  // There is no result to report through, so an object without an edit control is passed over and
  // the caller is not told.
  void setMaxLength(const char* name, int length) override {
    if (auto* edit = static_cast<cEdit*>(v->objects.objEditControl(name))) edit->setTextLimit(length);
  }
  int setSplitterRange(const char* name, int low, int high) override {
    // The lookup gives null for an object of another kind, which is what makes the cast from the
    // void pointer valid; the range is then passed on as given.
    auto* bar = static_cast<cSplitter*>(v->objects.objSplitterControl(name));
    if (!bar) return 0;
    bar->setRange(low, high);
    return 1;
  }
  int open(const char* name, const char* document) override { return v->objects.objOpen(name, document); }
  int close(const char* name) override { return v->objects.objClose(name); }
  void command(const char* name, const char* text) override { v->objects.objCommand(name, text); }
  int print(const char* name, int how) override { return v->objects.objPrint(name, how); }
  int printSetup(const char* name) override { return v->objects.objPrintSetup(name); }

 private:
  cFormView* v;
};

}  // namespace

// Reports have to be picked out first, because the next test turns away everything but forms. The
// form adapter is created with new and not kept here, so the caller has to delete it.
cFormObjects* cFormDialogHost::formObjects(cRunView* view) {
  if (view && view->viewType() == kReportViewType) return newReportObjects(static_cast<cReportView*>(view));
  if (!view || view->viewType() != kObjectsOfFormView) return nullptr;
  return new cFormViewObjects(static_cast<cFormView*>(view));
}
