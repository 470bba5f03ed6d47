// Exercised by tests/core/image_formats_test.cpp.
#include "core/bmp_file.h"

#include <cstring>

#include "core/dib_layout.h"
#include "core/error_state.h"
#include "core/file.h"
#include "core/files.h"
#include "core/little_endian.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/name_flush.h"
#include "platform/files/file_api.h"

class cBmpFile : public cBase {};

namespace {

constexpr int kBmpHeaderBytes = 14;

// Header, colour table and rows of a packed bitmap as its header gives
// them: colours used, else 2^bits up to 8 bits; 3 bytes a colour under a
// 12-byte core header; the image size, else rows x height.
struct BmpParts {
  uint32_t header = 0, colours = 0, image = 0;
};

BmpParts bmpPartsOf(const unsigned char* dib) {
  BmpParts parts;
  parts.header = qole::getU32(dib);
  bool core = parts.header == 12;
  int32_t width = core ? qole::getU16(dib + 4) : qole::getI32(dib + 4);
  int32_t height = core ? qole::getU16(dib + 6) : qole::getI32(dib + 8);
  int bits = core ? qole::getU16(dib + 10) : qole::getU16(dib + 14);
  uint32_t used = core ? 0 : qole::getU32(dib + 32);
  uint32_t entries = used ? used : bits == 1 || bits == 4 || bits == 8 ? 1u << bits : 0;
  parts.colours = entries * (core ? 3 : 4);
  parts.image = core ? 0 : qole::getU32(dib + 20);
  if (!parts.image)
    parts.image = static_cast<uint32_t>(qodib::rowBytes(width, bits) * (height < 0 ? -int64_t{height} : height));
  return parts;
}

void noteBmpFailure(const char* message, const char* fileName) {
  qoErrorSetMsg(message);
  qoErrorSetFile(fileName);
}

}  // namespace

cBmpFile* bmpFileInit() { return new cBmpFile; }

void bmpFileDone(cBmpFile* object) { delete object; }

int bmpFileWrite(cBmpFile*, const char* fileName, const void* dib) {
  if (!dib) {
    qoErrorSetMsg(kMsgNoImageData);
    return 0;
  }
  const auto* bytes = static_cast<const unsigned char*>(dib);
  BmpParts parts = bmpPartsOf(bytes);
  uint32_t bitsAt = kBmpHeaderBytes + parts.header + parts.colours;
  unsigned char header[kBmpHeaderBytes] = {'B', 'M'};
  qole::putU32(header + 2, bitsAt + parts.image);
  qole::putU32(header + 10, bitsAt);
  cFile file;
  if (!file.create(fileName)) return 0;
  int written = file.write(header, sizeof header) && file.write(bytes, bitsAt - kBmpHeaderBytes + parts.image);
  // The new file is on the disk, bytes and name, before it is reported
  // written; one that is not whole or may not survive a power cut goes.
  if (written && !FlushFileBuffers(file.handle())) {
    qoErrorSetSystem(kMsgCannotWriteFile);
    qoErrorSetFile(fileName);
    written = 0;
  }
  file.close();
  if (written) written = qoNameOnDisk(fileName);
  if (!written) _DeleteFile(fileName);
  return written;
}

void* bmpFileRead(cBmpFile*, const char* fileName) {
  cFile file;
  if (!file.openReadNoShare(fileName)) return nullptr;
  unsigned char header[kBmpHeaderBytes];
  if (file.read(header, sizeof header) != sizeof header) {
    noteBmpFailure(kMsgCannotReadBitmapHeader, fileName);
    return nullptr;
  }
  if (header[0] != 'B' || header[1] != 'M') {
    noteBmpFailure(kMsgBitmapFileIdInvalid, fileName);
    return nullptr;
  }
  // The size the header gives, never more than the file holds.
  int64_t wanted = int64_t{qole::getU32(header + 2)} - kBmpHeaderBytes;
  int64_t there = file.length() - kBmpHeaderBytes;
  if (wanted < 2 || wanted > there) {
    noteBmpFailure(kMsgNotABitmapFile, fileName);
    return nullptr;
  }
  auto* block = static_cast<unsigned char*>(qo_malloc(static_cast<unsigned>(wanted)));
  if (!block) return nullptr;
  if (file.read(block, static_cast<DWORD>(wanted)) != static_cast<DWORD>(wanted)) {
    qo_free(block);
    noteBmpFailure(kMsgNotABitmapFile, fileName);
    return nullptr;
  }
  unsigned headerSize = qole::getU16(block);
  if (headerSize < 12 || (headerSize > 12 && headerSize < 16)) {
    qo_free(block);
    noteBmpFailure(kMsgNotABitmapFile, fileName);
    return nullptr;
  }
  return block;
}
