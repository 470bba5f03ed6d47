// The instruction loop of cExecutor: one case per instruction, and a
// decoded form of the code through which the plain instructions (moves,
// jumps, tests, numeric arithmetic and comparisons on registers, constants
// and numeric variables) run without reading their words again.
#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/file_name.h"
#include "core/str_functions.h"
#include "core/value_arrays.h"
#include "core/value_type.h"
#include "language/compiled_code.h"
#include "language/executor.h"
#include "language/executor_values.h"
#include "language/instruction_set.h"
#include "language/var_objects.h"

// Runs compiled instruction words until a given stop code is met. The code is decoded once into a
// table with one entry per word, and runDecoded() goes through those entries for as long as the
// operands are registers, constants or plain variables. At an instruction it cannot take, it
// writes the position back to ip_, and execute() handles that one instruction from its words with
// full operand resolution, then commits staged fields and parent records before it tries the
// decoded form again. Both paths work on the same registers, value stack and variable lists, so an
// instruction they share must give the same result in each. Variable addresses cached in the
// decoded form hold until the next word-by-word instruction, because that is where variables can
// be added or removed.
static_assert(std::endian::native == std::endian::little, "code words are read as host words");

namespace {

// The copy through memcpy makes the read valid at any alignment and for any stored type, which a
// cast to int32_t* would not be.
int32_t load32(const void* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
void store32(void* p, int32_t v) { std::memcpy(p, &v, 4); }
template <class T>
T load(const void* p) {
  T v;
  std::memcpy(&v, p, sizeof(T));
  return v;
}
template <class T>
void storeAs(void* p, T v) {
  std::memcpy(p, &v, sizeof(T));
}

// The name text of a form-object or text-object handle.
cString* objectText(uint32_t handle) {
  if (void* text = varObjectGet(handle, TYPE_CSTRING)) return static_cast<cString*>(text);
  // All type codes from TYPE_OBJECT through TYPE_FORM are taken to hold a cObjectRef, so a code
  // added in that range must hold one too, or the cast reads the wrong class.
  for (unsigned short type = TYPE_OBJECT; type <= TYPE_FORM; ++type)
    if (void* ref = varObjectGet(handle, type)) return &static_cast<cObjectRef*>(ref)->name;
  return nullptr;
}

const char* orEmpty(const char* text) { return text ? text : ""; }

// The instruction semantics that both the word-by-word loop and the decoded
// loop use.
int32_t testInt(int32_t v) { return v != 0 && v != QO_EMPTY_INT; }
int32_t testBig(int64_t v) { return v != 0 && v != QO_EMPTY_BIGINT; }
// A not-a-number tests as 1, since it equals neither zero nor the empty marker.
int32_t testReal(double v) { return !(v == 0.0) && v != QO_EMPTY_DOUBLE; }
// The distance from the first opcode of a family selects the comparison, so the integer, 64-bit
// and real families must list their comparisons in the same order.
int32_t intCompare(int32_t opcode, int32_t d, int32_t s) { return compareResult(opcode - Op::EQ, orderOf(d, s)); }
int64_t bigCompare(int32_t opcode, int64_t d, int64_t s) { return compareResult(opcode - Op::BIGEQ, orderOf(d, s)); }
// A not-a-number compares unequal to everything.
double realCompare(int32_t opcode, double d, double s) {
  bool result = std::isnan(d) || std::isnan(s) ? opcode == Op::DNE : compareResult(opcode - Op::DEQ, orderOf(d, s));
  return result ? 1.0 : 0.0;
}

// Value types whose variables keep one fixed block for their life.
bool fixedSizeType(unsigned short type) {
  // A variable of a type outside this list gets no address from address(), and the instruction
  // that uses it runs word by word.
  switch (type) {
    case TYPE_SHORT: case TYPE_INT: case TYPE_DOUBLE: case TYPE_DATE: case TYPE_TIME:
    case TYPE_BOOL: case TYPE_BIGINT: case TYPE_TIMESTAMP:
      return true;
    default:
      return false;
  }
}

// Any width other than WIDTH_1 and WIDTH_8 counts as 4 bytes.
uint32_t widthBytes(OperandWidth width) { return width == WIDTH_1 ? 1 : width == WIDTH_8 ? 8 : 4; }

}  // namespace

// The decoded form: one entry per code word, filled where an instruction
// starts. An instruction is fast when all its value operands are registers,
// constants, or stack or temporary variables (a variable's block is looked
// up again after every instruction that is not fast, since only those can
// declare, remove or replace variables). Labels are skipped: the next
// instruction and jump targets name the first instruction after them.
struct cDecodedCode {
  enum OperandKind : uint8_t { ADDRESS, STACK_VARIABLE, TEMP_VARIABLE };
  // How a fast instruction runs; SLOW for the word-by-word loop.
  enum Handler : uint8_t {
    // Several opcodes can share a handler, and step() then uses the opcode to tell them apart.
    // SLOW is also the default of an entry, so words that no instruction starts at are never run
    // as fast ones.
    SLOW, NEXT, JUMP, JUMP_ZERO, JUMP_NOT_ZERO, TEST_INT, TEST_BIG, TEST_REAL, PUSH, POP, SET,
    MOVE_4, MOVE_8, MOVE_1, XOR, COMPARE_INT, COMPARE_BIG, COMPARE_REAL, ARITH_INT, ARITH_BIG, ARITH_REAL,
  };
  struct Operand {
    OperandKind kind = ADDRESS;
    uint16_t index = 0;
    uint32_t width = 4;
    // Zero means not resolved yet. The table's own generation starts at 1 and skips 0, so a fresh
    // operand can never pass for a resolved one.
    uint32_t generation = 0;
    uint8_t* address = nullptr;
  };
  struct Instruction {
    int32_t opcode = -1;
    Handler handler = SLOW;
    // The entry's own word index. Entries inside an instruction keep 0, which is how runDecoded()
    // notices a position that is not the start of an instruction.
    uint32_t self = 0;
    uint32_t next = 0;
    // Read from the code as a byte offset, then kept as a word index: offset 40 becomes entry 10.
    uint32_t target = 0;
    int32_t literal = 0;
    Operand d, s;
  };
  std::vector<Instruction> at;
  uint32_t generation = 1;

