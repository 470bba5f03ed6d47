// The sample application copied into a folder once for a test file, and
// its start form opened in a frame of the test's top window as the shell
// opens it, over the real grid view of its contacts.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "controls/frame.h"
#include "controls/open_request.h"
#include "controls/view_creation.h"
#include "core/document_messages.h"
#include "forms/form_view.h"
#include "forms/user_item.h"
#include "shell/doc_functions.h"
#include "storage/records/table_records.h"
#include "storage/tables/field_values.h"
#include "tableview/table_view.h"
#include "tests/forms/form_table_fixture.h"
#include "tests/support/sample_made_once.h"
#include "tools/sample_app/sample_application.h"

namespace qotest {

// The sample is copied once for the file's tests; a test that changes a
// contact changes nothing another one looks at.
class SampleStartFormOpen : public formtest::FormTable {
 protected:
  static void SetUpTestSuite() {
    SampleMadeOnce::make();
    ASSERT_TRUE(SampleMadeOnce::made()) << "qosample failed";
    sample = SampleMadeOnce::folder();
    ASSERT_TRUE(SampleMadeOnce::runHere(sample));
  }
  static void TearDownTestSuite() { SampleMadeOnce::forget(); }

  void SetUp() override {
    FormTable::SetUp();
    ASSERT_TRUE(address.open(path("ADDRESS.YB").c_str())) << message();
    MoveWindow(top, 0, 0, 760, 560, TRUE);
  }
  // Named as the shell names documents of the work folder.
  static std::string path(const char* name) { return sample + "\\" + name; }
  void TearDown() override {
    if (frameWindow && IsWindow(frameWindow)) DestroyWindow(frameWindow);
    FormTable::TearDown();
  }

  // Opens the start form in a frame of the top window, as the shell does.
  cFormView* openStartForm() {
    std::string form = path(kSampleStartForm);
    cOpen request;
    request.kind = DOCKIND_FORM;
    request.parent = top;
    request.name = form.c_str();
    request.table = &address;
    frameWindow = createView(&request);
    if (!frameWindow) return nullptr;
    RECT client{};
    GetClientRect(top, &client);
    MoveWindow(frameWindow, 0, 0, client.right, client.bottom, TRUE);
    ui.runUntilIdle();
    return static_cast<cFormView*>(DocViewClass(frameWindow));
  }
  cTableView* contactsGrid(cFormView* form) {
    cUserItem* item = form->root->findChild("ChildTable1");
    if (!item || !item->window) return nullptr;
    return dynamic_cast<cTableView*>(DocViewClass(frameGet(item->window)->dataControl()));
  }
  // The person number of each contact the grid shows, in its order.
  static std::vector<int> peopleShown(cTableView* grid) {
    std::vector<int> out;
    cTable* contacts = grid->baseTable();
    std::vector<char> r(static_cast<size_t>(contacts->recSize()) + 1);
    for (long i = 0; i < grid->entries(); ++i) {
      EXPECT_TRUE(contacts->records().recRead(r.data(), i));
      int person = 0;
      EXPECT_TRUE(contacts->values().fldValue(r.data(), 0, &person));
      out.push_back(person);
    }
    return out;
  }
  void navigate(int control) {
    ui.click(frameGet(frameWindow)->control(control), 5, 5);
    ui.runUntilIdle();
  }

  inline static std::string sample;
  cTable address;
  HWND frameWindow{};
};

}  // namespace qotest
