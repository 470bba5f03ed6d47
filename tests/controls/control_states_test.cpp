// Every choice control of the library in every state a person meets, side
// by side on one form-coloured window: check boxes and radio buttons
// unchecked, checked, held down (grey), focused and disabled; combos with
// columns, the colour list, the combo-edit, list boxes, spin controls and
// a split bar as they are, focused and disabled; and a combo dropped down.
// Written as build/tests/controls/control_states.png and
// control_states_dropped.png.
#include <memory>
#include <vector>

#include "control_windows.h"
#include "controls/check_box.h"
#include "controls/color_combo.h"
#include "controls/column_combo.h"
#include "controls/combo_edit.h"
#include "controls/list_box.h"
#include "controls/owner_draw.h"
#include "controls/splitter.h"
#include "controls/updown.h"
#include "platform/controls/combo_box.h"
#include "platform/gdi/gdi.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window.h"

namespace {

using controltest::ControlWindows;

constexpr COLORREF kFormColour = RGB(240, 240, 240);

class ControlStates : public ControlWindows {
 protected:
  void SetUp() override {
    ControlWindows::SetUp();
    MoveWindow(top, 0, 0, 640, 420, TRUE);
    MoveWindow(parent, 0, 0, 620, 400, TRUE);
    windows.setHandler(parent, [this](HWND self, UINT msg, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
      if (msg == WM_MEASUREITEM || msg == WM_DRAWITEM) {
        if (ownerDraw && ownerDraw(msg, wParam, lParam)) return TRUE;
        if (forwardOwnerDraw(self, msg, wParam, lParam)) return TRUE;
        return std::nullopt;
      }
      if (msg != WM_ERASEBKGND) return std::nullopt;
      RECT r;
      GetClientRect(self, &r);
      HBRUSH b = CreateSolidBrush(kFormColour);
      FillRect(HDC(static_cast<uint32_t>(wParam)), &r, b);
      DeleteObject(b);
      return 1;
    });
    InvalidateRect(parent, nullptr, TRUE);
  }
  template <class T>
  T* place(std::unique_ptr<T> control, RECT r) {
    control->movesize(r.left, r.top, r.right - r.left, r.bottom - r.top);
    control->show();
    T* shown = control.get();
    keep.push_back(std::shared_ptr<void>(control.release(), [](void* p) { delete static_cast<T*>(p); }));
    return shown;
  }
  template <class T>
  T* choice(const char* caption, int column, int row, int state) {
    auto c = std::make_unique<T>(parent, static_cast<unsigned short>(100 + row * 10 + column), caption, 0);
    c->setFillColor(kFormColour);
    if (state) c->setCheck(1);
    return place(std::move(c), RECT{10 + column * 120, 10 + row * 26, 120 + column * 120, 28 + row * 26});
  }
  cCombo* combo(int column, int row, int width = 110) {
    auto c = std::make_unique<cCombo>(parent, static_cast<unsigned short>(200 + column), 0);
    for (const char* item : {"서울\t02\t수도", "부산\t051\t항구", "대구\t053\t분지"}) c->add(item);
    c->setColumnWidth(0, 40);
    c->setColumnWidth(1, 40);
    c->select(1);
    return place(std::move(c), RECT{10 + column * 150, 10 + row * 26, 10 + column * 150 + width, 32 + row * 26 + 300});
  }
  cListbox* list(int column, int flags) {
    auto l = std::make_unique<cListbox>(parent, static_cast<unsigned short>(300 + column), 2, flags);
    for (const char* item : {"가나\t다라", "하나\t둘", "끝"}) l->add(item);
    l->setColumnWidth(0, 50);
    l->selectIndex(1);
    return place(std::move(l), RECT{10 + column * 150, 170, 150 + column * 150, 240});
  }
  std::vector<std::shared_ptr<void>> keep;
};

TEST_F(ControlStates, EveryControlInEveryState) {
  // Rows 0 and 1: check boxes, then radio buttons.
  const char* captions[] = {"꺼짐", "켜짐", "누름", "포커스", "못씀"};
  cCheckbox* boxes[5];
  cRadioButton* radios[5];
  for (int i = 0; i < 5; ++i) {
    boxes[i] = choice<cCheckbox>(captions[i], i, 0, i == 1 || i == 4);
    radios[i] = choice<cRadioButton>(captions[i], i, 1, i == 1 || i == 4);
  }
  boxes[4]->disable();
  radios[4]->disable();
  // Rows 2 and 3: combos with columns (as they are, focused, disabled),
  // the colour list and the combo-edit (as it is, disabled).
  cCombo* plain = combo(0, 2);
  cCombo* focusedCombo = combo(1, 2);
  cCombo* greyCombo = combo(2, 2);
  greyCombo->disable();
  auto colours = std::make_unique<cColorCombo>(parent, 250);
  ownerDraw = [&colours](UINT msg, WPARAM, LPARAM lParam) {
    if (msg == WM_MEASUREITEM) return colours && colours->measureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
    auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    return colours && d->CtlID == 250 && colours->drawItem(d);
  };
  MoveWindow(colours->wnd(), 460, 62, 140, 22 + 300, TRUE);
  ShowWindow(colours->wnd(), SW_SHOW);
  colours->setCurSel(RGB(255, 0, 0));
  for (int i = 0; i < 2; ++i) {
    auto edit = std::make_unique<cComboEdit>(parent, static_cast<unsigned short>(260 + i), 0);
    edit->setText(i ? "못씀" : "친구");
    cComboEdit* shown = place(std::move(edit), RECT{10 + i * 150, 114, 150 + i * 150, 138});
    if (i) shown->disable();
  }
  // Row 4: list boxes (as it is, ticked and focused, disabled).
  list(0, 0);
  cListbox* ticked = list(1, kListMultipleSelection);
  ticked->selectIndex(0);
  cListbox* greyList = list(2, 0);
  greyList->disable();
  // Row 5: spin controls (as they are, disabled) and a split bar.
  place(std::make_unique<cUpdown>(parent, 400, 0), RECT{10, 260, 30, 300});
  place(std::make_unique<cUpdown>(parent, 401, kUpdownHorizontal), RECT{40, 260, 80, 280});
  cUpdown* greySpin = place(std::make_unique<cUpdown>(parent, 402, 0), RECT{90, 260, 110, 300});
  greySpin->disable();
  place(std::make_unique<cSplitter>(parent, 410, 1, 0), RECT{140, 250, 146, 330});

  ui.runUntilIdle();
  press(boxes[2]->wnd(), 4, 4);
  press(radios[2]->wnd(), 4, 4);
  ui.runUntilIdle();
  // A focused control keeps its focus frame only while it has the focus:
  // each is pictured with it in turn.
  SetFocus(boxes[3]->wnd());
  ui.runUntilIdle();
  EXPECT_TRUE(ui.writePng(parent, QO_TEST_BINARY_DIR "/control_states.png"));
  // The held box and radio show the button-face inside; the free ones the
  // window colour; the disabled ones the face again.
  COLORREF face = GetSysColor(COLOR_BTNFACE), window = GetSysColor(COLOR_WINDOW);
  EXPECT_EQ(ui.pixel(boxes[0]->wnd(), 3, 9), window);
  EXPECT_EQ(ui.pixel(boxes[2]->wnd(), 3, 9), face);
  EXPECT_EQ(ui.pixel(boxes[4]->wnd(), 3, 9), face);
  // The strip before the caption is the form's colour, not left unpainted.
  EXPECT_EQ(ui.pixel(boxes[0]->wnd(), 15, 15), kFormColour);
  EXPECT_EQ(ui.pixel(radios[0]->wnd(), 15, 15), kFormColour);
  release(boxes[2]->wnd(), 400, 400);
  release(radios[2]->wnd(), 400, 400);

  SetFocus(focusedCombo->wnd());
  ui.runUntilIdle();
  EXPECT_TRUE(ui.writePng(parent, QO_TEST_BINARY_DIR "/control_states_focused_combo.png"));
  plain->showDropDown();
  ui.runUntilIdle();
  HWND dropped = qoplat::controls::ComboBox::of(plain->wnd())->list;
  ASSERT_TRUE(IsWindowVisible(dropped));
  EXPECT_TRUE(ui.writePng(dropped, QO_TEST_BINARY_DIR "/control_states_dropped.png"));
  SendMessageA(plain->wnd(), CB_SHOWDROPDOWN, FALSE, 0);
  ownerDraw = nullptr;
  colours.reset();
}

}  // namespace