  void changed() {
    // After the largest 32-bit value the increment gives 0, which is reserved for unresolved
    // operands, so the count goes on from 1.
    if (++generation == 0) generation = 1;
  }
};

// decoded() stores this function as the deleter beside the pointer, so the pointer can be held
// where cDecodedCode is merely declared and its destructor is not known.
void deleteDecodedCode(cDecodedCode* code) { delete code; }

// The instruction bodies that need the executor's private state. Hidden:
// its calls stay inside the library and may be inlined.
struct __attribute__((visibility("hidden"))) cExecutorLoop {
  cExecutor& ex;

  // Resolves {d} with its size and variable, marks it, then stores (or
  // appends) the text by the store rules.
  void storeText(const char* text, bool append) {
    // The two words are read in separate statements because C++ does not fix the order in which
    // function arguments are evaluated, and segment must be taken before offset.
    uint32_t segment = ex.nextWord();
    uint32_t offset = ex.nextWord();
    uint32_t width = 0;
    cVar* variable = nullptr;
    void* d = ex.setNextP(segment, offset, 0, &width, &variable);
    ex.markWritten();
    storeResolved(d, width, variable, text, append);
  }

  void storeResolved(void* d, uint32_t width, cVar* variable, const char* text, bool append) {
    // A variable of a plain value (a number, a date, a record) keeps its
    // block and takes the text by the fixed-width rule over that block.
    if (variable && !cVar::isTextType(variable->type()) && !isObjectType(variable->type())) {
      width = variable->dataSize();
      variable = nullptr;
    }
    // Text and object variables are the ones that still have their pointer here. They take the
    // text through setData, while everything else goes on to the fixed-width store below.
    if (variable) {
      if (!append) {
        variable->setData(text);
        return;
      }
      // A copy first: the appended text may be the variable's own.
      cString joined = cString(static_cast<const char*>(variable->dataPtr())) + orEmpty(text);
      variable->setData(orEmpty(joined.data()));
      return;
    }
    char* field = static_cast<char*>(d);
    if (append)
      appendFixedText(field, width, text);
    else
      storeFixedText(field, width, text);
  }

  // {d} resolved and marked for a store whose source is read afterwards.
  struct Destination {
    void* address;
    uint32_t width;
    cVar* variable;
  };
  // Takes the words of {d} from the code, so it must be called before the source is read. The
  // result keeps address, width and variable together, since resolving the source afterwards
  // replaces what the executor remembers of the last operand.
  Destination destination() {
    uint32_t segment = ex.nextWord();
    uint32_t offset = ex.nextWord();
    Destination d{nullptr, 0, nullptr};
    d.address = ex.setNextP(segment, offset, 0, &d.width, &d.variable);
    ex.markWritten();
    return d;
  }

  const char* sourceText() {
    // The bound in lastBytes_ belongs to the operand just resolved. Another resolve between these
    // two lines would limit this text by the size of a different operand.
    const void* found = ex.operand(1);
    return ex.boundedText(found, ex.lastBytes_);
  }

  cString* sourceString() {
    uint32_t handle = static_cast<uint32_t>(load32(ex.valueOperand(1, 4)));
    cString* text = static_cast<cString*>(varObjectGet(handle, TYPE_CSTRING));
    // Callers dereference the result without a test, so this relies on runtimeError() not
    // returning. The same holds for fileName() and assignObject().
    if (!text) ex.runtimeError("Run Error - Null Data Pointer in _SetNextP()");
    return text;
  }

  cFileName* fileName(uint32_t handle) {
    cFileName* name = static_cast<cFileName*>(varObjectGet(handle, TYPE_FILE));
    if (!name) ex.runtimeError("Run Error - Null Data Pointer in _SetNextP()");
    return name;
  }

  void setSb(const char* text, bool append, bool cut) {
    cString& sb = ex.sb();
    // An empty text is set as null, so the accumulator's data() can be null. Readers therefore go
    // through orEmpty() or make a test of their own.
    if (append)
      sb.append(orEmpty(text));
    else
      sb.set(text && *text ? text : nullptr);
    if (!cut) return;
    int kept = withoutTrailingLead(sb.data(), sb.length());
    // The kept part is copied into a separate string first, because the source is the very buffer
    // that the assignment replaces.
    if (kept < sb.length()) sb = cString(std::string(sb.data(), static_cast<size_t>(kept)).c_str());
  }

  // Copies the contents of one object into another. Both operands hold 4-byte handles and these
  // stay as they are, so the two objects remain separate. The type code must be the one under
  // which objects of class T are registered, as the pointers are cast with no further check. An
  // object assigned to itself is left alone.
  template <class T>
  void assignObject(unsigned short type) {
    void* d = ex.valueOperand(0, 4);
    ex.markWritten();
    void* s = ex.valueOperand(1, 4);
    T* to = static_cast<T*>(varObjectGet(static_cast<uint32_t>(load32(d)), type));
    T* from = static_cast<T*>(varObjectGet(static_cast<uint32_t>(load32(s)), type));
    if (!to || !from) ex.runtimeError("Run Error - Null Data Pointer in _SetNextP()");
    if (to != from) *to = *from;
  }

