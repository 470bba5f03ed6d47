// Exercised by tests/core/image_formats_test.cpp.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "core/photo_codecs/decoders.h"
#include "core/picture_reading.h"

using qopic::DibBuilder;

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not
// return: it jumps back to the decoder, which gives up on the file.
struct JpegFailure {
  jpeg_error_mgr manager;
  std::jmp_buf back;
};

[[noreturn]] void leaveJpeg(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->back, 1); }

// Warnings of damaged data go nowhere; the picture decoded so far stays.
void quietJpeg(j_common_ptr, int) {}

// A file of endless progressive scans would keep the decoder busy without
// end: past this many the file is given up.
constexpr int kMostJpegScans = 1000;

void watchJpegScans(j_common_ptr info) {
  auto* d = reinterpret_cast<j_decompress_ptr>(info);
  if (d->input_scan_number > kMostJpegScans) leaveJpeg(info);
}

// Adobe's inverted CMYK (as JPEG files carry it) to blue, green, red.
void cmykToBgrx(const unsigned char* cmyk, int32_t width, unsigned char* row) {
  for (int32_t x = 0; x < width; ++x) {
    unsigned k = cmyk[4 * x + 3];
    row[4 * x] = static_cast<unsigned char>(cmyk[4 * x + 2] * k / 255);
    row[4 * x + 1] = static_cast<unsigned char>(cmyk[4 * x + 1] * k / 255);
    row[4 * x + 2] = static_cast<unsigned char>(cmyk[4 * x] * k / 255);
    row[4 * x + 3] = 255;
  }
}

// The decoding, apart from the objects whose destruction a long jump would
// skip (the picture is the caller's).
bool decodeJpegInto(jpeg_decompress_struct& info, JpegFailure& failure, const unsigned char* data, size_t size,
                    DibBuilder& picture) {
  if (setjmp(failure.back)) return false;
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
  jpeg_calc_output_dimensions(&info);
  if (!picture.make(static_cast<int32_t>(info.output_width), static_cast<int32_t>(info.output_height), 32, false))
    return false;
  jpeg_start_decompress(&info);
  JSAMPARRAY cmykRow = cmyk ? (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                        info.output_width * 4, 1)
                            : nullptr;
  while (info.output_scanline < info.output_height) {
    unsigned char* row = picture.row(static_cast<int32_t>(info.output_scanline));
    if (cmyk) {
      jpeg_read_scanlines(&info, cmykRow, 1);
      cmykToBgrx(cmykRow[0], picture.width(), row);
    } else {
      JSAMPROW rows[1] = {row};
      jpeg_read_scanlines(&info, rows, 1);
    }
  }
  jpeg_finish_decompress(&info);
  return true;
}

}  // namespace

namespace qophoto {

void* decodeJpeg(const unsigned char* data, size_t size, int32_t* dibSize) {
  if (size == 0) return nullptr;
  jpeg_decompress_struct info;
  JpegFailure failure;
  info.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = leaveJpeg;
  failure.manager.emit_message = quietJpeg;
  jpeg_create_decompress(&info);
  jpeg_progress_mgr progress{};
  progress.progress_monitor = watchJpegScans;
  info.progress = &progress;
  DibBuilder picture;
  bool ok = decodeJpegInto(info, failure, data, size, picture);
  jpeg_destroy_decompress(&info);
  return ok ? picture.release(dibSize) : nullptr;
}

}  // namespace qophoto
