// The code points of the two-byte characters of CP949 (lead bytes 0x81 to
// 0xFE, trail bytes 0x41 to 0xFE), made from the system's converter when
// the platform is built: text is decoded for drawing without loading the
// converter's modules into the process.
// Exercised by tests/platform/cp949_test.cpp.
// Exercised by tests/platform/text_test.cpp.
#pragma once

#include <cstdint>

namespace qoplat {

inline constexpr int kCp949Leads = 0xFE - 0x81 + 1;
inline constexpr int kCp949Trails = 0xFE - 0x41 + 1;

// 0 where the pair is no character.
extern const uint16_t kCp949Codes[kCp949Leads][kCp949Trails];

}  // namespace qoplat
