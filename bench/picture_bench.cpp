// A 4000 x 3000 photograph (JPEG) decoded by the image file loader beside
// libjpeg-turbo's own djpeg decoding the same file, and the picture shown
// fitted in a 400 x 300 picture field window. Goals: the load within 1.2
// times djpeg; the fitted showing within 30 ms more.
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "controls/image_window.h"
#include "core/image.h"
#include "core/image_files.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"

extern char** environ;

namespace {

// <chrono> cannot be compiled for the CP949 texts of the run time.
double secondsNow() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

constexpr int kPhotoWidth = 4000, kPhotoHeight = 3000;

// A photograph-like picture (smooth light, edges and grain) written once
// with libjpeg at quality 90, 4:2:0, as cameras write them.
const std::string& photoFile() {
  static const std::string path = [] {
    std::string name = "/tmp/qo_picture_bench_" + std::to_string(getpid()) + ".jpg";
    FILE* out = std::fopen(name.c_str(), "wb");
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = kPhotoWidth;
    info.image_height = kPhotoHeight;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(3 * kPhotoWidth);
    unsigned seed = 46;
    while (info.next_scanline < info.image_height) {
      int y = static_cast<int>(info.next_scanline);
      for (int x = 0; x < kPhotoWidth; ++x) {
        seed = seed * 1103515245u + 12345u;
        int grain = static_cast<int>((seed >> 16) & 15) - 8;
        double light = 0.5 + 0.5 * std::sin(x / 300.0) * std::cos(y / 200.0);
        bool edge = ((x / 250) + (y / 250)) % 2 == 0;
        row[3 * x] = static_cast<unsigned char>(std::clamp(static_cast<int>(light * 200) + grain + (edge ? 40 : 0), 0, 255));
        row[3 * x + 1] = static_cast<unsigned char>(std::clamp(static_cast<int>(light * 150) + grain, 0, 255));
        row[3 * x + 2] = static_cast<unsigned char>(std::clamp(static_cast<int>((1 - light) * 180) + grain, 0, 255));
      }
      JSAMPROW rows[1] = {row.data()};
      jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(out);
    return name;
  }();
  return path;
}

// The peer: djpeg decoding the file to nothing, timed as a whole process.
void BM_DjpegDecodes4000x3000(benchmark::State& state) {
  const std::string& file = photoFile();
  char program[] = "djpeg", outfile[] = "-outfile", null[] = "/dev/null";
  std::string name = file;
  char* argv[] = {program, outfile, null, name.data(), nullptr};
  for (auto _ : state) {
    double start = secondsNow();
    pid_t child;
    if (posix_spawnp(&child, "djpeg", nullptr, nullptr, argv, environ) != 0) {
      state.SkipWithError("djpeg cannot be started (libjpeg-turbo-progs)");
      break;
    }
    int status = 0;
    waitpid(child, &status, 0);
    state.SetIterationTime(secondsNow() - start);
  }
}
BENCHMARK(BM_DjpegDecodes4000x3000)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

// The image file loader: the file read and decoded into a 32-bit picture.
void BM_LoaderDecodes4000x3000(benchmark::State& state) {
  const std::string& file = photoFile();
  for (auto _ : state) {
    cImageData* data = imageFileLoad(file.c_str(), nullptr);
    if (!data->dib) state.SkipWithError("not decoded");
    delete data;
  }
}
BENCHMARK(BM_LoaderDecodes4000x3000)->Unit(benchmark::kMillisecond)->MinTime(2);

// The decoded picture set into a 400 x 300 picture field window that fits
// it: the window paints at once.
void BM_FittedIn400x300PictureField(benchmark::State& state) {
  cImage picture(photoFile().c_str(), nullptr);
  if (picture.isEmpty()) {
    state.SkipWithError("not decoded");
    return;
  }
  HWND top = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 420, 320, nullptr, nullptr, nullptr, nullptr);
  cImageWnd field(top, 1, 1, IMAGEWND_CENTRED);
  field.setScale(IMAGE_SCALE_FIT);
  MoveWindow(field.wnd(), 0, 0, 400, 300, TRUE);
  for (auto _ : state) field.setImage(picture);
  DestroyWindow(top);
}
BENCHMARK(BM_FittedIn400x300PictureField)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
