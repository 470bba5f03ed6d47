// JPEG and TIFF pictures decode in the photo codec library, loaded from
// beside the run time when the first of them is read.
#include <dlfcn.h>

#include <string>

#include "core/error_state.h"
#include "core/messages.h"
#include "core/photo_codecs.h"
#include "core/photo_decoders.h"
#include "platform/system/modules.h"

namespace {

const QoPhotoCodecs* photoCodecs() {
  static const QoPhotoCodecs* loaded = []() -> const QoPhotoCodecs* {
    std::string path = qoplat::runtimeLibraryFolder() + QO_PHOTO_CODECS_LIBRARY;
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    auto entry = reinterpret_cast<QoPhotoCodecsEntry>(dlsym(library, QO_PHOTO_CODECS_ENTRY));
    return entry ? entry() : nullptr;
  }();
  return loaded;
}

// Without the library (or the system's codec libraries it needs) the file
// cannot be opened as a picture.
void* decodeThroughCodecs(QoPhotoDecoder QoPhotoCodecs::*decoder, const unsigned char* data, size_t size,
                          int32_t* dibSize) {
  const QoPhotoCodecs* codecs = photoCodecs();
  if (!codecs) {
    qoErrorSetMsg(kMsgImageErrorOpening);
    return nullptr;
  }
  return (codecs->*decoder)(data, size, dibSize);
}

}  // namespace

void* decodeJpegPicture(const unsigned char* data, size_t size, int32_t* dibSize) {
  return decodeThroughCodecs(&QoPhotoCodecs::jpeg, data, size, dibSize);
}

void* decodeTiffPicture(const unsigned char* data, size_t size, int32_t* dibSize) {
  return decodeThroughCodecs(&QoPhotoCodecs::tiff, data, size, dibSize);
}
