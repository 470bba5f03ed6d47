// Helpers the encoders share.
// Exercised by tests/barcode/encoders_test.cpp.
#include "plugins/barcode/symbol.h"

#include <cstring>

namespace qobar {

char mod10CheckDigit(const std::string& digits) {
  int sum = 0;
  int weight = 3;
  // Weights run 3, 1, 3 from the right, so leading zeros do not change the result. "1234567" sums
  // to 60, where the outer modulo turns 10 into 0.
  for (size_t i = digits.size(); i-- > 0;) {
    sum += (digits[i] - '0') * weight;
    weight = 4 - weight;
  }
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

void appendWidths(std::vector<uint8_t>& elements, const char* widths) {
  for (; *widths; ++widths) elements.push_back(static_cast<uint8_t>(*widths - '0'));
}

// A length of 0 passes, which lets encodeInterleaved25 accept an empty text.
bool allDigits(const char* text, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    if (!isDigit(static_cast<unsigned char>(text[i]))) return false;  // also stops at the terminator
  }
  return true;
}

int indexIn(const char* characters, unsigned char c) {
  // strchr would find the table's own terminator and return an index past the last character.
  if (c == 0) return -1;
  const char* at = std::strchr(characters, c);
  return at ? static_cast<int>(at - characters) : -1;
}

}  // namespace qobar
