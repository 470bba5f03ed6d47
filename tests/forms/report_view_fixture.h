// A report over the people table opened in a document frame under the
// test's top window, as the run time opens it: the layout written into
// "people.RD" and read back by the view, the printer a file queue of a
// private print server, shared by the tests of a suite, that writes its
// jobs into office.pdf. The layout:
// a cover page with a title, then one person a page (the detail band
// breaks the page), with a page header and a page footer.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "controls/frame.h"
#include "controls/open_request.h"
#include "core/document_messages.h"
#include "forms/report_header.h"
#include "forms/report_layout_file.h"
#include "forms/report_view.h"
#include "forms/user_item.h"
#include "platform/testkit/print_server.h"
#include "platform/testkit/temp_folder.h"
#include "platform/window/window.h"
#include "shell/doc_functions.h"
#include "tests/forms/form_table_fixture.h"
#include "tests/forms/report_layouts.h"
#include "tests/support/pdf_text.h"

namespace formtest {

inline const std::vector<Person> kFourPeople = {{"Kim", 31}, {"Lee", 42}, {"Park", 27}, {"Choi", 55}};

// The cancel dialog's window: the one the top window owns with a cancel
// button; null when none is shown.
inline HWND cancelDialogOf(HWND top) {
  struct Search {
    HWND top;
    HWND found;
  } search{top, nullptr};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        if (GetWindow(window, GW_OWNER) == s->top && IsWindowVisible(window) && GetDlgItem(window, IDCANCEL)) {
          s->found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

class ReportViewFixture : public FormTable {
 protected:
  void SetUp() override {
    FormTable::SetUp();
    makePeople(table, kFourPeople);
    if (!qoplat::testkit::PrintServer::installed()) GTEST_SKIP() << "cupsd is not installed";
    ASSERT_TRUE(printers().server.running());
    server = &printers().server;
    std::remove(pdf().c_str());
    buildLayout();
  }
  // One print server for the tests of a suite (starting one costs a
  // second): its queue writes into a folder of its own.
  struct Printers {
    Printers() {
      chmod(output.path().c_str(), 0777);
      queued = server.running() && server.addFileQueue("office", output / "office.pdf", true);
    }
    qoplat::testkit::TempFolder output;
    qoplat::testkit::PrintServer server;
    bool queued = false;
  };
  static Printers& printers() {
    if (!printers_) printers_ = std::make_unique<Printers>();
    return *printers_;
  }
  static void TearDownTestSuite() { printers_.reset(); }
  void TearDown() override {
    if (frameWindow && IsWindow(frameWindow)) DestroyWindow(frameWindow);
    FormTable::TearDown();
  }

  // A named object (reporttest::reportObject).
  static cUserItem* element(uint16_t kind, const char* text, RECT r) {
    cUserItem* item = reporttest::reportObject(kind, text, r);
    item->name = text;
    return item;
  }

  // The cover, the page header and footer, and a detail of NAME and AGE
  // that breaks the page after every person; 15 mm margins on A4.
  void buildLayout() {
    reporttest::emptyBandedLayout(layout);
    layout.tableName = tablePath().c_str();
    for (int32_t& m : layout.margins) m = 150;
    layout.band(0)->appendChild(element(ITEM_LABEL, "Cover", RECT{40, 40, 400, 80}));
    cUserItem* header = layout.subBand(SUBBAND_PAGEHEADER);
    header->appendChild(element(ITEM_LABEL, "People", RECT{0, 4, 300, 30}));
    header->rect.bottom = 40;
    cUserItem* detail = layout.subBand(SUBBAND_DETAIL);
    detail->appendChild(element(ITEM_FIELD, "NAME", RECT{0, 10, 200, 40}));
    detail->appendChild(element(ITEM_FIELD, "AGE", RECT{220, 10, 300, 40}));
    detail->rect.bottom = 50;
    detail->rect.right = 400;
    detail->addFlag(ITEMF_PAGEBREAK);
    cUserItem* footer = layout.subBand(SUBBAND_PAGEFOOTER);
    footer->appendChild(element(ITEM_LABEL, "Footer", RECT{0, 4, 200, 30}));
    footer->rect.bottom = 40;
  }

  void saveLayout(const char* name = "people.RD") {
    cReportLayoutFile file((folder / name).c_str());
    ASSERT_TRUE(file.save(layout)) << message();
  }

  // A frame of the top window with the report opened over the table from
  // its own file, running the opening macro named; the view, or null.
  cReportView* open(uint16_t extraFlags = 0, int currentOnly = 0, long record = 0, const char* macro = nullptr) {
    saveLayout();
    frameWindow = makeFrame();
    cOpen request;
    request.kind = DOCKIND_REPORT;
    request.parent = top;
    request.table = &table;
    request.name = "people.RD";
    request.flags = static_cast<uint16_t>(FRAME_IN_PLACE | extraFlags);
    request.currentOnly = currentOnly;
    request.recNo = static_cast<int32_t>(record);
    request.param = macro;
    cFrame* frame = frameGet(frameWindow);
    frame->setDocName((folder / "people.RD").c_str());
    view = createReportView(frameWindow, 1, &request, nullptr);
    if (!view) return nullptr;
    frame->resize();
    ui.runUntilIdle();
    return static_cast<cReportView*>(DocViewClass(view));
  }

  HWND makeFrame() {
    registerFrameProc();
    return CreateWindowExA(0, "qoVIEWFRAME", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 600, 400, top,
                           HMENU(1), nullptr, nullptr);
  }

  LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) { return SendMessageA(view, message, wParam, lParam); }
  void press(int key, std::initializer_list<int> modifiers = {}) {
    SetFocus(view);
    ui.pressKey(key, modifiers);
    ui.runUntilIdle();
  }
  void png(const char* name) {
    ui.runUntilIdle();
    ASSERT_TRUE(ui.writePng(frameWindow, std::string(QO_TEST_BINARY_DIR) + "/" + name));
  }
  // The last page number the frame's parent heard of.
  int lastPageTold() const {
    for (size_t i = notes.size(); i-- > 0;)
      if (notes[i] == NOTI_RECNO) return values[i];
    return -1;
  }
  std::string pdf() const { return printers().output / "office.pdf"; }

  cTable table;
  cReportHeader layout;
  qoplat::testkit::PrintServer* server = nullptr;
  static inline std::unique_ptr<Printers> printers_;
  HWND frameWindow{};
  HWND view{};
};

}  // namespace formtest
