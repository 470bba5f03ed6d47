// cImage: a picture as a packed device-independent bitmap (the 40-byte
// header, its colour table or masks, then the pixel rows), the byte format
// that picture files, blob values and the clipboard share. Copies share one
// reference-counted bitmap.
#pragma once

#include <cstdint>

#include "core/memory.h"
#include "platform/wintypes.h"

class cImage : public cBase {
 public:
  cImage() {}
  // The picture of an image file (by its extension: BMP or PNG); a
  // relative name is taken from the default folder. Empty when the file
  // cannot be read.
  cImage(const char* fileName, const char* defaultFolder);
  // The picture of a bitmap with its palette (a clipboard picture).
  cImage(HBITMAP bitmap, HPALETTE palette);
  cImage(const cImage& other);
  cImage& operator=(const cImage& other);
  ~cImage();

  // Copies a packed bitmap in; 0 (the old picture kept) when the bytes are
  // not a packed bitmap whose rows are all there.
  int set(const void* packed, int32_t size);
  // Replaces the picture by a file's; 0 (the old picture kept) when the
  // file cannot be read as a picture.
  int loadFile(const char* name, const char* defaultFolder);
  void clear();

  // The packed bitmap, null when empty.
  const void* dib() const;
  int32_t dataSize() const;
  int width() const;
  int height() const;
  int isEmpty() const { return dib() == nullptr; }

 private:
  struct Shared;
  void adopt(Shared* other);
  Shared* shared = nullptr;
};

// The byte count of the packed bitmap at the start of bytes (header,
// colours and rows), or 0 when they are not one.
int32_t packedDibSize(const unsigned char* bytes, int32_t size);