  // {d} = f({d}, {s}) on values of type T; arithmetic marks {d} before {s}
  // is resolved, comparisons do not mark.
  template <class T, class F>
  void binary(bool mark, F f) {
    void* d = ex.valueOperand(0, sizeof(T));
    if (mark) ex.markWritten();
    const void* s = ex.valueOperand(1, sizeof(T));
    // Both values are copied out before the result is written, so {d} and {s} may be the same
    // place. The result replaces the left operand: a comparison of 3 with 5 leaves its 0 or 1
    // where the 3 was.
    T left, right;
    std::memcpy(&left, d, sizeof(T));
    std::memcpy(&right, s, sizeof(T));
    T result = f(left, right);
    std::memcpy(d, &result, sizeof(T));
  }

  void notBuiltObject(const char* what) {
    cString message = cString(what) + " objects are not built.";
    ex.runtimeError(message.data());
  }

  // The decoded form of the code, made on first use.
  cDecodedCode* decoded() {
    if (ex.decoded_) return ex.decoded_.get();
    // With no code there is nothing to decode, and execute() works without the table.
    if (!ex.codeBase_ || ex.codeSize_ <= 0) return nullptr;
    // The entries hold addresses inside registers_ and the constant data, so the table is valid
    // only while those blocks stay where they were at decoding.
    ex.decoded_ = {decode(), deleteDecodedCode};
    return ex.decoded_.get();
  }

  // A value operand the decoded loop can address: a register of the block,
  // a constant that holds the operand's width, or a whole stack or
  // temporary variable.
  bool decodeOperand(uint32_t segment, uint32_t offset, OperandWidth width, cDecodedCode::Operand& o) {
    o.width = widthBytes(width);
    if (segment == SEG_REGISTER) {
      // A register operand must start on a 4-byte boundary and no later than SX2. Anything else is
      // left to the word-by-word loop.
      if (offset % 4 != 0 || offset > static_cast<uint32_t>(Reg::SX2)) return false;
      o.address = ex.registers_ + offset;
      return true;
    }
    if (segment == SEG_CONSTANT) {
      // The sum is made in 64 bits because it could wrap in 32: offset 4294967294 with width 4
      // would give 2 and pass as lying inside the data, whereas here it gives 4294967298 and is
      // refused.
      if (static_cast<uint64_t>(offset) + o.width > static_cast<uint64_t>(ex.dataSize_)) return false;
      o.address = const_cast<uint8_t*>(ex.dataBase_) + offset;
      return true;
    }
    // The low 16 bits are the variable's index and the high half must be zero. Offset 3 is
    // variable 3 as a whole, while 0x00080003 has a high half and is not decoded.
    if ((segment == SEG_STACKVAR || segment == SEG_TEMPVAR) && (offset >> 16) == 0) {
      o.kind = segment == SEG_STACKVAR ? cDecodedCode::STACK_VARIABLE : cDecodedCode::TEMP_VARIABLE;
      o.index = static_cast<uint16_t>(offset);
      return true;
    }
    return false;
  }

  static cDecodedCode::Handler handlerOf(int32_t opcode) {
    using H = cDecodedCode;
    switch (opcode) {
      case Op::DEND: case Op::LABEL: return H::NEXT;
      case Op::JMP: return H::JUMP;
      case Op::JZ: return H::JUMP_ZERO;
      case Op::JNZ: return H::JUMP_NOT_ZERO;
      case Op::TEST: return H::TEST_INT;
      case Op::TESTBIG: return H::TEST_BIG;
      case Op::TESTD: return H::TEST_REAL;
      case Op::PUSH: return H::PUSH;
      case Op::POP: return H::POP;
      case Op::SET: return H::SET;
      case Op::MOV: return H::MOVE_4;
      case Op::MOV64: case Op::MOVD: return H::MOVE_8;
      case Op::MOVB: return H::MOVE_1;
      case Op::XOR: return H::XOR;
      default: break;
    }
    // These range tests need the opcodes of each family to be consecutive, with the named ones at
    // the two ends. An opcode inserted between them would silently get the family's handler.
    if (opcode >= Op::EQ && opcode <= Op::NE) return H::COMPARE_INT;
    if (opcode >= Op::BIGEQ && opcode <= Op::BIGNE) return H::COMPARE_BIG;
    if (opcode >= Op::DEQ && opcode <= Op::DNE) return H::COMPARE_REAL;
    if (opcode >= Op::PLUS && opcode <= Op::MOD) return H::ARITH_INT;
    if (opcode >= Op::BIGPLUS && opcode <= Op::BIGMOD) return H::ARITH_BIG;
    if (opcode >= Op::DPLUS && opcode <= Op::DMOD) return H::ARITH_REAL;
    return H::SLOW;
  }

