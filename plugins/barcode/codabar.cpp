// Codabar: seven elements per character between start and stop letters A-D.
// Exercised by tests/barcode/encoders_test.cpp.
#include <cstring>

#include "plugins/barcode/symbol.h"

namespace qobar {

namespace {

// The characters in the order of their values 0-19, and their elements
// (bar first, 1 a wide element).
constexpr char kCodabarCharacters[] = "0123456789-$:/.+ABCD";
const char* const kCodabarPatterns[20] = {"0000011", "0000110", "0001001", "1100000", "0010010", "1000010", "0100001",
                                   "0100100", "0110000", "1001000", "0001100", "0011000", "1000101", "1010001",
                                   "1010100", "0010101", "0011010", "0101001", "0001011", "0001110"};
constexpr int kFirstLetter = 16;

void appendCodabarCharacter(std::vector<uint8_t>& elements, int value) {
  for (const char* e = kCodabarPatterns[value]; *e; ++e) elements.push_back(*e == '1' ? 2 : 1);
  elements.push_back(1);  // inter-character gap
}

}  // namespace

std::optional<Symbol> encodeCodabar(const char* text, bool check) {
  size_t length = std::strlen(text);
  if (length < 2) return std::nullopt;
  std::vector<int> values;
  values.reserve(length + 1);
  for (size_t i = 0; i < length; ++i) {
    int value = indexIn(kCodabarCharacters, static_cast<unsigned char>(text[i]));
    bool end = i == 0 || i == length - 1;
    if (value < 0 || (end && value < kFirstLetter)) return std::nullopt;
    values.push_back(value);
  }
  Symbol symbol;
  symbol.textLine = text;
  if (check) {
    int sum = 0;
    for (int value : values) sum += value;
    int value = (16 - sum % 16) % 16;
    values.insert(values.end() - 1, value);
    symbol.textLine.insert(symbol.textLine.end() - 1, kCodabarCharacters[value]);
  }
  for (int value : values) appendCodabarCharacter(symbol.elements, value);
  return symbol;
}

}  // namespace qobar
