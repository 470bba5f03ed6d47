#include "controls/edit_masks.h"

#include <algorithm>

namespace {

constexpr size_t kMostGathered = 19;

bool digitOrBlank(char c) { return (c >= '0' && c <= '9') || c == ' '; }

size_t digitPositions(const std::string& mask) { return static_cast<size_t>(std::count(mask.begin(), mask.end(), ' ')); }

bool digitFallsOff(const std::string& gathered, size_t room) {
  return gathered.size() > room && gathered.find_first_not_of(' ', room) != std::string::npos;
}

// A digit typed into a full mask would push the last digit off the end
// unseen. The push stops at the first blank after the caret, else a blank
// before the typed digit closes up; with no blank at all the typed digit
// takes the place of the one at the caret (typing over a full date from its
// start gives the typed date), and at the end of a full mask it is refused.
// Answers true when a typed digit was refused.
bool makeRoomForTyped(std::string& gathered, size_t& caretIndex, const std::string& mask) {
  const size_t room = digitPositions(mask);
  bool refused = false;
  while (digitFallsOff(gathered, room)) {
    const bool atEnd = caretIndex >= gathered.size();
    const size_t caretAt = atEnd ? gathered.size() : caretIndex;
    if (caretAt == 0) break;  // nothing typed before the caret: the text was set, not typed
    const size_t typed = caretAt - 1;
    const size_t after = atEnd ? std::string::npos : gathered.find(' ', caretAt);
    const size_t before = typed > 0 ? gathered.rfind(' ', typed - 1) : std::string::npos;
    if (after != std::string::npos) {
      gathered.erase(after, 1);
    } else if (before != std::string::npos) {
      gathered.erase(before, 1);
      if (!atEnd) --caretIndex;
    } else if (!atEnd) {
      gathered.erase(caretAt, 1);
    } else {
      gathered.erase(typed, 1);
      refused = true;
    }
  }
  return refused;
}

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
  if (!afterBackspace) out.refused = makeRoomForTyped(gathered, caretIndex, mask);

  size_t next = 0;
  for (size_t m = 0; m < mask.size() && next < gathered.size(); ++m) {
    if (mask[m] != ' ') continue;
    if (next == caretIndex) out.caret = m;
    out.text[m] = gathered[next++];
  }
  out.caret = std::min(out.caret, mask.size());
  if (maskSeparatorAt(mask, out.caret)) {
    if (afterBackspace)
      out.caret = out.caret > 0 ? out.caret - 1 : 0;
    else
      ++out.caret;
  }
  return out;
}
