/*
 * Pastes texts and pictures into the blob fields of a record, from files and from the clipboard,
 * and looks at the stored blob and at the field's value. BlobPaste opens a table with one record
 * and reads it into a buffer; dbPasteText and dbPasteImage put the new blob's offset into that
 * buffer, and the record in the file changes only when a test writes it. A null file name means
 * the clipboard. The later tests follow a blob's life: when a replaced or refused one is freed,
 * and whether a saved one outlasts a power cut.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/image.h"
#include "platform/gdi/gdi.h"
#include "platform/system/global_memory.h"
#include "platform/ui/clipboard.h"
#include "platform/window/caret.h"
#include "platform/window/window.h"
#include "storage/records/table_records.h"
#include "storage/tables/blob_values.h"
#include "storage/tables/field_values.h"
#include "storage/tables/table_users.h"
#include "tests/storage/disk_images.h"
#include "tests/storage/field_values_fixture.h"
#include "tests/storage/language_stand_in.h"

namespace {

using namespace storage_test;

// A 2 x 2 picture of 24 bits as a BMP file: blue, green / red, white.
std::vector<unsigned char> smallBmp() {
  // 70 bytes: 14 of file header, 40 of picture header and 16 of pixels. A row of two pixels has 6
  // bytes and is padded to 8, rows run from the bottom up, and each pixel is stored blue, green,
  // red.
  std::vector<unsigned char> b(70, 0);
  b[0] = 'B';
  b[1] = 'M';
  b[2] = 70;
  b[10] = 54;
  b[14] = 40;
  b[18] = 2;
  b[22] = 2;
  b[26] = 1;
  b[28] = 24;
  b[34] = 16;
  const unsigned char rows[16] = {0, 0, 255, 255, 255, 255, 0, 0,   // bottom row: red, white
                                  255, 0, 0, 0, 255, 0, 0, 0};      // top row: blue, green
  std::memcpy(b.data() + 54, rows, 16);
  return b;
}

// Reads a blob by its offset, and its type too when kind is given. A failed read fails the test
// but still returns, with whatever the blob then holds.
std::string blobText(cTable& table, int32_t offset, uint16_t* kind = nullptr) {
  cBlobData blob;
  EXPECT_TRUE(table.blobs().blobRead(offset, blob));
  if (kind) *kind = blob.type();
  return blob.value.dataptr() ? std::string(blob.value.dataptr(), static_cast<size_t>(blob.value.size())) : "";
}

// Replaces what the clipboard holds; a null text leaves it empty. Once SetClipboardData has
// succeeded the memory belongs to the clipboard, so it is not freed here.
void putClipboardText(const char* text) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  if (text) {
    HGLOBAL memory = GlobalAlloc(GHND, std::strlen(text) + 1);
    std::memcpy(GlobalLock(memory), text, std::strlen(text) + 1);
    GlobalUnlock(memory);
    ASSERT_TRUE(SetClipboardData(CF_TEXT, memory));
  }
  ASSERT_TRUE(CloseClipboard());
}

class BlobPaste : public FieldValues {
 protected:
  void SetUp() override {
    FieldValues::SetUp();
    // One record is enough, as the tests work on record 0 in the buffer.
    openTable(1);
    ASSERT_TRUE(table.records().recRead(record, 0));
  }
  void TearDown() override {
    // What the clipboard holds is freed with it.
    if (OpenClipboard(nullptr)) {
      EmptyClipboard();
      CloseClipboard();
    }
    FieldValues::TearDown();
  }
  // Reads the offset from the buffer, which can differ from the record in the file until it is
  // written.
  int32_t memo() { return get<int32_t>(F_MEMO); }
  int32_t pic() { return get<int32_t>(F_PIC); }
};

TEST_F(BlobPaste, TextFromAFileIsStoredAsPlainText) {
  // 0xB0 0xA1 is 가 in code page 949, the encoding the expected literals use as well. The line
  // break is stored as it is.
  writeBytes("note.txt", {'a', 'b', 0xB0, 0xA1, '\r', '\n', 'z'});
  ASSERT_TRUE(dbPasteText(&table, 0, record, F_MEMO, path("note.txt").c_str())) << message();
  uint16_t kind = 0;
  EXPECT_EQ(blobText(table, memo(), &kind), "ab가\r\nz");
  EXPECT_EQ(kind, BLOB_TEXT);
  EXPECT_STREQ(table.values().fldText(record, F_MEMO), "ab가\r\nz");
  EXPECT_TRUE(recflagHas(record, RECFLAG_CHANGED));
}

TEST_F(BlobPaste, RichTextReadsAsItsPlainTextAndAsEmptyWithoutTheEditorLibrary) {
  const char rich[] = "{\\rtf1 {\\b x}\\par y}";
  // The NUL that ends the literal is left out of the blob.
  put<int32_t>(F_MEMO, table.blobs().blobNew(BLOB_RICH_TEXT, rich, static_cast<int32_t>(sizeof rich - 1)));
  ASSERT_NE(memo(), 0);
  EXPECT_STREQ(table.values().fldText(record, F_MEMO), "x\r\ny");
  // Setting the converter returns the one before it, which is put back below because the setting
  // outlives this call. Without one, rich text reads as empty and not as its raw codes.
  RichTextToPlain before = setRichTextToPlain(nullptr);
  EXPECT_EQ(table.values().fldText(record, F_MEMO).length(), 0);
  setRichTextToPlain(before);
  put<int32_t>(F_MEMO, table.blobs().blobNew(BLOB_OLD, "old", 3));
  EXPECT_STREQ(table.values().fldText(record, F_MEMO), "old");
  // Another type, or no value, has no text.
  put<int32_t>(F_PIC, memo());
  EXPECT_EQ(table.values().fldText(record, F_PIC).length(), 0);
  put<int32_t>(F_MEMO, 0);
  EXPECT_EQ(table.values().fldText(record, F_MEMO).length(), 0);
}

TEST_F(BlobPaste, TextFromTheClipboard) {
  HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  // A known cursor is set first, so that the check after the paste shows it was put back.
  SetCursor(arrow);
  putClipboardText("클립보드 text");
  ASSERT_TRUE(dbPasteText(&table, 0, record, F_MEMO, nullptr)) << message();
  EXPECT_STREQ(table.values().fldText(record, F_MEMO), "클립보드 text");
  EXPECT_EQ(GetCursor(), arrow);
  // The clipboard keeps its text.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(HGLOBAL(GetClipboardData(CF_TEXT)))), "클립보드 text");
  GlobalUnlock(HGLOBAL(GetClipboardData(CF_TEXT)));
  CloseClipboard();
}

TEST_F(BlobPaste, NoTextStoresNothing) {
  putClipboardText(nullptr);
  EXPECT_FALSE(dbPasteText(&table, 0, record, F_MEMO, nullptr));
  writeBytes("empty.txt", {});
  EXPECT_FALSE(dbPasteText(&table, 0, record, F_MEMO, path("empty.txt").c_str()));
  EXPECT_FALSE(dbPasteText(&table, 0, record, F_MEMO, path("missing.txt").c_str()));
  EXPECT_EQ(memo(), 0);
  // The store is not even created by the three failed pastes.
  EXPECT_FALSE(exists("t.ED"));
}

TEST_F(BlobPaste, LoadingATextFileGivesItsBytesUnended) {
  writeBytes("t.txt", {'x', 'y', 'z'});
  int32_t size = 0;
  char* text = dbLoadTextFile(path("t.txt").c_str(), &size);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(size, 3);
  // The bytes have no NUL behind them, so the length must come from size. The buffer belongs to
  // the caller, who frees it with qo_free.
  EXPECT_EQ(std::string(text, 3), "xyz");
  qo_free(text);
  EXPECT_EQ(dbLoadTextFile(path("none.txt").c_str(), &size), nullptr);
  // size still held 3 from the first call, so this shows that a failed load sets it to 0.
  EXPECT_EQ(size, 0);
}

TEST_F(BlobPaste, FieldsOfAnotherTypeAreRefused) {
  EXPECT_FALSE(dbPasteText(&table, 0, record, F_PIC, nullptr));
  EXPECT_EQ(head(), "글 항목이 아닙니다.");
  EXPECT_FALSE(dbPasteImage(&table, 0, record, F_MEMO, nullptr, 0));
  EXPECT_EQ(head(), "그림 항목이 아닙니다.");
  // The table has no field 40, and the number is refused before any field is looked at by it.
  EXPECT_FALSE(dbPasteImage(&table, 0, record, 40, nullptr, 0));
  EXPECT_EQ(head(), "항목 번호가 이상합니다.");
  EXPECT_FALSE(dbPasteText(nullptr, 0, record, F_MEMO, nullptr));
  EXPECT_EQ(head(), "Table handle이 없습니다.");
}

TEST_F(BlobPaste, APictureFileIsCopiedIntoTheStore) {
  writeBytes("pic.bmp", smallBmp());
  // A relative name is taken from the table's folder.
  ASSERT_TRUE(dbPasteImage(&table, 0, record, F_PIC, "pic.bmp", 0)) << message();
  uint16_t kind = 0;
  std::string stored = blobText(table, pic(), &kind);
  EXPECT_EQ(kind, BLOB_IMAGE);
  std::vector<unsigned char> file = smallBmp();
  // The 14 bytes of file header are not stored, which leaves 40 + 16 = 56 bytes.
  EXPECT_EQ(stored, std::string(file.begin() + 14, file.end()));
  cImage picture = table.values().fldImage(record, F_PIC);
  EXPECT_EQ(picture.width(), 2);
  EXPECT_EQ(picture.height(), 2);
  EXPECT_EQ(picture.dataSize(), 56);
}

TEST_F(BlobPaste, ALinkedPictureKeepsTheFileName) {
  writeBytes("pic.bmp", smallBmp());
  ASSERT_TRUE(dbPasteImage(&table, 0, record, F_PIC, "pic.bmp", 1)) << message();
  uint16_t kind = 0;
  // The name is stored as it was given, without the folder.
  EXPECT_EQ(blobText(table, pic(), &kind), "pic.bmp");
  EXPECT_EQ(kind, BLOB_IMAGE_LINK);
  EXPECT_EQ(table.values().fldImage(record, F_PIC).width(), 2);
  // The picture follows the file.
  std::filesystem::remove(path("pic.bmp"));
  EXPECT_TRUE(table.values().fldImage(record, F_PIC).isEmpty());
}

TEST_F(BlobPaste, AnUnreadablePictureStoresNothing) {
  // Five bytes are fewer than the file header alone, so no picture can be read although the first
  // two letters fit.
  writeBytes("bad.bmp", {'B', 'M', 1, 2, 3});
  EXPECT_FALSE(dbPasteImage(&table, 0, record, F_PIC, "bad.bmp", 0));
  EXPECT_FALSE(dbPasteImage(&table, 0, record, F_PIC, "none.bmp", 0));
  EXPECT_EQ(pic(), 0);
}

TEST_F(BlobPaste, APictureFromTheClipboard) {
  std::vector<unsigned char> bmp = smallBmp();
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  // A CF_DIB block is a BMP file without its 14-byte file header, the same form in which the store
  // keeps a picture.
  HGLOBAL memory = GlobalAlloc(GHND, bmp.size() - 14);
  std::memcpy(GlobalLock(memory), bmp.data() + 14, bmp.size() - 14);
  GlobalUnlock(memory);
  SetClipboardData(CF_DIB, memory);
  CloseClipboard();
  ASSERT_TRUE(dbPasteImage(&table, 0, record, F_PIC, nullptr, 0)) << message();
  EXPECT_EQ(blobText(table, pic()), std::string(bmp.begin() + 14, bmp.end()));

  // A bitmap comes before a packed one.
  const uint32_t pixels[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
  HBITMAP bitmap = CreateBitmap(3, 1, 1, 32, pixels);
  ASSERT_TRUE(bitmap);
  // The clipboard is not emptied this time, so it offers both forms. The width of 3 then tells the
  // bitmap from the packed picture, which is 2 wide.
  ASSERT_TRUE(OpenClipboard(nullptr));
  SetClipboardData(CF_BITMAP, bitmap);
  CloseClipboard();
  int32_t first = pic();
  ASSERT_TRUE(dbPasteImage(&table, 0, record, F_PIC, nullptr, 0)) << message();
  EXPECT_NE(pic(), first);
  cImage picture = table.values().fldImage(record, F_PIC);
  ASSERT_EQ(picture.width(), 3);
  // The pixels follow the 40 bytes of header. They keep four bytes each, lowest byte first:
  // 0x00FF0000 becomes 0, 0, 255, 0.
  const unsigned char* row = static_cast<const unsigned char*>(picture.dib()) + 40;
  EXPECT_EQ(std::vector<unsigned char>(row, row + 12),
            (std::vector<unsigned char>{0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0}));
}

TEST_F(BlobPaste, WithoutTheModifyRightNothingIsPasted) {
  // The header is patched with the table closed, and the open below then gives the user the right
  // under test.
  table.close();
  patch("t.yb", 18, {FILESTYLE_OTHERS_OPEN, 0});
  ASSERT_TRUE(dbxSetSupervisorInfo(tablePath().c_str(), "boss", "b")) << message();
  qoApp()->setUser("kim", "");
  ASSERT_TRUE(table.open(tablePath().c_str())) << message();
  ASSERT_EQ(table.userRight(), RIGHT_OPEN);
  writeBytes("a.txt", {'a'});
  EXPECT_FALSE(dbPasteText(&table, 0, record, F_MEMO, path("a.txt").c_str()));
  EXPECT_EQ(head(), "자료를 수정할 수 있는 권한이 없습니다.");
  // Otherwise the first paste's message could pass for the second's.
  qoErrorClear();
  // There is no a.bmp, yet the message is about the right, so the right is checked before the
  // file.
  EXPECT_FALSE(dbPasteImage(&table, 0, record, F_PIC, "a.bmp", 1));
  EXPECT_EQ(head(), "자료를 수정할 수 있는 권한이 없습니다.");
  EXPECT_EQ(memo(), 0);
  EXPECT_FALSE(exists("t.ED"));
}

TEST_F(BlobPaste, AReplacedValueFreesTheOldBlobUnlessTheStoredRecordHoldsIt) {
  writeBytes("a.txt", {'a'});
  writeBytes("b.txt", {'b'});
  // The stored record holds the first value.
  ASSERT_TRUE(dbPasteText(&table, 0, record, F_MEMO, path("a.txt").c_str()));
  int32_t stored = memo();
  // From here on the record in the file names the first blob, so the next paste must leave that
  // blob alone.
  ASSERT_TRUE(table.records().recWriteP(record, 0, 1));
  ASSERT_TRUE(dbPasteText(&table, 0, record, F_MEMO, path("b.txt").c_str()));
  // Only the buffer names this blob, as the record is not written again.
  int32_t pasted = memo();
  // Giving the edit up still finds the stored value.
  EXPECT_EQ(table.blobs().blobSize(stored), 1);
  // A value only the buffer held is freed when it is replaced.
  ASSERT_TRUE(dbPasteText(&table, 0, record, F_MEMO, path("a.txt").c_str()));
  EXPECT_EQ(table.blobs().blobSize(pasted), 0);
  EXPECT_EQ(blobText(table, memo()), "a");
}

// The offset that refuse found in the record, kept for the test to look at afterwards.
int32_t offsetSeen = 0;
// Stands in for the field's validation. It notes the MEMO offset of the record being checked and
// then refuses the value through result.
int refuse(cTable* t, const char*, long, char* record, int* result) {
  std::memcpy(&offsetSeen, record + t->getFld(F_MEMO)->offset, 4);
  *result = 0;
  return 1;
}

TEST_F(BlobPaste, ARefusedPasteLeavesNoUnusedBlob) {
  writeBytes("a.txt", {'a', 'b'});
  field(F_MEMO)->validation = "refuse";
  StandInLanguage language;
  language.condition = refuse;
  // The whole buffer is compared later, so the old offset and the flags must both come back.
  std::vector<char> before = bytesOf(record);
  EXPECT_FALSE(dbPasteText(&table, 0, record, F_MEMO, path("a.txt").c_str()));
  EXPECT_EQ(head(), "항목의 내용이 제한조건에 맞지 않습니다.");
  // Shows that the blob was already stored when the condition ran; without this, the next check
  // would prove nothing about freeing.
  ASSERT_NE(offsetSeen, 0);
  EXPECT_EQ(table.blobs().blobSize(offsetSeen), 0);
  EXPECT_EQ(bytesOf(record), before);
}

// A text and a picture pasted into a record that is then saved: a power
// cut right after the save returned finds both values, the store's bytes
// having gone to the disk before the record that names them.
TEST_F(BlobPaste, APowerCutRightAfterTheSaveFindsThePastedValues) {
  writeBytes("a.txt", {'a'});
  ASSERT_TRUE(dbPasteText(&table, 0, record, F_MEMO, path("a.txt").c_str()));
  // This first save creates t.ED, which the disk images below need as a starting state.
  ASSERT_EQ(table.records().recUpdate(record, 0, nullptr), 1) << message();
  writeBytes("b.txt", {'b', 'c'});
  writeBytes("p.bmp", smallBmp());
  std::vector<DiskImages::Cut> cuts;
  {
    DiskImages disk({{"t.yb", bytes("t.yb")}, {"t.ED", bytes("t.ED")}}, "t.yb");
    ASSERT_TRUE(dbPasteText(&table, 0, record, F_MEMO, path("b.txt").c_str())) << message();
    ASSERT_TRUE(dbPasteImage(&table, 0, record, F_PIC, path("p.bmp").c_str(), 0)) << message();
    ASSERT_EQ(table.records().recUpdate(record, 0, nullptr), 1) << message();
    // The save is counted as returned before the cut is taken, so the last cut stands for a power
    // loss after the caller was told of success.
    ++disk.returned;
    disk.cutAfterReturn();
    // Taken out before the block ends, as disk is gone after it.
    cuts = std::move(disk.cuts);
  }
  // The table must be closed before its files are replaced by those of the cut.
  table.close();
  ASSERT_FALSE(cuts.empty());
  for (const auto& [name, content] : cuts.back().files) writeBytes(name, content);
  ASSERT_TRUE(table.open(tablePath().c_str())) << message();
  ASSERT_TRUE(table.records().recRead(record, 0));
  // The new text, not the "a" saved first, has to be there.
  EXPECT_EQ(blobText(table, memo()), "bc");
  cImage picture = table.values().fldImage(record, F_PIC);
  EXPECT_EQ(picture.width(), 2);
  EXPECT_EQ(picture.height(), 2);
}

}  // namespace
