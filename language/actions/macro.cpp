// Exercised by tests/language/actions/macro_buffer_test.cpp.
#include "language/actions/macro.h"

#include <cstring>

#include "core/messages.h"
#include "language/actions/action_names.h"
#include "language/code/stored_bytes.h"
#include "storage/dictionary/macro_bytes.h"

namespace {

const char kMacroMagic[] = "MACRO";
// Counts the letters only; the array also holds a terminating zero that is not compared.
constexpr size_t kMacroMagicSize = 5;
constexpr int32_t kMacroVersion = 130;
// Texts read from a stored macro stay below this length.
constexpr int32_t kMacroTextLimit = 10000;
// The oldest form: an int16 count, then records of a 21-byte name and a
// 102-byte parameter.
constexpr size_t kOldestNameBytes = 21;
// Two steps thus take 2 + 2 * (21 + 102) = 248 bytes.
constexpr size_t kOldestParamBytes = 102;

const cNamedListTexts kMacroListTexts = {kMsgMacroNameNotSpecified, kMsgSpecifiedMacroHead, kMsgSpecifiedMacroTail,
                                         kMsgSpecifiedMacroMissing};

}  // namespace

// The search is linear, so a macro run keeps each label it has found. A null label is treated as
// an empty one, and when several steps carry the same label the earliest wins.
int cMacro::findJumpLabel(const char* label) const {
  for (int i = 0; i < count(); ++i) {
    const cAction* step = item(i);
    if (step->type() == ACT_NONE && step->jump().equals(label ? label : "")) return i;
  }
  qoErrorSetMsg(cString(kMsgJumpLabelNotFoundHead) + (label ? label : "") + kMsgJumpLabelNotFoundTail);
  return -1;
}

void cMacro::toBuffer(cBuffer& buffer) const {
  std::vector<cMacroStepTexts> steps;
  for (int i = 0; i < count(); ++i) {
    const cAction* step = item(i);
    steps.push_back({step->name(), step->param(), step->jump(), step->jump2(), step->description()});
  }
  macroBytes(steps, buffer);
}

namespace {

// One action record of a "MACRO" buffer of the version.
bool readStep(cByteReader& in, int32_t version, cAction& step) {
  cString name;
  cString param;
  cString jump;
  cString jump2;
  cString description;
  int32_t skipped = 0;
  if (!in.getText(name, kMacroTextLimit) || !in.getText(param, kMacroTextLimit)) return false;
  // Before version 120 a step has one numeric jump and a further integer. Versions 120 to 129 have
  // two jump texts and an integer, and from 130 a description takes the integer's place. The
  // unused integers must still be read, or the next step would start at the wrong byte.
  if (version < 120) {
    int32_t jumpStep = 0;
    if (!in.getI32(jumpStep) || !in.getI32(skipped)) return false;
    step.setJump(jumpStep);
  } else {
    if (!in.getText(jump, kMacroTextLimit) || !in.getText(jump2, kMacroTextLimit)) return false;
    if (version < 130 && !in.getI32(skipped)) return false;
    if (version >= 130 && !in.getText(description, kMacroTextLimit)) return false;
    step.setJump(jump);
    step.setJump2(jump2);
    step.setDescription(description);
  }
  // The setters come after the last read, so a step cut short is left unchanged.
  step.setName(name);
  step.setParam(param);
  return true;
}

// This form has no jumps or description; the name is translated first, because old names differ
// from those setName is given elsewhere.
bool readOldestStep(cByteReader& in, cAction& step) {
  cString name;
  cString param;
  if (!in.getFieldText(name, kOldestNameBytes) || !in.getFieldText(param, kOldestParamBytes)) return false;
  step.setName(oldestActionName(name));
  step.setParam(param);
  return true;
}

}  // namespace

bool cMacro::fromBuffer(const cBuffer& buffer) {
  removeAll();
  // The old actions are already gone here, so an empty buffer, or one that starts with a zero
  // byte, gives a macro without steps and counts as read whole.
  if (buffer.size() <= 0 || static_cast<const char*>(buffer)[0] == 0) return true;
  const char* bytes = buffer;
  auto size = static_cast<size_t>(buffer.size());
  cByteReader in(bytes, size);
  // The size is tested first so that memcmp does not read beyond a buffer shorter than the magic.
  bool oldest = size < kMacroMagicSize || std::memcmp(bytes, kMacroMagic, kMacroMagicSize) != 0;
  bool whole = true;
  if (oldest) {
    int16_t n = 0;
    whole = in.getI16(n);
    for (int i = 0; whole && i < n; ++i) {
      auto* step = new cAction();
      // A step joins the list only when it was read whole; a partial one is deleted here, and the
      // loop ends.
      whole = readOldestStep(in, *step);
      if (whole) append(step);
      else delete step;
    }
  } else {
    // The reader starts at byte 0, where the oldest form has its count; this form has to pass the
    // magic first.
    in.seek(kMacroMagicSize);
    int32_t version = 0;
    int32_t n = 0;
    whole = in.getI32(version) && in.getI32(n);
    for (int32_t i = 0; whole && i < n; ++i) {
      auto* step = new cAction();
      whole = readStep(in, version, *step);
      if (whole) append(step);
      else delete step;
    }
  }
  // This also runs after a damaged read, so the steps kept from it are renewed too.
  for (int i = 0; i < count(); ++i) item(i)->renew();
  return whole;
}

cMacroList::cMacroList() : cNamedList<cMacro>(kMacroListTexts) {}
