// Loads the media library beside this one on the first open, and keeps
// the real clock the streams play in.
// Exercised by tests/platform/media_test.cpp.
#include <dlfcn.h>
#include <time.h>

#include "platform/media/media_stream.h"
#include "platform/system/modules.h"

namespace qoplat::media {

namespace {

// Both open calls fetch the backend here, where a static initializer tries the library and its
// entry once per process and keeps the result, a failure included.
const MediaBackend* backend() {
  static const MediaBackend* loaded = [] () -> const MediaBackend* {
    std::string path = qoplat::runtimeLibraryFolder() + "libqomedia.so";
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    auto entry = reinterpret_cast<MediaBackendEntry>(dlsym(library, QO_MEDIA_BACKEND_ENTRY));
    return entry ? entry() : nullptr;
  }();
  return loaded;
}

}  // namespace

std::unique_ptr<MediaStream> MediaStream::openFile(const std::string& hostPath, bool video, StreamFailure* why,
                                                   std::string* detail) {
  const MediaBackend* media = backend();
  if (!media) {
    // Only the reason is set; `detail` stays as the caller left it.
    if (why) *why = StreamFailure::NoDecoder;
    return nullptr;
  }
  // The backend hands over a raw pointer, which the caller now owns; null passes through as a
  // failed open.
  return std::unique_ptr<MediaStream>(media->openFile(hostPath.c_str(), video, why, detail));
}

std::unique_ptr<MediaStream> MediaStream::openCd(StreamFailure* why, std::string* detail) {
  const MediaBackend* media = backend();
  if (!media) {
    if (why) *why = StreamFailure::NoDrive;
    return nullptr;
  }
  return std::unique_ptr<MediaStream>(media->openCd(why, detail));
}

int64_t realNowMs() {
  // The monotonic clock ignores changes to the system time, so only differences between readings
  // have meaning.
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void realSleepMs(int ms) {
  // Split because nanosleep takes less than a full second of nanoseconds: 1500 ms becomes 1 s and
  // 500000000 ns.
  timespec pause{ms / 1000, long(ms % 1000) * 1000000L};
  nanosleep(&pause, nullptr);
}

}  // namespace qoplat::media
