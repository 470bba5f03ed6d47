/*
 * Turns the compiler's instruction words into the stored buffer and checks or lists such a buffer
 * again. On the way out, resolveLabels must run before writeCompiledCode, because the verifier
 * takes jump operands as byte offsets, not label numbers. On the way in, readCompiledCode splits
 * the buffer into a view that both the verifier and the listing work on. The walks over the
 * instructions step by the word counts of the instruction table, so a wrong count there would put
 * each of them out of step.
 */
#include "language/code/compiled_code.h"

#include <cstring>
#include <set>
#include <vector>

#include "core/error_state.h"
#include "core/messages.h"
#include "language/code/compile_error.h"
#include "language/vocabulary/vocabulary_tables.h"

// The offset isn't checked here: callers keep it a multiple of 4 and below codeSize.
int32_t CompiledCodeView::word(int32_t offset) const { return readWordLE(code + offset); }

bool hasCompiledCodeVersion(const void* buffer, size_t length) {
  return buffer && length >= 4 && readWordLE(static_cast<const uint8_t*>(buffer)) == kCompiledCodeVersion;
}

bool readCompiledCode(const void* buffer, size_t length, CompiledCodeView* view) {
  if (!hasCompiledCodeVersion(buffer, length) || length < 8) return false;
  const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
  int32_t codeSize = readWordLE(bytes + 4);
  // The sign is tested before the cast, which would turn a negative size into a huge one, and
  // length - 8 can't wrap after the test above. With a length of 20, a code size of 12 leaves no
  // data and 16 is refused.
  if (codeSize < 0 || codeSize % 4 != 0 || static_cast<size_t>(codeSize) > length - 8) return false;
  // The view points into the buffer and copies nothing, so the buffer must outlive it.
  view->code = bytes + 8;
  view->codeSize = codeSize;
  view->data = bytes + 8 + codeSize;
  view->dataSize = static_cast<int32_t>(length - 8 - static_cast<size_t>(codeSize));
  return true;
}

size_t compiledCodeLength(int codeWords, int dataSize) {
  // Three code words and five data bytes give 8 + 12 + 5 = 25.
  return 8 + static_cast<size_t>(codeWords) * 4 + static_cast<size_t>(dataSize);
}

void writeCompiledCode(void* out, const int32_t* code, int codeWords, const void* data, int dataSize) {
  uint8_t* p = static_cast<uint8_t*>(out);
  writeWordLE(p, kCompiledCodeVersion);
  writeWordLE(p + 4, codeWords * 4);
  p += 8;
  for (int i = 0; i < codeWords; ++i, p += 4) writeWordLE(p, code[i]);
  // Without constants data isn't touched, so it may be null then.
  if (dataSize > 0) std::memcpy(p, data, static_cast<size_t>(dataSize));
}

int instructionLength(int32_t opcode) {
  const InstructionInfo* info = instructionInfo(opcode);
  return info ? 1 + info->words : 0;
}

namespace {

bool isJump(int32_t opcode) { return opcode == Op::JMP || opcode == Op::JZ || opcode == Op::JNZ; }

}  // namespace

// Works in two passes because a jump may name a label that stands further on. It must run only
// once on the same code: afterwards the operands are offsets and would be misread as label
// numbers.
void resolveLabels(int32_t* code, int codeWords) {
  // Indexed by label number, with entry 0 unused; -1 marks a label not met. If a number occurs
  // twice, the later LABEL wins.
  std::vector<int32_t> target(kMaxLabels + 1, -1);
  for (int i = 0; i < codeWords;) {
    int n = instructionLength(code[i]);
    // A length of 0 would keep the loop in place for ever, and a cut-off instruction would have
    // its operands read past the end.
    if (!n || i + n > codeWords) compileFail(kMsgInternalErrorUnknownCommandInSetLabel);
    if (code[i] == Op::LABEL) {
      int32_t label = code[i + 1];
      if (label < 1 || label > kMaxLabels) compileFail(kMsgInternalErrorUnknownCommandInSetLabel);
      // Words become bytes: a LABEL at word index 5 is the target 20.
      target[static_cast<size_t>(label)] = i * 4;
    }
    i += n;
  }
  // The lengths need no second check, since the first pass went through the same opcodes and only
  // operand words are changed here.
  for (int i = 0; i < codeWords; i += instructionLength(code[i])) {
    if (!isJump(code[i])) continue;
    int32_t label = code[i + 1];
    if (label < 1 || label > kMaxLabels || target[static_cast<size_t>(label)] < 0)
      compileFail(kMsgInternalErrorUnknownLabelInSetLabel);
    code[i + 1] = target[static_cast<size_t>(label)];
  }
}

