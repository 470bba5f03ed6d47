// cImage: the system's one picture value. A picture is a packed
// device-independent bitmap (the 40-byte header, its colour table or masks,
// then the pixel rows, bottom row first), the byte form that picture files,
// blob values, the program's logo and the clipboard share, with a logical
// palette made from it, plus a boundary: the part of the picture that show
// draws. Copies share one reference-counted holder; an operation that brings
// a new picture makes a new holder, so holders never change in place.
// cArrayImage is an ordered list of pictures.
#pragma once

#include <cstdint>

#include "core/linked_list.h"
#include "core/memory.h"
#include "platform/wintypes.h"

struct RGBQUAD;

// The shared holder: a packed bitmap of the plain-block allocation
// (qo_malloc) and the palette made from it, both owned.
class cImageData : public cBase {
 public:
  // Adopts the block and makes its palette.
  cImageData(void* block, int32_t size);
  ~cImageData();
  cImageData(const cImageData&) = delete;
  cImageData& operator=(const cImageData&) = delete;

  void* dib;
  int32_t size;
  HPALETTE palette;
  int32_t references;
  // The block is a whole packed bitmap; other bytes are kept as they came
  // (to be stored again) and draw nothing.
  bool decodable;
};

class cImage : public cBase {
 public:
  cImage();
  cImage(const cImage& other);
  // The picture of an image file (any kind the image file loader reads,
  // by its extension); a name
  // without a folder is taken from the folder when one is given. Empty when
  // the file cannot be read, with the reason in the error state.
  cImage(const char* fileName, const char* folder);
  // A bitmap resource of the module; empty when there is none.
  cImage(HINSTANCE module, const char* resourceName);
  // Adopts a packed bitmap of the plain-block allocation (see set).
  cImage(void* block, int32_t size);
  // A new packed bitmap made from the bitmap (which stays the caller's) at
  // its own depth, colours through the palette (null: the default one).
  cImage(HBITMAP bitmap, HPALETTE palette);
  ~cImage();
  cImage& operator=(const cImage& other);

  // Adopts a block of size bytes allocated with qo_malloc, as it is: the
  // caller neither frees nor touches it afterwards. Bytes that are no whole
  // packed bitmap (a picture of a kind this system does not read, a damaged
  // one) are kept as they came, so that storing the picture again loses
  // nothing, and have no size and draw nothing. A null block is refused
  // (0); an empty one is freed and refused, the old picture kept.
  int set(void* block, int32_t size);
  // A copy of the packed bitmap at the start of the bytes; 0 (the old
  // picture kept) when they are not a whole one.
  int setCopy(const void* packed, int32_t size);
  // A new picture made from the bitmap, as the constructor does; 0 when it
  // cannot be made.
  int set(HBITMAP bitmap, HPALETTE palette);
  // Replaces the picture by a file's or a resource's; 0 and the picture
  // unchanged when there is none.
  int loadFile(const char* fileName, const char* folder);
  int loadResource(HINSTANCE module, const char* resourceName);
  void clear();

  // The holder's packed bitmap and palette (lent, not given), null when
  // empty.
  const void* dib() const { return data ? data->dib : nullptr; }
  HPALETTE palette() const { return data ? data->palette : nullptr; }
  const unsigned char* bits() const;
  int32_t dataSize() const { return data ? data->size : 0; }
  int32_t imageSize() const;
  int width() const;
  int height() const;
  int isEmpty() const { return dib() == nullptr; }
  // Whether the picture is a packed bitmap that can be drawn.
  int isDecodable() const { return data && data->decodable; }

  // The boundary clipped to the picture; an empty one is the whole picture.
  void setBoundary(int x, int y, int w, int h);
  void boundary(RECT* out) const;

  // Replaces the picture by one of width x height at the screen's depth
  // (stretch 0 keeps the aspect ratio inside that box).
  void scale(int w, int h, int stretch);
  // Draws the boundary part into the destination: scale 100 at actual
  // size, 0 or less fitted with its aspect ratio, anything else stretched;
  // centre places a smaller drawing in the middle. 1 when drawn, 0 when the
  // picture or either rectangle is empty.
  int show(HDC dc, const RECT* destination, int scale, int centre, int foreground) const;
  // A screen bitmap of the picture that the caller owns, or null.
  HBITMAP createBitmap() const;

 private:
  void hold(cImageData* other);
  void release();
  void wholeBoundary();

  cImageData* data;
  RECT bound;
};

class cArrayImage : public cBase {
 public:
  cArrayImage() {}
  cArrayImage(const cArrayImage& other);
  cArrayImage& operator=(const cArrayImage& other);
  ~cArrayImage() { removeAll(); }

  // Each new entry shares the picture of the image it is made from.
  int append(const cImage& image);
  int insert(int position, const cImage& image);
  // Nothing when the index is out of range.
  void replace(int index, const cImage& image);
  void remove(int index);
  void removeAll();
  int count() const { return list.count(); }
  // out shares the picture at the index; empty when out of range.
  void image(int index, cImage& out) const;

 private:
  cImage* at(int index) const { return static_cast<cImage*>(list.data(index)); }
  cLL list;
};

// The byte count of the packed bitmap at the start of bytes (header,
// colours and rows), or 0 when they are not one.
int32_t packedDibSize(const unsigned char* bytes, int32_t size);

// The 256 grey colours (entry i: red, green and blue i) that reduced
// one-bit pictures are drawn with.
const RGBQUAD* qoGreyColourTable();
