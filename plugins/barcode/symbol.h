// What an encoder makes of a text: the elements to draw and the
// human-readable line. Buffers grow with the text, so no text overflows them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qobar {

enum Symbology { kEan13, kEan8, kUpcA, kUpcE, kCode39, kCode128, kCodabar, kInterleaved25, kThreeOutOfFive };

struct Symbol {
  // Width pattern: element widths, bar first, alternating bar and space.
  // "3 out of 5": one entry per slot, 1 a bar and 0 an empty slot.
  std::vector<uint8_t> elements;
  bool scaledByUnit = true;  // widths multiplied by the narrow-bar unit
  std::string textLine;
};

// Each gives nothing when the symbology refuses the text.
std::optional<Symbol> encodeEan13(const char* text);
std::optional<Symbol> encodeEan8(const char* text);
std::optional<Symbol> encodeUpcA(const char* text);
std::optional<Symbol> encodeUpcE(const char* text);
std::optional<Symbol> encodeCode39(const char* text, bool check);
std::optional<Symbol> encodeCode128(const char* text);
std::optional<Symbol> encodeCodabar(const char* text, bool check);
std::optional<Symbol> encodeInterleaved25(const char* text, bool check);
std::optional<Symbol> encodeThreeOutOfFive(const char* text);

// The six digits of a UPC-E symbol for an 11-digit UPC-A text of number
// system 0 (no check digit); nothing when no form holds it.
std::optional<std::string> compressUpcE(const std::string& upcA);

// Modulo-10 check digit, weight 3 on the rightmost digit.
char mod10CheckDigit(const std::string& digits);

// Appends a pattern given as a string of width digits ("3211").
void appendWidths(std::vector<uint8_t>& elements, const char* widths);

inline bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool allDigits(const char* text, size_t length);

// The position of c in a table of characters (its value), or -1.
int indexIn(const char* characters, unsigned char c);

}  // namespace qobar
