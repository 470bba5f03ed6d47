// Picture files made by other programs (ImageMagick's convert, djpeg, the
// codec libraries) read back pixel for pixel, and the damaged and unusual
// files each reader must refuse with its message or still read.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gif_lib.h>

#include "core/bmp_file.h"
#include "core/error_state.h"
#include "core/image.h"
#include "core/image_files.h"
#include "core/memory.h"
#include "core/messages.h"
#include "packed_dib.h"
#include "platform/files/write_faults.h"
#include "platform/testkit/temp_folder.h"

namespace {

constexpr int kPatternWidth = 13, kPatternHeight = 7;

// 91 colours, none like its neighbours, so that a pixel or a row out of
// place shows (and few enough for a 256-colour file).
uint32_t formatPattern(int x, int y) {
  return static_cast<uint32_t>((x * 19 + y * 3) & 0xFF) << 16 | static_cast<uint32_t>((y * 37 + 5) & 0xFF) << 8 |
         static_cast<uint32_t>((x * 11 + y * 29) & 0xFF);
}

// A GIF written by giflib: frames of colour indexes (width x height each,
// top row first) over one global colour table of 2^bits colours.
bool writeGifFile(const std::string& path, int w, int h, const std::vector<uint32_t>& colours, int bits,
                  const std::vector<std::vector<unsigned char>>& frames, bool interlaced) {
  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  if (!gif) return false;
  std::vector<GifColorType> table(static_cast<size_t>(1) << bits, GifColorType{0, 0, 0});
  for (size_t i = 0; i < colours.size() && i < table.size(); ++i)
    table[i] = GifColorType{static_cast<GifByteType>(colours[i] >> 16), static_cast<GifByteType>(colours[i] >> 8),
                            static_cast<GifByteType>(colours[i])};
  ColorMapObject* map = GifMakeMapObject(1 << bits, table.data());
  bool ok = EGifPutScreenDesc(gif, w, h, bits, 0, map) == GIF_OK;
  for (const auto& frame : frames) {
    ok = ok && EGifPutImageDesc(gif, 0, 0, w, h, interlaced, nullptr) == GIF_OK;
    // An interlaced image's rows go in the order of its four passes.
    std::vector<int> order;
    if (interlaced) {
      for (int pass = 0, start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2}; pass < 4; ++pass)
        for (int y = start[pass]; y < h; y += step[pass]) order.push_back(y);
    } else {
      for (int y = 0; y < h; ++y) order.push_back(y);
    }
    for (int y : order)
      ok = ok && EGifPutLine(gif, const_cast<GifPixelType*>(frame.data() + static_cast<size_t>(y) * w), w) == GIF_OK;
  }
  GifFreeMapObject(map);
  return EGifCloseFile(gif, &error) == GIF_OK && ok;
}

// The pattern as colour indexes over its own colour table.
void patternIndexes(std::vector<uint32_t>& colours, std::vector<unsigned char>& indexes) {
  for (int y = 0; y < kPatternHeight; ++y)
    for (int x = 0; x < kPatternWidth; ++x) {
      colours.push_back(formatPattern(x, y));
      indexes.push_back(static_cast<unsigned char>(colours.size() - 1));
    }
}