namespace {

// Serves one run() over one view: the lists it gathers are not reset, and the view is held by
// reference, so it must outlive the verifier.
class Verifier {
 public:
  explicit Verifier(const CompiledCodeView& view) : v_(view) {}

  bool run();
  const std::string& reason() const { return reason_; }

 private:
  // Returns false so that a check can be written as "condition || fail(...)" and record its reason
  // only when the condition fails.
  bool fail(const char* what, int32_t at) {
    reason_ = std::string(what) + " at " + std::to_string(at);
    return false;
  }
  bool checkRegister(int32_t offset) const { return offset >= 0 && offset <= Reg::SX2 && offset % 4 == 0; }
  bool checkValue(int32_t segment, int32_t offset, OperandWidth width, bool destination) const;
  bool checkInstruction(const InstructionInfo& info, int32_t at);

  const CompiledCodeView& v_;
  std::string reason_;
  // The byte offsets of the LABEL instructions, not their numbers, because jump targets are
  // offsets too.
  std::set<int32_t> labels_;
  std::vector<int32_t> jumps_;  // pairs: instruction offset, target
};

int widthBytes(OperandWidth width) {
  switch (width) {
    case WIDTH_1:
      return 1;
    case WIDTH_8:
      return 8;
    default:
      return 4;
  }
}

// Tells whether a {segment, offset} pair may be used with this width, as a destination or as a
// source. Segments not named here are refused.
bool Verifier::checkValue(int32_t segment, int32_t offset, OperandWidth width, bool destination) const {
  if (offset < 0) return false;
  if (segment == SEG_REGISTER) {
    if (offset % 4 != 0) return false;
    // The text accumulator stands only for a text that is read, by value
    // or by reference (SETPTR 0, 40 of a text built in it).
    if (offset == Reg::SB) return (width == WIDTH_TEXT || width == WIDTH_NONE) && !destination;
    // Any other register may be named as the destination of a text, but not as its source.
    if (width == WIDTH_TEXT && !destination) return false;
    return offset + widthBytes(width) <= Reg::kBlockBytes;
  }
  if (segment == SEG_CONSTANT) {
    // Constants are never written or used as handles. With an empty data segment every offset is
    // refused here.
    if (destination || width == WIDTH_HANDLE || offset >= v_.dataSize) return false;
    // A text must have its closing zero byte inside the data, or reading it would run past the
    // buffer. A reference has no width to check, so it is held to the same rule.
    if (width == WIDTH_TEXT || width == WIDTH_NONE)
      return std::memchr(v_.data + offset, 0, static_cast<size_t>(v_.dataSize - offset)) != nullptr;
    return offset + widthBytes(width) <= v_.dataSize;
  }
  if (segment == SEG_STACKVAR) return true;
  // The offset must fit in the low 16 bits: 65535 passes, 65536 doesn't.
  if (segment == SEG_GLOBAL || segment == SEG_LOCAL || segment == SEG_TEMPVAR) return (offset >> 16) == 0;
  if (segment >= SEG_RECPOS && segment <= SEG_RECPOS + 4)
    return offset == 0 && (width == WIDTH_1 || width == WIDTH_4 || width == WIDTH_NONE);
  if (segment >= SEG_FIELD && segment <= SEG_FIELD + 4) return true;
  if (segment >= SEG_PARENT && segment <= SEG_PARENT + 9) return true;
  return false;
}

bool Verifier::checkInstruction(const InstructionInfo& info, int32_t at) {
  // w(0) is the opcode and w(1) the first operand. run() has already made sure that the operand
  // words exist.
  auto w = [&](int k) { return v_.word(at + 4 * k); };
  switch (info.shape) {
    case SHAPE_NONE:
      return true;
    case SHAPE_LABEL:
      if (w(1) < 1 || w(1) > kMaxLabels) return fail("label number out of range", at);
      labels_.insert(at);
      return true;
    case SHAPE_TARGET:
      // The target may lie ahead, so it is only noted here and compared with the labels once the
      // walk is over.
      jumps_.push_back(at);
      jumps_.push_back(w(1));
      return true;
    case SHAPE_REGISTER:
      return checkRegister(w(1)) || fail("register out of range", at);
    case SHAPE_BYTES:
      return (w(1) >= 0 && w(1) <= kValueStackBytes) || fail("byte count out of range", at);
    case SHAPE_COUNT:
      return w(1) >= 0 || fail("negative count", at);
    case SHAPE_TYPE:
      return true;
    case SHAPE_CALL:
      if (info.opcode == Op::CALL && (w(1) < 0 || w(1) >= kBuiltinCount)) return fail("unknown built-in", at);
      if (info.opcode == Op::CALLDLL && w(1) < 0) return fail("unknown library function", at);
      if (w(2) < 0 || w(2) > kValueStackBytes / 2) return fail("argument size out of range", at);
      return (w(3) >= 0 && w(3) <= 0xFFFF) || fail("unknown result type", at);
    case SHAPE_DS:
      if (!checkValue(w(1), w(2), info.widthD, true)) return fail("bad destination operand", at);
      return checkValue(w(3), w(4), info.widthS, false) || fail("bad source operand", at);
    case SHAPE_REG_S:
      if (w(1) != SEG_REGISTER || !checkRegister(w(2))) return fail("bad register operand", at);
      return checkValue(w(3), w(4), WIDTH_NONE, false) || fail("bad source operand", at);
    case SHAPE_REG_REG:
      if (w(1) != SEG_REGISTER || !checkRegister(w(2)) || w(3) != SEG_REGISTER || !checkRegister(w(4)))
        return fail("bad register operand", at);
      return true;
    case SHAPE_D:
      return checkValue(w(1), w(2), info.widthD, true) || fail("bad destination operand", at);
    case SHAPE_S:
      return checkValue(w(1), w(2), info.widthS, false) || fail("bad source operand", at);
    case SHAPE_REFERENCE:
      return checkValue(w(1), w(2), WIDTH_NONE, false) || fail("bad reference", at);
    case SHAPE_D_LITERAL:
      // The literal in w(3) may have any value and isn't checked.
      return checkValue(w(1), w(2), info.widthD, true) || fail("bad destination operand", at);
  }
  return fail("unknown operand shape", at);
}

bool Verifier::run() {
  bool sawDeclarationsEnd = false;
  int32_t last = -1;
  for (int32_t at = 0; at < v_.codeSize;) {
    const InstructionInfo* info = instructionInfo(v_.word(at));
    if (!info || !info->inCode) return fail("unknown instruction", at);
    // Must come before checkInstruction, which reads the operands. Four operand words at offset 8
    // need a code size of at least 28.
    if (at + 4 * (1 + info->words) > v_.codeSize) return fail("operand words missing", at);
    if (!checkInstruction(*info, at)) return false;
    if (info->opcode == Op::DEND) sawDeclarationsEnd = true;
    last = info->opcode;
    at += 4 * (1 + info->words);
  }
  if (!sawDeclarationsEnd) return fail("no end of declarations", 0);
  // With a return as the last instruction, execution can't run on from the code into the data
  // segment.
  if (last != Op::KEY_RETURN) return fail("code does not end with a return", v_.codeSize);
  for (size_t i = 0; i < jumps_.size(); i += 2) {
    // Asking for a LABEL at the target also keeps a jump from landing on an operand word, which
    // would then be run as an opcode.
    if (!labels_.count(jumps_[i + 1])) return fail("jump not onto a label", jumps_[i]);
  }
  return true;
}

}  // namespace

