// Exercised by tests/platform/edit_multiline_test.cpp.
#include "platform/controls/edit/edit_measure.h"

#include "platform/controls/edit/edit_text.h"

namespace qoplat::controls::edit {

Measure::Measure() : dc_(CreateCompatibleDC(nullptr)) {
  // The font first selected out is kept so the destructor can put it back before deleting the DC.
  oldFont_ = SelectObject(dc_, GetStockObject(SYSTEM_FONT));
  setFont(nullptr);
}

Measure::~Measure() {
  SelectObject(dc_, oldFont_);
  DeleteDC(dc_);
}

void Measure::setFont(HFONT font) {
  SelectObject(dc_, font ? HGDIOBJ(font) : GetStockObject(SYSTEM_FONT));
  GetTextMetricsA(dc_, &tm_);
  GetCharWidth32A(dc_, 0, 255, single_);
  // Cached double-byte widths belong to the previous font.
  double_.clear();
}

int Measure::doubleByte(unsigned code) {
  auto it = double_.find(code);
  if (it != double_.end()) return it->second;
  char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
  SIZE s{0, 0};
  GetTextExtentPoint32A(dc_, bytes, 2, &s);
  double_.emplace(code, s.cx);
  return s.cx;
}

int Measure::nextTab(int x) const {
  int average = tm_.tmAveCharWidth > 0 ? tm_.tmAveCharWidth : 1;
  int every = stops_.size() == 1 && stops_[0] > 0 ? stops_[0] : average * 8;
  if (stops_.size() > 1)
    for (int stop : stops_)
      if (stop > x) return stop;
  // Strictly past x: with an average width of 6, tabs fall every 48 pixels, so 48 and 50 both go
  // to 96. Several explicit stops fall back to this once x reaches the last.
  return (x / every + 1) * every;
}

int Measure::advance(std::string_view text, size_t pos, int x) {
  // Tested first, so tabs and double-byte characters also advance by one mark.
  if (mark_) return single_[static_cast<unsigned char>(mark_)];
  unsigned char c = static_cast<unsigned char>(text[pos]);
  if (c == '\t') return nextTab(x) - x;
  if (charLength(text, pos) == 2) return doubleByte((c << 8) | static_cast<unsigned char>(text[pos + 1]));
  return single_[c];
}

int Measure::width(std::string_view text, size_t from, size_t to, int x) {
  int start = x;
  // x is carried along because a tab's width depends on where it starts.
  for (size_t i = from; i < to; i += charLength(text, i)) x += advance(text, i, x);
  return x - start;
}

}  // namespace qoplat::controls::edit