class PictureFormats : public testing::Test {
 public:
  void SetUp() override {
    folder = qoplat::testkit::makeTemporaryFolder("qo_formats_");
    ASSERT_FALSE(folder.empty());
    std::string ppm = "P6\n" + std::to_string(kPatternWidth) + " " + std::to_string(kPatternHeight) + "\n255\n";
    for (int y = 0; y < kPatternHeight; ++y)
      for (int x = 0; x < kPatternWidth; ++x) {
        uint32_t c = formatPattern(x, y);
        ppm += {static_cast<char>(c >> 16), static_cast<char>(c >> 8), static_cast<char>(c)};
      }
    writeBytes("pattern.ppm", std::vector<unsigned char>(ppm.begin(), ppm.end()));
    qoErrorClear();
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  std::string path(const std::string& name) const { return folder + "/" + name; }
  void writeBytes(const std::string& name, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::vector<unsigned char> readBytes(const std::string& name) {
    std::ifstream in(path(name), std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // Runs programs of the system in the folder; true when they succeeded.
  // ImageMagick works on one thread: its worker threads only wait for each
  // other on a busy machine.
  bool run(const std::string& command) {
    return std::system(("cd " + folder + " && export MAGICK_THREAD_LIMIT=1 && " + command).c_str()) == 0;
  }
  // The load's message, or empty.
  std::string loadMessage(const std::string& name) {
    qoErrorClear();
    cImage image(name.c_str(), folder.c_str());
    EXPECT_TRUE(image.isEmpty()) << name;
    return qoErrorPending() ? std::string(qoErrorGetMsg()) : std::string();
  }

  std::string folder;
};

struct MadeFile {
  const char* name;
  const char* options;  // convert's, between the source and the file
  int bits;             // the picture's depth
};

// Each file made by convert from the pattern reads as the pixels convert
// itself reads from it (turned upright as the file's orientation says).
// One convert writes all the files and one reads them all back.
void expectMadeFilesRead(PictureFormats& t, std::initializer_list<MadeFile> files) {
  std::string make = "convert pattern.ppm", readBack = "convert";
  for (const MadeFile& c : files) {
    make += std::string(" \\( +clone ") + c.options + " -write " + c.name + " +delete \\) +type +compress +interlace";
    readBack += std::string(" ") + c.name + "[0]";
  }
  ASSERT_TRUE(t.run(make + " null: && " + readBack + " -auto-orient -depth 8 +adjoin expected-%d.ppm"));
  int index = 0;
  for (const MadeFile& c : files) {
    SCOPED_TRACE(c.name);
    std::vector<unsigned char> want = t.readBytes("expected-" + std::to_string(index++) + ".ppm");
    ASSERT_GE(want.size(), static_cast<size_t>(3 * kPatternWidth * kPatternHeight));
    const unsigned char* rgb = want.data() + want.size() - 3 * kPatternWidth * kPatternHeight;
    cImage image(c.name, t.folder.c_str());
    ASSERT_FALSE(image.isEmpty()) << qoErrorGetMsg().data();
    ASSERT_EQ(image.width(), kPatternWidth);
    ASSERT_EQ(image.height(), kPatternHeight);
    EXPECT_EQ(static_cast<const unsigned char*>(image.dib())[14], c.bits);
    for (int y = 0; y < kPatternHeight; ++y)
      for (int x = 0; x < kPatternWidth; ++x) {
        const unsigned char* p = rgb + 3 * (y * kPatternWidth + x);
        ASSERT_EQ(packedPixel(image.dib(), x, y), static_cast<uint32_t>(p[0] << 16 | p[1] << 8 | p[2])) << x << "," << y;
      }
  }
}

// GIF files of giflib: 91 colours, interlaced or not, and two colours.
TEST_F(PictureFormats, GifFilesOfGiflibReadPixelForPixel) {
  std::vector<uint32_t> colours;
  std::vector<unsigned char> indexes;
  patternIndexes(colours, indexes);
  std::vector<unsigned char> halves;
  for (int y = 0; y < kPatternHeight; ++y)
    for (int x = 0; x < kPatternWidth; ++x) halves.push_back(x < kPatternWidth / 2 ? 0 : 1);
  struct Case {
    const char* name;
    bool interlaced;
    int bits, dibBits;
  } cases[] = {{"plain.gif", false, 7, 8}, {"interlaced.gif", true, 7, 8}, {"two-colour.gif", false, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool two = c.bits == 1;
    std::vector<uint32_t> table = two ? std::vector<uint32_t>{0xFF8000, 0x0000FF} : colours;
    ASSERT_TRUE(writeGifFile(path(c.name), kPatternWidth, kPatternHeight, table, c.bits, {two ? halves : indexes},
                             c.interlaced));
    cImage image(c.name, folder.c_str());
    ASSERT_FALSE(image.isEmpty()) << qoErrorGetMsg().data();
    EXPECT_EQ(static_cast<const unsigned char*>(image.dib())[14], c.dibBits);
    for (int y = 0; y < kPatternHeight; ++y)
      for (int x = 0; x < kPatternWidth; ++x)
        ASSERT_EQ(packedPixel(image.dib(), x, y), two ? table[halves[y * kPatternWidth + x]] : formatPattern(x, y))
            << x << "," << y;
  }
}

TEST_F(PictureFormats, PcxAndTgaFilesOfOtherProgramsReadPixelForPixel) {
  expectMadeFilesRead(*this, {{"palette.pcx", "-type Palette", 8},
                              {"truecolour.pcx", "-type TrueColor", 24},
                              {"truecolour.tga", "-type TrueColor", 24},
                              {"packed.tga", "-type TrueColor -compress RLE", 24},
                              {"palette-packed.tga", "-type Palette -compress RLE", 8},
                              {"grey.tga", "-colorspace Gray", 8}});
}

TEST_F(PictureFormats, TiffAndPngFilesOfOtherProgramsReadPixelForPixel) {
  expectMadeFilesRead(*this, {{"plain.tif", "-compress None", 32},
                              {"lzw.tif", "-compress LZW", 32},
                              {"zip.tif", "-compress Zip -define tiff:predictor=2", 32},
                              {"plain.png", "", 32}});
}

// A JPEG decodes to the very pixels of libjpeg-turbo's own djpeg, whatever
// the name's case; baseline, progressive, grey and CMYK files.
TEST_F(PictureFormats, JpegFilesDecodeAsDjpegDoes) {
  struct Case {
    const char* name;
    const char* options;
  } cases[] = {
      {"baseline.jpg", "-quality 90"},
      {"progressive.JPG", "-interlace Plane -quality 70"},
      {"subsampled.jpeg", "-sampling-factor 2x2 -quality 50"},
      {"grey.jpe", "-colorspace Gray"},
      {"photo.jfif", "-quality 95"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string name = c.name;
    ASSERT_TRUE(run("convert pattern.ppm " + std::string(c.options) + " jpg:" + name));
    ASSERT_TRUE(run("djpeg -pnm -outfile expected.pnm " + name));
    std::vector<unsigned char> want = readBytes("expected.pnm");
    bool grey = want[1] == '5';
    size_t channels = grey ? 1 : 3;
    const unsigned char* px = want.data() + want.size() - channels * kPatternWidth * kPatternHeight;
    cImage image(name.c_str(), folder.c_str());
    ASSERT_FALSE(image.isEmpty());
    ASSERT_EQ(image.width(), kPatternWidth);
    EXPECT_EQ(static_cast<const unsigned char*>(image.dib())[14], 32);
    for (int y = 0; y < kPatternHeight; ++y)
      for (int x = 0; x < kPatternWidth; ++x) {
        const unsigned char* p = px + channels * (y * kPatternWidth + x);
        uint32_t colour = grey ? static_cast<uint32_t>(p[0] * 0x010101u)
                               : static_cast<uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
        ASSERT_EQ(packedPixel(image.dib(), x, y), colour) << x << "," << y;
      }
  }
  // CMYK, as print shops keep photographs: a flat orange stays orange.
  ASSERT_TRUE(run("convert -size 4x4 xc:'#FF8000' -colorspace CMYK -quality 100 cmyk.jpg"));
  cImage cmyk("cmyk.jpg", folder.c_str());
  ASSERT_FALSE(cmyk.isEmpty());
  uint32_t c = packedPixel(cmyk.dib(), 1, 1);
  EXPECT_NEAR(static_cast<int>(c >> 16), 255, 4);
  EXPECT_NEAR(static_cast<int>((c >> 8) & 0xFF), 128, 4);
  EXPECT_NEAR(static_cast<int>(c & 0xFF), 0, 4);
}

TEST_F(PictureFormats, TransparentAreasComeOutBlack) {
  ASSERT_TRUE(run("convert -size 4x2 xc:none -fill '#00FF00' -draw 'point 1,0' clear.png"));
  ASSERT_TRUE(run("convert clear.png -define tiff:alpha=unassociated clear.tif"));
  for (const char* name : {"clear.png", "clear.tif"}) {
    SCOPED_TRACE(name);
    cImage image(name, folder.c_str());
    ASSERT_FALSE(image.isEmpty());
    EXPECT_EQ(packedPixel(image.dib(), 0, 0), 0u);
    EXPECT_EQ(packedPixel(image.dib(), 1, 0), 0x00FF00u);
    EXPECT_EQ(packedPixel(image.dib(), 3, 1), 0u);
  }
}

TEST_F(PictureFormats, GifFilesAsTheReaderTakesThem) {
  std::vector<uint32_t> colours;
  std::vector<unsigned char> indexes;
  patternIndexes(colours, indexes);
  ASSERT_TRUE(writeGifFile(path("plain.gif"), kPatternWidth, kPatternHeight, colours, 7, {indexes}, false));
  std::vector<unsigned char> gif = readBytes("plain.gif");
  // A 128-byte preamble before the signature.
  std::vector<unsigned char> preamble(128, 'x');
  preamble.insert(preamble.end(), gif.begin(), gif.end());
  writeBytes("preamble.gif", preamble);
  cImage image("preamble.gif", folder.c_str());
  ASSERT_FALSE(image.isEmpty());
  EXPECT_EQ(packedPixel(image.dib(), 12, 6), formatPattern(12, 6) & 0xFFFFFF);
  // The signature at neither place.
  std::vector<unsigned char> unsigned_ = preamble;
  unsigned_[128] = 'J';
  writeBytes("nosig.gif", unsigned_);
  EXPECT_EQ(loadMessage("nosig.gif"), kMsgImageCorrupted);
  // An animation shows its first frame only.
  ASSERT_TRUE(writeGifFile(path("anim.gif"), 3, 2, {0xFF0000, 0x0000FF}, 1,
                           {std::vector<unsigned char>(6, 0), std::vector<unsigned char>(6, 1)}, false));
  cImage first("anim.gif", folder.c_str());
  ASSERT_FALSE(first.isEmpty());
  EXPECT_EQ(packedPixel(first.dib(), 2, 1), 0xFF0000u);
  // The first block byte after the header (and its colours) is 0.
  std::vector<unsigned char> zero(gif.begin(), gif.begin() + 13 + 3 * (2 << (gif[10] & 7)));
  zero.push_back(0);
  writeBytes("zero.gif", zero);
  EXPECT_EQ(loadMessage("zero.gif"), kMsgImageCorrupted);
  // Image data cut before its end code; a minimum code size of 12.
  std::vector<unsigned char> cut(gif.begin(), gif.end() - 8);
  writeBytes("cut.gif", cut);
  EXPECT_EQ(loadMessage("cut.gif"), kMsgImageCorrupted);
  // A one-pixel image by hand whose minimum code size is 12.
  std::vector<unsigned char> wide{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255,
                                  ',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 12, 2, 0x4C, 0x01, 0, ';'};
  writeBytes("wide.gif", wide);
  EXPECT_EQ(loadMessage("wide.gif"), kMsgImageCorrupted);
}

TEST_F(PictureFormats, ExtensionsChooseTheReader) {
  ASSERT_TRUE(run("convert pattern.ppm -quality 90 jpg:shot.jpgx"));
  EXPECT_EQ(loadMessage("shot.jpgx"), kMsgUnknownImageFile);
  // A file that is not there: the file layer's message.
  EXPECT_EQ(loadMessage("missing.gif").rfind(kMsgFileNotFound, 0), 0u);
  // A JPEG named .tga goes to the TGA reader, which refuses its type.
  ASSERT_TRUE(run("cp shot.jpgx shot.tga"));
  EXPECT_EQ(loadMessage("shot.tga"), kMsgImageCorrupted);
  // The codec path refuses damaged bytes without a message of its own.
  writeBytes("junk.png", std::vector<unsigned char>(100, 7));
  EXPECT_EQ(loadMessage("junk.png"), "");
  // The loader's holder itself is empty then.
  cImageData* empty = imageFileLoad("junk.png", folder.c_str());
  EXPECT_EQ(empty->dib, nullptr);
  delete empty;
}

// A 256-colour PCX of version 5 takes its colours from the end of the file
// after the marker 12; without the marker, from its header.
TEST_F(PictureFormats, PcxColoursComeFromTheFileEndOrTheHeader) {
  ASSERT_TRUE(run("convert pattern.ppm -type Palette palette.pcx"));
  std::vector<unsigned char> pcx = readBytes("palette.pcx");
  ASSERT_EQ(pcx[1], 5);
  ASSERT_EQ(pcx[pcx.size() - 769], 12);
  for (int i = 0; i < 16; ++i) pcx[16 + 3 * i] = static_cast<unsigned char>(i), pcx[17 + 3 * i] = 1, pcx[18 + 3 * i] = 2;
  pcx[pcx.size() - 769] = 11;
  writeBytes("header.pcx", pcx);
  cImage header("header.pcx", folder.c_str());
  ASSERT_FALSE(header.isEmpty());
  const unsigned char* colours = static_cast<const unsigned char*>(header.dib()) + 40;
  EXPECT_EQ(std::vector<unsigned char>(colours + 4 * 3, colours + 4 * 3 + 4), (std::vector<unsigned char>{2, 1, 3, 0}));
  pcx[0] = 11;
  writeBytes("notpcx.pcx", pcx);
  EXPECT_EQ(loadMessage("notpcx.pcx"), kMsgImageErrorOpening);
  // A line cut short.
  std::vector<unsigned char> cut = readBytes("palette.pcx");
  cut.resize(128 + 20);
  writeBytes("cut.pcx", cut);
  EXPECT_EQ(loadMessage("cut.pcx"), kMsgImageErrorReading);
}

// Hand-made TGA files: a 16-bit pixel 0x7C00 is pure red; type 10 with
// 32-bit pixels, stored right to left and top first, becomes a 24-bit
// picture; type 32 is refused.
TEST_F(PictureFormats, TgaFilesAsTheReaderTakesThem) {
  auto header = [](int type, int width, int height, int depth, int descriptor) {
    std::vector<unsigned char> h(18, 0);
    h[2] = static_cast<unsigned char>(type);
    h[12] = static_cast<unsigned char>(width);
    h[14] = static_cast<unsigned char>(height);
    h[16] = static_cast<unsigned char>(depth);
    h[17] = static_cast<unsigned char>(descriptor);
    return h;
  };
  std::vector<unsigned char> red = header(2, 2, 1, 16, 0);
  red.insert(red.end(), {0x00, 0x7C, 0x1F, 0x00});
  writeBytes("red.tga", red);
  cImage r("red.tga", folder.c_str());
  ASSERT_FALSE(r.isEmpty());
  EXPECT_EQ(packedPixel(r.dib(), 0, 0), 0xFF0000u);
  EXPECT_EQ(packedPixel(r.dib(), 1, 0), 0x0000FFu);

  // Two rows of three: a run of three, then three literal pixels.
  std::vector<unsigned char> rle = header(10, 3, 2, 32, 0x20 | 0x10);
  rle.insert(rle.end(), {0x82, 0x10, 0x20, 0x30, 0xFF, 0x02, 1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0});
  writeBytes("rle.tga", rle);
  cImage packedRows("rle.tga", folder.c_str());
  ASSERT_FALSE(packedRows.isEmpty());
  EXPECT_EQ(static_cast<const unsigned char*>(packedRows.dib())[14], 24);
  EXPECT_EQ(packedPixel(packedRows.dib(), 0, 0), 0x302010u);
  EXPECT_EQ(packedPixel(packedRows.dib(), 0, 1), 0x090807u);  // mirrored
  EXPECT_EQ(packedPixel(packedRows.dib(), 2, 1), 0x030201u);
  // A packet that runs past its row.
  std::vector<unsigned char> over = header(10, 3, 2, 32, 0);
  over.insert(over.end(), {0x83, 1, 2, 3, 4, 0, 0, 0, 0, 0, 0});
  writeBytes("over.tga", over);
  EXPECT_EQ(loadMessage("over.tga"), kMsgImageCorrupted);

  writeBytes("type32.tga", header(32, 1, 1, 8, 0));
  EXPECT_EQ(loadMessage("type32.tga"), kMsgImageCorrupted);
  writeBytes("short.tga", std::vector<unsigned char>(10, 0));
  EXPECT_EQ(loadMessage("short.tga"), kMsgImageErrorReading);
  // A header that promises a huge picture in a file of a few bytes.
  writeBytes("huge.tga", header(2, 255, 255, 24, 0));
  EXPECT_EQ(loadMessage("huge.tga"), kMsgImageErrorReading);
}

TEST_F(PictureFormats, BmpFilesAreWrittenAndReadBack) {
  std::vector<unsigned char> dib = packedDib(3, 2, 8, 256, 0, {0x00112233, 0x00445566}, 1);
  void* block = qo_malloc(static_cast<unsigned>(dib.size()));
  std::memcpy(block, dib.data(), dib.size());
  cImage image(block, static_cast<int32_t>(dib.size()));
  cBmpFile* bmp = bmpFileInit();
  ASSERT_TRUE(bmpFileWrite(bmp, path("out.bmp").c_str(), image.dib()));
  std::vector<unsigned char> file = readBytes("out.bmp");
  ASSERT_EQ(file.size(), 14 + dib.size());
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  EXPECT_EQ(file[2] | file[3] << 8 | file[4] << 16, static_cast<int>(14 + dib.size()));
  EXPECT_EQ(file[10] | file[11] << 8, 14 + 40 + 1024);
  EXPECT_EQ(0, std::memcmp(file.data() + 14, dib.data(), dib.size()));
  // Another program reads it as the same picture.
  ASSERT_TRUE(run("convert out.bmp -depth 8 out.ppm"));
  std::vector<unsigned char> ppm = readBytes("out.ppm");
  EXPECT_EQ(std::vector<unsigned char>(ppm.end() - 3, ppm.end()), (std::vector<unsigned char>{0x44, 0x55, 0x66}));

  // Written over an existing file: refused, the file untouched.
  writeBytes("keep.bmp", {1, 2, 3});
  qoErrorClear();
  EXPECT_FALSE(bmpFileWrite(bmp, path("keep.bmp").c_str(), image.dib()));
  EXPECT_TRUE(qoErrorPending());
  EXPECT_EQ(readBytes("keep.bmp"), (std::vector<unsigned char>{1, 2, 3}));
  // A new file whose name cannot reach the disk is not left as written.
  qoErrorClear();
  qoplat::armFolderSyncFault(1);
  int unnamed = bmpFileWrite(bmp, path("cut.bmp").c_str(), image.dib());
  qoplat::armFolderSyncFault(0);
  EXPECT_FALSE(unnamed);
  EXPECT_EQ(std::string(qoErrorGetMsg()), "디스크 공간이 부족합니다.\r\n\n서류명 : " + path("cut.bmp"));
  EXPECT_FALSE(std::filesystem::exists(path("cut.bmp")));
  qoErrorClear();
  EXPECT_FALSE(bmpFileWrite(bmp, path("none.bmp").c_str(), nullptr));
  EXPECT_EQ(std::string(qoErrorGetMsg()), kMsgNoImageData);

  void* back = bmpFileRead(bmp, path("out.bmp").c_str());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(0, std::memcmp(back, dib.data(), dib.size()));
  qo_free(back);
  struct Bad {
    std::vector<unsigned char> bytes;
    const char* message;
  } bad[] = {
      {{'B', 'M', 0}, kMsgCannotReadBitmapHeader},
      {{'X', 'M', 30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 14, 0}, kMsgBitmapFileIdInvalid},
      {{'B', 'M', 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 14, 0}, kMsgNotABitmapFile},
      {{'B', 'M', 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0, 0, 0, 0, 0, 40, 0}, kMsgNotABitmapFile},
  };
  for (const Bad& b : bad) {
    writeBytes("bad.bmp", b.bytes);
    qoErrorClear();
    EXPECT_EQ(bmpFileRead(bmp, path("bad.bmp").c_str()), nullptr) << b.message;
    EXPECT_NE(std::string(qoErrorGetMsg()).find(b.message), std::string::npos) << qoErrorGetMsg().data();
  }
  bmpFileDone(bmp);
}

}  // namespace
