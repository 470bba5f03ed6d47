// The photo codecs (libqopictures.so with libjpeg, libtiff and the
// libraries they bring) are loaded by the first JPEG or TIFF picture read,
// never by the start of a process.
#include <gtest/gtest.h>

#include <link.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/image.h"
#include "platform/testkit/temp_folder.h"

namespace {

// Whether a library whose file name starts with the stem is loaded.
bool libraryLoaded(const char* stem) {
  struct Seek {
    const char* stem;
    bool found;
  } seek{stem, false};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* s = static_cast<Seek*>(data);
        const char* slash = std::strrchr(info->dlpi_name, '/');
        const char* base = slash ? slash + 1 : info->dlpi_name;
        if (std::strncmp(base, s->stem, std::strlen(s->stem)) == 0) s->found = true;
        return 0;
      },
      &seek);
  return seek.found;
}

// Which of the codec libraries are loaded, e.g. "libjpeg libtiff".
std::string loadedCodecs() {
  std::string loaded;
  for (const char* stem : {"libqopictures", "libjpeg", "libtiff"})
    if (libraryLoaded(stem)) loaded += loaded.empty() ? stem : std::string(" ") + stem;
  return loaded;
}

bool pictureReads(const char* name, const std::string& folder) { return !cImage(name, folder.c_str()).isEmpty(); }

// Run in a new process: what is loaded before and after each read. Exits
// with 0, or reports the first step that went otherwise. The new process
// made its own folder (it runs the case from its start) and removes it.
[[noreturn]] void readPicturesAndWatchLoading(const std::string& folder) {
  auto fail = [&folder](const char* step, const std::string& loaded) {
    std::fprintf(stderr, "%s; loaded: [%s]\n", step, loaded.c_str());
    std::filesystem::remove_all(folder);
    std::exit(1);
  };
  if (!loadedCodecs().empty()) fail("at the start", loadedCodecs());
  if (!pictureReads("small.png", folder)) fail("the PNG file did not read", loadedCodecs());
  if (!loadedCodecs().empty()) fail("after the PNG file", loadedCodecs());
  if (!pictureReads("small.jpg", folder)) fail("the JPEG file did not read", loadedCodecs());
  if (loadedCodecs() != "libqopictures libjpeg libtiff") fail("after the JPEG file", loadedCodecs());
  if (!pictureReads("small.tif", folder)) fail("the TIFF file did not read", loadedCodecs());
  std::filesystem::remove_all(folder);
  std::exit(0);
}

}  // namespace

TEST(PhotoCodecLoading, FirstJpegLoadsTheCodecsAndNothingBeforeIt) {
  std::string folder = qoplat::testkit::makeTemporaryFolder("qo_codec_loading_");
  ASSERT_FALSE(folder.empty());
  ASSERT_EQ(std::system(("cd " + folder +
                         " && export MAGICK_THREAD_LIMIT=1 && convert -size 4x3 xc:red small.png && "
                         "convert small.png small.jpg && convert small.png small.tif")
                            .c_str()),
            0);
  // A process of its own, started afresh: this one may have read photographs
  // in other cases already.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(readPicturesAndWatchLoading(folder), testing::ExitedWithCode(0), "");
  std::filesystem::remove_all(folder);
}
