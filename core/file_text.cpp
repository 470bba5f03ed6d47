#include "core/file_text.h"

#include <cstring>

#include "core/error_state.h"
#include "core/files.h"
#include "core/messages.h"

cFileText::cFileText() : used(0), atEnd(0), badCodeReported(0), skipLineFeed(0) {
  buffer = static_cast<char*>(qo_malloc(kBlockSize + 1));
  if (buffer) buffer[0] = 0;
}

cFileText::~cFileText() {
  close();
  qo_free(buffer);
}

void cFileText::rewind() {
  setPos(0);
  used = 0;
  if (buffer) buffer[0] = 0;
  atEnd = 0;
  skipLineFeed = 0;
}

// Reads the next block; false when nothing more could be read.
bool cFileText::fill(char allowedControl) {
  used = 0;
  if (!buffer || !file) return false;
  DWORD got = 0;
  // The end of the file is no error here: read without the short-read message.
  if (!ReadFile(file, buffer, kBlockSize, &got, nullptr)) {
    qoErrorSetSystem(kMsgCannotReadFile);
    qoErrorShowFileFailure(nullptr);
    got = 0;
  }
  buffer[got] = 0;
  if (got == 0) return false;
  used = static_cast<int>(got);
  bool damaged = false;
  for (int i = 0; i < used; ++i) {
    unsigned char c = static_cast<unsigned char>(buffer[i]);
    if (c < 32 && c != '\r' && c != '\n' && (allowedControl == 0 || c != static_cast<unsigned char>(allowedControl))) {
      buffer[i] = ' ';
      damaged = true;
    }
  }
  if (damaged && !badCodeReported) {
    badCodeReported = 1;
    qoErrorSetMsg(kMsgUnrecognisedCharacters);
    qoErrorSetFile(name);
    qoErrorShow(nullptr);
  }
  if (skipLineFeed && buffer[0] == '\n') {
    std::memmove(buffer, buffer + 1, static_cast<size_t>(used));
    --used;
  }
  skipLineFeed = 0;
  return true;
}

int cFileText::getLine(cString& out, char allowedControl) {
  out.setBlank();
  if (atEnd || !buffer) return 0;
  bool collected = false;
  for (;;) {
    if (used == 0) {
      if (!fill(allowedControl)) {
        atEnd = 1;
        return collected ? 1 : 0;
      }
      if (used == 0) continue;  // the block held only the rest of a line end
    }
    int i = 0;
    while (i < used && buffer[i] != '\r' && buffer[i] != '\n') ++i;
    char keep = buffer[i];
    buffer[i] = 0;
    out << buffer;
    collected = true;
    if (i == used) {
      used = 0;
      continue;  // the line goes on in the next block
    }
    buffer[i] = keep;
    int next = i + 1;
    if (next < used && buffer[next] == '\n') {
      ++next;
    } else if (next == used) {
      skipLineFeed = 1;  // its LF may open the next block
    }
    used -= next;
    std::memmove(buffer, buffer + next, static_cast<size_t>(used) + 1);
    return 1;
  }
}
