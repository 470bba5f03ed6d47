#include "core/cstring.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/str_functions.h"
#include "platform/text/charcase.h"
#include "platform/window/window.h"

namespace {

// A buffer and its characters are one block: the buffer, the room for
// characters it was made with, then that room and a terminator's byte. The
// characters stay with the buffer while its text is empty (data null), so
// that a text which shares its buffer with nobody can take a new value in
// them, as the interpreter's results do again and again, without
// allocating.
constexpr size_t kRoomAt = sizeof(cStringBuffer);
constexpr size_t kCharactersAt = kRoomAt + sizeof(int);

// Characters kept beyond what a text needs: a new value of at least a
// quarter of the room, less this slack, goes in place.
constexpr int kKeptSlack = 64;

char* charactersOf(cStringBuffer* buffer) { return reinterpret_cast<char*>(buffer) + kCharactersAt; }

int roomOf(const cStringBuffer* buffer) {
  int room;
  std::memcpy(&room, reinterpret_cast<const char*>(buffer) + kRoomAt, sizeof room);
  return room;
}

cStringBuffer* newBuffer(const char* a, int lengthA, const char* b, int lengthB) {
  int length = lengthA + lengthB;
  size_t bytes = kCharactersAt + static_cast<size_t>(length) + 1;
  void* block = ::operator new(bytes);
  std::memset(block, 0, bytes);
  cStringBuffer* buffer = ::new (block) cStringBuffer;
  std::memcpy(static_cast<char*>(block) + kRoomAt, &length, sizeof length);
  buffer->refs = 1;
  if (length > 0) {
    buffer->data = charactersOf(buffer);
    if (lengthA) std::memcpy(buffer->data, a, lengthA);
    if (lengthB) std::memcpy(buffer->data + lengthA, b, lengthB);
    buffer->data[length] = 0;
    buffer->length = length;
  }
  return buffer;
}

void release(cStringBuffer* buffer) {
  if (--buffer->refs <= 0) {
    buffer->~cStringBuffer();
    ::operator delete(static_cast<void*>(buffer));
  }
}

// Whether an unshared buffer takes a text of this length in its own room.
bool fitsInPlace(const cStringBuffer* buffer, int length) {
  int room = roomOf(buffer);
  return buffer->refs == 1 && length <= room && room <= 4 * length + kKeptSlack;
}

int textLength(const char* text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

// One empty buffer that texts emptied while they shared theirs (or while
// theirs was too large to keep) all take, so that emptying a text never
// allocates. Being shared, it never takes a value in place. It lives as
// long as the process.
cStringBuffer* sharedEmpty() {
  static cStringBuffer* const empty = newBuffer(nullptr, 0, nullptr, 0);
  return empty;
}

// Decimal text of a signed value; the lowest value of the type is written
// out in full (negating it would overflow).
int formatSigned(char* out, long long value) { return std::snprintf(out, 24, "%lld", value); }

}  // namespace

// A new text shares the one empty buffer: objects made of many texts (a
// report's band instances, copied for every record) allocate nothing for
// the ones left empty.
cString::cString() : buf(sharedEmpty()) { ++buf->refs; }

cString::cString(const char* text) : buf(newBuffer(text, textLength(text), nullptr, 0)) {}

cString::cString(const cString& other) : buf(other.buf) { ++buf->refs; }

cString::cString(const char* a, const char* b) : buf(newBuffer(a, textLength(a), b, textLength(b))) {}

cString::~cString() { release(buf); }

void cString::replaceWith(const char* a, int lengthA, const char* b, int lengthB) {
  cStringBuffer* fresh = newBuffer(a, lengthA, b, lengthB);
  cStringBuffer* old = buf;
  buf = fresh;
  release(old);
}

void cString::set(const char* text) {
  // The text's own characters (or null for an empty text) change nothing.
  if (text == buf->data) return;
  int length = textLength(text);
  if (!fitsInPlace(buf, length)) {
    if (length == 0) {
      cStringBuffer* empty = sharedEmpty();
      ++empty->refs;
      cStringBuffer* old = buf;
      buf = empty;
      release(old);
      return;
    }
    replaceWith(text, length, nullptr, 0);
    return;
  }
  // The new text may lie inside the characters themselves.
  char* characters = charactersOf(buf);
  if (length) std::memmove(characters, text, static_cast<size_t>(length));
  characters[length] = 0;
  buf->data = length ? characters : nullptr;
  buf->length = length;
}

void cString::init(const char* text) { set(text); }

cString& cString::operator=(const char* text) {
  set(text);
  return *this;
}

cString& cString::operator=(const cString& other) {
  if (buf == other.buf) return *this;
  if (buf->length == 0 && other.buf->length == 0) return *this;
  ++other.buf->refs;
  cStringBuffer* old = buf;
  buf = other.buf;
  release(old);
  return *this;
}

void cString::setBlank() {
  if (buf->length == 0) return;
  set(nullptr);
}

void cString::append(const char* text) {
  int n = textLength(text);
  if (n == 0) return;
  replaceWith(buf->data, buf->length, text, n);
}

cString& cString::operator+=(const char* text) {
  append(text);
  return *this;
}

cString& cString::operator+=(const cString& text) {
  append(text.data());
  return *this;
}

cString& cString::operator<<(const char* text) {
  append(text);
  return *this;
}

cString& cString::operator<<(const cString& text) {
  append(text.data());
  return *this;
}

cString& cString::operator<<(char c) {
  if (c == 0) return *this;
  replaceWith(buf->data, buf->length, &c, 1);
  return *this;
}

cString& cString::operator<<(int value) {
  char text[24];
  formatSigned(text, value);
  append(text);
  return *this;
}

cString& cString::operator<<(long value) { return *this << static_cast<long long>(value); }

cString& cString::operator<<(unsigned long value) {
  char text[24];
  std::snprintf(text, sizeof text, "%lu", value);
  append(text);
  return *this;
}

cString& cString::operator<<(long long value) {
  if (value == LLONG_MIN) return *this;
  char text[24];
  formatSigned(text, value);
  append(text);
  return *this;
}

char cString::operator[](int i) const {
  if (i < 0 || i >= buf->length) return 0;
  return buf->data[i];
}

int cString::equals(const cString& other) const { return strCompare(buf->data, other.buf->data) == 0; }

int cString::equals(const char* text) const { return strCompare(buf->data, text) == 0; }

int cString::equalsIgnoreCase(const cString& other) const {
  return strCompareNoCase(buf->data, other.buf->data) == 0;
}

int cString::equalsIgnoreCase(const char* text) const { return strCompareNoCase(buf->data, text) == 0; }

void cString::mapCase(char* (*map)(char*)) {
  if (!buf->length) return;
  cStringBuffer* fresh = newBuffer(buf->data, buf->length, nullptr, 0);
  map(fresh->data);
  cStringBuffer* old = buf;
  buf = fresh;
  release(old);
}

void cString::toUpper() { mapCase(CharUpperA); }

void cString::toLower() { mapCase(CharLowerA); }

void cString::trimLeft() {
  if (!buf->length) return;
  const char* start = strSkipWhite(buf->data);
  replaceWith(start, textLength(start), nullptr, 0);
}

void cString::trimRight() {
  if (!buf->length) return;
  int n = buf->length;
  while (n > 0 && static_cast<unsigned char>(buf->data[n - 1]) <= 32) --n;
  replaceWith(buf->data, n, nullptr, 0);
}

void cString::removeInterim() {
  if (!buf->length) return;
  cStringBuffer* fresh = newBuffer(buf->data, buf->length, nullptr, 0);
  int n = strRemoveInterim(fresh->data, fresh->length);
  cStringBuffer* old = buf;
  buf = newBuffer(fresh->data, n, nullptr, 0);
  release(fresh);
  release(old);
}

void cString::getWindowText(HWND window) {
  int length = GetWindowTextLengthA(window);
  if (length <= 0) {
    set(nullptr);
    return;
  }
  char* block = static_cast<char*>(qo_malloc(static_cast<unsigned>(length) + 1));
  if (!block) {
    set(nullptr);
    return;
  }
  GetWindowTextA(window, block, length + 1);
  block[length] = 0;
  set(block);
  qo_free(block);
}

cString operator+(const cString& a, const cString& b) { return cString(a.data(), b.data()); }

cString operator+(const cString& a, const char* b) { return cString(a.data(), b); }

cString operator+(const char* a, const cString& b) { return cString(a, b.data()); }

cString operator+(const cString& a, int value) {
  cString r(a);
  r << value;
  return r;
}

cString operator+(const cString& a, long value) {
  cString r(a);
  r << value;
  return r;
}

cString operator+(const cString& a, unsigned long value) {
  cString r(a);
  r << value;
  return r;
}

cString operator+(int value, const cString& b) {
  cString r;
  r << value << b;
  return r;
}

cString operator+(long value, const cString& b) {
  cString r;
  r << value << b;
  return r;
}

cString operator+(unsigned long value, const cString& b) {
  cString r;
  r << value << b;
  return r;
}