int verifyCompiledCode(const void* buffer, size_t length, std::string* reason) {
  CompiledCodeView view;
  bool ok;
  std::string why;
  if (!readCompiledCode(buffer, length, &view)) {
    ok = false;
    why = "bad version or code size";
  } else {
    Verifier verifier(view);
    ok = verifier.run();
    why = verifier.reason();
  }
  // On success the caller's text is emptied, so no reason of an earlier check remains in it.
  if (reason) *reason = ok ? std::string() : why;
  if (!ok) qoErrorSetMsg(kMsgInvalidCompiledCode);
  return ok ? 1 : 0;
}

namespace {

std::string valueText(int32_t segment, int32_t offset) {
  // Appended piece by piece: "{" + a temporary draws a false overlap
  // warning from the optimiser.
  std::string text = "{";
  text += std::to_string(segment);
  text += ", ";
  text += std::to_string(offset);
  text += "}";
  return text;
}

// The instructions of code words read through word(), one per line.
template <class WordAt>
std::string listInstructions(int32_t codeSize, WordAt word) {
  std::string out;
  for (int32_t at = 0; at < codeSize;) {
    const InstructionInfo* info = instructionInfo(word(at));
    out += std::to_string(at) + " ";
    // The length of an unknown or cut-off instruction can't be told, so the listing shows its
    // first word after "?" and stops.
    if (!info || at + 4 * (1 + info->words) > codeSize) {
      out += "? " + std::to_string(word(at)) + "\n";
      break;
    }
    out += info->name;
    auto w = [&](int k) { return word(at + 4 * k); };
    switch (info->shape) {
      case SHAPE_DS:
      case SHAPE_REG_S:
      case SHAPE_REG_REG:
        out += " " + valueText(w(1), w(2)) + " " + valueText(w(3), w(4));
        break;
      case SHAPE_D:
      case SHAPE_S:
        out += " " + valueText(w(1), w(2));
        break;
      case SHAPE_D_LITERAL:
        out += " " + valueText(w(1), w(2)) + " " + std::to_string(w(3));
        break;
      case SHAPE_REFERENCE:
        out += " " + std::to_string(w(1)) + ", " + std::to_string(w(2));
        break;
      case SHAPE_CALL:
        out += " " + std::to_string(w(1)) + ", " + std::to_string(w(2)) + ", " + std::to_string(w(3));
        break;
      case SHAPE_NONE:
        break;
      // The shapes left over have a single operand word.
      default:
        out += " " + std::to_string(w(1));
        break;
    }
    out += "\n";
    at += 4 * (1 + info->words);
  }
  return out;
}

}  // namespace

std::string disassembleCode(const int32_t* code, int codeWords) {
  // The listing counts in bytes, so that its offsets can be compared with resolved jump targets;
  // the array is indexed in words.
  return listInstructions(codeWords * 4, [code](int32_t at) { return code[at / 4]; });
}

std::string disassembleCompiledCode(const void* buffer, size_t length) {
  CompiledCodeView view;
  if (!readCompiledCode(buffer, length, &view)) return "not compiled code\n";
  std::string out = listInstructions(view.codeSize, [&view](int32_t at) { return view.word(at); });
  out += "data";
  static const char kHex[] = "0123456789ABCDEF";
  for (int32_t i = 0; i < view.dataSize; ++i) {
    out += ' ';
    // The high half comes first: a byte of 161 is listed as A1.
    out += kHex[view.data[i] >> 4];
    out += kHex[view.data[i] & 15];
  }
  out += "\n";
  return out;
}
