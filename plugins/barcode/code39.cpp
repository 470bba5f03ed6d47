// Code 39: nine elements per character, three of them wide.
// Exercised by tests/barcode/encoders_test.cpp.
#include "plugins/barcode/symbol.h"

namespace qobar {

namespace {

// The characters in the order of their values 0-42.
constexpr char kCode39Characters[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";

// Wide elements of each character as nine bits, the first element (a bar)
// in the highest bit; the last entry is the start and stop character "*".
constexpr uint16_t kCode39Patterns[44] = {
    0x034, 0x121, 0x061, 0x160, 0x031, 0x130, 0x070, 0x025, 0x124, 0x064, 0x109,
    0x049, 0x148, 0x019, 0x118, 0x058, 0x00D, 0x10C, 0x04C, 0x01C, 0x103, 0x043,
    0x142, 0x013, 0x112, 0x052, 0x007, 0x106, 0x046, 0x016, 0x181, 0x0C1, 0x1C0,
    0x091, 0x190, 0x0D0, 0x085, 0x184, 0x0C4, 0x0A8, 0x0A2, 0x08A, 0x02A, 0x094};
constexpr int kStartStop = 43;

// The character's nine elements and the narrow gap after it.
void appendCode39Character(std::vector<uint8_t>& elements, int value) {
  for (int bit = 8; bit >= 0; --bit) elements.push_back((kCode39Patterns[value] >> bit) & 1 ? 2 : 1);
  elements.push_back(1);
}

}  // namespace

std::optional<Symbol> encodeCode39(const char* text, bool check) {
  Symbol symbol;
  appendCode39Character(symbol.elements, kStartStop);
  int sum = 0;
  for (const char* c = text; *c; ++c) {
    int value = indexIn(kCode39Characters, static_cast<unsigned char>(*c));
    if (value < 0) return std::nullopt;
    appendCode39Character(symbol.elements, value);
    sum += value;
  }
  symbol.textLine = text;
  if (check) {
    appendCode39Character(symbol.elements, sum % 43);
    symbol.textLine += kCode39Characters[sum % 43];
  }
  appendCode39Character(symbol.elements, kStartStop);
  return symbol;
}

}  // namespace qobar
