// Exercised by tests/platform/font_file_reading_test.cpp.
#include "platform/gdi/font_file_reading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace qoplat::gdi {
namespace {

// The file of a face and the last few parts of it read. FreeType reads the
// numbers of its tables two or four bytes at a time (a glyph's place in
// the index, its width, its metrics), and asked of the file each would be
// a system call of its own: the part of the file around such a read serves
// the next ones nearby. Outlines and whole tables, larger, are read as
// asked. A font file does not change under the face that reads it.
struct FontFileParts {
  static constexpr unsigned long kPartSize = 4096;
  static constexpr int kParts = 4;
  struct Part {
    unsigned long from = 0, length = 0;
    unsigned long lastUse = 0;  // 0: never read
    unsigned char bytes[kPartSize];
  };
  int descriptor = -1;
  unsigned long uses = 0;
  Part parts[kParts];
};

FontFileParts& partsOf(FT_Stream stream) { return *static_cast<FontFileParts*>(stream->descriptor.pointer); }

// count bytes of the file from offset, as many as it holds.
unsigned long readFile(int descriptor, unsigned long offset, unsigned char* buffer, unsigned long count) {
  unsigned long done = 0;
  while (done < count) {
    ssize_t n = pread(descriptor, buffer + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<unsigned long>(n);
  }
  return done;
}

// The part of the file holding the byte at offset, read when no part held
// it (in the place of the one used longest ago); null past the file's end.
const FontFileParts::Part* partAt(FontFileParts& file, unsigned long offset) {
  FontFileParts::Part* oldest = &file.parts[0];
  for (FontFileParts::Part& part : file.parts) {
    if (part.lastUse && offset >= part.from && offset < part.from + part.length) {
      part.lastUse = ++file.uses;
      return &part;
    }
    if (part.lastUse < oldest->lastUse) oldest = &part;
  }
  oldest->from = offset / FontFileParts::kPartSize * FontFileParts::kPartSize;
  oldest->length = readFile(file.descriptor, oldest->from, oldest->bytes, FontFileParts::kPartSize);
  oldest->lastUse = oldest->length > offset - oldest->from ? ++file.uses : 0;
  return oldest->lastUse ? oldest : nullptr;
}

// FreeType's read: a seek alone (no bytes asked for) answers 0 for success.
unsigned long readPart(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
  if (count == 0) return offset <= stream->size ? 0 : 1;
  FontFileParts& file = partsOf(stream);
  if (count > FontFileParts::kPartSize / 2) return readFile(file.descriptor, offset, buffer, count);
  unsigned long done = 0;
  while (done < count) {
    const FontFileParts::Part* part = partAt(file, offset + done);
    if (!part) break;
    unsigned long within = offset + done - part->from;
    unsigned long n = std::min(count - done, part->length - within);
    std::memcpy(buffer + done, part->bytes + within, n);
    done += n;
  }
  return done;
}

void closeStream(FT_Stream stream) {
  close(partsOf(stream).descriptor);
  delete &partsOf(stream);
  delete stream;
}

}  // namespace

FT_Face openFaceByReading(FT_Library library, const std::string& file, int index) {
  int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat about{};
  if (fstat(fd, &about) != 0 || !S_ISREG(about.st_mode)) {
    close(fd);
    return nullptr;
  }
  auto* stream = new (std::nothrow) FT_StreamRec{};
  auto* parts = new (std::nothrow) FontFileParts;
  if (!stream || !parts) {
    delete stream;
    delete parts;
    close(fd);
    return nullptr;
  }
  parts->descriptor = fd;
  stream->size = static_cast<unsigned long>(about.st_size);
  stream->descriptor.pointer = parts;
  stream->read = readPart;
  stream->close = closeStream;
  FT_Open_Args how{};
  how.flags = FT_OPEN_STREAM;
  how.stream = stream;
  // FreeType closes a stream handed to it, also when the face fails to open.
  FT_Face face = nullptr;
  if (FT_Open_Face(library, &how, index, &face)) return nullptr;
  return face;
}

}  // namespace qoplat::gdi
