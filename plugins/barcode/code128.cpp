// Code 128 in code sets B and C, switching to C for even runs of four or
// more digits.
// Exercised by tests/barcode/encoders_test.cpp.
#include "plugins/barcode/symbol.h"

namespace qobar {

namespace {

// Module widths of the symbols 0-105, bar first.
const char* const kSymbols[106] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232"};
// Seven widths where each kSymbols entry has six, so the whole pattern ends on a bar.
constexpr char kStop[] = "2331112";
constexpr int kCodeC = 99, kCodeB = 100, kStartB = 104, kStartC = 105;

// The terminator is not a digit, so the count stops at the end of the text.
size_t digitRun(const char* at) {
  size_t run = 0;
  while (isDigit(static_cast<unsigned char>(at[run]))) ++run;
  return run;
}

}  // namespace

std::optional<Symbol> encodeCode128(const char* text) {
  if (!*text) return std::nullopt;
  for (const char* c = text; *c; ++c) {
    unsigned char code = static_cast<unsigned char>(*c);
    if (code < 32 || code > 126) return std::nullopt;
  }
  Symbol symbol;
  symbol.scaledByUnit = false;
  symbol.textLine = text;
  // An odd run may start in set C too: "12345" gives the pairs 12 and 34, then the single 5 left
  // over sends the loop to set B.
  bool setC = digitRun(text) >= 4;
  int start = setC ? kStartC : kStartB;
  appendWidths(symbol.elements, kSymbols[start]);
  // The start value counts once, outside the weights. For "1234": (105 + 12·1) mod 103 = 14, then
  // (14 + 34·2) mod 103 = 82, the check symbol.
  long checksum = start;
  long weight = 1;
  auto emit = [&](int value) {
    appendWidths(symbol.elements, kSymbols[value]);
    checksum = (checksum + value * weight) % 103;
    ++weight;
  };
  for (const char* at = text; *at;) {
    size_t run = digitRun(at);
    // An odd run met in set B gives up its first digit to B, which leaves an even run for C: in
    // "AB12345" the 1 goes out in B, then the switch, 23 and 45.
    if (!setC && run >= 4 && run % 2 == 0) {
      emit(kCodeC);
      setC = true;
    } else if (setC && run <= 1) {
      emit(kCodeB);
      setC = false;
    }
    if (setC) {
      // Set C survives the test above only with a run of two or more, so at[1] is a digit and the
      // step of two cannot pass the terminator.
      emit((at[0] - '0') * 10 + (at[1] - '0'));
      at += 2;
    } else {
      emit(static_cast<unsigned char>(*at) - 32);
      at += 1;
    }
  }
  // The text is not empty, so emit has run and reduced the sum to 0-102, a valid index.
  appendWidths(symbol.elements, kSymbols[checksum]);
  appendWidths(symbol.elements, kStop);
  return symbol;
}

}  // namespace qobar