  cDecodedCode* decode() {
    cDecodedCode* dc = new cDecodedCode;
    uint32_t words = static_cast<uint32_t>(ex.codeSize_) / 4;
    dc->at.resize(words);
    const uint8_t* code = ex.codeBase_;
    // The loop moves by whole instructions, from w to in.next, so operand words are never mistaken
    // for opcodes.
    for (uint32_t w = 0; w < words;) {
      cDecodedCode::Instruction& in = dc->at[w];
      in.opcode = load32(code + 4 * w);
      in.self = w;
      const InstructionInfo* info = instructionInfo(in.opcode);
      // Decoding stops at an unknown instruction or at one whose operands would pass the end. That
      // entry and those after it stay SLOW, so execution there goes word by word.
      if (!info || !info->inCode || w + 1 + static_cast<uint32_t>(info->words) > words) break;
      const uint8_t* operands = code + 4 * (w + 1);
      auto word = [&](int k) { return static_cast<uint32_t>(load32(operands + 4 * k)); };
      bool fast = handlerOf(in.opcode) != cDecodedCode::SLOW;
      switch (info->shape) {
        case SHAPE_DS:
          fast = fast && decodeOperand(word(0), word(1), info->widthD, in.d) &&
                 decodeOperand(word(2), word(3), info->widthS, in.s);
          break;
        case SHAPE_D_LITERAL:
          fast = fast && decodeOperand(word(0), word(1), info->widthD, in.d);
          in.literal = static_cast<int32_t>(word(2));
          break;
        case SHAPE_TARGET:
          in.target = word(0);
          // A target must be a multiple of 4 and lie inside the code, since step() hands it on as
          // an index with no further test.
          fast = fast && in.target % 4 == 0 && in.target / 4 < words;
          in.target /= 4;
          break;
        case SHAPE_REGISTER:
          // The instruction gives just the register's offset, so the segment is supplied here. A
          // fast PUSH or POP thus has its address set for good, and step() uses it without calling
          // address().
          fast = fast && decodeOperand(SEG_REGISTER, word(0), WIDTH_4, in.d);
          break;
        case SHAPE_NONE:
        case SHAPE_LABEL:
          break;
        default:
          fast = false;
      }
      in.next = w + 1 + static_cast<uint32_t>(info->words);
      // A fast instruction must have a word after it, because runDecoded() goes to in.next
      // unchecked. In a code of 10 words, a one-word instruction at word 9 has next 10 and is
      // therefore made SLOW.
      in.handler = fast && in.next < words ? handlerOf(in.opcode) : cDecodedCode::SLOW;
      w = in.next;
    }
    // Labels dropped: the next instruction and jump targets skip them.
    auto pastLabels = [&](uint32_t w) {
      while (w < words && dc->at[w].opcode == Op::LABEL && dc->at[w].handler != cDecodedCode::SLOW) w = dc->at[w].next;
      return w < words ? w : words - 1;
    };
    // This needs a second pass, as a jump can lead forward to entries the first one had not filled
    // yet. With two-word labels at words 4 and 6, a jump to word 4 is changed to go straight to
    // word 8.
    for (cDecodedCode::Instruction& in : dc->at) {
      if (in.handler == cDecodedCode::SLOW) continue;
      in.next = pastLabels(in.next);
      if (in.opcode == Op::JMP || in.opcode == Op::JZ || in.opcode == Op::JNZ) in.target = pastLabels(in.target);
    }
    return dc;
  }

  // The address of a decoded operand; null sends the instruction to the
  // word-by-word loop, which resolves it with the full rules.
  uint8_t* address(cDecodedCode& dc, cDecodedCode::Operand& o) {
    if (o.kind == cDecodedCode::ADDRESS || o.generation == dc.generation) return o.address;
    cVar* var = (o.kind == cDecodedCode::STACK_VARIABLE ? ex.stackVars_ : ex.tempVars_).get(o.index);
    // A variable that is missing, has no block, is of another type or is too small gives null. A
    // 4-byte block used in an 8-byte move is such a case. The generation is not updated then, so
    // the next use looks the variable up again.
    if (!var || !fixedSizeType(var->type()) || !var->dataPtr() || var->dataSize() < o.width) return nullptr;
    o.address = static_cast<uint8_t*>(var->dataPtr());
    o.generation = dc.generation;
    return o.address;
  }

  // Cannot be confused with a word index, since the number of words is a 32-bit byte count divided
  // by 4.
  static constexpr uint32_t kNotDone = UINT32_MAX;

  // Runs decoded instructions from ip until the stop code (true) or an
  // instruction that is not fast (false); ip is left on that word.
  bool runDecoded(cDecodedCode& dc, int32_t stopCode) {
    size_t w = static_cast<size_t>(ex.ip_ - ex.codeBase_) / 4;
    // Covers an ip_ outside the code or in the middle of an instruction. Returning false here
    // leaves ip_ untouched for the word-by-word loop.
    if (ex.ip_ < ex.codeBase_ || w >= dc.at.size() || dc.at[w].self != w) return false;
    cDecodedCode::Instruction* at = dc.at.data();
    cDecodedCode::Instruction* in = at + w;
    for (;;) {
      // The stop code is tested before the instruction runs, so it is never executed and ip_ ends
      // up on it.
      if (in->opcode == stopCode || in->handler == cDecodedCode::SLOW) break;
      uint32_t next = step(dc, *in);
      if (next == kNotDone) break;
      in = at + next;
    }
    // ip_ is not kept up to date while fast instructions run and is set once here. After kNotDone
    // the entry has not advanced, so the word-by-word loop starts on the same instruction.
    ex.ip_ = ex.codeBase_ + 4 * static_cast<size_t>(in->self);
    return in->opcode == stopCode;
  }

