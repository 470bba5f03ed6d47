// Exercised by tests/platform/font_file_reading_test.cpp.
#include "platform/gdi/font_file_reading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

namespace qoplat::gdi {
namespace {

int descriptorOf(FT_Stream stream) { return static_cast<int>(stream->descriptor.value); }

// FreeType's read: a seek alone (no bytes asked for) answers 0 for success.
unsigned long readPart(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
  if (count == 0) return offset <= stream->size ? 0 : 1;
  unsigned long done = 0;
  while (done < count) {
    ssize_t n = pread(descriptorOf(stream), buffer + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<unsigned long>(n);
  }
  return done;
}

void closeStream(FT_Stream stream) {
  close(descriptorOf(stream));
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
  if (!stream) {
    close(fd);
    return nullptr;
  }
  stream->size = static_cast<unsigned long>(about.st_size);
  stream->descriptor.value = fd;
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
