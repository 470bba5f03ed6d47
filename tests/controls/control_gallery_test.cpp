// One window with every control of the library's own: a tool bar, rulers,
// push buttons in their looks, typed edits of each kind and the record
// navigator, pictured as a person sees it (build/tests/controls/controls_gallery.png).
#include <memory>

#include "control_windows.h"
#include "controls/button.h"
#include "controls/record_navigator.h"
#include "controls/scale_bar.h"
#include "controls/toolbar.h"
#include "controls/typed_edit.h"
#include "platform/gdi/gdi.h"
#include "platform/window/paint.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window.h"
#include "shell/library_objects.h"

namespace {

using controltest::ControlWindows;

class ControlGallery : public ControlWindows {};

TEST_F(ControlGallery, AWindowWithEveryControlLooksRight) {
  MoveWindow(top, 20, 20, 560, 360, TRUE);
  MoveWindow(parent, 0, 0, 540, 320, TRUE);
  // The controls stand on a frame's button face.
  windows.setHandler(parent, [](HWND self, UINT msg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    // Only background erasing is answered here; an empty result leaves the message to the usual
    // handling.
    if (msg != WM_ERASEBKGND) return std::nullopt;
    RECT r;
    GetClientRect(self, &r);
    // For this message wParam carries the device context. The brush belongs to the system, so it
    // is not deleted.
    FillRect(HDC(static_cast<uint32_t>(wParam)), &r, GetSysColorBrush(COLOR_BTNFACE));
    // A nonzero answer tells the system that the background is done, so it does not erase again
    // over this colour.
    return 1;
  });
  // The parent may have been painted before the handler was set; asking for an erase brings the
  // new background in.
  InvalidateRect(parent, nullptr, TRUE);
  const cLibraryObjects& objects = qolObjects();
  // The enumerator's value is used as the index, so the enum and the bitmap array must keep the
  // same order.
  auto picture = [&](LibraryBitmap b) { return objects.bitmaps[int(b)]; };
  const TBITEM items[] = {
      {0, picture(LibraryBitmap::MediaHome), 10, "처음"},   {1, picture(LibraryBitmap::MediaBack), 11, "뒤로"},
      {0, picture(LibraryBitmap::MediaPlay), 12, "재생"},   {0, picture(LibraryBitmap::MediaPause), 13, "멈춤"},
      {0, picture(LibraryBitmap::MediaStop), 14, "정지"},   {1, picture(LibraryBitmap::MediaStep), 15, "앞으로"},
      {0, picture(LibraryBitmap::MediaEnd), 16, "끝"},      {0, picture(LibraryBitmap::MediaRecord), 17, "녹음"},
      {0, picture(LibraryBitmap::MediaEject), 18, "꺼내기"},
  };
  // The bar goes back through deleteToolbar when the test body ends, before the fixture's windows
  // are destroyed.
  std::unique_ptr<cToolbar, void (*)(cToolbar*)> bar(newToolbar(parent, 30, 3), deleteToolbar);
  bar->setItem(items, int(std::size(items)));
  const int layout[] = {0, 1, 2, 3, 4, 5, 6, -1, 7, -1, 8, -9};
  bar->showItem(layout);
  bar->setState(3, 1);
  bar->setState(7, 2);
  bar->move(0, 0);
  bar->show();
  // Everything under the bar is placed from its real height. With a height of 30, the ruler across
  // would start at y 30 and the one down at y 54, running 266 pixels to the parent's lower edge at
  // 320.
  const int barHeight = bar->size().cy;

  HWND across = createScale(parent, 11, 0);
  HWND down = createScale(parent, 12, 1);
  MoveWindow(across, 24, barHeight, 516, 24, TRUE);
  MoveWindow(down, 0, barHeight + 24, 24, 320 - barHeight - 24, TRUE);

  // An empty picture entry still holds the enum's zero value, so hasPicture, not the value, says
  // whether a bitmap is set.
  struct Face {
    const char* caption;
    int framed;
    int style;
    LibraryBitmap picture;
    bool hasPicture;
    int state;  // 0 up, 1 checked, 2 disabled
    RECT at;
  } faces[] = {
      {"확인", 1, 0, {}, false, 0, {60, 80, 140, 106}},
      {"취소", 1, 0, {}, false, 2, {150, 80, 230, 106}},
      {"눌린 단추", 1, kButtonTwoState, {}, false, 1, {240, 80, 340, 106}},
      {"재생", 1, 0, LibraryBitmap::MediaPlay, true, 0, {60, 120, 140, 170}},
      {"", 0, 0, LibraryBitmap::MediaRecord, true, 1, {150, 120, 176, 146}},
      {"녹음", 1, 0, LibraryBitmap::MediaRecord, true, 2, {240, 120, 320, 170}},
      {"여러 줄로 나뉘는 긴 글자 단추", 1, 0, {}, false, 0, {350, 80, 440, 130}},
  };
  std::vector<std::unique_ptr<cButton, void (*)(cButton*)>> buttons;
  // The seven faces take ids 100 to 106, apart from the tools' 10 to 18 and the edits' 200 and up.
  unsigned short id = 100;
  for (const Face& f : faces) {
    buttons.emplace_back(newButton(parent, id++, f.framed, f.style), deleteButton);
    cButton& b = *buttons.back();
    b.setText(f.caption);
    if (f.hasPicture) b.setBitmap(picture(f.picture), nullptr);
    if (f.state == 1) b.setCheck(1);
    if (f.state == 2) b.disable();
    // The table holds corners while movesize wants a size: the first face, 60, 80 to 140, 106,
    // becomes 80 wide and 26 high.
    b.movesize(f.at.left, f.at.top, f.at.right - f.at.left, f.at.bottom - f.at.top);
    b.show();
  }

  struct Field {
    uint16_t type;
    uint16_t format;
    uint32_t flags;
    const char* text;
  } fields[] = {
      {EDIT_TYPE_TEXT, 0, EDIT_AUTOHSCROLL, "홍길동 Hong"}, {EDIT_TYPE_INT, 0, EDIT_RIGHT, "-1,234"},
      {EDIT_TYPE_REAL, 0, EDIT_RIGHT, "3.14"},             {EDIT_TYPE_DATE, 0x20, EDIT_CENTER, "2026/12/15"},
      {EDIT_TYPE_TIME, 0, 0, "08:05:00"},                   {EDIT_TYPE_BOOL, 0, EDIT_CENTER, "*"},
      {EDIT_TYPE_TEXT, 0, EDIT_PASSWORD, "secret"},         {EDIT_TYPE_TEXT, 0, EDIT_READONLYEX, "읽기 전용"},
  };
  std::vector<std::unique_ptr<cEdit>> edits;
  for (const Field& f : fields) {
    // Read before the new edit is added, so it is that edit's own index, from which its id and
    // place follow.
    int i = int(edits.size());
    edits.push_back(std::make_unique<cEdit>(parent, uint16_t(200 + i), 2, f.flags));
    cEdit& e = *edits.back();
    e.setDataFormat(f.format);
    e.setDataType(f.type);
    e.setText(f.text);
    // Four edits to a row. Index 5 falls in column 1 of row 1, at x 180 and y 216. Steps of 120
    // and 30 leave gaps of 8 and 6 pixels.
    e.movesize(60 + 120 * (i % 4), 186 + 30 * (i / 4), 112, 24);
    e.show();
  }

  // Ids count up from 2 and the number box below has 7, so there is room for five kinds before an
  // id repeats. Five buttons also end at x 160, just short of that box at 165.
  for (int kind = 0; kind < kRecordKindCount; ++kind)
    CreateRecordButton(kind, 60 + 20 * kind, 280, 20, 20, parent, 2 + kind);
  HWND number = CreateRecordNo(parent, 7);
  MoveWindow(number, 165, 280, 60, 20, TRUE);
  SetWindowTextA(number, "12");
  HWND entry = CreateRecordEntry(parent, 8);
  MoveWindow(entry, 230, 280, 60, 20, TRUE);
  SetWindowTextA(entry, "300");
  // Lets the controls finish painting before the pointer moves, so that the hover is the last
  // change in the picture.
  ui.runUntilIdle();
  // The pointer rests on the third tool: it shows its hot frame and tip.
  moveTo(bar->button(2)->wnd(), 8, 8);
  ui.runUntilIdle();
  // The check covers only that the picture was written; how the controls look is left to whoever
  // opens it.
  EXPECT_TRUE(ui.writePng(top, std::string(QO_TEST_BINARY_DIR) + "/controls_gallery.png"));
}

}  // namespace
