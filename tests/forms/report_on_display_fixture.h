// The report view fixture on a real X server, with the run time's view
// makers installed: the report opened into its frame as the main window
// opens documents, and what the screen shows of the view.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/view_creation.h"
#include "forms/form_view_maker.h"
#include "platform/testkit/x_server.h"
#include "platform/window/window.h"
#include "tests/forms/form_on_display_fixture.h"
#include "tests/forms/report_view_fixture.h"
#include "tests/platform/screen_pictures.h"

namespace formtest {

class ReportOnDisplay : public OnDisplay<ReportViewFixture> {
 protected:
  void SetUp() override {
    OnDisplay::SetUp();
    if (!displayOpen || IsSkipped()) return;
    makersBefore = installViewMakers(&formViewMakers());
    installed = true;
  }
  void TearDown() override {
    if (installed) installViewMakers(makersBefore);
    OnDisplay::TearDown();
  }
  // The layout saved as "people.RD" and opened over the table in a frame
  // of the shown top window, 600 by 400; the view, or null.
  cReportView* openShown() {
    saveLayout();
    ShowWindow(top, SW_SHOW);
    cOpen request;
    request.kind = DOCKIND_REPORT;
    request.parent = top;
    const std::string path = folder / "people.RD";
    request.name = path.c_str();
    request.table = &table;
    frameWindow = createView(&request);
    if (!frameWindow) return nullptr;
    MoveWindow(frameWindow, 0, 0, 600, 400, TRUE);
    view = frameGet(frameWindow)->dataControl();
    qoplat::testkit::settleDisplay();
    return static_cast<cReportView*>(DocViewClass(view));
  }
  // What the screen shows of the view, also written as a PNG.
  std::vector<uint32_t> shot(qoplat::testkit::XPerson& person, const char* name) {
    qoplat::testkit::settleDisplay();
    RECT client{};
    GetClientRect(view, &client);
    const POINT corner = onScreen(view, 0, 0);
    std::vector<uint32_t> pixels =
        person.grab(RECT{corner.x, corner.y, corner.x + client.right, corner.y + client.bottom});
    qotest::writePixels(std::string(QO_TEST_BINARY_DIR) + "/" + name, pixels, client.right, client.bottom);
    return pixels;
  }
  cViewMakers* makersBefore = nullptr;
  bool installed = false;
};

}  // namespace formtest
