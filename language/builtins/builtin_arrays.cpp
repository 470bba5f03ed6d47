// The methods of the array values: strs (texts), ints (big integers),
// doubles (reals) and cImages (pictures). Positions in the language count
// from 1; the arrays count from 0, so a position given back is the index
// + 1 and "not found" is 0. A count asked for beyond what an array may
// hold fails with the out-of-memory message instead of exhausting memory.
#include <cstdint>
#include <string>
#include <utility>

#include "core/image.h"
#include "core/messages.h"
#include "core/token.h"
#include "core/value_arrays.h"
#include "core/value_type.h"
#include "language/builtins/builtin_args.h"
#include "language/builtins/builtin_families.h"
#include "language/builtins/builtin_random.h"
#include "language/executor/executor.h"

namespace {

// The most values an array of the language may be made to hold at once.
constexpr int32_t kMaxArrayCount = 16 * 1024 * 1024;

// What differs between the element types: the array class, its type code,
// and how an element comes in as an argument and goes out as a result.
struct Ints {
  using Array = cArrayBigInt;
  using Value = int64_t;
  static constexpr unsigned short kType = TYPE_INTS;
  static Value take(BuiltinArgs& a) { return a.big(); }
  static void give(BuiltinResult& r, Value v) { r.wide = static_cast<uint64_t>(v); }
};
struct Doubles {
  using Array = cArrayDouble;
  using Value = double;
  static constexpr unsigned short kType = TYPE_DOUBLES;
  static Value take(BuiltinArgs& a) { return a.real(); }
  static void give(BuiltinResult& r, Value v) { r.real = v; }
};
struct Strs {
  using Array = cArrayStr;
  using Value = std::string;
  static constexpr unsigned short kType = TYPE_STRS;
  static Value take(BuiltinArgs& a) { return a.text(); }
};

template <class K>
typename K::Array& arrayOf(BuiltinArgs& a) {
  return a.object<typename K::Array>(K::kType);
}

void position(BuiltinResult& r, int index) { r.word = static_cast<uint32_t>(index < 0 ? 0 : index + 1); }

// Element access that reads alike for every array: a text array holds
// copies of C texts, the numeric ones plain values.
template <class Array, class V>
int appendTo(Array& array, const V& v) {
  if constexpr (std::is_same_v<V, std::string>)
    return array.append(v.c_str());
  else
    return array.append(v);
}
template <class Array, class V>
void replaceIn(Array& array, int index, const V& v) {
  if constexpr (std::is_same_v<V, std::string>)
    array.replace(index, v.c_str());
  else
    array.replace(index, v);
}
template <class Array, class V>
int insertInto(Array& array, int index, const V& v) {
  if constexpr (std::is_same_v<V, std::string>)
    return array.insert(index, v.c_str());
  else
    return array.insert(index, &v, 1);
}
template <class Array, class V>
int findIn(const Array& array, const V& v) {
  if constexpr (std::is_same_v<V, std::string>)
    return array.find(v.c_str());
  else
    return array.find(v);
}

template <class K>
void add(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  auto& array = arrayOf<K>(a);
  typename K::Value v = K::take(a);
  if (array.count() >= kMaxArrayCount) call.executor->runtimeError(kMsgOutOfMemory);
  position(r, appendTo(array, v));
}

template <class K>
void insert(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  auto& array = arrayOf<K>(a);
  int32_t at = a.integer();
  typename K::Value v = K::take(a);
  if (at < 1 || at > array.count() + 1) return position(r, -1);
  if (array.count() >= kMaxArrayCount) call.executor->runtimeError(kMsgOutOfMemory);
  position(r, insertInto(array, at - 1, v));
}

template <class K>
void replace(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  auto& array = arrayOf<K>(a);
  int32_t at = a.integer();
  typename K::Value v = K::take(a);
  if (at >= 1 && at <= array.count()) replaceIn(array, at - 1, v);
}

template <class K>
void remove(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  auto& array = arrayOf<K>(a);
  int32_t at = a.integer();
  if (at >= 1 && at <= array.count()) array.remove(at - 1);
}

template <class K>
void removeAll(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  arrayOf<K>(a).removeAll();
}

template <class K>
void count(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  r.word = static_cast<uint32_t>(arrayOf<K>(a).count());
}

template <class K>
void setCount(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  auto& array = arrayOf<K>(a);
  int32_t n = a.integer();
  if (n > kMaxArrayCount) call.executor->runtimeError(kMsgOutOfMemory);
  array.setCount(n);
}

template <class K>
void fill(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  auto& array = arrayOf<K>(a);
  typename K::Value v = K::take(a);
  for (int i = 0; i < array.count(); ++i) replaceIn(array, i, v);
}

template <class K>
void find(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  auto& array = arrayOf<K>(a);
  typename K::Value v = K::take(a);
  position(r, findIn(array, v));
}

template <class K>
void sort(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  auto& array = arrayOf<K>(a);
  array.sort(a.integer());
}

// Every order equally likely: each place in turn takes a value drawn from
// those not placed yet.
template <class K>
void shuffle(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  auto& array = arrayOf<K>(a);
  for (int n = array.count(); n > 1; --n) {
    int k = builtinRandom(0, n - 1);
    if constexpr (std::is_same_v<typename K::Value, std::string>) {
      std::string drawn = array.text(k) ? array.text(k) : "";
      std::string last = array.text(n - 1) ? array.text(n - 1) : "";
      array.replace(k, last.c_str());
      array.replace(n - 1, drawn.c_str());
    } else {
      auto drawn = array.value(k);
      array.replace(k, array.value(n - 1));
      array.replace(n - 1, drawn);
    }
  }
}

template <class K>
void value(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  auto& array = arrayOf<K>(a);
  int32_t at = a.integer();
  K::give(r, at >= 1 && at <= array.count() ? array.value(at - 1) : typename K::Value(0));
}

template <class K, typename K::Value (cStatArray<typename K::Value>::*F)() const>
void statistic(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  const cStatArray<typename K::Value>& array = arrayOf<K>(a);
  K::give(r, (array.*F)());
}
template <class K, double (cStatArray<typename K::Value>::*F)() const>
void realStatistic(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  const cStatArray<typename K::Value>& array = arrayOf<K>(a);
  r.real = (array.*F)();
}

// The text methods of their own.
void text(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  cString& result = a.result();
  auto& array = arrayOf<Strs>(a);
  int32_t at = a.integer();
  const char* t = at >= 1 && at <= array.count() ? array.text(at - 1) : nullptr;
  result = t ? t : "";
}

void textLengthAt(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  auto& array = arrayOf<Strs>(a);
  int32_t at = a.integer();
  r.word = static_cast<uint32_t>(at >= 1 && at <= array.count() ? array.textLength(at - 1) : 0);
}

void addBySep(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  auto& array = arrayOf<Strs>(a);
  std::string whole = a.text();
  std::string separators = a.text();
  a.skip();
  cToken pieces(whole.c_str(), separators.c_str());
  cString piece;
  while (pieces.nextTrimmed(piece)) {
    if (array.count() >= kMaxArrayCount) call.executor->runtimeError(kMsgOutOfMemory);
    array.append(piece.data());
  }
  r.word = static_cast<uint32_t>(array.count());
}

void addBySize(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  auto& array = arrayOf<Strs>(a);
  std::string whole = a.text();
  int32_t width = a.integer();
  int32_t mode = a.integer();
  if (width > 0 && static_cast<int64_t>(whole.size()) / width + array.count() > kMaxArrayCount)
    call.executor->runtimeError(kMsgOutOfMemory);
  r.word = static_cast<uint32_t>(array.appendBySize(whole.c_str(), width, mode));
}

// The picture arrays: pictures come in as image variables and go out into
// the call's image result, sharing the stored bitmap.
cArrayImage& images(BuiltinArgs& a) { return a.object<cArrayImage>(TYPE_CIMAGES); }
const cImage& picture(BuiltinArgs& a) { return a.object<cImage>(TYPE_CIMAGE); }

void imageAdd(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  cArrayImage& array = images(a);
  const cImage& image = picture(a);
  if (array.count() >= kMaxArrayCount) call.executor->runtimeError(kMsgOutOfMemory);
  position(r, array.append(image));
}
void imageCount(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  r.word = static_cast<uint32_t>(images(a).count());
}
void imageAt(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  cImage& result = a.object<cImage>(TYPE_CIMAGE);
  cArrayImage& array = images(a);
  int32_t at = a.integer();
  if (at >= 1 && at <= array.count())
    array.image(at - 1, result);
  else
    result.clear();
}
void imageInsert(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  cArrayImage& array = images(a);
  int32_t at = a.integer();
  const cImage& image = picture(a);
  if (at < 1 || at > array.count() + 1) return position(r, -1);
  if (array.count() >= kMaxArrayCount) call.executor->runtimeError(kMsgOutOfMemory);
  position(r, array.insert(at - 1, image));
}
void imageRemove(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  cArrayImage& array = images(a);
  int32_t at = a.integer();
  if (at >= 1 && at <= array.count()) array.remove(at - 1);
}
void imageRemoveAll(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  images(a).removeAll();
}
void imageReplace(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  cArrayImage& array = images(a);
  int32_t at = a.integer();
  const cImage& image = picture(a);
  if (at >= 1 && at <= array.count()) array.replace(at - 1, image);
}

// The numeric arrays' methods, in the order of the catalogue from the
// first number of each.
template <class K>
void installNumeric(int32_t first) {
  using A = cStatArray<typename K::Value>;
  const BuiltinHandler handlers[] = {
      add<K>, insert<K>, remove<K>, removeAll<K>, count<K>, setCount<K>, value<K>, replace<K>, fill<K>, find<K>,
      statistic<K, &A::sum>, realStatistic<K, &A::average>, statistic<K, &A::largest>, statistic<K, &A::smallest>,
      sort<K>, shuffle<K>, realStatistic<K, &A::samStd>, realStatistic<K, &A::samVar>, realStatistic<K, &A::std>,
      realStatistic<K, &A::var>,
  };
  int32_t number = first;
  for (BuiltinHandler h : handlers) setBuiltinHandler(number++, h);
}

}  // namespace

void installArrayBuiltins() {
  const BuiltinEntry entries[] = {
      {{155, -1}, add<Strs>},       {{156, -1}, insert<Strs>},    {{157, -1}, replace<Strs>},
      {{158, -1}, remove<Strs>},    {{159, -1}, removeAll<Strs>}, {{160, -1}, addBySep},
      {{161, -1}, addBySize},       {{162, -1}, count<Strs>},     {{163, -1}, setCount<Strs>},
      {{164, -1}, text},            {{165, -1}, textLengthAt},            {{166, -1}, fill<Strs>},
      {{167, -1}, find<Strs>},      {{168, -1}, sort<Strs>},      {{169, -1}, shuffle<Strs>},
      {{210, -1}, imageAdd},        {{211, -1}, imageCount},      {{212, -1}, imageAt},
      {{213, -1}, imageInsert},     {{214, -1}, imageRemove},     {{215, -1}, imageRemoveAll},
      {{216, -1}, imageReplace},
  };
  installBuiltins(entries);
  installNumeric<Ints>(170);
  installNumeric<Doubles>(190);
}
