// cString: a handle to a shared, reference-counted CP949 text. Copies share
// the buffer; every change builds a new buffer, so texts that share one
// never see each other's changes. An empty text has no character block: its
// C-string form is null.
#pragma once

#include "core/memory.h"
#include "platform/wintypes.h"

class cStringBuffer : public cBase {
 public:
  char* data;  // length + 1 bytes, null when the text is empty
  int length;
  int refs;
};

class cString : public cBase {
 public:
  cString();
  cString(const char* text);
  cString(const cString& other);
  ~cString();

  cString& operator=(const char* text);
  cString& operator=(const cString& other);
  void set(const char* text);
  void init(const char* text);
  void setBlank();

  void append(const char* text);
  cString& operator+=(const char* text);
  cString& operator+=(const cString& text);
  cString& operator<<(const char* text);
  cString& operator<<(const cString& text);
  cString& operator<<(char c);
  cString& operator<<(int value);
  cString& operator<<(long value);
  cString& operator<<(unsigned long value);
  // The big-integer text: decimal, the empty big integer (the lowest 64-bit
  // value) gives nothing.
  cString& operator<<(long long value);

  operator const char*() const { return buf->data; }
  const char* data() const { return buf->data; }
  int length() const { return buf->length; }
  char operator[](int i) const;
  bool hasContent() const { return buf->length > 0; }
  bool isBlank() const { return buf->length == 0; }

  int equals(const cString& other) const;
  int equals(const char* text) const;
  int equalsIgnoreCase(const cString& other) const;
  int equalsIgnoreCase(const char* text) const;

  void toUpper();
  void toLower();
  void trimLeft();
  void trimRight();
  void removeInterim();
  void getWindowText(HWND window);

  friend cString operator+(const cString& a, const cString& b);
  friend cString operator+(const cString& a, const char* b);
  friend cString operator+(const char* a, const cString& b);

 private:
  cString(const char* a, const char* b);
  // Puts a new buffer holding the given bytes in place of the old one,
  // releasing the old one afterwards.
  void replaceWith(const char* a, int lengthA, const char* b, int lengthB);
  // Replaces the text by a copy passed through map (in place on the copy).
  void mapCase(char* (*map)(char*));

  cStringBuffer* buf;
};

cString operator+(const cString& a, int value);
cString operator+(const cString& a, long value);
cString operator+(const cString& a, unsigned long value);
cString operator+(int value, const cString& b);
cString operator+(long value, const cString& b);
cString operator+(unsigned long value, const cString& b);
