// cArrayStr: a growable array of owned texts.
// Exercised by tests/core/value_arrays_test.cpp.
#include <algorithm>
#include <cstring>
#include <string>

#include "core/array_growth.h"
#include "core/str_functions.h"
#include "core/value_arrays.h"

namespace {

bool isHigh(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// The bytes between the first and the last byte above 32.
std::string trimmed(const char* begin, const char* end) {
  while (begin < end && static_cast<unsigned char>(*begin) <= 32) ++begin;
  while (end > begin && static_cast<unsigned char>(end[-1]) <= 32) --end;
  return std::string(begin, end);
}

// The length of the next piece of at most width bytes from p (which has
// `left` bytes), cut at line ends in line mode and never after a lone lead
// byte; at least one byte.
int pieceLength(const char* p, int left, int width, bool lines) {
  int taken = 0;
  if (lines) {
    while (taken < width && taken < left) {
      if (p[taken] == '\r') {
        if (width - taken >= 2) {
          ++taken;
          if (taken < left && p[taken] == '\n') ++taken;
        }
        break;
      }
      ++taken;
    }
  } else {
    taken = std::min(width, left);
    if (taken < left && taken > 0 && p[taken - 1] == '\r' && p[taken] == '\n') --taken;
  }
  if (taken < left) {
    // A run of high bytes at the end pairs up from its start: an odd run
    // ends with a lead byte, which goes to the next piece.
    int high = 0;
    while (high < taken && isHigh(p[taken - 1 - high])) ++high;
    if (high % 2) --taken;
  }
  return std::max(taken, 1);
}

}  // namespace

cArrayStr::cArrayStr() : items_(nullptr), capacity_(0), count_(0) {}

cArrayStr::cArrayStr(const cArrayStr& other) : items_(nullptr), capacity_(0), count_(0) { *this = other; }

cArrayStr& cArrayStr::operator=(const cArrayStr& other) {
  if (this == &other) return *this;
  freeAll();
  if (other.capacity_ > 0) {
    if (!qoGrowBlock(reinterpret_cast<void**>(&items_), other.capacity_, sizeof(char*), 0, true)) return *this;
    capacity_ = other.capacity_;
    for (int i = 0; i < other.count_; ++i) items_[i] = strDuplicate(other.items_[i]);
    count_ = other.count_;
  }
  return *this;
}

cArrayStr::~cArrayStr() { freeAll(); }

void cArrayStr::freeAll() {
  removeAll();
  qo_free(items_);
  items_ = nullptr;
  capacity_ = 0;
}

bool cArrayStr::expand() {
  if (count_ < capacity_) return true;
  long long capacity = qoNextCapacity(capacity_);
  if (!qoGrowBlock(reinterpret_cast<void**>(&items_), capacity, sizeof(char*), count_, true)) return false;
  capacity_ = static_cast<int>(capacity);
  return true;
}

int cArrayStr::append(const char* text) {
  if (!expand()) return -1;
  items_[count_] = strDuplicate(text);
  return count_++;
}

int cArrayStr::appendBySize(const char* text, int width, int flags) {
  if (!text || width <= 0) return count_;
  int left = strLen(text);
  if (width == 1) {
    for (int i = 0; i < left; ++i) {
      char one[2] = {text[i], 0};
      append(one);
    }
    return count_;
  }
  const char* p = text;
  while (left > 0) {
    int length = pieceLength(p, left, width, (flags & 1) != 0);
    append(trimmed(p, p + length).c_str());
    p += length;
    left -= length;
  }
  return count_;
}

int cArrayStr::insert(int pos, const char* text) {
  if (pos < 0 || pos > count_) return -1;
  if (pos == count_) return append(text);
  if (!expand()) return -1;
  std::memmove(items_ + pos + 1, items_ + pos, sizeof(char*) * (count_ - pos));
  items_[pos] = strDuplicate(text);
  ++count_;
  return pos;
}

void cArrayStr::replace(int index, const char* text) {
  if (index < 0 || index >= count_) return;
  char* copy = strDuplicate(text);
  qo_free(items_[index]);
  items_[index] = copy;
}

void cArrayStr::remove(int index) {
  if (index < 0 || index >= count_) return;
  qo_free(items_[index]);
  std::memmove(items_ + index, items_ + index + 1, sizeof(char*) * (count_ - index - 1));
  items_[--count_] = nullptr;
}

void cArrayStr::removeAll() {
  for (int i = 0; i < count_; ++i) {
    qo_free(items_[i]);
    items_[i] = nullptr;
  }
  count_ = 0;
}

void cArrayStr::setCount(int n) {
  if (n < 0) n = 0;
  while (count_ > n) remove(count_ - 1);
  while (count_ < n)
    if (append(nullptr) < 0) return;
}

int cArrayStr::textLength(int index) const { return strLen(text(index)); }

void cArrayStr::sort(int order) {
  // Texts that compare equal are the same bytes, so any correct sort gives
  // the order of the exchange sort.
  if (order == 1)
    std::sort(items_, items_ + count_, [](const char* a, const char* b) { return strCompare(a, b) > 0; });
  else
    std::sort(items_, items_ + count_, [](const char* a, const char* b) { return strCompare(a, b) < 0; });
}

int cArrayStr::find(const char* text) const {
  for (int i = 0; i < count_; ++i)
    if (strIsEqual(items_[i], text)) return i;
  return -1;
}
