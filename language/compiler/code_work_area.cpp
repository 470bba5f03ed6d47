// Exercised by tests/language/code/compiled_code_test.cpp.
#include "language/compiler/code_work_area.h"

#include <cstring>
#include <memory>

#include "core/messages.h"
#include "core/str_functions.h"
#include "language/code/compiled_code.h"
#include "language/code/compile_error.h"

namespace {

// The area is measured in bytes and code in 4-byte words: 100000 / 4 gives 25000 words.
constexpr int kCodeWordCapacity = kWorkAreaBytes / 4;

}  // namespace

// The areas are left uncleared: nothing reads a word or byte past what was
// written (the counts bound every read), and clearing their 200 KB for each
// compilation cost more than most compilations.
cCodeWorkArea::cCodeWorkArea()
    : code_(std::make_unique_for_overwrite<int32_t[]>(kCodeWordCapacity)),
      data_(std::make_unique_for_overwrite<uint8_t[]>(kWorkAreaBytes)) {}

cCodeWorkArea::~cCodeWorkArea() {}

void cCodeWorkArea::emit(int32_t word) {
  // The store below relies on compileFail not returning.
  if (codeWords_ >= kCodeWordCapacity) compileFail(kMsgCodeTooLong);
  code_[static_cast<size_t>(codeWords_++)] = word;
}

void cCodeWorkArea::emit(std::initializer_list<int32_t> words) {
  // The room for the whole list is checked first, so an instruction that does not fit is not left
  // half written.
  if (codeWords_ + static_cast<int>(words.size()) > kCodeWordCapacity) compileFail(kMsgCodeTooLong);
  for (int32_t w : words) code_[static_cast<size_t>(codeWords_++)] = w;
}

void cCodeWorkArea::insertAt(int index, std::initializer_list<int32_t> words) {
  int n = static_cast<int>(words.size());
  // An index equal to the word count is allowed and simply appends.
  if (index < 0 || index > codeWords_) compileFail(kMsgStackVariableInsertingError);
  if (codeWords_ + n > kCodeWordCapacity) compileFail(kMsgCodeTooLong);
  // Source and target overlap, hence memmove. Inserting 2 words at index 3 of 10 moves 7 words to
  // index 5 and leaves 12. Jumps hold label numbers until finish, so they survive the shift, but a
  // position a caller noted at or after index is then n words too low.
  std::memmove(&code_[static_cast<size_t>(index + n)], &code_[static_cast<size_t>(index)],
               static_cast<size_t>(codeWords_ - index) * 4);
  int i = index;
  for (int32_t w : words) code_[static_cast<size_t>(i++)] = w;
  codeWords_ += n;
}

int32_t cCodeWorkArea::appendData(const void* bytes, int size) {
  // Constants are packed without alignment: an int appended after the text "ab" in an empty
  // segment lies at offset 3, so readers must not assume an aligned address.
  if (size < 0 || dataSize_ + size > kWorkAreaBytes) compileFail(kMsgTooManyConstants);
  int32_t offset = dataSize_;
  if (size) std::memcpy(&data_[static_cast<size_t>(dataSize_)], bytes, static_cast<size_t>(size));
  dataSize_ += size;
  return offset;
}

int32_t cCodeWorkArea::appendText(const char* text) {
  static const char kEmpty[] = "";
  // A null text is stored like an empty one, as a single zero byte.
  if (!text) text = kEmpty;
  return appendData(text, strLen(text) + 1);
}

int32_t cCodeWorkArea::newLabel() {
  if (labels_ >= kMaxLabels) compileFail(kMsgTooManyJumpLocations);
  // Numbers run from 1 to kMaxLabels; 0 is not handed out. Truncating the code does not give
  // labels back.
  return ++labels_;
}

// Must run before assemble, which writes the words as they stand, and after the last emit or
// insertAt, since resolving turns label numbers into jump targets. The buffer given to assemble
// needs the length returned here.
size_t cCodeWorkArea::finish() {
  resolveLabels(code_.get(), codeWords_);
  return compiledCodeLength(codeWords_, dataSize_);
}

void cCodeWorkArea::assemble(void* out) const { writeCompiledCode(out, code_.get(), codeWords_, data_.get(), dataSize_); }
