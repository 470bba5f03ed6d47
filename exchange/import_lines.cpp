#include "exchange/import_lines.h"

#include <cstring>

#include "core/error_state.h"
#include "core/files.h"
#include "core/messages.h"

cImportLines::cImportLines(HFILE source, char keep) : file(source), kept(keep), block(kBlockBytes) {}

void cImportLines::rewind() {
  qoSetFilePointer(file, 0, 0);
  begin = end = 0;
  atEnd = false;
  skipLineFeed = false;
  carry.clear();
  taken = 0;
}

bool cImportLines::fill() {
  begin = end = 0;
  if (atEnd) return false;
  DWORD got = 0;
  // The end of the text is no error: read without the short-read message.
  if (!ReadFile(file, block.data(), static_cast<DWORD>(block.size()), &got, nullptr)) {
    qoErrorSetSystem(kMsgCannotReadFile);
    got = 0;
  }
  if (got == 0) {
    atEnd = true;
    return false;
  }
  end = got;
  unsigned char keep = static_cast<unsigned char>(kept);
  for (size_t i = 0; i < end; ++i) {
    unsigned char c = static_cast<unsigned char>(block[i]);
    if (c < 32 && c != '\r' && c != '\n' && c != keep) block[i] = ' ';
  }
  if (skipLineFeed && block[0] == '\n') {
    begin = 1;
    ++taken;
  }
  skipLineFeed = false;
  return true;
}

bool cImportLines::next(const char*& data, size_t& length) {
  carry.clear();
  for (;;) {
    if (begin == end && !fill()) {
      if (carry.empty()) return false;
      data = carry.data();
      length = carry.size();
      return true;
    }
    const char* from = block.data() + begin;
    size_t i = 0;
    size_t left = end - begin;
    while (i < left && from[i] != '\r' && from[i] != '\n') ++i;
    if (i == left) {
      carry.append(from, left);
      taken += static_cast<int64_t>(left);
      begin = end;
      continue;
    }
    size_t after = i + 1;
    if (from[i] == '\r') {
      if (after < left && from[after] == '\n')
        ++after;
      else if (after == left)
        skipLineFeed = true;
    }
    taken += static_cast<int64_t>(after);
    begin += after;
    if (carry.empty()) {
      data = from;
      length = i;
    } else {
      carry.append(from, i);
      data = carry.data();
      length = carry.size();
    }
    return true;
  }
}

void splitImportLine(const char* data, size_t length, char separator, std::vector<TextPiece>& pieces) {
  pieces.clear();
  size_t start = 0;
  while (start < length) {
    const void* hit = std::memchr(data + start, separator, length - start);
    size_t stop = hit ? static_cast<size_t>(static_cast<const char*>(hit) - data) : length;
    pieces.push_back({data + start, stop - start});
    start = stop + 1;
  }
}
