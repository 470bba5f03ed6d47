// The decoders of the photo codec library (see core/photo_codecs.h).
// Exercised by tests/core/image_formats_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qophoto {

void* decodeJpeg(const unsigned char* data, size_t size, int32_t* dibSize);
void* decodeTiff(const unsigned char* data, size_t size, int32_t* dibSize);

}  // namespace qophoto
