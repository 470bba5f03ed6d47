// Growable arrays of values: cArrayInt (32-bit integers: record numbers,
// logical indexes), cArrayBigInt (64-bit integers, the language's "ints"),
// cArrayDouble (reals, "doubles") and cArrayStr (texts, "strs"). The numeric
// arrays of the language also answer statistics, which give the type's empty
// value when there is nothing to compute.
#pragma once

#include <cstdint>

#include "core/memory.h"
#include "platform/wintypes.h"

// The members every numeric array has. Indices outside the array are
// ignored by replace and remove, read as 0 and give -1 from insert. A block
// that cannot be grown leaves the out-of-memory error and the array
// unchanged.
template <class T>
class cNumArray : public cBase {
 public:
  cNumArray();
  // Capacity max(n, 1), the elements 0, 1, ..., n - 1.
  explicit cNumArray(int n);
  cNumArray(const cNumArray& other);
  cNumArray& operator=(const cNumArray& other);
  ~cNumArray();

  // Room for n more elements: 1, or 0 with the out-of-memory error.
  int expandSize(int n);
  // The index of the value, or -1 when no room could be made.
  int append(T value);
  // The index of the first value; -1 for n <= 0 or no room.
  int append(const T* values, LONG n);
  // pos, or -1 for n <= 0, pos outside 0..count or no room.
  int insert(LONG pos, const T* values, LONG n);
  void replace(int index, T value);
  // Overwrites from pos on, stopping after n values or at the count.
  void replace(LONG pos, const T* values, LONG n);
  void remove(int index);
  void removeAll() { count_ = 0; }

  int count() const { return count_; }
  int capacity() const { return capacity_; }
  T operator[](int index) const { return value(index); }
  T value(int index) const { return index >= 0 && index < count_ ? items_[index] : T(0); }
  int find(T value) const;
  // order 1 descending, any other value ascending.
  void sort(int order);

 protected:
  // Makes room for `more` elements past the count, growing when needed.
  bool makeRoom(LONG more, bool growByExactly);

  T* items_;
  int capacity_;
  int count_;
};

class cArrayInt : public cNumArray<int32_t> {
 public:
  using cNumArray<int32_t>::cNumArray;
  int32_t* valuePtr(int index) const { return items_ + index; }
  int equals(const cArrayInt& other) const;
};

// Numeric arrays with statistics. Empty values stored in the array take part
// as ordinary numbers.
template <class T>
class cStatArray : public cNumArray<T> {
 public:
  using cNumArray<T>::cNumArray;
  // Appends zeros up to n, or removes from the end down to n.
  void setCount(int n);
  // The type's empty value when there are no elements.
  T largest() const;
  T smallest() const;
  T sum() const;
  // Minus infinity when there is nothing to compute.
  double average() const;
  double var() const;
  double samVar() const;
  double std() const;
  double samStd() const;

 private:
  double dxsum() const;
};

class cArrayBigInt : public cStatArray<int64_t> {
 public:
  using cStatArray<int64_t>::cStatArray;
};

class cArrayDouble : public cStatArray<double> {
 public:
  using cStatArray<double>::cStatArray;
};

// Texts, each a private copy (an empty text is stored as null).
class cArrayStr : public cBase {
 public:
  cArrayStr();
  cArrayStr(const cArrayStr& other);
  cArrayStr& operator=(const cArrayStr& other);
  ~cArrayStr();

  int append(const char* text);
  // Splits text into pieces of at most width bytes (flags bit 0: also at
  // line ends), never through a two-byte character; returns the new count.
  int appendBySize(const char* text, int width, int flags);
  int insert(int pos, const char* text);
  void replace(int index, const char* text);
  void remove(int index);
  void removeAll();

  int count() const { return count_; }
  int capacity() const { return capacity_; }
  void setCount(int n);
  const char* operator[](int index) const { return text(index); }
  const char* text(int index) const { return index >= 0 && index < count_ ? items_[index] : nullptr; }
  int textLength(int index) const;
  void sort(int order);
  int find(const char* text) const;

 private:
  bool expand();
  void freeAll();

  char** items_;
  int capacity_;
  int count_;
};
