// The two fixed work areas in which one compilation builds its code words
// and its data segment, with the jump labels. Neither area grows: writing
// past one is a compile error, never a write past its end.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>

#include "language/code/instruction_set.h"

class cCodeWorkArea {
 public:
  cCodeWorkArea();
  ~cCodeWorkArea();
  cCodeWorkArea(const cCodeWorkArea&) = delete;
  cCodeWorkArea& operator=(const cCodeWorkArea&) = delete;

  // Appends words at the emission point. A full area is the compile error
  // "프로그램 코드가 너무 깁니다.".
  void emit(int32_t word);
  void emit(std::initializer_list<int32_t> words);
  // The next free word (the emission point), counted from the first word.
  int emissionPoint() const { return codeWords_; }
  // Inserts words before the word at index; the words from there to the
  // emission point move back. An index after the emission point is the
  // compile error "stack variable inserting error.".
  void insertAt(int index, std::initializer_list<int32_t> words);
  // Drops the words from index on (code that is compiled again).
  void truncate(int index) {
    if (index >= 0 && index < codeWords_) codeWords_ = index;
  }
  int32_t* code() { return code_.get(); }
  const int32_t* code() const { return code_.get(); }
  int codeWords() const { return codeWords_; }

  // Appends a constant to the data segment and returns its offset. A full
  // area is the compile error "프로그램의 상수가 너무 많습니다.".
  int32_t appendData(const void* bytes, int size);
  // A text constant with its terminating zero byte.
  int32_t appendText(const char* text);
  int32_t appendInt(int32_t value) { return appendData(&value, 4); }
  const uint8_t* data() const { return data_.get(); }
  int dataSize() const { return dataSize_; }

  // The next label number; the 1001st is "too many jump locations.".
  int32_t newLabel();
  int labelCount() const { return labels_; }

  // Resolves the labels and returns the finished buffer's length; the
  // buffer is then written by assemble.
  size_t finish();
  void assemble(void* out) const;

 private:
  std::unique_ptr<int32_t[]> code_;
  std::unique_ptr<uint8_t[]> data_;
  int codeWords_ = 0;
  int dataSize_ = 0;
  int labels_ = 0;
};
