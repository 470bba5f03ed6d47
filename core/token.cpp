// Exercised by tests/core/buffers_test.cpp.
#include "core/token.h"

#include <cstring>

#include "core/str_functions.h"

namespace {

TokenState* newState() {
  // The zeroed block leaves the cursor null, so next() returns null until a text is set. If the
  // allocation fails, state stays null and the methods test for that.
  TokenState* state = static_cast<TokenState*>(qo_calloc(1, sizeof(TokenState)));
  if (state) state->refs = 1;
  return state;
}

void clearCopies(TokenState* state) {
  qo_free(state->text);
  qo_free(state->delimiters);
  state->text = state->delimiters = state->cursor = nullptr;
}

}  // namespace

cToken::cToken() : state(newState()), lineMode(false) {}

cToken::cToken(const char* text, const char* delimiters) : state(newState()), lineMode(false) {
  set(text, delimiters);
}

cToken::cToken(const char* text, const char* delimiters, bool lineMode) : state(newState()), lineMode(false) {
  set(text, delimiters);
  // Assigned after set because the two-argument set turns line mode off, and because a set with an
  // empty text returns before storing the mode.
  this->lineMode = lineMode;
}

// Only the record is shared; each copy has its own lineMode.
cToken::cToken(const cToken& other) : state(other.state), lineMode(other.lineMode) {
  if (state) ++state->refs;
}

cToken::~cToken() {
  if (state && --state->refs <= 0) {
    clearCopies(state);
    qo_free(state);
  }
}

void cToken::set(const char* text, const char* delimiters) { set(text, delimiters, false); }

void cToken::set(const char* text, const char* delimiters, bool lineMode) {
  if (!state) return;
  // Frees the old text first, so the new one must not be a piece taken from this tokenizer. An
  // empty text leaves the cursor null.
  clearCopies(state);
  if (!text || !*text) return;
  state->text = strDuplicate(text);
  state->delimiters = strDuplicate(delimiters);
  state->cursor = state->text;
  this->lineMode = lineMode;
}

// Ends each piece by writing a NUL over its delimiter in the private copy. Neighbouring delimiters
// give an empty piece, but a final one adds none: "a,,b" gives "a", "" and "b", while "a," gives
// only "a".
char* cToken::next() {
  if (!state || !state->cursor || !*state->cursor) return nullptr;
  char* piece = state->cursor;
  const char* delimiters = state->delimiters;
  for (char* p = piece; *p; ++p) {
    if (delimiters && std::strchr(delimiters, *p)) {
      *p = 0;
      state->cursor = p + 1;
      return piece;
    }
    if (lineMode && (*p == '\n' || *p == '\r')) {
      // CR followed by LF counts as one line end; otherwise an empty piece would appear between
      // them.
      bool crlf = *p == '\r' && p[1] == '\n';
      *p = 0;
      if (crlf) *++p = 0;
      state->cursor = p + 1;
      return piece;
    }
  }
  state->cursor = piece + std::strlen(piece);
  return piece;
}

bool cToken::nextTrimmed(cString& piece) {
  char* text = next();
  if (!text) {
    piece.setBlank();
    return false;
  }
  piece = text;
  piece.trimLeft();
  piece.trimRight();
  return true;
}

bool cToken::nextTrimmedDiscardBlank(cString& piece) {
  while (nextTrimmed(piece))
    if (piece.hasContent()) return true;
  return false;
}

cToken& cToken::operator>>(char** piece) {
  *piece = next();
  return *this;
}
