// Document frames among test windows: a top window that notes the
// notifications reaching it, and view makers that make stand-in views (a
// child window answering the document messages a frame asks of its view)
// and copy documents, failing on request after writing half of the copy.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../shell/scripted_windows.h"
#include "controls/frame.h"
#include "controls/open_request.h"
#include "controls/view_creation.h"
#include "controls/view_makers.h"
#include "core/document_messages.h"
#include "core/app_identity.h"
#include "core/error_state.h"
#include "core/files.h"
#include "core/notification.h"
#include "platform/testkit/common_dialogs.h"
#include "platform/testkit/message_boxes.h"
#include "platform/testkit/temp_folder.h"
#include "platform/testkit/ui_driver.h"
#include "platform/window/messages.h"
#include "shell/view.h"

namespace frametest {

class StandInView : public cView {
 public:
  explicit StandInView(uint16_t type) { kind = type; }
  void attach(HWND window) { hwnd = window; }
  void setTable(cTable* base) { table = base; }
  long entries() const override { return 42; }
};

// What a stand-in view was asked by its frame.
struct ViewLog {
  std::vector<long> moves;  // DOC_MOVERECORD targets
  long current = 6;         // DOC_CURRNO
  LRESULT queryClose = 1;   // DOC_QUERYCLOSE
  LRESULT prefSize = MAKELONG(200, 100);
};

class FrameWindows : public testing::Test, public cViewMakers {
 protected:
  void SetUp() override {
    qoErrorClear();
    // The frames' temporary copies go into a folder of this test's own: the
    // run time's shared one may hold names another run left or is using.
    tempBefore = qoAppIdentity().tempDir();
    qoAppIdentity().setTempDir((temporaries.path() + "/").c_str());
    before = installViewMakers(this);
    top = windows.top([this](HWND, UINT msg, WPARAM code, LPARAM lParam) -> std::optional<LRESULT> {
      if (msg != DOC_NOTIFY) return std::nullopt;
      auto* noti = reinterpret_cast<cNoti*>(lParam);
      const char* docName = noti->docName;
      notes.push_back({code, noti->value, docName ? docName : ""});
      endNotiWay(noti);
      return 0;
    });
    // Frames live in windows that clip their children, as the main window
    // does: a parent painting its background over its children's places
    // would wipe a box that drew its text before that painting (an edit
    // draws at once when its text is set), and a frame, which clips its own
    // children, does not pass that painting on to them.
    SetWindowLongA(top, GWL_STYLE, GetWindowLongA(top, GWL_STYLE) | WS_CLIPCHILDREN);
    MoveWindow(top, 0, 0, 640, 480, TRUE);
  }
  void TearDown() override {
    for (HWND frame : frames)
      if (IsWindow(frame)) DestroyWindow(frame);
    installViewMakers(before);
    windows.setHandler(top, {});
    qoAppIdentity().setTempDir(tempBefore.c_str());
    qoErrorClear();
  }

  HWND makeView(HWND frame, int id, uint16_t type) {
    views.push_back(std::make_unique<StandInView>(type));
    StandInView* object = views.back().get();
    HWND window = windows.child(frame, id, RECT{0, 0, 10, 10},
                                [this, object](HWND w, UINT msg, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
                                  switch (msg) {
                                    case DOC_VIEWCLASS:
                                    case DOC_WNDCLASS: return reinterpret_cast<LRESULT>(object);
                                    case DOC_TABLE: return reinterpret_cast<LRESULT>(object->baseTable());
                                    case DOC_QUERYCLOSE: return log.queryClose;
                                    case DOC_PREFSIZE: return log.prefSize;
                                    case DOC_CURRNO: return log.current;
                                    case DOC_MOVERECORD: log.moves.push_back(long(lp)); return 1;
                                    case WM_PAINT: {
                                      PAINTSTRUCT ps;
                                      HDC dc = BeginPaint(w, &ps);
                                      RECT r{};
                                      GetClientRect(w, &r);
                                      HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
                                      FillRect(dc, &r, white);
                                      DeleteObject(white);
                                      EndPaint(w, &ps);
                                      return 0;
                                    }
                                    default: return std::nullopt;
                                  }
                                });
    object->attach(window);
    return window;
  }

  HWND createGridView(HWND frame, int id, cOpen* request) override {
    asked.push_back("grid");
    if (failViews) return cViewMakers::createGridView(frame, id, request);
    return makeView(frame, id, request->kind == 2 ? VIEW_QUERY : VIEW_TABLE);
  }
  HWND createFormView(HWND frame, int id, cOpen* request, cNewDesign*) override {
    asked.push_back("form");
    if (failViews) return cViewMakers::createFormView(frame, id, request, nullptr);
    return makeView(frame, id, VIEW_FORM);
  }
  HWND createReportView(HWND frame, int id, cOpen* request, cNewDesign* design) override {
    asked.push_back("report");
    if (failViews) return cViewMakers::createReportView(frame, id, request, design);
    return makeView(frame, id, VIEW_REPORT);
  }
  int copyDocument(int kind, const char* source, const char* destination, const char* baseTable) override {
    copies.push_back({kind, source, destination, baseTable ? baseTable : "(none)"});
    if (failCopies) {
      folder.write("half", "HALF");
      qoCopyFile(destination, (folder / "half").c_str());
      return qoErrorSetMsg("disk full");
    }
    return cViewMakers::copyDocument(kind, source, destination, baseTable);
  }

  // A frame opened through createView; null when it failed.
  HWND open(cOpen& request) {
    request.parent = top;
    HWND frame = createView(&request);
    if (frame) frames.push_back(frame);
    return frame;
  }

  // A document file of the folder with the bytes, opened as the kind in
  // run mode; its full name is kept in doc.
  HWND openFile(uint16_t kind, const std::string& file, const std::string& bytes, uint16_t flags = 0) {
    folder.write(file, bytes);
    doc = folder / file;
    cOpen request;
    request.kind = kind;
    request.name = doc.c_str();
    request.flags = flags;
    return open(request);
  }

  struct Note {
    WPARAM code;
    int32_t value;
    std::string docName;
  };
  struct Copy {
    int kind;
    std::string source;
    std::string destination;
    std::string baseTable;
  };

  shelltest::ScriptedWindows windows;
  qoplat::testkit::UiDriver ui;
  qoplat::testkit::TempFolder folder;
  qoplat::testkit::TempFolder temporaries;
  std::string tempBefore;
  qoplat::testkit::MessageBoxRecorder boxes;
  HWND top{};
  cViewMakers* before = nullptr;
  std::vector<std::unique_ptr<StandInView>> views;
  std::vector<HWND> frames;
  std::vector<Note> notes;
  std::vector<std::string> asked;
  std::vector<Copy> copies;
  ViewLog log;
  std::string doc;
  bool failViews = false;
  bool failCopies = false;
};

}  // namespace frametest
