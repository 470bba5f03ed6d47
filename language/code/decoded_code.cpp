// Exercised by tests/language/code/decoded_form_test.cpp.
#include "language/code/decoded_code.h"

#include <algorithm>

#include "core/value_type.h"
#include "language/code/compiled_code.h"
#include "language/code/instruction_bodies.h"
#include "language/vocabulary/token.h"

namespace {

using Instruction = cDecodedCode::Instruction;
using H = cDecodedCode;

// One instruction of the stored code.
struct Raw {
  int32_t opcode;
  uint32_t word;
  const InstructionInfo* info;
  const uint8_t* operands;
  uint32_t operand(int k) const { return static_cast<uint32_t>(readWordLE(operands + 4 * k)); }
};

// The move of a value kind's width: MOV, MOV64, MOVD.
int32_t moveOf(body::ValueKind kind) {
  return kind == body::KIND_INT ? Op::MOV : kind == body::KIND_BIG ? Op::MOV64 : Op::MOVD;
}
int32_t testOf(body::ValueKind kind) {
  return kind == body::KIND_INT ? Op::TEST : kind == body::KIND_BIG ? Op::TESTBIG : Op::TESTD;
}
uint32_t widthOf(body::ValueKind kind) { return kind == body::KIND_INT ? 4 : 8; }

bool isArithmetic(int32_t op) {
  return (op >= Op::PLUS && op <= Op::MOD) || (op >= Op::BIGPLUS && op <= Op::BIGMOD) ||
         (op >= Op::DPLUS && op <= Op::DMOD);
}
bool isComparison(int32_t op) {
  return (op >= Op::EQ && op <= Op::NE) || (op >= Op::BIGEQ && op <= Op::BIGNE) || (op >= Op::DEQ && op <= Op::DNE);
}
constexpr uint32_t kCurrentField = static_cast<uint32_t>(SEG_FIELD) + static_cast<uint32_t>(POS_CUR);

bool isWholeVariable(uint32_t segment, uint32_t offset) {
  return (segment == SEG_STACKVAR || segment == SEG_TEMPVAR) && (offset >> 16) == 0;
}

class Decoder {
 public:
  Decoder(const uint8_t* code, int32_t codeSize, uint8_t* data, int32_t dataSize, uint8_t* registers,
          RealCallTest realCall)
      : code_(code), words_(static_cast<uint32_t>(codeSize) / 4), data_(data), dataSize_(dataSize),
        registers_(registers), realCall_(realCall) {}

  cDecodedCode* run();

 private:
  void readInstructions();
  void sizeSlots();
  bool slot(uint32_t segment, uint32_t offset, uint32_t width, Instruction& in, int k, H::Slot& out,
            bool source = false);
  bool isRegister(const Raw& r, int k, uint32_t offset) const {
    return r.operand(k) == SEG_REGISTER && r.operand(k + 1) == offset;
  }
  bool overlapsRegister(const Raw& r, int k, uint32_t offset, uint32_t width) const;
  void decodeOne(size_t i);
  size_t fuseCompareJump(size_t i);
  size_t fuseOperate(size_t i);
  size_t fuseTextAppend(size_t i);
  size_t fuseTextJoin(size_t i);
  size_t fuseReference(size_t i);
  size_t fuseCall(size_t i);
  size_t fusePushValue(size_t i);
  size_t fusePushPair(size_t i);
  size_t fusePushWideValue(size_t i);
  size_t fuseWidenValue(size_t i);
  size_t fuseRealCall(size_t i);
  bool movesResult(size_t i, uint32_t width, Instruction& in, int k, H::Slot& out);
  bool byConstant(const Raw& op, Instruction& in);
  bool isPushOf(size_t i, uint32_t reg) const;
  Instruction* entryAfter(size_t i) { return i < raw_.size() ? &dc_->list[i] : nullptr; }
  Instruction* thread(Instruction* in) const;

