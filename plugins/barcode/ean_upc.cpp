// EAN-13, EAN-8, UPC-A and UPC-E: digits in number sets A, B and C between
// guard patterns.
// Exercised by tests/barcode/encoders_test.cpp.
#include "plugins/barcode/symbol.h"

namespace qobar {

namespace {

// Number set A (odd parity), space first; set C has the same widths bar
// first, and set B is set A read backwards.
const char* const kSetA[10] = {"3211", "2221", "2122", "1411", "1132", "1231", "1114", "1312", "1213", "3112"};

// EAN-13: the sets of digits 2 to 7 that the first digit selects.
const char* const kEan13Parity[10] = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                      "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};
// UPC-E, number system 0: the sets of the six digits that the check digit selects.
const char* const kUpcEParity[10] = {"BBBAAA", "BBABAA", "BBAABA", "BBAAAB", "BABBAA",
                                     "BAABBA", "BAAABB", "BABABA", "BABAAB", "BAABAB"};

void appendDigit(std::vector<uint8_t>& elements, char digit, char set) {
  const char* widths = kSetA[digit - '0'];
  if (set == 'B') {
    for (int i = 3; i >= 0; --i) elements.push_back(static_cast<uint8_t>(widths[i] - '0'));
  } else {
    appendWidths(elements, widths);
  }
}

// Exactly `length` digits; the text with its check digit appended.
std::optional<std::string> withCheckDigit(const char* text, size_t length) {
  if (!allDigits(text, length) || text[length] != '\0') return std::nullopt;
  std::string digits(text, length);
  digits += mod10CheckDigit(digits);
  return digits;
}

// Start guard, the left digits in the given sets, centre guard, the right
// digits in set C, end guard.
Symbol twoHalves(const std::string& left, const char* sets, const std::string& right) {
  Symbol symbol;
  appendWidths(symbol.elements, "111");
  for (size_t i = 0; i < left.size(); ++i) appendDigit(symbol.elements, left[i], sets[i]);
  appendWidths(symbol.elements, "11111");
  for (char digit : right) appendDigit(symbol.elements, digit, 'C');
  appendWidths(symbol.elements, "111");
  return symbol;
}

}  // namespace

std::optional<Symbol> encodeEan13(const char* text) {
  std::optional<std::string> digits = withCheckDigit(text, 12);
  if (!digits) return std::nullopt;
  Symbol symbol = twoHalves(digits->substr(1, 6), kEan13Parity[(*digits)[0] - '0'], digits->substr(7));
  symbol.textLine = digits->substr(0, 1) + ' ' + digits->substr(1, 6) + ' ' + digits->substr(7);
  return symbol;
}

std::optional<Symbol> encodeEan8(const char* text) {
  std::optional<std::string> digits = withCheckDigit(text, 7);
  if (!digits) return std::nullopt;
  Symbol symbol = twoHalves(digits->substr(0, 4), "AAAA", digits->substr(4));
  symbol.textLine = digits->substr(0, 4) + ' ' + digits->substr(4);
  return symbol;
}

std::optional<Symbol> encodeUpcA(const char* text) {
  std::optional<std::string> digits = withCheckDigit(text, 11);
  if (!digits) return std::nullopt;
  Symbol symbol = twoHalves(digits->substr(0, 6), "AAAAAA", digits->substr(6));
  symbol.textLine = digits->substr(0, 1) + ' ' + digits->substr(1, 5) + ' ' + digits->substr(6, 5) + ' ' +
                    digits->substr(11);
  return symbol;
}

std::optional<std::string> compressUpcE(const std::string& upcA) {
  std::string m = upcA.substr(1, 5);  // manufacturer digits M1..M5
  std::string p = upcA.substr(6, 5);  // product digits P1..P5
  // Each form leaves digits out that must be zeros, so that the six digits
  // expand to the same UPC-A number again.
  if (m.compare(3, 2, "00") == 0 && m[2] <= '2') {
    if (p.compare(0, 2, "00") == 0) return m.substr(0, 2) + p.substr(2, 3) + m[2];
  } else if (m.compare(3, 2, "00") == 0) {
    if (p.compare(0, 3, "000") == 0) return m.substr(0, 3) + p.substr(3, 2) + '3';
  } else if (m[4] == '0') {
    if (p.compare(0, 4, "0000") == 0) return m.substr(0, 4) + p[4] + '4';
  } else if (p.compare(0, 4, "0000") == 0 && p[4] >= '5') {
    return m + p[4];
  }
  return std::nullopt;
}

std::optional<Symbol> encodeUpcE(const char* text) {
  std::optional<std::string> digits = withCheckDigit(text, 11);
  if (!digits || (*digits)[0] != '0') return std::nullopt;
  std::optional<std::string> compressed = compressUpcE(*digits);
  if (!compressed) return std::nullopt;  // no UPC-E form holds this number
  const std::string& six = *compressed;
  const char* sets = kUpcEParity[(*digits)[11] - '0'];
  Symbol symbol;
  appendWidths(symbol.elements, "111");
  for (size_t i = 0; i < six.size(); ++i) appendDigit(symbol.elements, six[i], sets[i]);
  appendWidths(symbol.elements, "111111");
  symbol.textLine = six.substr(0, 3) + ' ' + six.substr(3);
  return symbol;
}

}  // namespace qobar
