// Exercised by tests/platform/x11_display_test.cpp.
#include "platform/x11/x11_title_text.h"

namespace qoplat::x11 {
namespace {

// Compound text's escapes: KS C 5601 (KS X 1001) into G0, which then holds
// each character as two bytes of 7 bits; ASCII back into G0.
constexpr std::string_view kToHangul = "\x1b$(C";
constexpr std::string_view kToAscii = "\x1b(B";

bool printableAscii(unsigned char c) { return c >= 0x20 && c < 0x7F; }

bool hangulSyllable(unsigned char lead, unsigned char trail) {
  return lead >= 0xB0 && lead <= 0xC8 && trail >= 0xA1 && trail <= 0xFE;
}

}  // namespace

bool titleWithoutLocale(std::string_view cp949, std::string* bytes, bool* compound) {
  std::string out;
  bool hangul = false, any = false;
  for (size_t i = 0; i < cp949.size(); ++i) {
    auto c = static_cast<unsigned char>(cp949[i]);
    if (printableAscii(c)) {
      if (hangul) out += kToAscii;
      hangul = false;
      out += static_cast<char>(c);
      continue;
    }
    if (i + 1 >= cp949.size() || !hangulSyllable(c, static_cast<unsigned char>(cp949[i + 1]))) return false;
    if (!hangul) out += kToHangul;
    hangul = any = true;
    out += static_cast<char>(c & 0x7F);
    out += static_cast<char>(cp949[++i] & 0x7F);
  }
  *bytes = std::move(out);
  *compound = any;
  return true;
}

}  // namespace qoplat::x11