  const uint8_t* code_;
  uint32_t words_;
  uint8_t* data_;
  int32_t dataSize_;
  uint8_t* registers_;
  RealCallTest realCall_;
  std::vector<Raw> raw_;
  std::vector<uint32_t> covers_;  // instructions each entry stands for
  cDecodedCode* dc_ = nullptr;
};

void Decoder::readInstructions() {
  for (uint32_t w = 0; w < words_;) {
    int32_t opcode = readWordLE(code_ + 4 * w);
    const InstructionInfo* info = instructionInfo(opcode);
    // Verified code has none of these; the entry up to here still runs.
    if (!info || !info->inCode || w + 1 + static_cast<uint32_t>(info->words) > words_) break;
    raw_.push_back({opcode, w, info, code_ + 4 * (w + 1)});
    w += 1 + static_cast<uint32_t>(info->words);
  }
}

// The value operands of an instruction: how many {segment, offset} pairs
// lead its operand words.
int valueOperands(OperandShape shape) {
  switch (shape) {
    case SHAPE_DS: case SHAPE_REG_S: case SHAPE_REG_REG: return 2;
    case SHAPE_D: case SHAPE_S: case SHAPE_REFERENCE: case SHAPE_D_LITERAL: return 1;
    default: return 0;
  }
}

// One slot per variable index the code names, so that slots never move.
void Decoder::sizeSlots() {
  size_t stack = 0, temp = 0;
  for (const Raw& r : raw_) {
    for (int k = 0; k < 2 * valueOperands(r.info->shape); k += 2) {
      uint32_t segment = r.operand(k), offset = r.operand(k + 1);
      if (segment == kCurrentField) {
        std::vector<int32_t>& fields = dc_->fields;
        if (std::find(fields.begin(), fields.end(), static_cast<int32_t>(offset)) == fields.end())
          fields.push_back(static_cast<int32_t>(offset));
        continue;
      }
      if (!isWholeVariable(segment, offset)) continue;
      size_t& most = segment == SEG_STACKVAR ? stack : temp;
      if (offset + 1 > most) most = offset + 1;
    }
  }
  dc_->stackSlots.assign(stack, nullptr);
  dc_->tempSlots.assign(temp, nullptr);
  dc_->places.assign(dc_->fields.size(), {});
  for (std::vector<uint8_t*>& slots : dc_->fieldSlots) slots.assign(dc_->fields.size(), nullptr);
}

bool Decoder::slot(uint32_t segment, uint32_t offset, uint32_t width, Instruction& in, int k, H::Slot& out,
                   bool source) {
  if (segment == kCurrentField) {
    // Only read: a written field marks its record, which the general rules do.
    if (!source || (width != 1 && width != 4 && width != 8)) return false;
    std::vector<int32_t>& fields = dc_->fields;
    size_t at = static_cast<size_t>(std::find(fields.begin(), fields.end(), static_cast<int32_t>(offset)) - fields.begin());
    if (at >= fields.size()) return false;
    out = &dc_->fieldSlots[width == 1 ? 0 : width == 4 ? 1 : 2][at];
    return true;
  }
  if (segment == SEG_REGISTER) {
    if (offset % 4 != 0 || offset + width > static_cast<uint32_t>(Reg::kBlockBytes)) return false;
    in.fixed[k] = registers_ + offset;
  } else if (segment == SEG_CONSTANT) {
    if (static_cast<uint64_t>(offset) + width > static_cast<uint64_t>(dataSize_)) return false;
    in.fixed[k] = data_ + offset;
  } else if (isWholeVariable(segment, offset)) {
    std::vector<uint8_t*>& slots = segment == SEG_STACKVAR ? dc_->stackSlots : dc_->tempSlots;
    if (offset >= slots.size()) return false;
    out = &slots[offset];
    return true;
  } else {
    return false;
  }
  out = &in.fixed[k];
  return true;
}

bool Decoder::overlapsRegister(const Raw& r, int k, uint32_t offset, uint32_t width) const {
  if (r.operand(k) != SEG_REGISTER) return false;
  uint32_t at = r.operand(k + 1);
  return at < offset + width && offset < at + 8;
}

// The instruction alone.
void Decoder::decodeOne(size_t i) {
  const Raw& r = raw_[i];
  Instruction& in = dc_->list[i];
  in.opcode = r.opcode;
  in.self = r.word;
  in.handler = H::GENERAL;
  covers_[i] = 1;
  auto two = [&](uint32_t width) {
    return slot(r.operand(0), r.operand(1), width, in, 0, in.a) &&
           slot(r.operand(2), r.operand(3), width, in, 1, in.b, true);
  };
  switch (r.opcode) {
    case Op::DEND: in.handler = H::DECLARATIONS_END; return;
    case Op::KEY_RETURN: in.handler = H::RETURN; return;
    case Op::LABEL: in.handler = H::NEXT; return;
    case Op::JMP: in.handler = H::JUMP; return;
    case Op::JZ: in.handler = H::JUMP_ZERO; return;
    case Op::JNZ: in.handler = H::JUMP_NOT_ZERO; return;
    case Op::TEST: in.handler = H::TEST_INT; return;
    case Op::TESTBIG: in.handler = H::TEST_BIG; return;
    case Op::TESTD: in.handler = H::TEST_REAL; return;
    case Op::PUSH:
    case Op::POP:
      if (slot(SEG_REGISTER, r.operand(0), 4, in, 0, in.a)) in.handler = r.opcode == Op::PUSH ? H::PUSH : H::POP;
      return;
    case Op::SET:
      in.literal = static_cast<int32_t>(r.operand(2));
      if (slot(r.operand(0), r.operand(1), 4, in, 0, in.a)) in.handler = H::SET;
      return;
    case Op::MOV: if (two(4)) in.handler = H::MOVE_4; return;
    case Op::MOV64:
    case Op::MOVD: if (two(8)) in.handler = H::MOVE_8; return;
    case Op::MOVB: if (two(1)) in.handler = H::MOVE_1; return;
    case Op::XOR: if (two(4)) in.handler = H::XOR; return;
    case Op::STKON:
    case Op::STKOFF:
      in.handler = H::STACK_SHIFT;
      in.index = r.opcode == Op::STKON ? 1 : 0;
      in.literal = static_cast<int32_t>(r.operand(0));
      return;
    case Op::DECLARE_SVAR:
    case Op::DECLARE_TVAR:
    case Op::REMOVE_SVAR:
    case Op::REMOVE_TVAR:
      in.handler = r.opcode == Op::DECLARE_SVAR || r.opcode == Op::DECLARE_TVAR ? H::DECLARE : H::REMOVE;
      in.index = r.opcode == Op::DECLARE_SVAR || r.opcode == Op::REMOVE_SVAR ? 0 : 1;
      in.literal = static_cast<int32_t>(r.operand(0));
      return;
    case Op::CALL:
    case Op::CALLDLL:
      in.handler = H::CALL;
      in.literal = static_cast<int32_t>(r.operand(0));
      in.source[0] = r.operand(1);
      in.source[1] = r.operand(2);
      return;
    default: break;
  }
  if (r.opcode >= Op::CLEARHIWORD && r.opcode <= Op::TIMESTAMP2TIME) {
    in.handler = H::CONVERT;
    return;
  }
  if (isComparison(r.opcode) || isArithmetic(r.opcode)) {
    body::ValueKind kind = body::kindOf(r.opcode);
    in.index = static_cast<uint8_t>(body::indexOf(r.opcode));
    if (!two(widthOf(kind))) return;
    in.handler = isComparison(r.opcode) ? static_cast<H::Handler>(H::COMPARE_INT + static_cast<int>(kind))
                                        : static_cast<H::Handler>(H::ARITHMETIC + 5 * static_cast<int>(kind) + in.index);
  }
}

// [MOV AX, a] compare AX, b; TEST; JZ or JNZ t: one compare-and-jump that
// leaves AX, BX and the condition result as the sequence does.
size_t Decoder::fuseCompareJump(size_t i) {
  size_t j = i;
  bool loads = false;
  if (j + 1 < raw_.size() && isComparison(raw_[j + 1].opcode)) {
    body::ValueKind kind = body::kindOf(raw_[j + 1].opcode);
    loads = raw_[j].opcode == moveOf(kind) && isRegister(raw_[j], 0, Reg::AX) &&
            !overlapsRegister(raw_[j + 1], 2, Reg::AX, widthOf(kind));
    if (loads) ++j;
  }
  if (j + 2 >= raw_.size() || !isComparison(raw_[j].opcode) || !isRegister(raw_[j], 0, Reg::AX)) return 0;
  const Raw& compare = raw_[j];
  body::ValueKind kind = body::kindOf(compare.opcode);
  int32_t jump = raw_[j + 2].opcode;
  if (raw_[j + 1].opcode != testOf(kind) || (jump != Op::JZ && jump != Op::JNZ)) return 0;
  Instruction& in = dc_->list[i];
  uint32_t width = widthOf(kind);
  const Raw& left = loads ? raw_[i] : compare;
  int leftOperand = loads ? 2 : 0;
  if (!slot(left.operand(leftOperand), left.operand(leftOperand + 1), width, in, 0, in.a, loads) ||
      !slot(compare.operand(2), compare.operand(3), width, in, 1, in.b, true))
    return 0;
  in.handler = static_cast<H::Handler>(H::COMPARE_JUMP_INT + static_cast<int>(kind));
  in.index = static_cast<uint8_t>(body::indexOf(compare.opcode));
  in.jumpWhen = jump == Op::JNZ ? 1 : 0;
  in.literal = static_cast<int32_t>(raw_[j + 2].operand(0));  // the target, linked later
  return j + 3 - i;
}

// [MOV R, a] operation R, b [MOV c, R] with at least one of the moves: one
// three-address operation that leaves R and c as the sequence does.
size_t Decoder::fuseOperate(size_t i) {
  size_t j = i;
  bool loads = false;
  if (j + 1 < raw_.size() && isArithmetic(raw_[j + 1].opcode)) {
    const Raw& op = raw_[j + 1];
    body::ValueKind kind = body::kindOf(op.opcode);
    loads = raw_[j].opcode == moveOf(kind) && raw_[j].operand(0) == SEG_REGISTER && op.operand(0) == SEG_REGISTER &&
            raw_[j].operand(1) == op.operand(1) && !overlapsRegister(op, 2, op.operand(1), widthOf(kind));
    if (loads) ++j;
  }
  if (j >= raw_.size() || !isArithmetic(raw_[j].opcode) || raw_[j].operand(0) != SEG_REGISTER) return 0;
  const Raw& op = raw_[j];
  body::ValueKind kind = body::kindOf(op.opcode);
  uint32_t width = widthOf(kind), reg = op.operand(1);
  bool stores = j + 1 < raw_.size() && raw_[j + 1].opcode == moveOf(kind) && isRegister(raw_[j + 1], 2, reg);
  if (!loads && !stores) return 0;
  Instruction& in = dc_->list[i];
  const Raw& left = loads ? raw_[i] : op;
  int leftOperand = loads ? 2 : 0;
  const Raw& last = stores ? raw_[j + 1] : op;
  if (!slot(left.operand(leftOperand), left.operand(leftOperand + 1), width, in, 0, in.a, loads) ||
      !slot(op.operand(2), op.operand(3), width, in, 1, in.b, true) || !slot(SEG_REGISTER, reg, width, in, 2, in.r) ||
      !slot(last.operand(0), last.operand(1), width, in, 3, in.c))
    return 0;
  in.index = static_cast<uint8_t>(body::indexOf(op.opcode));
  in.handler = static_cast<H::Handler>(H::OPERATE + 5 * static_cast<int>(kind) + in.index);
  if (kind == body::KIND_INT && byConstant(op, in)) in.handler = H::BY_CONSTANT;
  return j + (stores ? 2 : 1) - i;
}

// An integer / or % whose divisor is a constant above 1: the quotient and
// remainder by one multiplication with the divisor's reciprocal instead of
// a division, which costs several times more.
bool Decoder::byConstant(const Raw& op, Instruction& in) {
  if (in.index < 3 || op.operand(2) != SEG_CONSTANT) return false;
  int32_t divisor = readWordLE(data_ + op.operand(3));
  if (divisor < 2) return false;
  in.literal = divisor;
  in.reciprocal = body::reciprocalOf(static_cast<uint32_t>(divisor));
  return true;
}

// WRITESB v; ADDSB x; READSB v on a stack or temporary variable v: the text
// x appended to v where it stands, the accumulator left as the sequence
// leaves it. x is read by the general rules; neither the accumulator nor v
// itself.
size_t Decoder::fuseTextAppend(size_t i) {
  if (i + 2 >= raw_.size() || raw_[i].opcode != Op::WRITESB || raw_[i + 1].opcode != Op::ADDSB ||
      raw_[i + 2].opcode != Op::READSB)
    return 0;
  uint32_t segment = raw_[i].operand(0), offset = raw_[i].operand(1);
  uint32_t xSegment = raw_[i + 1].operand(0), xOffset = raw_[i + 1].operand(1);
  if (!isWholeVariable(segment, offset) || raw_[i + 2].operand(0) != segment || raw_[i + 2].operand(1) != offset)
    return 0;
  // x is a constant or another whole variable: reading it cannot fail.
  if (xSegment != SEG_CONSTANT && !isWholeVariable(xSegment, xOffset)) return 0;
  if (xSegment == segment && xOffset == offset) return 0;
  Instruction& in = dc_->list[i];
  in.handler = H::TEXT_APPEND;
  in.index = segment == SEG_STACKVAR ? 0 : 1;
  in.literal = static_cast<int32_t>(offset);
  in.source[0] = xSegment;
  in.source[1] = xOffset;
  return 3;
}

// WRITESB a or MOV_STRING_TO_SB a (a text object); ADDSB x; READSB v, a,
// x and v whole variables (x may be a constant) and v not a: v = a + x
// without the general rules, the accumulator left as the sequence leaves
// it.
size_t Decoder::fuseTextJoin(size_t i) {
  if (i + 2 >= raw_.size() || (raw_[i].opcode != Op::WRITESB && raw_[i].opcode != Op::MOV_STRING_TO_SB) ||
      raw_[i + 1].opcode != Op::ADDSB || raw_[i + 2].opcode != Op::READSB)
    return 0;
  uint32_t aSegment = raw_[i].operand(0), aOffset = raw_[i].operand(1);
  uint32_t xSegment = raw_[i + 1].operand(0), xOffset = raw_[i + 1].operand(1);
  uint32_t segment = raw_[i + 2].operand(0), offset = raw_[i + 2].operand(1);
  if (!isWholeVariable(aSegment, aOffset) || !isWholeVariable(segment, offset)) return 0;
  if (xSegment != SEG_CONSTANT && !isWholeVariable(xSegment, xOffset)) return 0;
  if (aSegment == segment && aOffset == offset) return 0;
  Instruction& in = dc_->list[i];
  in.handler = H::TEXT_JOIN;
  in.index = segment == SEG_STACKVAR ? 0 : 1;
  in.literal = static_cast<int32_t>(offset);
  in.source[0] = xSegment;
  in.source[1] = xOffset;
  in.source[2] = aSegment;
  in.source[3] = aOffset;
  return 3;
}

bool Decoder::isPushOf(size_t i, uint32_t reg) const {
  return i < raw_.size() && raw_[i].opcode == Op::PUSH && raw_[i].operand(0) == reg;
}

// SETPTR s; GETPTR [PUSH AX]: the reference to s taken (and pushed) at
// once.
size_t Decoder::fuseReference(size_t i) {
  if (i + 1 >= raw_.size() || raw_[i].opcode != Op::SETPTR || raw_[i + 1].opcode != Op::GETPTR) return 0;
  Instruction& in = dc_->list[i];
  in.handler = H::REFERENCE;
  in.source[0] = raw_[i].operand(0);
  in.source[1] = raw_[i].operand(1);
  in.index = isPushOf(i + 2, static_cast<uint32_t>(Reg::AX)) ? 1 : 0;
  return 2 + in.index;
}

// CALL or CALLDLL; STKOFF n [MOV* r, AX]: the call, the drop of its
// arguments and the result moved from AX to another register.
size_t Decoder::fuseCall(size_t i) {
  if (i + 1 >= raw_.size() || dc_->list[i].handler != H::CALL || raw_[i + 1].opcode != Op::STKOFF) return 0;
  Instruction& in = dc_->list[i];
  in.source[2] = raw_[i + 1].operand(0);
  for (uint32_t width : {4u, 8u}) {
    if (movesResult(i + 2, width, in, 0, in.a)) {
      in.index = static_cast<uint8_t>(width);
      return 3;
    }
  }
  return 2;
}

// Whether instruction i moves width bytes of a call's result from AX to
// another register (MOV, or MOVD or MOV64 for 8), which out then names.
bool Decoder::movesResult(size_t i, uint32_t width, Instruction& in, int k, H::Slot& out) {
  if (i >= raw_.size()) return false;
  const Raw& move = raw_[i];
  bool moves = width == 4 ? move.opcode == Op::MOV : move.opcode == Op::MOVD || move.opcode == Op::MOV64;
  return moves && move.operand(0) == SEG_REGISTER && isRegister(move, 2, Reg::AX) &&
         !overlapsRegister(move, 0, Reg::AX, width) && slot(SEG_REGISTER, move.operand(1), width, in, k, out);
}

// [MOVD AX, y] PUSH AX; PUSH BX; CALL n, 8, real; STKOFF 16 [MOVD r, AX]:
// the last of two reals pushed and a built-in of two reals called with
// both values, its result moved on.
size_t Decoder::fuseRealCall(size_t i) {
  if (!realCall_) return 0;
  bool loads = raw_[i].opcode == Op::MOVD && isRegister(raw_[i], 0, Reg::AX);
  size_t j = loads ? i + 1 : i;
  if (j + 3 >= raw_.size() || !isPushOf(j, static_cast<uint32_t>(Reg::AX)) ||
      !isPushOf(j + 1, static_cast<uint32_t>(Reg::BX)))
    return 0;
  const Raw& call = raw_[j + 2];
  const Raw& drop = raw_[j + 3];
  if (call.opcode != Op::CALL || call.operand(1) != 8 || call.operand(2) != TYPE_DOUBLE ||
      !realCall_(static_cast<int32_t>(call.operand(0))) || drop.opcode != Op::STKOFF || drop.operand(0) != 16)
    return 0;
  Instruction& in = dc_->list[i];
  in.c = nullptr;
  bool second = loads ? slot(raw_[i].operand(2), raw_[i].operand(3), 8, in, 1, in.b, true)
                      : slot(SEG_REGISTER, Reg::AX, 8, in, 1, in.b);
  if (!second || !slot(SEG_REGISTER, Reg::AX, 8, in, 0, in.a)) return 0;
  in.handler = H::REAL_CALL;
  in.literal = static_cast<int32_t>(call.operand(0));
  in.source[0] = call.word;
  size_t covered = j + 4 - i;
  if (movesResult(j + 4, 8, in, 2, in.c)) ++covered;
  return covered;
}

// MOV AX, v; PUSH AX: v loaded and pushed.
size_t Decoder::fusePushValue(size_t i) {
  if (i + 1 >= raw_.size() || raw_[i].opcode != Op::MOV || !isRegister(raw_[i], 0, Reg::AX) ||
      !isPushOf(i + 1, static_cast<uint32_t>(Reg::AX)))
    return 0;
  Instruction& in = dc_->list[i];
  if (in.handler != H::MOVE_4) return 0;
  in.handler = H::PUSH_VALUE;
  return 2;
}

// MOVD or MOV64 AX, v; PUSH AX; PUSH BX: a real or big integer loaded and
// pushed.
size_t Decoder::fusePushWideValue(size_t i) {
  if (i + 2 >= raw_.size() || dc_->list[i].handler != H::MOVE_8 || !isRegister(raw_[i], 0, Reg::AX) ||
      !isPushOf(i + 1, static_cast<uint32_t>(Reg::AX)) || !isPushOf(i + 2, static_cast<uint32_t>(Reg::BX)))
    return 0;
  dc_->list[i].handler = H::PUSH_WIDE_VALUE;
  return 3;
}

// MOV AX, v; MOV SI, AX; LONG2DOUB: an integer taken as a real, as a mixed
// expression does.
size_t Decoder::fuseWidenValue(size_t i) {
  if (i + 2 >= raw_.size() || dc_->list[i].handler != H::MOVE_4 || !isRegister(raw_[i], 0, Reg::AX) ||
      raw_[i + 1].opcode != Op::MOV || !isRegister(raw_[i + 1], 0, Reg::SI) || !isRegister(raw_[i + 1], 2, Reg::AX) ||
      raw_[i + 2].opcode != Op::LONG2DOUB)
    return 0;
  Instruction& in = dc_->list[i];
  in.handler = H::WIDEN_VALUE;
  in.fixed[2] = registers_ + Reg::SI;
  in.r = &in.fixed[2];
  return 3;
}

// PUSH r; PUSH r + 4: the two words of a wide value pushed at once.
size_t Decoder::fusePushPair(size_t i) {
  if (dc_->list[i].handler != H::PUSH || raw_[i].opcode != Op::PUSH) return 0;
  uint32_t reg = raw_[i].operand(0);
  if (reg + 8 > static_cast<uint32_t>(Reg::kBlockBytes) || !isPushOf(i + 1, reg + 4)) return 0;
  dc_->list[i].handler = H::PUSH_PAIR;
  return 2;
}

// Past labels and plain jumps, a bounded number of them (a jump onto
// itself stays).
Instruction* Decoder::thread(Instruction* in) const {
  for (int hops = 0; in && hops < 16; ++hops) {
    if (in->handler == H::NEXT)
      in = in->next;
    else if (in->handler == H::JUMP)
      in = in->target;
    else
      break;
  }
  return in;
}

cDecodedCode* Decoder::run() {
  readInstructions();
  dc_ = new cDecodedCode;
  dc_->list.resize(raw_.size());
  dc_->atWord.assign(words_, -1);
  covers_.assign(raw_.size(), 1);
  sizeSlots();
  for (size_t i = 0; i < raw_.size(); ++i) {
    dc_->atWord[raw_[i].word] = static_cast<int32_t>(i);
    decodeOne(i);
  }
  // Fused entries replace the single ones where they start; the entries
  // of the instructions inside stay for the general form to go on at.
  // Each fusion tried starts from the entry of the instruction alone.
  static constexpr size_t (Decoder::*kFusions[])(size_t) = {
      &Decoder::fuseCompareJump, &Decoder::fuseOperate, &Decoder::fuseTextAppend, &Decoder::fuseTextJoin,
      &Decoder::fuseReference,   &Decoder::fuseRealCall, &Decoder::fuseCall,      &Decoder::fusePushValue,
      &Decoder::fusePushPair,    &Decoder::fusePushWideValue, &Decoder::fuseWidenValue,
  };
  for (size_t i = 0; i < raw_.size(); ++i) {
    const Instruction alone = dc_->list[i];
    for (auto fuse : kFusions) {
      size_t n = (this->*fuse)(i);
      if (n) {
        covers_[i] = static_cast<uint32_t>(n);
        break;
      }
      dc_->list[i] = alone;
    }
  }
  for (size_t i = 0; i < raw_.size(); ++i) {
    Instruction& in = dc_->list[i];
    in.next = entryAfter(i + covers_[i]);
    in.after = entryAfter(i + 1);
    bool jumps = in.handler == H::JUMP || in.handler == H::JUMP_ZERO || in.handler == H::JUMP_NOT_ZERO;
    bool comparesAndJumps = in.handler >= H::COMPARE_JUMP_INT && in.handler <= H::COMPARE_JUMP_REAL;
    if (jumps) in.target = dc_->at(raw_[i].operand(0) / 4);
    if (comparesAndJumps) in.target = dc_->at(static_cast<uint32_t>(in.literal) / 4);
  }
  // Threaded only once every entry knows its successor and target. An
  // entry without a successor (the code ran out) goes to the general form.
  for (Instruction& in : dc_->list) {
    in.next = thread(in.next);
    in.target = thread(in.target);
    bool needsTarget = in.handler == H::JUMP || in.handler == H::JUMP_ZERO || in.handler == H::JUMP_NOT_ZERO ||
                       (in.handler >= H::COMPARE_JUMP_INT && in.handler <= H::COMPARE_JUMP_REAL);
    if (!in.next || (needsTarget && !in.target)) {
      if (in.handler != H::RETURN && in.handler != H::DECLARATIONS_END) in.handler = H::GENERAL;
    }
  }
  return dc_;
}

}  // namespace

cDecodedCode* decodeCode(const uint8_t* code, int32_t codeSize, uint8_t* data, int32_t dataSize, uint8_t* registers,
                         RealCallTest realCall) {
  if (!code || codeSize <= 0) return nullptr;
  return Decoder(code, codeSize, data, dataSize, registers, realCall).run();
}

void deleteDecodedCode(cDecodedCode* code) { delete code; }
