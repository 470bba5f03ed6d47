// The JPEG and TIFF decoders live in a library of their own beside the run
// time, libqopictures.so, loaded when the first such picture is read:
// libjpeg and libtiff bring eight libraries with them (libwebp, zstd, lzma,
// Lerc, jbig, deflate), which a start that reads no photograph never pays
// for. This is the library's whole interface.
// Exercised by tests/core/photo_codecs_loading_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

// Decodes a whole file's bytes as photo_decoders.h describes.
typedef void* (*QoPhotoDecoder)(const unsigned char* data, size_t size, int32_t* dibSize);

struct QoPhotoCodecs {
  QoPhotoDecoder jpeg;
  QoPhotoDecoder tiff;
};

// The library's one exported function: its decoders.
typedef const QoPhotoCodecs* (*QoPhotoCodecsEntry)();
#define QO_PHOTO_CODECS_LIBRARY "libqopictures.so"
#define QO_PHOTO_CODECS_ENTRY "qoPhotoCodecs"
}
