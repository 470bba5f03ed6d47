// Where the tabs stand: one row, or with TCS_MULTILINE as many rows as the
// width needs, each row then stretched to the full width (unless
// TCS_RAGGEDRIGHT) and the row of the selected tab moved next to the page,
// the rows in front of it rotating; buttons (TCS_BUTTONS) keep their rows
// in order with gaps between them. The page lies under the tabs.
// Exercised by tests/platform/tab_control_test.cpp.
#include <algorithm>

#include "platform/controls/control_common.h"
#include "platform/controls/tab_state.h"

namespace qoplat::controls {
namespace {

constexpr int kRaise = 2;      // the selected tab stands out by this much
constexpr int kPageInset = 4;  // the page's edge and margin around the display area
constexpr int kButtonGap = 3;  // between buttons, both ways

}  // namespace

bool TabControl::buttons() const { return styleOf(hwnd_) & TCS_BUTTONS; }

int TabControl::tabHeight() const {
  if (fixed_.cy > 0) return fixed_.cy;
  return fontMetrics(hwnd_, font_).tmHeight + 2 * padding_.cy;
}

int TabControl::tabWidth(const TabItem& item, HDC dc) const {
  if ((styleOf(hwnd_) & TCS_FIXEDWIDTH) && fixed_.cx > 0) return fixed_.cx;
  SIZE text{};
  GetTextExtentPoint32A(dc, item.text.c_str(), static_cast<int>(item.text.size()), &text);
  return text.cx + 2 * padding_.cx;
}

int TabControl::pageTop() const {
  if (count() == 0) return 0;
  return buttons() ? rows_ * (tabHeight() + kButtonGap) : kRaise + rows_ * tabHeight();
}

void TabControl::layout() {
  RECT client;
  GetClientRect(hwnd_, &client);
  HDC dc = GetDC(hwnd_);
  HGDIOBJ oldFont = SelectObject(dc, fontOrDefault(font_));
  int gap = buttons() ? kButtonGap : 0;
  int start = buttons() ? 0 : kRaise;
  int room = client.right - kRaise;
  bool wrap = styleOf(hwnd_) & TCS_MULTILINE;

  // Lines in item order, each filled as far as the width goes.
  std::vector<std::vector<int>> lines(1);
  int x = start;
  for (int i = 0; i < count(); ++i) {
    int width = tabWidth(items_[i], dc);
    if (wrap && !lines.back().empty() && x + width > room) {
      lines.emplace_back();
      x = start;
    }
    items_[i].rect.left = x;
    items_[i].rect.right = x + width;
    lines.back().push_back(i);
    x += width + gap;
  }
  SelectObject(dc, oldFont);
  ReleaseDC(hwnd_, dc);

  if (lines.size() > 1 && !(styleOf(hwnd_) & TCS_RAGGEDRIGHT)) {
    for (auto& line : lines) {  // share the room left over among the line's tabs
      int extra = room - items_[line.back()].rect.right;
      int n = static_cast<int>(line.size());
      for (int k = 0; k < n; ++k) {
        TabItem& item = items_[line[k]];
        item.rect.left += extra * k / n;
        item.rect.right += extra * (k + 1) / n;
      }
    }
  }
  rows_ = static_cast<int>(lines.size());
  int selectedLine = 0;
  for (int l = 0; l < rows_; ++l)
    if (std::find(lines[l].begin(), lines[l].end(), selected_) != lines[l].end()) selectedLine = l;
  int h = tabHeight();
  int top = pageTop();
  for (int l = 0; l < rows_; ++l) {
    for (int i : lines[l]) {
      TabItem& item = items_[i];
      if (buttons()) {
        item.row = l;
        item.rect.top = l * (h + kButtonGap);
      } else {
        item.row = (l - selectedLine + rows_) % rows_;
        item.rect.top = top - (item.row + 1) * h;
      }
      item.rect.bottom = item.rect.top + h;
    }
  }
}

RECT TabControl::shownRect(int index) const {
  RECT r = items_[index].rect;
  if (index == selected_ && !buttons()) {
    InflateRect(&r, kRaise, 0);
    r.top -= kRaise;
    r.bottom += 1;  // over the page's top edge, so the tab and its page are one
  }
  return r;
}

int TabControl::hitTest(POINT pt) const {
  if (valid(selected_)) {  // the raised tab overlaps its neighbours
    RECT r = shownRect(selected_);
    if (PtInRect(&r, pt)) return selected_;
  }
  for (int i = 0; i < count(); ++i)
    if (PtInRect(&items_[i].rect, pt)) return i;
  return -1;
}

void TabControl::adjustRect(bool larger, RECT* rect) const {
  int top = pageTop();
  int inset = buttons() ? 0 : kPageInset;
  int sign = larger ? -1 : 1;
  rect->left += sign * inset;
  rect->top += sign * (top + inset);
  rect->right -= sign * inset;
  rect->bottom -= sign * inset;
}

}  // namespace qoplat::controls
