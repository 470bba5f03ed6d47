// cToken: splits a text into pieces at delimiter bytes, optionally also at
// line ends. Copies of a tokenizer share one state and so one cursor: a
// piece taken by one is taken for all.
#pragma once

#include "core/cstring.h"
#include "core/memory.h"

struct TokenState {
  char* text;  // the tokenizer's own copy of the text
  char* delimiters;  // its own copy of the delimiter bytes; null for none
  char* cursor;  // where the next piece starts
  int refs;  // tokenizers sharing the record
};

class cToken : public cBase {
 public:
  cToken();
  cToken(const char* text, const char* delimiters);
  cToken(const char* text, const char* delimiters, bool lineMode);
  cToken(const cToken& other);
  cToken& operator=(const cToken&) = delete;
  ~cToken();

  void set(const char* text, const char* delimiters);
  void set(const char* text, const char* delimiters, bool lineMode);
  // The next piece (inside the tokenizer's copy, valid until the next set or
  // the last destruction), or null at the end.
  char* next();
  bool nextTrimmed(cString& piece);
  // Like nextTrimmed, skipping pieces that trim to nothing.
  bool nextTrimmedDiscardBlank(cString& piece);
  cToken& operator>>(char** piece);

 private:
  TokenState* state;
  bool lineMode;
};
