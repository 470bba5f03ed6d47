// The numeric arrays and their statistics.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/array_growth.h"
#include "core/value_arrays.h"
#include "core/value_type.h"

namespace {

// The exchange sort that defines the order of equal-comparing elements:
// for each i, every later element that should come first is swapped in.
template <class T>
void exchangeSort(T* items, int count, bool descending) {
  for (int i = 0; i + 1 < count; ++i)
    for (int j = i + 1; j < count; ++j)
      if (descending ? items[j] > items[i] : items[j] < items[i]) std::swap(items[i], items[j]);
}

// Reals that compare equal but differ (0 and -0), or do not compare at all
// (NaN), keep the exchange sort's placement; everything else sorts fast.
template <class T>
bool needsExchangeSort(const T* items, int count) {
  if constexpr (std::is_floating_point_v<T>) {
    // Looking for the negative zero is enough: zeros that are all positive are identical, so their
    // order cannot show.
    for (int i = 0; i < count; ++i)
      if (std::isnan(items[i]) || (items[i] == 0 && std::signbit(items[i]))) return true;
  }
  (void)items;
  (void)count;
  return false;
}

// The value that stands for "empty": QO_EMPTY_DOUBLE for reals, the smallest number of the type
// for integers.
template <class T>
T emptyOf() {
  if constexpr (std::is_floating_point_v<T>)
    return QO_EMPTY_DOUBLE;
  else
    return std::numeric_limits<T>::min();
}

const double kMinusInfinity = -std::numeric_limits<double>::infinity();

}  // namespace

template <class T>
cNumArray<T>::cNumArray() : items_(nullptr), capacity_(0), count_(0) {}

template <class T>
cNumArray<T>::cNumArray(int n) : items_(nullptr), capacity_(0), count_(0) {
  // On failure the array stays empty with capacity 0, and later appends can try again.
  if (!qoGrowBlock(reinterpret_cast<void**>(&items_), std::max(n, 1), sizeof(T), 0, false)) return;
  capacity_ = std::max(n, 1);
  count_ = std::max(n, 0);
  for (int i = 0; i < count_; ++i) items_[i] = static_cast<T>(i);
}

template <class T>
cNumArray<T>::cNumArray(const cNumArray& other) : items_(nullptr), capacity_(0), count_(0) {
  *this = other;
}

template <class T>
cNumArray<T>& cNumArray<T>::operator=(const cNumArray& other) {
  // Without this test, assigning an array to itself would free the elements before they are
  // copied.
  if (this == &other) return *this;
  // The old block goes before the new one is obtained, so a failed allocation leaves this array
  // empty. The new capacity follows the other array's count, not its capacity.
  qo_free(items_);
  items_ = nullptr;
  capacity_ = count_ = 0;
  int capacity = std::max(other.count_, 1);
  if (!qoGrowBlock(reinterpret_cast<void**>(&items_), capacity, sizeof(T), 0, false)) return *this;
  capacity_ = capacity;
  count_ = other.count_;
  if (count_) std::memcpy(items_, other.items_, sizeof(T) * count_);
  return *this;
}

template <class T>
cNumArray<T>::~cNumArray() {
  qo_free(items_);
}

template <class T>
int cNumArray<T>::expandSize(int n) {
  if (n <= 0) return 1;
  // Added in 64 bits so that the sum cannot wrap before qoGrowBlock gets it.
  long long capacity = static_cast<long long>(capacity_) + n;
  if (!qoGrowBlock(reinterpret_cast<void**>(&items_), capacity, sizeof(T), count_, false)) return 0;
  capacity_ = static_cast<int>(capacity);
  return 1;
}

template <class T>
bool cNumArray<T>::makeRoom(LONG more, bool growByExactly) {
  long long needed = static_cast<long long>(count_) + more;
  if (growByExactly) {
    // The test is strict, so a block that would be filled exactly grows too: with capacity 4,
    // count 2 and 2 more, capacity becomes 6. Growth adds `more` to the capacity, not just the
    // shortfall.
    if (needed < capacity_) return true;
    return expandSize(more) != 0;
  }
  if (needed <= capacity_) return true;
  // Takes a single growth step without checking it against `needed`; the one caller of this
  // branch, append of a single value, asks for one element.
  long long capacity = qoNextCapacity(capacity_);
  if (!qoGrowBlock(reinterpret_cast<void**>(&items_), capacity, sizeof(T), count_, false)) return false;
  capacity_ = static_cast<int>(capacity);
  return true;
}

template <class T>
int cNumArray<T>::append(T value) {
  if (!makeRoom(1, false)) return -1;
  items_[count_] = value;
  return count_++;
}

template <class T>
int cNumArray<T>::append(const T* values, LONG n) {
  if (n <= 0 || !values) return -1;
  if (!makeRoom(n, true)) return -1;
  // The values must lie outside this array, because makeRoom may have replaced the block they
  // would point into.
  std::memcpy(items_ + count_, values, sizeof(T) * n);
  int first = count_;
  count_ += n;
  return first;
}

template <class T>
int cNumArray<T>::insert(LONG pos, const T* values, LONG n) {
  if (n <= 0 || !values || pos < 0 || pos > count_) return -1;
  if (pos == count_) return append(values, n);
  if (!makeRoom(n, true)) return -1;
  // Opens the gap from pos on; the ranges can overlap, hence memmove. With count 5, pos 2 and n 3,
  // elements 2 to 4 move to 5 to 7.
  std::memmove(items_ + pos + n, items_ + pos, sizeof(T) * (count_ - pos));
  std::memcpy(items_ + pos, values, sizeof(T) * n);
  count_ += n;
  return pos;
}

