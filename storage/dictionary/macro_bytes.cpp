// Exercised by tests/storage/repair/side_file_upgrade_test.cpp.
// Exercised by tests/forms/form_file_lists_test.cpp.
#include "storage/dictionary/macro_bytes.h"

#include <cstring>

#include "core/little_endian.h"

namespace {

// Gathers the whole macro in a growing byte vector first, so that the output block is allocated
// once, at its final size.
constexpr char kMacroMagic[] = "MACRO";
// Leaves out the closing zero of the literal, which is not stored.
constexpr size_t kMacroMagicSize = 5;
constexpr int32_t kMacroVersion = 130;

void putText(std::vector<unsigned char>& bytes, const cString& text) {
  int32_t n = text.length();
  qole::appendI32(bytes, n);
  if (n > 0) bytes.insert(bytes.end(), text.data(), text.data() + n);
}

}  // namespace

void macroBytes(const std::vector<cMacroStepTexts>& steps, cBuffer& out) {
  // Emptied first, so that no steps or a failed allocation leave no old bytes.
  out.free_mem();
  if (steps.empty()) return;
  std::vector<unsigned char> bytes(kMacroMagic, kMacroMagic + kMacroMagicSize);
  qole::appendI32(bytes, kMacroVersion);
  // One step of five empty texts makes 5 + 4 + 4 + 5 * 4 = 33 bytes.
  qole::appendI32(bytes, static_cast<int32_t>(steps.size()));
  for (const cMacroStepTexts& step : steps)
    for (const cString* text : {&step.name, &step.param, &step.jump, &step.jump2, &step.description})
      putText(bytes, *text);
  if (!out.alloc(static_cast<int32_t>(bytes.size()))) return;
  out.copy(bytes.data(), static_cast<int32_t>(bytes.size()));
}
