// A running form over the people table of form_table_fixture.h, opened in
// a document frame under the test's top window: a label and edits for NAME
// and AGE, a button and a variable box, each built here in memory. Embedded
// tables open as child grids that stand in for the table view: a view over
// the table the form hands them, noting the resets it gets.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/frame.h"
#include "controls/open_request.h"
#include "controls/typed_edit.h"
#include "controls/view_makers.h"
#include "core/document_messages.h"
#include "core/event.h"
#include "forms/form_header.h"
#include "forms/form_view.h"
#include "forms/user_item.h"
#include "language/actions/action.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/window/menus.h"
#include "platform/window/paint.h"
#include "platform/window/system_metrics.h"
#include "shell/view.h"
#include "storage/dictionary/dictionary_kinds.h"
#include "storage/records/table_records.h"
#include "storage/tables/field_values.h"
#include "tests/forms/form_table_fixture.h"
#include "tests/support/installed_view_makers.h"

namespace formtest {

// The grid a child-table object embeds, standing in for the table view: it
// shows the table the frame opened for it and notes the resets.
class ChildGrid : public cView {
 public:
  ChildGrid(cTable* shown, HWND frameWindow) {
    kind = VIEW_TABLE;
    table = shown;
    frame = frameGet(frameWindow);
  }
  void attach(HWND window) { hwnd = window; }
  long entries() const override { return table ? table->entries() : 0; }
  // Notes what a form hands over to its grid.
  int unselect(int all) override {
    unselects.push_back(all);
    return 1;
  }
  std::vector<int> resets;
  std::vector<int> unselects;
  int queriedClose = 0;
};

class ChildGrids : public qotest::InstalledViewMakers {
 public:
  static constexpr const char* kClassName = "qoTestChildGrid";
  ChildGrids() : InstalledViewMakers(kClassName, &ChildGrids::proc) {}

  HWND createGridView(HWND frameWindow, int id, cOpen* request) override {
    made.push_back(std::make_unique<ChildGrid>(request->table, frameWindow));
    ChildGrid* grid = made.back().get();
    HWND window = CreateWindowExA(0, kClassName, "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, frameWindow,
                                  HMENU(static_cast<uint32_t>(id)), nullptr, nullptr);
    SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(grid));
    grid->attach(window);
    return window;
  }

  std::vector<std::unique_ptr<ChildGrid>> made;

 private:
  static LRESULT CALLBACK proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* grid = reinterpret_cast<ChildGrid*>(GetWindowLongPtrA(window, 0));
    if (!grid) return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
      case DOC_VIEWCLASS:
      case DOC_WNDCLASS: return reinterpret_cast<LRESULT>(grid);
      case DOC_TABLE: return reinterpret_cast<LRESULT>(grid->baseTable());
      case DOC_QUERYCLOSE: ++grid->queriedClose; return 1;
      case DOC_SAVECURREC: return 1;
      case DOC_RESET:
        grid->resets.push_back(static_cast<int>(wParam));
        InvalidateRect(window, nullptr, TRUE);
        return 0;
      case WM_PAINT: paint(window, grid); return 0;
      default: return DefWindowProcA(window, message, wParam, lParam);
    }
  }
  // One line a record: its fields' texts side by side.
  static void paint(HWND window, ChildGrid* grid) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT client{};
    GetClientRect(window, &client);
    FillRect(dc, &client, HBRUSH(static_cast<uint32_t>(COLOR_WINDOW + 1)));
    HGDIOBJ font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    cTable* shown = grid->baseTable();
    std::vector<char> r(shown ? static_cast<size_t>(shown->recSize()) : 0);
    for (long i = 0; shown && i < shown->entries(); ++i) {
      if (!shown->records().recRead(r.data(), i)) continue;
      std::string line;
      for (int f = 0; f < shown->fldCount(); ++f) {
        cString value = shown->values().fldValueStr(r.data(), f);
        line += std::string(value.data() ? value.data() : "") + "  ";
      }
      TextOutA(dc, 6, 4 + static_cast<int>(i) * 18, line.c_str(), static_cast<int>(line.size()));
    }
    SelectObject(dc, font);
    EndPaint(window, &ps);
  }
};

// Forms open into frames as the run time opens them (inside an object of
// another form); grids stay the stand-ins above.
class FormsInside : public ChildGrids {
 public:
  HWND createFormView(HWND frame, int id, cOpen* request, cNewDesign* design) override {
    ++formsMade;
    return ::createFormView(frame, id, request, design);
  }
  int formsMade = 0;
};

class RunningForm : public FormTable {
 protected:
  void SetUp() override {
    FormTable::SetUp();
    makePeople(table);
    SetUpForm();
  }
  void TearDown() override {
    if (frameWindow && IsWindow(frameWindow)) DestroyWindow(frameWindow);
    FormTable::TearDown();
  }

