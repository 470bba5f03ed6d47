// Exercised by tests/forms/form_file_lists_test.cpp.
#include "forms/form_file_bytes.h"

#include <string>

#include "core/little_endian.h"

// Walks a cursor over bytes it does not own, each getter checking the room left before it reads
// and advances. The composite reads take a length first, then the content, and put the cursor back
// when either fails.
bool cFormBytes::skip(size_t n) {
  // Comparing n with what is left, instead of adding it to at_, keeps a huge n from wrapping
  // round.
  if (n > left()) return false;
  at_ += n;
  return true;
}

bool cFormBytes::getU16(uint16_t& v) {
  if (left() < 2) return false;
  v = qole::getU16(here());
  at_ += 2;
  return true;
}

bool cFormBytes::getI16(int16_t& v) {
  uint16_t raw = 0;
  if (!getU16(raw)) return false;
  v = static_cast<int16_t>(raw);
  return true;
}

bool cFormBytes::getI32(int32_t& v) {
  if (left() < 4) return false;
  v = qole::getI32(here());
  at_ += 4;
  return true;
}

bool cFormBytes::getText(int32_t length, cString& text) {
  if (length < 0 || static_cast<size_t>(length) > left()) return false;
  if (length == 0) {
    text.setBlank();
    return true;
  }
  // Going through c_str() ends the text at the first NUL inside it, while the cursor still passes
  // the full length.
  text = std::string(reinterpret_cast<const char*>(here()), static_cast<size_t>(length)).c_str();
  at_ += static_cast<size_t>(length);
  return true;
}

template <class Length>
bool cFormBytes::getLengthAndText(cString& text) {
  size_t start = at_;
  Length length = 0;
  if (left() >= sizeof length) {
    length = sizeof length == 2 ? static_cast<Length>(qole::getI16(here())) : static_cast<Length>(qole::getI32(here()));
    at_ += sizeof length;
    if (getText(length, text)) return true;
  }
  // The length may be consumed already: 5 announced with 3 bytes left steps back over the length
  // too.
  at_ = start;
  return false;
}

bool cFormBytes::getText16(cString& text) { return getLengthAndText<int16_t>(text); }

bool cFormBytes::getText32(cString& text) { return getLengthAndText<int32_t>(text); }

bool cFormBytes::getBlock32(cData& block) {
  size_t start = at_;
  int32_t size = 0;
  if (!getI32(size) || size < 0 || static_cast<size_t>(size) > left()) {
    at_ = start;
    return false;
  }
  block.free_mem();
  if (size > 0) block.copyIn(here(), size);
  at_ += static_cast<size_t>(size);
  return true;
}
