// Interleaved 2 of 5 (digit pairs on bars and spaces) and "3 out of 5" (six
// slots per digit).
// Exercised by tests/barcode/encoders_test.cpp.
#include <cstring>

#include "plugins/barcode/symbol.h"

namespace qobar {

namespace {

// The five elements of each digit, 1 a wide one.
const char* const kInterleaved[10] = {"00110", "10001", "01001", "11000", "00101",
                                      "10100", "01100", "00011", "10010", "01010"};

// Six slots of each digit, 1 a bar.
const char* const kSlots[10] = {"111001", "001111", "010111", "100111", "011011",
                                "101011", "110011", "011101", "101101", "110101"};

uint8_t width(char wide) { return wide == '1' ? 2 : 1; }

}  // namespace

std::optional<Symbol> encodeInterleaved25(const char* text, bool check) {
  size_t length = std::strlen(text);
  if (!allDigits(text, length)) return std::nullopt;
  std::string digits(text, length);
  // Digits are drawn in pairs, so the count must be even once the check digit is in, or digits[i +
  // 1] below would have no partner. Without a check "123" becomes "0123"; with one "1234" becomes
  // "01234" and then "012348".
  if ((length % 2 == 1) != check) digits.insert(digits.begin(), '0');
  if (check) digits += mod10CheckDigit(digits);
  Symbol symbol;
  appendWidths(symbol.elements, "1111");
  for (size_t i = 0; i < digits.size(); i += 2) {
    const char* bars = kInterleaved[digits[i] - '0'];
    const char* spaces = kInterleaved[digits[i + 1] - '0'];
    // The first digit of a pair sets the bars and the second the spaces between them: "01" gives
    // the widths 1 2 1 1 2 1 2 1 1 2. Ten elements per pair keep the next one starting on a bar.
    for (int k = 0; k < 5; ++k) {
      symbol.elements.push_back(width(bars[k]));
      symbol.elements.push_back(width(spaces[k]));
    }
  }
  appendWidths(symbol.elements, "211");
  symbol.textLine = digits;
  return symbol;
}

std::optional<Symbol> encodeThreeOutOfFive(const char* text) {
  std::string digits;
  for (const char* c = text; *c; ++c) {
    unsigned char code = static_cast<unsigned char>(*c);
    // The code is unsigned here, so bytes above 127 are refused below instead of passing as values
    // under 32.
    if (code == '-' || code <= 32) continue;
    if (!isDigit(code)) return std::nullopt;
    digits += static_cast<char>(code);
  }
  int sum = 0;
  for (char digit : digits) sum += digit - '0';
  Symbol symbol;
  symbol.textLine = digits;
  auto appendSlots = [&](int digit) {
    for (const char* s = kSlots[digit]; *s; ++s) symbol.elements.push_back(*s == '1');
  };
  // The digits go out from last to first, with the check digit after them: "12-3" has the sum 6
  // and gives the slots of 3, 2, 1 and 4. The text line keeps the typed order and leaves the check
  // digit out.
  for (size_t i = digits.size(); i-- > 0;) appendSlots(digits[i] - '0');
  appendSlots((10 - sum % 10) % 10);
  return symbol;
}

}  // namespace qobar
