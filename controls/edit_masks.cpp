#include "controls/edit_masks.h"

namespace {

constexpr size_t kMostGathered = 19;

bool digitOrBlank(char c) { return (c >= '0' && c <= '9') || c == ' '; }

}  // namespace

std::string editMaskFor(uint16_t type, uint16_t format, const std::string& current) {
  if (type == EDIT_TYPE_TIME) return "  :  :  ";
  if (type != EDIT_TYPE_DATE) return {};
  const bool slash = (format & 0x20) != 0;
  switch (format & 0x0F) {
    case 0: return slash ? "    /  /  " : "    .  .  ";
    case 1:
    case 2: return slash ? "  /  /    " : "  .  .    ";
    default: return current;
  }
}

bool maskSeparatorAt(const std::string& mask, size_t pos) { return pos < mask.size() && mask[pos] != ' '; }

MaskedText pourIntoMask(const std::string& text, size_t caret, const std::string& mask, bool afterBackspace) {
  std::string gathered;
  size_t caretIndex = text.size();
  for (size_t i = 0; i < text.size() && gathered.size() < kMostGathered; ++i) {
    if (i == caret) caretIndex = gathered.size();
    if (digitOrBlank(text[i])) gathered += text[i];
  }
  if (caret >= text.size()) caretIndex = text.size();

  MaskedText out{mask, text.size()};
  size_t next = 0;
  for (size_t m = 0; m < mask.size() && next < gathered.size(); ++m) {
    if (mask[m] != ' ') continue;
    if (next == caretIndex) out.caret = m;
    out.text[m] = gathered[next++];
  }
  if (maskSeparatorAt(mask, out.caret)) {
    if (afterBackspace)
      out.caret = out.caret > 0 ? out.caret - 1 : 0;
    else
      ++out.caret;
  }
  return out;
}
