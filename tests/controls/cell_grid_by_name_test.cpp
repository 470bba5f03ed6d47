// A grid window made by its class name in a process where no grid object
// was ever made (this file is a program of its own): the library start has
// handed the class its procedure, so the window makes its own object,
// answers as a grid, takes its columns and frees the object with itself.
#include <string>

#include "control_windows.h"
#include "controls/cell_grid.h"
#include "core/document_messages.h"
#include "platform/controls/dialog_codes.h"
#include "platform/controls/header.h"
#include "platform/window/window.h"

namespace {

using controltest::ControlWindows;

class CellGridByName : public ControlWindows {};

TEST_F(CellGridByName, AWindowMadeByTheClassNameIsAGridFromTheFirst) {
  HWND grid = CreateWindowExA(0, "qoOBJTABLE", "", WS_CHILD | WS_VISIBLE | 0x0002, 0, 0, 200, 120, parent,
                              HMENU(static_cast<uintptr_t>(7)), nullptr, nullptr);
  ASSERT_NE(grid, nullptr);
  cCell* object = cellOf(grid);
  ASSERT_NE(object, nullptr) << "the window made no grid object";
  EXPECT_EQ(reinterpret_cast<cCell*>(SendMessageA(grid, DOC_WNDCLASS, 0, 0)), object);
  EXPECT_TRUE(object->isWindowMode());
  // Style bit 2 refuses inserted rows; the grid wants every key.
  EXPECT_EQ(SendMessageA(grid, DOC_QUERYAVAIL, 14, 0), 0);
  EXPECT_EQ(SendMessageA(grid, WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
  // Its header stands in it and takes the row marker and the columns.
  ASSERT_NE(object->headerWnd(), nullptr);
  EXPECT_EQ(GetParent(object->headerWnd()), grid);
  FLDATTR columns[] = {{"이름", 90, 20, 0}, {"나이", 60, 3, FLDATTR_RIGHT}};
  object->SetFldAttr(2, columns);
  EXPECT_EQ(SendMessageA(object->headerWnd(), HDM_GETITEMCOUNT, 0, 0), 3);
  ui.runUntilIdle();
  ASSERT_TRUE(ui.writePng(parent, std::string(QO_TEST_BINARY_DIR) + "/cell_grid_by_name.png"));
  DestroyWindow(grid);
  EXPECT_FALSE(IsWindow(grid));
}

}  // namespace
