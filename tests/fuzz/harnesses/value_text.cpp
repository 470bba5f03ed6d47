// Value texts: typed text parsed by each value type and display format, the
// parsed value shown again, and stored bytes of every type shown as a grid
// cell would show them. Byte 0 chooses the type, byte 1 the format, byte 2
// the decimals; the rest is the text (and, as stored bytes, the value).
#include <cstring>
#include <string>

#include "core/cstring.h"
#include "core/value_text.h"
#include "core/value_type.h"
#include "tests/fuzz/harnesses/harnesses.h"
#include "tests/fuzz/support/fuzz_support.h"

namespace {

constexpr unsigned short kTypes[] = {TYPE_SHORT, TYPE_INT,       TYPE_DOUBLE, TYPE_DATE, TYPE_TIME, TYPE_BOOL,
                                     TYPE_BIGINT, TYPE_TIMESTAMP, TYPE_STR,    TYPE_TEXT, TYPE_IMAGE, 0};

}  // namespace

int fuzzValueText(const uint8_t* data, size_t size) {
  fuzz::resetProcess();
  if (size < 3) return 0;
  const unsigned short type = kTypes[data[0] % std::size(kTypes)];
  const unsigned short format = data[1];
  const int decimals = static_cast<signed char>(data[2]);
  const std::string text(reinterpret_cast<const char*>(data + 3), size - 3);

  char value[8] = {};
  if (qoValueFromStr(value, text.c_str(), type, format) == 1) {
    for (int mode = 0; mode < 4; ++mode) cString shown = formatValueToStr(value, type, decimals, format, mode);
  }
  char sized[16] = {};
  getValueFromStr(sized, text.c_str(), static_cast<short>(type), static_cast<short>(format), sizeof sized);

  char stored[16] = {};
  std::memcpy(stored, text.data(), text.size() < sizeof stored ? text.size() : sizeof stored);
  cString shown = formatValueToStr(stored, type, decimals, format, data[1] & 3);
  cString cell = qoFieldValueText(stored, type, static_cast<int>(sizeof stored), decimals, format, data[1] & 3);
  int32_t word;
  std::memcpy(&word, stored, sizeof word);
  cString day = dateString(word, format, 1);
  cString time = timeString(word, format, 1);
  return 0;
}
