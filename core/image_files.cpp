// Exercised by tests/core/image_formats_test.cpp.
#include "core/image_files.h"

#include <cstring>
#include <vector>

#include "core/dib_layout.h"
#include "core/error_state.h"
#include "core/file_name.h"
#include "core/image.h"
#include "core/little_endian.h"
#include "core/messages.h"
#include "core/photo_decoders.h"
#include "core/picture_readers.h"
#include "core/picture_reading.h"
#include "platform/text/cp949.h"

namespace {

using qodib::kInfoHeaderSize;
constexpr int kBmpFileHeader = 14;

// A BMP file: its file header, then the packed bitmap, whose rows start
// where the file header says. The picture is kept as the file holds it
// (its depth and colours), which shows the same pixels as a 32-bit copy.
void* packedFromBmp(const qopic::FileBytes& file, int32_t* dibSize) {
  int64_t size = static_cast<int64_t>(file.size());
  if (size < kBmpFileHeader + kInfoHeaderSize || file[0] != 'B' || file[1] != 'M') return nullptr;
  int64_t rowsAt = qole::getU32(file.data() + 10);
  if (rowsAt < kBmpFileHeader + kInfoHeaderSize || rowsAt > size) return nullptr;
  const unsigned char* info = file.data() + kBmpFileHeader;
  qodib::DibParts parts;
  if (!qodib::readParts(info, size - kBmpFileHeader, parts)) return nullptr;
  // The header and colours lie before the rows, the rows after them.
  if (kBmpFileHeader + parts.headerAndColours > rowsAt || rowsAt + parts.rows > size) return nullptr;
  int64_t total = parts.headerAndColours + parts.rows;
  auto* block = static_cast<unsigned char*>(qo_malloc(static_cast<unsigned>(total)));
  if (!block) return nullptr;
  std::memcpy(block, info, static_cast<size_t>(parts.headerAndColours));
  std::memcpy(block + parts.headerAndColours, file.data() + rowsAt, static_cast<size_t>(parts.rows));
  *dibSize = static_cast<int32_t>(total);
  return block;
}

// The formats read through the codec libraries. BMP and DIB files are
// taken as they are; the others are decoded into 32-bit pictures.
void* readThroughCodecs(const cFileName& name, int32_t* dibSize) {
  std::string utf8 = qoplat::cp949ToUtf8(static_cast<const char*>(name));
  if (utf8.empty()) {
    std::string message = kMsgCannotConvertNameToWide;
    message += static_cast<const char*>(name);
    qoErrorSetMsg(message.c_str());
    return nullptr;
  }
  qopic::FileBytes file;
  if (!file.read(name)) return nullptr;
  if (name.isExtension("BMP") || name.isExtension("DIB")) return packedFromBmp(file, dibSize);
  if (name.isExtension("PNG")) return decodePngPicture(file.data(), file.size(), dibSize);
  if (name.isExtension("TIF") || name.isExtension("TIFF")) return decodeTiffPicture(file.data(), file.size(), dibSize);
  return decodeJpegPicture(file.data(), file.size(), dibSize);
}

bool anyExtension(const cFileName& name, std::initializer_list<const char*> extensions) {
  for (const char* e : extensions)
    if (name.isExtension(e)) return true;
  return false;
}

}  // namespace

cImageData* imageFileLoad(const char* fileName, const char* folder) {
  cImageData* holder = new cImageData(nullptr, 0);
  if (!fileName || !*fileName) return holder;
  cFileName name;
  name.fullWithDir(fileName, folder && *folder ? folder : nullptr, nullptr);
  if (!name.exists()) return holder;
  int32_t size = 0;
  void* dib = nullptr;
  if (name.isExtension("GIF")) {
    dib = cGifReader().read(name, &size);
  } else if (name.isExtension("PCX")) {
    dib = cPcxReader().read(name, &size);
  } else if (name.isExtension("TGA")) {
    dib = cTgaReader().read(name, &size);
  } else if (anyExtension(name, {"JPG", "JPEG", "JPE", "JFIF", "TIF", "TIFF", "BMP", "DIB", "PNG"})) {
    dib = readThroughCodecs(name, &size);
  } else {
    qoErrorSetMsg(kMsgUnknownImageFile);
  }
  if (dib) {
    delete holder;
    holder = new cImageData(dib, size);
  }
  return holder;
}
