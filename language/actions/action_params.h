// The tokens of an action's parameter text, cut at every separator byte:
// two separators in a row enclose an empty token, and a token missing at
// the end is absent, which reads as an empty text, 0 or "no".
#pragma once

#include <vector>

#include "core/cstring.h"

class cActionParams {
 public:
  cActionParams(const char* param, const char* separators);

  int count() const { return static_cast<int>(tokens_.size()); }
  bool has(int index) const { return index >= 0 && index < count(); }
  // The token (0-based); empty when absent.
  const cString& text(int index) const { return has(index) ? tokens_[static_cast<size_t>(index)] : absent(); }
  // The token read as a decimal integer; 0 when absent or not a number.
  // Read once, when the text is cut: a macro asks on every record.
  long number(int index) const { return has(index) ? numbers_[static_cast<size_t>(index)] : 0; }
  // Whether the token is present and not empty.
  bool filled(int index) const { return text(index).hasContent(); }

 private:
  static const cString& absent();

  std::vector<cString> tokens_;
  std::vector<long> numbers_;
};

// A decimal integer at the start of a text; 0 when there is none.
long actionNumber(const char* text);
