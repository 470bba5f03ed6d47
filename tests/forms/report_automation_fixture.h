// A report over the people table opened in its view inside a document
// frame, as the run time opens it, for the automation of its bands,
// actions and elements: one data page of detail rows (NAME, AGE and the
// boxes a test adds), a page footer and a report footer; the default
// printer a file queue of a private print server writing "office.pdf".
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/frame.h"
#include "controls/open_request.h"
#include "core/document_messages.h"
#include "core/value_type.h"
#include "forms/report_header.h"
#include "forms/report_layout_file.h"
#include "forms/report_view.h"
#include "forms/user_item.h"
#include "platform/testkit/print_server.h"
#include "shell/doc_functions.h"
#include "tests/forms/form_table_fixture.h"

namespace formtest {

inline const std::vector<Person> kCrew = {{"Kim", 31}, {"Lee", 42}, {"Park", 27}, {"Choi", 55}};

class ReportAutomation : public FormTable {
 protected:
  void SetUp() override {
    FormTable::SetUp();
    makePeople(table, kCrew);
    if (!qoplat::testkit::PrintServer::installed()) GTEST_SKIP() << "cupsd is not installed";
    server = std::make_unique<qoplat::testkit::PrintServer>();
    ASSERT_TRUE(server->running());
    chmod(folder.path().c_str(), 0777);
    ASSERT_TRUE(server->addFileQueue("office", folder / "office.pdf", true));
    layout.clear();
    layout.kind = REPORTKIND_BANDED;
    layout.lastBand = REPORTBAND_LAST_BANDED;
    for (int b = 0; b <= REPORTBAND_LAST_BANDED; ++b) layout.setBand(b, newEmptyReportBand(b == REPORTBAND_DATA));
    for (int s = 0; s < SUBBAND_COUNT; ++s) layout.subBand(s)->rect.bottom = 0;
    layout.setBandName();
    layout.tableName = tablePath().c_str();
    layout.orientation = 1;
    layout.paperSize = 9;
    for (int32_t& m : layout.margins) m = 150;
    detail()->rect.right = 500;
    detail()->rect.bottom = 30;
    detail()->appendChild(element(ITEM_FIELD, "NAME", {0, 5, 120, 25}));
    detail()->appendChild(element(ITEM_FIELD, "AGE", {130, 5, 190, 25}));
    layout.subBand(SUBBAND_PAGEFOOTER)->rect.bottom = 30;
    layout.subBand(SUBBAND_REPORTFOOTER)->rect.bottom = 30;
  }
  void TearDown() override {
    if (frameWindow && IsWindow(frameWindow)) DestroyWindow(frameWindow);
    FormTable::TearDown();
  }

  cUserItem* detail() { return layout.subBand(SUBBAND_DETAIL); }

  // An element named as its source (a label: as its caption).
  static cUserItem* element(uint16_t kind, const char* name, RECT r) {
    auto* item = new cUserItem;
    item->kind = kind;
    item->rect = r;
    item->name = name;
    if (kind == ITEM_LABEL) item->caption = name;
    else item->source = name;
    item->borderStyle = kind == ITEM_LABEL ? BORDER_NONE : BORDER_SINGLE;
    return item;
  }
  // A number box of the sub-band whose value its statements set.
  cUserItem* numberBox(int subBand, const char* name, RECT r) {
    cUserItem* box = element(ITEM_VAR, name, r);
    box->dataType = TYPE_INT;
    layout.subBand(subBand)->appendChild(box);
    return box;
  }

  // The report saved as "crew.RD" and opened from it in a frame of the top
  // window; the view, or null.
  cReportView* open() {
    cReportLayoutFile file((folder / "crew.RD").c_str());
    if (!file.save(layout)) return nullptr;
    registerFrameProc();
    frameWindow = CreateWindowExA(0, "qoVIEWFRAME", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 600, 440, top,
                                  HMENU(1), nullptr, nullptr);
    cOpen request;
    request.kind = DOCKIND_REPORT;
    request.parent = top;
    request.table = &table;
    request.name = "crew.RD";
    request.flags = static_cast<uint16_t>(FRAME_IN_PLACE);
    cFrame* frame = frameGet(frameWindow);
    frame->setDocName((folder / "crew.RD").c_str());
    view = createReportView(frameWindow, 1, &request, nullptr);
    if (!view) return nullptr;
    frame->resize();
    ui.runUntilIdle();
    return static_cast<cReportView*>(DocViewClass(view));
  }

  // The value texts of the named element in every instance of the page
  // shown that holds it, top to bottom.
  std::vector<std::string> shown(cReportView* v, const char* name) {
    std::vector<std::string> out;
    cUserItem* tree = v->pageTree();
    for (int b = 0; tree && b < tree->childCount(); ++b)
      for (int i = 0; i < tree->child(b)->childCount(); ++i) {
        const cUserItem* e = tree->child(b)->child(i);
        if (text(e->getName()) == name) out.push_back(text(e->valueText));
      }
    return out;
  }
  // The texts of the message boxes shown so far.
  std::vector<std::string> boxTexts() const {
    std::vector<std::string> out;
    for (const auto& box : boxes.shown()) out.push_back(box.text);
    return out;
  }

  cTable table;
  cReportHeader layout;
  std::unique_ptr<qoplat::testkit::PrintServer> server;
  HWND frameWindow{};
  HWND view{};
};

}  // namespace formtest
