// A form document opened as a person opens it: written to the folder of
// the people table, then opened through createView into a frame in the
// main window, with its own copy of the base table.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controls/frame.h"
#include "controls/open_request.h"
#include "controls/typed_edit.h"
#include "controls/view_creation.h"
#include "forms/form_view.h"
#include "forms/form_view_maker.h"
#include "forms/user_item.h"
#include "platform/controls/edit.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"
#include "shell/doc_functions.h"
#include "storage/tables/table.h"
#include "tests/forms/form_builder.h"
#include "tests/forms/form_table_fixture.h"

namespace formtest {

class FormDocument : public FormTable {
 protected:
  void SetUp() override {
    FormTable::SetUp();
    before = installViewMakers(&formViewMakers());
    makePeople(table);
    table.close();
  }
  void TearDown() override {
    if (frameWindow && IsWindow(frameWindow))
      DestroyWindow(frameWindow);
    installViewMakers(before);
    FormTable::TearDown();
  }

  // The people form: labels and fields for NAME and AGE, and a button.
  void writePeopleForm(const char* extraField = nullptr) { peopleForm(extraField).save(formPath(), tablePath().c_str()); }
  // The people form with the record of its fourth object (the age field)
  // damaged: the name's label and field and the age's label are read.
  void writeDamagedPeopleForm() { peopleForm(nullptr).saveWithDamagedObject(formPath(), tablePath().c_str(), 3); }
  static FormBuilder peopleForm(const char* extraField) {
    FormBuilder b(360, 150);
    b.label("lName", "이름", RECT{10, 10, 80, 33});
    b.field("fName", "NAME", RECT{90, 10, 250, 33});
    b.label("lAge", "나이", RECT{10, 44, 80, 67});
    b.field("fAge", "AGE", RECT{90, 44, 170, 67});
    if (extraField)
      b.field("fExtra", extraField, RECT{90, 78, 170, 101});
    b.button("bOk", "확인", RECT{260, 110, 340, 138});
    return b;
  }
  std::string formBytes() const { return folder.read("people.fd"); }
  void typeInto(const char* name, const char* text) { typeInto(item(name)->window, text); }
  void typeInto(HWND edit, const char* text) {
    ui.click(edit, 5, 5);
    ui.runUntilIdle();
    SendMessageA(edit, EM_SETSEL, 0, -1);
    ui.typeText(text);
    ui.runUntilIdle();
  }
  std::string formPath() const { return folder / "people.fd"; }

  // Opens the form document in run mode the way the main window does,
  // over its base table unless the form has none.
  HWND openForm(bool withTable = true) {
    openTable.reset();
    if (withTable) {
      openTable = std::make_unique<cTable>();
      EXPECT_TRUE(openTable->open(tablePath().c_str())) << message();
    }
    cOpen request;
    request.kind = DOCKIND_FORM;
    request.parent = top;
    docName = formPath();
    request.name = docName.c_str();
    request.table = openTable.get();
    frameWindow = createView(&request);
    if (frameWindow)
      MoveWindow(frameWindow, 0, 0, 480, 260, TRUE);
    ui.runUntilIdle();
    return frameWindow;
  }
  cFormView* view() const { return static_cast<cFormView*>(DocViewClass(frameGet(frameWindow)->dataControl())); }
  cUserItem* item(const char* name) { return view()->input.findObject(name); }
  std::string shown(const char* name) {
    cUserItem* it = item(name);
    return it && it->window ? static_cast<const char*>(editOf(it->window)->text()) : "(no edit)";
  }
  void clickFrameControl(int index) {
    HWND control = frameGet(frameWindow)->control(index);
    ASSERT_TRUE(control) << "frame control " << index;
    RECT r{};
    GetClientRect(control, &r);
    ui.click(control, r.right / 2, r.bottom / 2);
    ui.runUntilIdle();
  }

  cViewMakers* before = nullptr;
  cTable table;
  std::unique_ptr<cTable> openTable;
  HWND frameWindow{};
  std::string docName;
};

}  // namespace formtest
