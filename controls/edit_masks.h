// The input masks of date and time edits and the reformatting that keeps
// typed digits inside them: a blank of a mask is a digit position, every
// other character a separator that the typist never types.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Value-type codes the typed edit acts on.
enum : uint16_t {
  EDIT_TYPE_INT = 2,
  EDIT_TYPE_REAL = 3,
  EDIT_TYPE_DATE = 4,
  EDIT_TYPE_TIME = 5,
  EDIT_TYPE_BOOL = 6,
  EDIT_TYPE_BIGINT = 7,
  EDIT_TYPE_TEXT = 16,
};

// The mask of a data type and display format; `current` is kept for the date
// orders that have no mask of their own.
std::string editMaskFor(uint16_t type, uint16_t format, const std::string& current);

// 1 when the mask character at `pos` is a separator (neither a digit
// position nor past the end).
bool maskSeparatorAt(const std::string& mask, size_t pos);

struct MaskedText {
  std::string text;
  size_t caret = 0;
  bool refused = false;  // a typed digit found no place in a full mask
};

// Pours the digits and blanks of `text` into `mask` in order; the caret
// (a byte position in `text`) follows the character after it. Digits typed
// into the middle push those after them to the right as far as a blank
// takes them; in a full mask a typed digit replaces the one after it, and
// one typed at the end is refused, so no digit is lost unseen. A caret that lands on a separator steps over it:
// to the left after a backspace, else to the right.
MaskedText pourIntoMask(const std::string& text, size_t caret, const std::string& mask, bool afterBackspace);