  // A fresh people form for the next case of a table, and closing the
  // form of the case before.
  void freshPeopleForm() {
    SetUpForm();
    buildPeopleForm();
  }
  void closeForm() {
    DestroyWindow(frameWindow);
    frameWindow = nullptr;
  }
  // The people table as it was made.
  void makePeopleAgain() {
    table.close();
    cTableName(tablePath().c_str()).kill();
    makePeople(table);
  }
  // An item of the kind at the rectangle, named, appended to the root.
  cUserItem* add(uint16_t kind, const char* name, RECT at) {
    auto* item = new cUserItem();
    item->kind = kind;
    item->name = name;
    item->rect = at;
    item->borderStyle = BORDER_SUNKEN;
    root->appendChild(item);
    return item;
  }
  cUserItem* addFieldItem(const char* name, const char* field, RECT at) {
    cUserItem* item = add(ITEM_FIELD, name, at);
    item->source = field;
    return item;
  }
  // The people form: label, NAME, AGE, a button and a variable box.
  void buildPeopleForm() {
    cUserItem* label = add(ITEM_LABEL, "Label1", RECT{10, 12, 70, 34});
    label->caption = "이름:";
    label->borderStyle = BORDER_NONE;
    addFieldItem("Name", "NAME", RECT{80, 10, 240, 34});
    addFieldItem("Age", "AGE", RECT{80, 44, 160, 68});
    cUserItem* button = add(ITEM_BUTTON, "Go", RECT{260, 10, 340, 38});
    button->caption = "찾기";
    cUserItem* var = add(ITEM_VAR, "Count", RECT{80, 80, 160, 104});
    var->source = "Count";
    var->dataType = TYPE_DOUBLE;
    var->decimals = 2;
  }

  void SetUpForm() {
    form = std::make_unique<cFormHeader>();
    root = new cUserItem();
    root->kind = ITEM_BACKGROUND;
    root->name = "Panel";
    root->rect = RECT{0, 0, 420, 200};
    root->fillColor = 0xC0C0C0;
    form->setRoot(root);
  }

  // Opens the form in a frame of the top window; the view of the form.
  cFormView* open(long record = 0) {
    table.setCurRno(record);
    registerFrameProc();
    frameWindow = CreateWindowExA(0, "qoVIEWFRAME", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 600, 400, top,
                                  HMENU(1), nullptr, nullptr);
    cOpen request;
    request.kind = DOCKIND_FORM;
    request.parent = top;
    request.table = &table;
    request.name = "people.fd";
    cFrame* frame = frameGet(frameWindow);
    frame->setDocName((folder / "people.fd").c_str());
    HWND window = createFormViewOf(frameWindow, 1, &request, form.release(), nullptr);
    if (!window) return nullptr;
    frame->setDataControl(window);
    frame->resize();
    ui.runUntilIdle();
    return static_cast<cFormView*>(DocViewClass(window));
  }

  cUserItem* item(const char* name) const { return root->findChild(name); }
  cEdit* edit(const char* name) const { return editOf(item(name)->window); }
  std::string shown(const char* name) const { return text(edit(name)->text()); }
  // Runs a procedure of the form on its current record, as a button does.
  void runStep(cFormView* view, const char* source) {
    ASSERT_TRUE(view->procSet(1, DIC_PROC, "Step", source)) << message();
    cAction action("Proc", "Step;1");
    SendMessageA(view->wnd(), DOC_RUNACTION, 0, reinterpret_cast<LPARAM>(&action));
    ui.runUntilIdle();
  }
  // Clicks into the item's control, as a person would.
  void clickInto(const char* name) {
    ui.click(item(name)->window, 4, 4);
    ui.runUntilIdle();
  }
  // Clicks a button of the frame's record navigator.
  void navigate(int control) {
    HWND button = frameGet(frameWindow)->control(control);
    ASSERT_NE(button, nullptr);
    ui.click(button, 5, 5);
    ui.runUntilIdle();
  }
  // The entries of the menu a right click at the point opens (a separator
  // as "|"), read while it is open; Escape closes it.
  std::vector<std::string> menuAt(HWND window, int x, int y) {
    std::vector<std::string> seen;
    ui.whenWaiting([&] {
      HMENU menu = ui.menusOpened().back();
      for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[64] = {};
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        seen.push_back(GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR ? "|" : text);
      }
      ui.pressKey(VK_ESCAPE);
    });
    ui.click(window, x, y, qoplat::MouseButton::Right);
    ui.runUntilIdle();
    return seen;
  }
  // Keys and text reach the window that has the focus when they are given:
  // each is handled before the next.
  void press(int key, std::initializer_list<int> modifiers = {}) {
    ui.pressKey(key, modifiers);
    ui.runUntilIdle();
  }
  void type(const char* text) {
    ui.typeText(text);
    ui.runUntilIdle();
  }

  cTable table;
  std::unique_ptr<cFormHeader> form;
  cUserItem* root = nullptr;
  HWND frameWindow{};
  ChildGrids grids;
};

}  // namespace formtest
