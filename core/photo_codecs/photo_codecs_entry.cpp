// Exercised by tests/core/photo_codecs_loading_test.cpp.
#include "core/photo_codecs.h"
#include "core/photo_codecs/decoders.h"

// The table is a function-local static, so the pointer handed out outlives the call.
extern "C" __attribute__((visibility("default"))) const QoPhotoCodecs* qoPhotoCodecs() {
  static const QoPhotoCodecs codecs{qophoto::decodeJpeg, qophoto::decodeTiff};
  return &codecs;
}
