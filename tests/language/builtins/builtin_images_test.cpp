// The picture value's methods from procedure source: a picture saved into
// an image field of the current record and loaded back, picture files
// written and read, the boundary and the size.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "core/image.h"
#include "core/value_type.h"
#include "platform/files/write_faults.h"
#include "platform/testkit/message_boxes.h"
#include "storage/records/table_records.h"
#include "storage/tables/field_values.h"
#include "tests/core/packed_dib.h"
#include "tests/language/stored_builtin_fixture.h"

namespace {

class ImageBuiltins : public StoredBuiltinRun {
 protected:
  // A 3 x 2 picture file of 24 bits beside the table.
  std::string pictureFile() {
    std::vector<unsigned char> dib = packedDib(3, 2, 24, 0, 0, {}, 0x5A);
    cImage image;
    EXPECT_EQ(image.setCopy(dib.data(), static_cast<int32_t>(dib.size())), 1);
    std::vector<unsigned char> file = {'B', 'M'};
    uint32_t size = static_cast<uint32_t>(14 + dib.size());
    for (int k = 0; k < 4; ++k) file.push_back(static_cast<unsigned char>(size >> (8 * k)));
    file.insert(file.end(), {0, 0, 0, 0, 54, 0, 0, 0});
    file.insert(file.end(), dib.begin(), dib.end());
    writeBytes("p.bmp", file);
    return path("p.bmp");
  }
};

TEST_F(ImageBuiltins, APictureSavedIntoAFieldLoadsBackTheSame) {
  append(1, 0);
  std::string file = pictureFile();
  std::vector<char> b;
  ASSERT_TRUE(runOn(0, "cImage p; N = p.loadFile(\"p.bmp\"); N = N * 10 + p.save(\"PIC\");", &b)) << message();
  EXPECT_EQ(valueIn<int32_t>(b, N), 11);
  EXPECT_NE(valueIn<int32_t>(b, PIC), 0);
  EXPECT_TRUE(b[0] & 0x20);  // marked changed, so the run writes it back
  cImage stored = table.values().fldImage(b.data(), PIC);
  EXPECT_EQ(stored.width(), 3);
  EXPECT_EQ(stored.height(), 2);
  uint32_t flags = 0;
  ASSERT_EQ(table.records().recUpdate(b.data(), 0, &flags), 1) << message();
  ASSERT_TRUE(runOn(0, "cImage p; N = p.load(\"PIC\") * 100 + p.width() * 10 + p.height();", &b)) << message();
  EXPECT_EQ(valueIn<int32_t>(b, N), 132);
}

// The record takes the saved picture only when the run's record is
// written: a run given up before that (failed or stopped) leaves the
// stored record with its picture, still readable.
TEST_F(ImageBuiltins, ARunGivenUpBeforeItsRecordIsWrittenKeepsTheStoredPicture) {
  append(1, 0);
  pictureFile();
  std::vector<char> b;
  ASSERT_TRUE(runOn(0, "cImage p; p.loadFile(\"p.bmp\"); p.save(\"PIC\");", &b)) << message();
  uint32_t flags = 0;
  ASSERT_EQ(table.records().recUpdate(b.data(), 0, &flags), 1) << message();
  int32_t stored = valueIn<int32_t>(b, PIC);
  ASSERT_TRUE(runOn(0, "cImage p; p.loadFile(\"p.bmp\"); p.scale(6, 4, 1); p.save(\"PIC\");", &b)) << message();
  ASSERT_NE(valueIn<int32_t>(b, PIC), stored);
  std::vector<char> kept(static_cast<size_t>(table.recSize()));
  ASSERT_TRUE(table.records().recRead(kept.data(), 0));
  EXPECT_EQ(valueIn<int32_t>(kept, PIC), stored);
  EXPECT_EQ(table.values().fldImage(kept.data(), PIC).width(), 3);
  // Written, the record has the new picture.
  ASSERT_EQ(table.records().recUpdate(b.data(), 0, &flags), 1) << message();
  ASSERT_TRUE(table.records().recRead(kept.data(), 0));
  EXPECT_EQ(table.values().fldImage(kept.data(), PIC).width(), 6);
}

TEST_F(ImageBuiltins, FieldsThatAreNoImageFieldsAreRefused) {
  append(1, 0);
  std::vector<char> b;
  ASSERT_TRUE(runOn(0, "cImage p; N = p.save(\"NAME\") * 10 + p.load(\"없음\");", &b));
  EXPECT_EQ(valueIn<int32_t>(b, N), 0);
  EXPECT_EQ(head(), "항목명이 잘못 쓰였습니다.");
}

// Names given as they are (saveFile) are taken from the current folder:
// the table's folder while the test runs.
class CurrentFolder {
 public:
  explicit CurrentFolder(const std::string& folder) : saved_(getcwd(nullptr, 0)) { EXPECT_EQ(chdir(folder.c_str()), 0); }
  ~CurrentFolder() {
    EXPECT_EQ(chdir(saved_), 0);
    free(saved_);
  }

 private:
  char* saved_;
};

TEST_F(ImageBuiltins, FilesBoundaryAndScale) {
  pictureFile();
  CurrentFolder here(folder);
  std::vector<char> b;
  ASSERT_TRUE(runOn(0, "cImage p; cImage q; p.loadFile(\"p.bmp\"); N = p.saveFile(\"out.bmp\", 0); "
                       "q.loadFile(\"out.bmp\"); p.select(1, 0, 5, 5); B = q.width() * 1000 + p.selectedWidth() * 10 + "
                       "p.selectedHeight(); p.scale(6, 4, 1); R = p.width() * 10 + p.height();",
                    &b))
      << message();
  EXPECT_EQ(valueIn<int32_t>(b, N), 1);
  EXPECT_EQ(valueIn<int64_t>(b, B), 3022);
  EXPECT_EQ(valueIn<double>(b, R), 64);
  ASSERT_TRUE(runOn(0, "cImage p; N = p.saveFile(\"empty.bmp\", 0) + p.loadFile(\"missing.bmp\");", &b));
  EXPECT_EQ(valueIn<int32_t>(b, N), 0);
}

// A picture saved over a file is written beside it and put in its place
// whole: a save that fails keeps the picture that was there.
TEST_F(ImageBuiltins, AFailedSaveKeepsThePictureFileThatWasThere) {
  pictureFile();
  std::vector<unsigned char> old = bytes("p.bmp");
  CurrentFolder here(folder);
  qoplat::testkit::MessageBoxRecorder boxes;
  std::vector<char> b;
  qoplat::armWriteFault(1, qoplat::WriteFault::DiskFull);
  bool ran = runOn(0, "cImage p; p.loadFile(\"p.bmp\"); N = p.saveFile(\"p.bmp\", 0);", &b);
  qoplat::armWriteFault(0, qoplat::WriteFault::DiskFull);
  ASSERT_TRUE(ran) << message();
  EXPECT_EQ(valueIn<int32_t>(b, N), 0);
  EXPECT_EQ(bytes("p.bmp"), old);
  EXPECT_FALSE(std::filesystem::exists(path("p.bmp.$$$")));
}

}  // namespace
