// Every symbology a real reader knows is drawn at a few sizes and read back
// by zbarimg, check character included.
#include <gtest/gtest.h>

#include "tests/barcode/barcode_canvas.h"

namespace {

using qotest::BarcodeCanvas;

struct ReadCase {
  const char* name;
  int type;
  const char* text;
  int check;
  const char* read;  // what zbarimg prints
  // Extra zbarimg arguments; the UPC cases use them to turn on their decoder.
  const char* options;
  int narrowest = 300;  // long texts need more pixels per module
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReadCase. Without it a failure would print the struct's raw bytes.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class ReaderReads : public testing::TestWithParam<ReadCase> {};

TEST_P(ReaderReads, WhatWeDrawAtEverySize) {
  const ReadCase& c = GetParam();
  const int sizes[][2] = {{300, 100}, {520, 160}, {900, 120}};
  for (const auto& size : sizes) {
    // "CODE-39 $/+%" with start and stop is 14 characters of 13 modules, about 182. A 300 pixel
    // canvas less its margins has 260 for them, under 1.5 pixels a module; 520 gives over 2.5.
    if (size[0] < c.narrowest) continue;
    BarcodeCanvas canvas(size[0], size[1]);
    // The margin of 20 is also the white quiet zone a reader needs beside the bars.
    BARCODEPARAMS p = qotest::barcodeParams(canvas, c.type, c.text, 20);
    p.check = c.check;
    p.showText = 1;
    ASSERT_EQ(DrawBarcode(&p), 1) << c.name;
    std::string path = qotest::pngPath(std::string("barcode_") + c.name + "_" + std::to_string(size[0]) + ".png");
    ASSERT_TRUE(canvas.writePng(path));
    EXPECT_EQ(qotest::zbarRead(path, c.options), c.read) << c.name << " at " << size[0] << " x " << size[1];
  }
}

// The UPC-E cases read as the number system 0, the six compressed digits and the check digit: 0,
// 123457, 2.
const ReadCase kReadCases[] = {
    {"ean13", 0, "590123412345", 0, "EAN-13:5901234123457", ""},
    {"ean8", 1, "9638507", 0, "EAN-8:96385074", ""},
    {"upca", 2, "03600029145", 0, "UPC-A:036000291452", "-Supca.enable"},
    {"upce", 3, "01234500007", 0, "UPC-E:01234572", "-Supce.enable"},
    {"upce_m3", 3, "01200000345", 0, "UPC-E:01234505", "-Supce.enable"},
    {"upce_m4m5", 3, "01230000045", 0, "UPC-E:01234531", "-Supce.enable"},
    {"upce_m5", 3, "01234000008", 0, "UPC-E:01234844", "-Supce.enable"},
    {"code39", 4, "CODE-39 $/+%", 0, "CODE-39:CODE-39 $/+%", "", 520},
    {"code39check", 4, "QO123", 1, "CODE-39:QO123D", ""},
    {"code128", 5, "A12345", 0, "CODE-128:A12345", ""},
    {"code128digits", 5, "12345678901", 0, "CODE-128:12345678901", ""},
    {"code128text", 5, "Qo-bar 2026!", 0, "CODE-128:Qo-bar 2026!", "", 520},
    {"codabar", 6, "A40156B", 0, "Codabar:A40156B", ""},
    {"i25", 7, "12345670", 0, "I2/5:12345670", ""},
    {"i25odd", 7, "1234567", 0, "I2/5:01234567", ""},
};

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Symbologies, ReaderReads, testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
