// The report view's element methods behind the language's face of a view's
// objects. A report's elements take no input and do not move: what only a
// form's objects do answers 0 and says nothing.
// Exercised by tests/forms/report_view_automation_test.cpp.
#include "forms/report_object_access.h"

#include "forms/report_view.h"
#include "forms/user_item.h"
#include "language/host/form_object_access.h"

namespace {

// Names are passed on as they come: calls that change or read shown content go to the view's own
// methods, while rect and isVisible look the element up here. The remaining overrides exist
// because the interface asks for them.
class cReportViewObjects : public cFormObjects {
 public:
  explicit cReportViewObjects(cReportView* view) : v(view) {}

  int show(const char* name) override { return v->objShow(name); }
  int hide(const char* name) override { return v->objHide(name); }
  int enable(const char*, int) override { return 0; }
  // Answers 0 for an element that exists as well, so the result says nothing about whether the
  // name is known.
  int isEnabled(const char*) override { return 0; }
  int rect(const char* name, RECT& out) override {
    cUserItem* element = v->findObject(name);
    // For an unknown name out is left untouched, so the caller has to test the result before using
    // it.
    if (!element) return 0;
    out = element->rect;
    return 1;
  }
  int isVisible(const char* name) override {
    cUserItem* element = v->findObject(name);
    // An unknown name and a hidden element both give 0. The test covers the element's own flag,
    // not that of its band.
    return element && !element->hasFlag(ITEMF_HIDDEN);
  }
  int moveTo(const char*, int, int) override { return 0; }
  int setSize(const char*, int, int) override { return 0; }
  int setDescription(const char*, const char*) override { return 0; }
  int setFocus(const char*) override { return 0; }
  int isFocused(const char*) override { return 0; }
  int setTimer(const char*, int) override { return 0; }
  int killTimer(const char*) override { return 0; }
  int reset(const char*) override { return 0; }
  int getText(const char* name, cString& out) override { return v->objGetText(name, out); }
  int setText(const char* name, const char* text) override { return v->objSetText(name, text); }
  int setValue(const char*, int) override { return 0; }
  int value(const char*) override { return 0; }
  COLORREF color(const char* name, int which) override { return v->objColor(name, which); }
  int setColor(const char* name, int which, COLORREF colour) override { return v->objSetColor(name, which, colour); }
  int setImageFile(const char* name, const char* file) override { return v->objSetImageFile(name, file); }
  int setImage(const char* name, const cImage& picture) override { return v->objSetImage(name, picture); }
  void setMaxLength(const char*, int) override {}
  int setSplitterRange(const char*, int, int) override { return 0; }
  int open(const char*, const char*) override { return 0; }
  int close(const char*) override { return 0; }
  void command(const char*, const char*) override {}
  int print(const char*, int) override { return 0; }
  int printSetup(const char*) override { return 0; }

 private:
  // Borrowed: nothing here frees it, so the view must outlive this object.
  cReportView* v;
};

}  // namespace

// Plain new throws when memory runs out instead of giving null.
cFormObjects* newReportObjects(cReportView* view) { return new cReportViewObjects(view); }