template <class T>
void cNumArray<T>::replace(int index, T value) {
  if (index >= 0 && index < count_) items_[index] = value;
}

template <class T>
void cNumArray<T>::replace(LONG pos, const T* values, LONG n) {
  if (pos < 0 || !values) return;
  for (LONG i = 0; i < n && pos + i < count_; ++i) items_[pos + i] = values[i];
}

template <class T>
void cNumArray<T>::remove(int index) {
  if (index < 0 || index >= count_) return;
  // For the last element the length is 0 and only the count drops.
  std::memmove(items_ + index, items_ + index + 1, sizeof(T) * (count_ - index - 1));
  --count_;
}

// Searches from the front, so the first of several equal values is found. A NaN is never found,
// since it equals nothing.
template <class T>
int cNumArray<T>::find(T value) const {
  for (int i = 0; i < count_; ++i)
    if (items_[i] == value) return i;
  return -1;
}

template <class T>
void cNumArray<T>::sort(int order) {
  bool descending = order == 1;
  // NaN breaks the ordering std::sort requires, so such arrays must take the other path, whose
  // time grows with the square of the count.
  if (needsExchangeSort(items_, count_))
    exchangeSort(items_, count_, descending);
  else if (descending)
    std::sort(items_, items_ + count_, [](T a, T b) { return a > b; });
  else
    std::sort(items_, items_ + count_);
}

int cArrayInt::equals(const cArrayInt& other) const {
  if (count_ != other.count_) return 0;
  // Comparing bytes is exact for integers, as equal values have equal bits; for reals it would
  // tell 0 from -0.
  return count_ == 0 || std::memcmp(items_, other.items_, sizeof(int32_t) * count_) == 0 ? 1 : 0;
}

template <class T>
void cStatArray<T>::setCount(int n) {
  if (n < 0) n = 0;
  while (this->count_ > n) --this->count_;
  // Grows one element at a time and stops at the first failure, so the count can end below n.
  while (this->count_ < n)
    if (this->append(T(0)) < 0) return;
}

template <class T>
T cStatArray<T>::largest() const {
  if (this->count_ == 0) return emptyOf<T>();
  T best = this->items_[0];
  // Comparisons with NaN are false: a NaN in first place stays the result, while later ones are
  // passed over.
  for (int i = 1; i < this->count_; ++i)
    if (this->items_[i] > best) best = this->items_[i];
  return best;
}

template <class T>
T cStatArray<T>::smallest() const {
  if (this->count_ == 0) return emptyOf<T>();
  T best = this->items_[0];
  for (int i = 1; i < this->count_; ++i)
    if (this->items_[i] < best) best = this->items_[i];
  return best;
}

template <class T>
T cStatArray<T>::sum() const {
  if (this->count_ == 0) return emptyOf<T>();
  if constexpr (std::is_floating_point_v<T>) {
    // From the last element to the first.
    T total = 0;
    // Rounding makes a sum of reals depend on the order of addition, so turning the loop round can
    // change the last digits.
    for (int i = this->count_ - 1; i >= 0; --i) total += this->items_[i];
    return total;
  } else {
    // 64-bit sum that wraps on overflow.
    uint64_t total = 0;
    for (int i = 0; i < this->count_; ++i) total += static_cast<uint64_t>(this->items_[i]);
    return static_cast<T>(total);
  }
}

template <class T>
double cStatArray<T>::average() const {
  // Tested here because sum() of an empty array returns the type's empty value, which must not be
  // divided by a count of 0.
  if (this->count_ == 0) return kMinusInfinity;
  return static_cast<double>(sum()) / this->count_;
}

// Sum of the squared distances from the mean, the common base of var and samVar. For 2, 4, 6 the
// mean is 4 and the result 4 + 0 + 4 = 8; var then gives 8 / 3 and samVar 8 / 2 = 4.
template <class T>
double cStatArray<T>::dxsum() const {
  double mean = average();
  // Also catches a mean that is minus infinity because of the elements themselves, where the
  // differences would turn into NaN.
  if (mean == kMinusInfinity) return kMinusInfinity;
  double total = 0;
  for (int i = 0; i < this->count_; ++i) {
    double d = static_cast<double>(this->items_[i]) - mean;
    total += d * d;
  }
  return total;
}

template <class T>
double cStatArray<T>::var() const {
  if (this->count_ == 0) return kMinusInfinity;
  double s = dxsum();
  return s == kMinusInfinity ? s : s / this->count_;
}

template <class T>
double cStatArray<T>::samVar() const {
  // The divisor is count - 1, so a single element has no sample variance.
  if (this->count_ < 2) return kMinusInfinity;
  double s = dxsum();
  return s == kMinusInfinity ? s : s / (this->count_ - 1);
}

template <class T>
double cStatArray<T>::std() const {
  double v = var();
  // The square root of minus infinity would be NaN, so the mark for "nothing to compute" is passed
  // on unchanged.
  return v == kMinusInfinity ? v : std::sqrt(v);
}

template <class T>
double cStatArray<T>::samStd() const {
  double v = samVar();
  return v == kMinusInfinity ? v : std::sqrt(v);
}

// The template members are defined in this source file, so each element type used elsewhere has to
// be instantiated here. int32_t gets no statistics, because cArrayInt derives from cNumArray
// directly.
template class cNumArray<int32_t>;
template class cNumArray<int64_t>;
template class cNumArray<double>;
template class cStatArray<int64_t>;
template class cStatArray<double>;
