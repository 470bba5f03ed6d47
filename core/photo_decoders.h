// The photograph and drawing formats read through the system's codec
// libraries: JPEG (libjpeg-turbo), TIFF (libtiff) and PNG (libpng). Each
// picture becomes a 32-bit packed bitmap without a colour table, as a
// screen bitmap of it would be; transparent areas come out black. Null
// when the bytes cannot be decoded (no message: the loader leaves the
// picture empty). JPEG and TIFF decode in the photo codec library
// (core/photo_codecs.h), loaded on the first call: without it they give
// the message of a picture file that cannot be opened.
// Exercised by tests/core/image_formats_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

void* decodeJpegPicture(const unsigned char* data, size_t size, int32_t* dibSize);
void* decodeTiffPicture(const unsigned char* data, size_t size, int32_t* dibSize);
void* decodePngPicture(const unsigned char* data, size_t size, int32_t* dibSize);