  // One fast instruction: the index of the next one, or kNotDone (nothing
  // changed) when an operand needs the full rules.
  [[gnu::always_inline]] inline uint32_t step(cDecodedCode& dc, cDecodedCode::Instruction& in) {
    using H = cDecodedCode;
    int32_t opcode = in.opcode;
    uint8_t* ax = ex.registers_ + Reg::AX;
    switch (in.handler) {
      case H::NEXT:
        return in.next;
      case H::JUMP:
        return in.target;
      case H::JUMP_ZERO:
      case H::JUMP_NOT_ZERO: {
        bool zero = load32(ax) == 0;
        ex.conditionResult_ = zero ? 0 : 1;
        return (in.handler == H::JUMP_ZERO ? zero : !zero) ? in.target : in.next;
      }
      case H::TEST_INT:
        store32(ax, testInt(load32(ax)));
        return in.next;
      case H::TEST_BIG:
        // Reads 8 bytes from AX but writes back 4, because the conditional jumps look at the
        // 32-bit value alone.
        store32(ax, testBig(load<int64_t>(ax)));
        return in.next;
      case H::TEST_REAL:
        store32(ax, testReal(load<double>(ax)));
        return in.next;
      case H::PUSH:
        // The limit is the same as in the word-by-word PUSH. Instead of raising the error here,
        // the instruction is handed over unchanged, and the other loop meets the same condition
        // and reports it.
        if (ex.sp_ + 4 >= kValueStackBytes) return kNotDone;
        std::memcpy(ex.stack_.get() + ex.sp_, in.d.address, 4);
        ex.sp_ += 4;
        return in.next;
      case H::POP:
        if (ex.sp_ < 4) return kNotDone;
        ex.sp_ -= 4;
        std::memcpy(in.d.address, ex.stack_.get() + ex.sp_, 4);
        return in.next;
      case H::SET: {
        uint8_t* d = address(dc, in.d);
        if (!d) return kNotDone;
        store32(d, in.literal);
        return in.next;
      }
      default:
        break;
    }
    // Both addresses are found before anything is written, so kNotDone still means that nothing
    // has changed. No step here marks {d} as written or commits a stage, so decodeOperand() must
    // not admit operands that need either.
    uint8_t* d = address(dc, in.d);
    uint8_t* s = d ? address(dc, in.s) : nullptr;
    if (!s) return kNotDone;
    switch (in.handler) {
      case H::MOVE_4:
        std::memcpy(d, s, 4);
        break;
      case H::MOVE_8:
        std::memcpy(d, s, 8);
        break;
      case H::MOVE_1:
        std::memcpy(d, s, 1);
        break;
      case H::XOR:
        store32(d, load32(d) ^ load32(s));
        break;
      case H::COMPARE_INT:
        store32(d, intCompare(opcode, load32(d), load32(s)));
        break;
      case H::COMPARE_BIG:
        storeAs<int64_t>(d, bigCompare(opcode, load<int64_t>(d), load<int64_t>(s)));
        break;
      case H::COMPARE_REAL:
        storeAs<double>(d, realCompare(opcode, load<double>(d), load<double>(s)));
        break;
      case H::ARITH_INT:
        store32(d, intArithmetic(opcode, load32(d), load32(s)));
        break;
      case H::ARITH_BIG:
        storeAs<int64_t>(d, bigArithmetic(opcode, load<int64_t>(d), load<int64_t>(s)));
        break;
      default:
        // ARITH_REAL is the one handler left for this branch. A new two-operand handler needs a
        // case of its own, or it would run as real arithmetic.
        storeAs<double>(d, realArithmetic(opcode, load<double>(d), load<double>(s)));
        break;
    }
    return in.next;
  }
};

void cExecutor::execute(int32_t stopCode) {
  // A stage left by an instruction that a run-time error abandoned.
  stages_[0].field = nullptr;
  cExecutorLoop loop{*this};
  cDecodedCode* decoded = loop.decoded();
  for (;;) {
    if (decoded) {
      // Variables may have changed since the last decoded instruction.
      decoded->changed();
      if (loop.runDecoded(*decoded, stopCode)) return;
    }
    int32_t opcode = load32(ip_);
    // Needed although runDecoded() makes the same test, since there may be no decoded form or ip_
    // may not match an entry of it.
    if (opcode == stopCode) return;
    ip_ += 4;
    switch (opcode) {
      case Op::DEND:
        break;
      case Op::LABEL:
        ip_ += 4;
        break;
      case Op::JMP:
        // Targets count bytes from the start of the code, not from the jump itself.
        ip_ = codeBase_ + static_cast<uint32_t>(load32(ip_));
        break;
      case Op::JZ:
      case Op::JNZ: {
        bool zero = reg32(Reg::AX) == 0;
        bool jump = opcode == Op::JZ ? zero : !zero;
        conditionResult_ = zero ? 0 : 1;
        if (jump)
          ip_ = codeBase_ + static_cast<uint32_t>(load32(ip_));
        else
          ip_ += 4;
        break;
      }
      case Op::TEST:
        setReg32(Reg::AX, testInt(reg32(Reg::AX)));
        break;
      case Op::TESTBIG:
        setReg32(Reg::AX, testBig(reg64(Reg::AX)));
        break;
      case Op::TESTD:
        setReg32(Reg::AX, testReal(regReal(Reg::AX)));
        break;
      case Op::TESTS:
      case Op::SNOT: {
        // AX holds the segment and BX the offset of the text, the pair that SETPTR loads.
        const void* found = setNextP(static_cast<uint32_t>(reg32(Reg::AX)), static_cast<uint32_t>(reg32(Reg::BX)), 1);
        const char* text = boundedText(found, lastBytes_);
        bool filled = text[0] != 0;
        setReg32(Reg::AX, opcode == Op::TESTS ? filled : !filled);
        break;
      }
      case Op::TESTSTRING:
      case Op::STRING_NOT: {
        cString* text = static_cast<cString*>(varObjectGet(static_cast<uint32_t>(reg32(Reg::AX)), TYPE_CSTRING));
        // A handle without a string counts as an empty text here, where sourceString() would raise
        // an error.
        bool filled = text && text->length() > 0;
        setReg32(Reg::AX, opcode == Op::TESTSTRING ? filled : !filled);
        break;
      }
      case Op::PUSH: {
        uint32_t r = nextWord();
        void* from = registerAddress(r, 1, nullptr);
        if (!from || r == static_cast<uint32_t>(Reg::SB)) runtimeError("Run Error - Null Data Pointer in _SetNextP()");
        if (sp_ + 4 >= kValueStackBytes) runtimeError("Stack overflow");
        std::memcpy(stack_.get() + sp_, from, 4);
        sp_ += 4;
        break;
      }
      case Op::POP: {
        uint32_t r = nextWord();
        void* to = registerAddress(r, 1, nullptr);
        if (!to || r == static_cast<uint32_t>(Reg::SB)) runtimeError("Run Error - Null Data Pointer in _SetNextP()");
        if (sp_ < 4) runtimeError("Stack error");
        sp_ -= 4;
        std::memcpy(to, stack_.get() + sp_, 4);
        break;
      }
      case Op::STKON: {
        // Summed in 64 bits so that a large operand cannot overflow. The operand may be negative,
        // hence the test at both ends, and sp_ changes only after both have passed.
        int64_t top = static_cast<int64_t>(sp_) + load32(ip_);
        ip_ += 4;
        if (top > kValueStackBytes) runtimeError("Stack overflow");
        if (top < 0) runtimeError("Stack error");
        sp_ = static_cast<int32_t>(top);
        break;
      }
      case Op::STKOFF: {
        int64_t top = static_cast<int64_t>(sp_) - load32(ip_);
        ip_ += 4;
        if (top < 0) runtimeError("Stack error");
        if (top > kValueStackBytes) runtimeError("Stack overflow");
        sp_ = static_cast<int32_t>(top);
        break;
      }
      case Op::DECLARE_SVAR:
      case Op::DECLARE_TVAR: {
        cVarList& list = opcode == Op::DECLARE_SVAR ? stackVars_ : tempVars_;
        uint32_t type = nextWord();
        cVar* var = list.append();
        var->setType(static_cast<unsigned short>(type & 0xFFFF));
        if (!var->allocTable(table_)) {
          // The variable was already appended, so it is taken off again before the error is
          // raised. Otherwise the list would keep one that has no block.
          list.remove(list.count() - 1);
          runtimeError("Stack variable push error.");
        }
        break;
      }
      case Op::REMOVE_SVAR:
      case Op::REMOVE_TVAR: {
        cVarList& list = opcode == Op::REMOVE_SVAR ? stackVars_ : tempVars_;
        uint32_t count = nextWord();
        // Checked before anything is removed, so an error leaves the list whole. A negative word
        // read as unsigned becomes a huge count and fails here too.
        if (count > static_cast<uint32_t>(list.count())) runtimeError("Stack variable pop error.");
        for (uint32_t i = 0; i < count; ++i) list.remove(list.count() - 1);
        break;
      }
      case Op::CALLDLL:
      case Op::CALL:
        callBuiltin(opcode);
        break;
      case Op::MOV:
      case Op::MOV64:
      case Op::MOVD:
      case Op::MOVB:
      case Op::XOR: {
        uint32_t width = opcode == Op::MOVB ? 1 : opcode == Op::MOV || opcode == Op::XOR ? 4 : 8;
        void* d = valueOperand(0, width);
        // markWritten() takes no argument and refers to the operand resolved last, so it must
        // stand between the two resolves. After the second one it would refer to {s}.
        markWritten();
        const void* s = valueOperand(1, width);
        if (opcode == Op::MOV)
          std::memcpy(d, s, 4);
        else if (opcode == Op::MOVB)
          std::memcpy(d, s, 1);
        else if (opcode == Op::XOR)
          store32(d, load32(d) ^ load32(s));
        else
          std::memcpy(d, s, 8);
        break;
      }
      case Op::MOVOFF: {
        void* d = valueOperand(0, 4);
        void* s = operand(1);
        // {d} is 4 bytes wide and cannot hold a 64-bit address, so it gets a handle that stands
        // for the address together with its byte limit.
        store32(d, static_cast<int32_t>(addressHandle(s, lastBytes_)));
        break;
      }
      case Op::SET: {
        void* d = valueOperand(0, 4);
        markWritten();
        store32(d, static_cast<int32_t>(nextWord()));
        break;
      }
      case Op::GETPTR: {
        void* found = setNextP(static_cast<uint32_t>(reg32(Reg::AX)), static_cast<uint32_t>(reg32(Reg::BX)), 1);
        setReg32(Reg::AX, static_cast<int32_t>(addressHandle(found, lastBytes_)));
        break;
      }
      case Op::SETPTR: {
        int32_t segment = static_cast<int32_t>(nextWord());
        int32_t offset = static_cast<int32_t>(nextWord());
        setReg32(Reg::AX, segment);
        setReg32(Reg::BX, offset);
        break;
      }
      case Op::MOVSTR:
      case Op::PLUSSTR: {
        // {d} comes first in the code words, so it is resolved before the source even though it is
        // written last.
        cExecutorLoop::Destination d = loop.destination();
        const char* text = loop.sourceText();
        loop.storeResolved(d.address, d.width, d.variable, text, opcode == Op::PLUSSTR);
        break;
      }
      case Op::READSB:
        loop.storeText(sb_.data() ? sb_.data() : "", false);
        break;
      case Op::WRITESB:
      case Op::ADDSB: {
        // Copied first: the source may be the accumulator itself.
        cString text(loop.sourceText());
        loop.setSb(text.data(), opcode == Op::ADDSB, true);
        break;
      }
      case Op::ASSIGN_STRING_2_STR:
      case Op::ADD_STRING_TO_STR: {
        cExecutorLoop::Destination d = loop.destination();
        // Copied before the store, since the destination may be the source string itself.
        cString text = *loop.sourceString();
        loop.storeResolved(d.address, d.width, d.variable, text.data(), opcode == Op::ADD_STRING_TO_STR);
        break;
      }
      case Op::ADD_FILE_TO_STR: {
        cExecutorLoop::Destination d = loop.destination();
        cString text(static_cast<const char*>(*loop.fileName(static_cast<uint32_t>(load32(valueOperand(1, 4))))));
        loop.storeResolved(d.address, d.width, d.variable, text.data(), true);
        break;
      }
      case Op::MOV_STRING_TO_SB:
        // The string is taken whole, without the cut at the end that WRITESB and ADDSB ask of
        // setSb().
        sb_ = *loop.sourceString();
        break;
      case Op::ADD_STRING_TO_SB: {
        cString text = *loop.sourceString();
        sb_.append(orEmpty(text.data()));
        break;
      }
      case Op::MOV_FILE_TO_SB:
      case Op::ADD_FILE_TO_SB: {
        cString text(static_cast<const char*>(*loop.fileName(static_cast<uint32_t>(load32(valueOperand(1, 4))))));
        if (opcode == Op::MOV_FILE_TO_SB)
          sb_ = text;
        else
          sb_.append(orEmpty(text.data()));
        break;
      }
      case Op::ASSIGN_STR_2_OBJ: {
        void* d = valueOperand(0, 4);
        markWritten();
        cString* text = objectText(static_cast<uint32_t>(load32(d)));
        if (!text) runtimeError("Run Error - Null Data Pointer in _SetNextP()");
        text->set(sb_.data());
        break;
      }
      case Op::ASSIGN_STR_2_FILE: {
        void* d = valueOperand(0, 4);
        markWritten();
        cFileName* name = loop.fileName(static_cast<uint32_t>(load32(d)));
        *name = sb_;
        // Must follow the assignment, as it works on the name just stored.
        name->parseAlias();
        break;
      }
      case Op::PSTRING2PSTR: {
        cString* text = static_cast<cString*>(varObjectGet(static_cast<uint32_t>(reg32(Reg::SI)), TYPE_CSTRING));
        // The handle refers to the string's own buffer, not to a copy. An unknown string handle is
        // passed on as a null address, while PFILE2PSTR raises an error in that case.
        setReg32(Reg::SI, static_cast<int32_t>(addressHandle(text ? text->data() : nullptr)));
        break;
      }
      case Op::PFILE2PSTR: {
        cFileName* name = loop.fileName(static_cast<uint32_t>(reg32(Reg::SI)));
        const char* text = *name;
        setReg32(Reg::SI, static_cast<int32_t>(addressHandle(text ? text : "")));
        break;
      }
      case Op::ASSIGN_STRS_2_STRS:
        loop.assignObject<cArrayStr>(TYPE_STRS);
        break;
      case Op::ASSIGN_INTS_2_INTS:
        loop.assignObject<cArrayBigInt>(TYPE_INTS);
        break;
      case Op::ASSIGN_DOUBS_2_DOUBS:
        loop.assignObject<cArrayDouble>(TYPE_DOUBLES);
        break;
      case Op::ASSIGN_FILE_2_FILE:
        loop.assignObject<cFileName>(TYPE_FILE);
        break;
      case Op::ASSIGN_BMP_2_BMP:
      case Op::ASSIGN_BMPS_2_BMPS:
        loop.notBuiltObject("Image");
        break;
      case Op::NOT:
      case Op::UPLUS:
      case Op::UMINUS: {
        int32_t v = reg32(Reg::AX);
        // The empty marker stays empty under NOT and minus, and a unary plus changes nothing.
        if (v == QO_EMPTY_INT || opcode == Op::UPLUS) break;
        // Negation goes through unsigned arithmetic, which wraps where a signed one could
        // overflow: 5 becomes 4294967291 and, read as signed again, -5.
        setReg32(Reg::AX, opcode == Op::NOT ? v == 0 : static_cast<int32_t>(0u - static_cast<uint32_t>(v)));
        break;
      }
      case Op::BIGNOT:
      case Op::UBIGPLUS:
      case Op::UBIGMINUS: {
        int64_t v = reg64(Reg::AX);
        if (v == QO_EMPTY_BIGINT || opcode == Op::UBIGPLUS) break;
        setReg64(Reg::AX, opcode == Op::BIGNOT ? v == 0 : static_cast<int64_t>(0ull - static_cast<uint64_t>(v)));
        break;
      }
      case Op::DNOT:
      case Op::UDPLUS:
      case Op::UDMINUS: {
        double v = regReal(Reg::AX);
        if (v == QO_EMPTY_DOUBLE || opcode == Op::UDPLUS) break;
        setRegReal(Reg::AX, opcode == Op::DNOT ? (v == 0.0 ? 1.0 : 0.0) : v * -1.0);
        break;
      }
      case Op::CLEARHIWORD:
        setReg32(Reg::SI, reg32(Reg::SI) & 0xFFFF);
        break;
      case Op::LONG2DOUB: {
        int32_t v = reg32(Reg::SI);
        setRegReal(Reg::SI, v == QO_EMPTY_INT ? QO_EMPTY_DOUBLE : static_cast<double>(v));
        break;
      }
      case Op::DOUB2LONG:
        // rounding_ is the mode that init() read from QueryRound(), so a later change of that
        // setting does not reach a run already initialised.
        setReg32(Reg::SI, realToInt(regReal(Reg::SI), rounding_));
        break;
      case Op::DATETOLONG:
        setReg32(Reg::SI, dateToDayNumber(reg32(Reg::SI)));
        break;
      case Op::LONG2DATE:
        setReg32(Reg::SI, dayNumberToDate(reg32(Reg::SI)));
        break;
      case Op::TIMETOLONG:
        setReg32(Reg::SI, timeToSeconds(reg32(Reg::SI)));
        break;
      case Op::LONG2TIME:
        setReg32(Reg::SI, secondsToTime(reg32(Reg::SI)));
        break;
      case Op::LONGTOBOOL:
        // Zero alone gives 0. The empty marker is not singled out as it is in testInt().
        setReg32(Reg::SI, reg32(Reg::SI) != 0);
        break;
      case Op::BIGINT2LONG: {
        int64_t v = reg64(Reg::SI);
        // Values that do not fit become empty instead of being cut: 3000000000 gives QO_EMPTY_INT,
        // and so does -2147483648, which lies just below the accepted range.
        setReg32(Reg::SI, v >= -2147483647LL && v <= 2147483647LL ? static_cast<int32_t>(v) : QO_EMPTY_INT);
        setReg32(Reg::DI, 0);
        break;
      }
      case Op::LONG2BIGINT: {
        int32_t v = reg32(Reg::SI);
        setReg64(Reg::SI, v == QO_EMPTY_INT ? QO_EMPTY_BIGINT : static_cast<int64_t>(v));
        break;
      }
      case Op::BIGINT2DOUB: {
        int64_t v = reg64(Reg::SI);
        setRegReal(Reg::SI, v == QO_EMPTY_BIGINT ? QO_EMPTY_DOUBLE : static_cast<double>(v));
        break;
      }
      case Op::DOUB2BIGINT:
        setReg64(Reg::SI, realToBigInt(regReal(Reg::SI), rounding_));
        break;
      case Op::TIMESTAMP2DATE:
      case Op::TIMESTAMP2TIME: {
        int64_t v = reg64(Reg::SI);
        int32_t part = QO_EMPTY_INT;
        // The date is in the digits above the last six and the time in those six: 20240315143005
        // splits into 20240315 and 143005.
        if (v != QO_EMPTY_TIMESTAMP)
          part = static_cast<int32_t>(opcode == Op::TIMESTAMP2DATE ? v / 1000000 : v % 1000000);
        setReg32(Reg::SI, part);
        break;
      }
      case Op::EQ: case Op::LS: case Op::GR: case Op::LE: case Op::GE: case Op::NE:
        loop.binary<int32_t>(false, [&](int32_t d, int32_t s) { return intCompare(opcode, d, s); });
        break;
      case Op::BIGEQ: case Op::BIGLS: case Op::BIGGR: case Op::BIGLE: case Op::BIGGE: case Op::BIGNE:
        loop.binary<int64_t>(false, [&](int64_t d, int64_t s) { return bigCompare(opcode, d, s); });
        break;
      case Op::DEQ: case Op::DLS: case Op::DGR: case Op::DLE: case Op::DGE: case Op::DNE:
        loop.binary<double>(false, [&](double d, double s) { return realCompare(opcode, d, s); });
        break;
      case Op::SEQ: case Op::SLS: case Op::SGR: case Op::SLE: case Op::SGE: case Op::SNE: {
        const void* d = valueOperand(0, 4);
        const void* s = valueOperand(1, 4);
        int r = strCompare(text(static_cast<uint32_t>(load32(d))), text(static_cast<uint32_t>(load32(s))));
        // The result goes to AX, not to {d}, which holds a text handle. SNE stores the order from
        // strCompare() as it is, so any non-zero value means unequal, while the others give the
        // outcome of compareResult().
        setReg32(Reg::AX, opcode == Op::SNE ? r : compareResult(opcode - Op::SEQ, r));
        break;
      }
      case Op::PLUS: case Op::MINUS: case Op::MULTI: case Op::DIVID: case Op::MOD:
        loop.binary<int32_t>(true, [&](int32_t d, int32_t s) { return intArithmetic(opcode, d, s); });
        break;
      case Op::BIGPLUS: case Op::BIGMINUS: case Op::BIGMULTI: case Op::BIGDIVID: case Op::BIGMOD:
        loop.binary<int64_t>(true, [&](int64_t d, int64_t s) { return bigArithmetic(opcode, d, s); });
        break;
      case Op::DPLUS: case Op::DMINUS: case Op::DMULTI: case Op::DDIVID: case Op::DMOD:
        loop.binary<double>(true, [&](double d, double s) { return realArithmetic(opcode, d, s); });
        break;
      default:
        runtimeError("Unknown command in _Execute().");
    }
    // Reached when a case leaves the switch with break. A case that returned directly would skip
    // both calls and leave its staged field or changed parent records pending.
    if (stages_[0].field) commitStages();
    if (parentDirtyCount_ > 0) flushParents();
  }
}
