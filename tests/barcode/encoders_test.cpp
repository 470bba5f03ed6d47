// What each symbology makes of a text: the human-readable line, the check
// characters, the symbols of Code 128 and the refusals.
#include <gtest/gtest.h>

#include <string>

#include "plugins/barcode/symbol.h"

namespace {

using namespace qobar;

std::optional<Symbol> encode(int type, const char* text, bool check) {
  switch (type) {
    case kEan13: return encodeEan13(text);
    case kEan8: return encodeEan8(text);
    case kUpcA: return encodeUpcA(text);
    case kUpcE: return encodeUpcE(text);
    case kCode39: return encodeCode39(text, check);
    case kCode128: return encodeCode128(text);
    case kCodabar: return encodeCodabar(text, check);
    case kInterleaved25: return encodeInterleaved25(text, check);
    default: return encodeThreeOutOfFive(text);
  }
}

std::string widths(const Symbol& symbol) {
  std::string out;
  for (uint8_t w : symbol.elements) out += static_cast<char>('0' + w);
  return out;
}

struct LineCase {
  int type;
  const char* text;
  bool check;
  const char* line;
};

TEST(BarcodeTextLine, ShowsTheDigitsAsEncodedWithTheirCheckCharacter) {
  const LineCase cases[] = {
      {kEan13, "590123412345", false, "5 901234 123457"},
      {kEan8, "9638507", false, "9638 5074"},
      {kUpcA, "03600029145", false, "0 36000 29145 2"},
      {kUpcE, "01234500007", false, "123 457"},
      {kCode39, "QO123", false, "QO123"},
      {kCode39, "QO123", true, "QO123D"},  // 26 + 24 + 1 + 2 + 3 = 56, 56 mod 43 = 13
      {kCode39, "", true, "0"},
      {kCode128, "A12345", false, "A12345"},
      {kCodabar, "A123B", false, "A123B"},
      {kCodabar, "A123B", true, "A1239B"},  // 16 + 1 + 2 + 3 + 17 = 39; (16 - 7) mod 16 = 9
      {kInterleaved25, "123", false, "0123"},
      {kInterleaved25, "123", true, "1236"},
      {kInterleaved25, "12", true, "0123"},
      {kThreeOutOfFive, "12-34", false, "1234"},
      {kThreeOutOfFive, " 1\t2 ", false, "12"},
  };
  for (const LineCase& c : cases) {
    std::optional<Symbol> symbol = encode(c.type, c.text, c.check);
    ASSERT_TRUE(symbol) << c.type << " " << c.text;
    EXPECT_EQ(symbol->textLine, c.line) << c.type << " " << c.text;
  }
}

TEST(BarcodeTextRefused, OutsideWhatTheSymbologyAccepts) {
  struct Case {
    int type;
    const char* text;
  };
  const Case cases[] = {
      {kEan13, "5901234123457"}, {kEan13, "59012341234"},  {kEan13, "59012341234A"},  {kEan8, "963850"},
      {kEan8, "96385074"},       {kUpcA, "0360002914"},    {kUpcA, "036000291452"},   {kUpcE, "11234500007"},
      {kUpcE, "0123450000"},     {kCode39, "qo"},          {kCode39, "A*B"},          {kCode39, "\xB0\xA1"},
      {kCode128, ""},            {kCode128, "A\tB"},       {kCode128, "A\x7F"},       {kCode128, "\xB0\xA1"},
      {kCodabar, "A123"},        {kCodabar, "A"},          {kCodabar, "E123B"},       {kCodabar, "A1a3B"},
      {kCodabar, "1234"},        {kInterleaved25, "12a"},  {kInterleaved25, "-12"},   {kThreeOutOfFive, "12A"},
      {kThreeOutOfFive, "1.2"},
  };
  for (const Case& c : cases) EXPECT_FALSE(encode(c.type, c.text, true)) << c.type << " " << c.text;
}

TEST(BarcodeCode128, ChoosesCodeSetsBAndCByTheDigitRuns) {
  struct Case {
    const char* text;
    std::string symbols;
  };
  const std::string stop = "2331112";
  const Case cases[] = {
      // START C, 12, 34, CODE B, "5", check 569 mod 103 = 54, STOP
      {"12345", "211232" "112232" "131123" "114131" "213212" "311123" + stop},
      // START B, "A", "1" (the run of five is odd), CODE C, 23, 45, check 785 mod 103 = 64, STOP
      {"A12345", "211214" "111323" "123221" "113141" "312131" "113123" "111422" + stop},
      // START B, "A", "B", check 205 mod 103 = 102, STOP
      {"AB", "211214" "111323" "131123" "411131" + stop},
  };
  for (const Case& c : cases) {
    std::optional<Symbol> symbol = encodeCode128(c.text);
    ASSERT_TRUE(symbol);
    EXPECT_EQ(widths(*symbol), c.symbols) << c.text;
    EXPECT_FALSE(symbol->scaledByUnit);
  }
}

TEST(BarcodeCode39, TheEmptyTextIsStartAndStopWithTheirGaps) {
  std::optional<Symbol> symbol = encodeCode39("", false);
  ASSERT_TRUE(symbol);
  EXPECT_EQ(widths(*symbol), "1211212111" "1211212111");
}

TEST(BarcodeInterleaved25, InterleavesPairsBetweenStartAndStop) {
  std::optional<Symbol> symbol = encodeInterleaved25("12", false);
  ASSERT_TRUE(symbol);
  // start; 1 on the bars (W N N N W), 2 on the spaces (N W N N W); stop
  EXPECT_EQ(widths(*symbol), "1111" "2112111122" "211");
  EXPECT_EQ(widths(*encodeInterleaved25("", false)), "1111211");
}

// The standard expansion of six UPC-E digits to the UPC-A number of number
// system 0 (without its check digit), by the last digit.
std::string expandUpcE(const std::string& six) {
  switch (six[5]) {
    case '0':
    case '1':
    case '2': return "0" + six.substr(0, 2) + six[5] + "00" + "00" + six.substr(2, 3);
    case '3': return "0" + six.substr(0, 3) + "00" + "000" + six.substr(3, 2);
    case '4': return "0" + six.substr(0, 4) + "0" + "0000" + six[4];
    default: return "0" + six.substr(0, 5) + "0000" + six[5];
  }
}

TEST(BarcodeUpcE, CompressesByEveryRuleAndExpandsBackToTheSameNumber) {
  struct Case {
    const char* upcA;
    const char* six;  // "" when no form holds the number
  };
  const Case cases[] = {
      {"01200000345", "123450"},  // M3 0-2 and M4 M5 zero: M1 M2 P3 P4 P5 M3
      {"01220000789", "127892"},
      {"01000000005", "100050"},
      {"01230000045", "123453"},  // M4 M5 zero: M1 M2 M3 P4 P5 3
      {"09990000012", "999123"},
      {"01234000008", "123484"},  // M5 zero: M1 M2 M3 M4 P5 4
      {"01234500007", "123457"},  // otherwise M1..M5 P5, P5 from 5 to 9
      {"09876500009", "987659"},
      {"01200001345", ""},  // P2 not zero
      {"01230000145", ""},  // P3 not zero
      {"01234000018", ""},  // P4 not zero
      {"01234500004", ""},  // P5 below 5
      {"01234500017", ""},
  };
  for (const Case& c : cases) {
    std::optional<std::string> six = compressUpcE(c.upcA);
    if (!*c.six) {
      EXPECT_FALSE(six) << c.upcA;
      EXPECT_FALSE(encodeUpcE(c.upcA)) << c.upcA;
      continue;
    }
    ASSERT_TRUE(six) << c.upcA;
    EXPECT_EQ(*six, c.six) << c.upcA;
    EXPECT_EQ(expandUpcE(*six), c.upcA);
  }
}

TEST(BarcodeCheckDigit, WeighsThreeOnTheRightmostDigit) {
  EXPECT_EQ(mod10CheckDigit("590123412345"), '7');
  EXPECT_EQ(mod10CheckDigit("9638507"), '4');
  EXPECT_EQ(mod10CheckDigit("01234500007"), '2');
  EXPECT_EQ(mod10CheckDigit(""), '0');
}

}  // namespace
