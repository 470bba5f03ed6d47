/*
 * Writes the side files of older tables byte by byte, lets the current storage take them over, and
 * reads the result back. A .VD or .BD file is built as chains of 512-byte pages with PageFile,
 * laid beside the table t, and taken over by a plain open, which openAndClose does. Dictionary
 * texts are then read with dicText, blob values through the offsets in the raw records. Old .ENV
 * files go another way: the tests call dicConvertFromENV themselves. The rest tries the helpers
 * readPageChain and linesOfBlock directly.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/data_block.h"
#include "storage/dictionary/dictionary.h"
#include "storage/repair/side_file_upgrade.h"
#include "storage/tables/blob_values.h"
#include "tests/storage/open_table_fixture.h"

namespace storage_test {
namespace {

// A file of 512-byte pages {next, used, 506 data bytes}; page 0 is kept
// for a header.
class PageFile {
 public:
  PageFile() : bytes(512, 0) {}
  // The content as a chain of new pages; its first page.
  int32_t chain(const std::string& content) {
    // Pages are only ever added at the end, so the chain starts at the present page count, and a
    // chain's pages lie side by side. The 1205 bytes of the long procedure take three pages: 506,
    // 506 and 193.
    int32_t first = pages();
    size_t at = 0;
    do {
      int32_t page = pages();
      bytes.resize(bytes.size() + 512, 0);
      size_t used = std::min<size_t>(506, content.size() - at);
      // The last page also names a page after it, so the next number does not end a chain.
      put32(page * 512, page + 1);
      bytes[static_cast<size_t>(page) * 512 + 4] = static_cast<unsigned char>(used);
      bytes[static_cast<size_t>(page) * 512 + 5] = static_cast<unsigned char>(used >> 8);
      std::memcpy(&bytes[static_cast<size_t>(page) * 512 + 6], content.data() + at, used);
      at += used;
      // A page that is not full ends the chain. Content of exactly 506 bytes therefore gets a
      // second page with a used count of 0.
      if (used < 506) break;
    } while (true);
    return first;
  }
  int32_t pages() const { return static_cast<int32_t>(bytes.size() / 512); }
  void put32(size_t at, int32_t v) {
    for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * k));
  }
  std::vector<unsigned char> bytes;
};

// One directory entry of 46 bytes: first page at 0, kind at 4, name at 6, with zeros after the
// name.
std::string vdEntry(int32_t page, uint16_t kind, const char* name) {
  std::string e(46, 0);
  std::memcpy(&e[0], &page, 4);
  std::memcpy(&e[4], &kind, 2);
  std::memcpy(&e[6], name, std::strlen(name));
  return e;
}

class SideFileUpgrade : public OpenTable {
 protected:
  std::string dicText(const char* name, uint16_t kind) {
    cData data;
    qoErrorStop();
    int ok = dicxGetData(tablePath().c_str(), name, kind, data);
    qoErrorStart();
    return ok ? std::string(data.dataptr()) : "<none>";
  }
  void openAndClose() {
    cTable t;
    ASSERT_EQ(t.open(tablePath().c_str()), 1) << message();
  }
};

TEST_F(SideFileUpgrade, TheOldDictionaryIsCarriedOverOnceAndDeleted) {
  makeTable();
  PageFile vd;
  std::string oldSort = std::string("\x02\x00", 2);
  // A sort item takes 24 bytes, the name from 0 and the order from 17. The items follow a two-byte
  // count, here 2. The order "...321" of A comes back as -1 in "SORT01;A;-1;B;1;".
  auto sortItem = [&](const char* name, const char* order) {
    std::string b(24, 0);
    std::memcpy(&b[0], name, std::strlen(name));
    std::memcpy(&b[17], order, std::strlen(order));
    oldSort += b;
  };
  sortItem("A", "...321");
  sortItem("B", "");
  std::string longProc(1200, 'p');
  // The explicit length 5 keeps the NUL and the four letters behind it, which must not become part
  // of the procedure.
  std::string directory = vdEntry(vd.chain(longProc + std::string("\0junk", 5)), 1, "긴대입문") +
                          vdEntry(vd.chain("N > 1"), 2, "cond") + vdEntry(vd.chain(oldSort), 3, "byAB") +
                          vdEntry(vd.chain("list"), 17, "L") + vdEntry(vd.chain("other"), 5, "skipped");
  // Bytes 10 to 13 of page 0 name the first page of the directory. The directory is chained last
  // because its entries need the first pages of the items.
  vd.put32(10, vd.chain(directory));
  writeBytes("t.VD", vd.bytes);
  openAndClose();
  EXPECT_EQ(dicText("긴대입문", 1), longProc);
  EXPECT_EQ(dicText("cond", 2), "N > 1");
  EXPECT_EQ(dicText("byAB", 3), "SORT01;A;-1;B;1;");
  EXPECT_EQ(dicText("L", 17), "list");
  // An entry of kind 5 is dropped without stopping the others, and the old file still goes.
  EXPECT_EQ(dicText("skipped", 5), "<none>");
  EXPECT_FALSE(exists("t.VD"));
  // With a dictionary there, an old one is left alone.
  writeBytes("t.VD", vd.bytes);
  // The text is changed first, so a second carrying over would show up as the old 1200 letters.
  ASSERT_EQ(dicSetProc(tablePath().c_str(), "긴대입문", "new"), 1);
  openAndClose();
  EXPECT_TRUE(exists("t.VD"));
  EXPECT_EQ(dicText("긴대입문", 1), "new");
}

// Old macros are carried over by the storage itself: a table opened before
// the language is started (as here) loses none of them.
TEST_F(SideFileUpgrade, OldMacrosBecomeStoredMacrosWithoutTheLanguage) {
  makeTable();
  // An old action is 102 bytes, 21 for the name and 81 for the parameter.
  auto action = [](const std::string& name, const std::string& param) {
    std::string a(102, 0);
    std::memcpy(&a[0], name.data(), std::min<size_t>(name.size(), 21));
    std::memcpy(&a[21], param.data(), std::min<size_t>(param.size(), 81));
    return a;
  };
  // Fills the 81 bytes completely, so no NUL ends the parameter and the reader has to stop at the
  // field's width.
  std::string longParam(81, 'p');
  std::string oldMacro = std::string("\x02\x00", 2) + action("SelectIf", "N > 1") + action("Macro", longParam);
  std::string none = std::string("\x00\x00", 2);
  PageFile vd;
  std::string directory = vdEntry(vd.chain(oldMacro), 16, "모음") + vdEntry(vd.chain(none), 16, "empty");
  vd.put32(10, vd.chain(directory));
  writeBytes("t.VD", vd.bytes);
  openAndClose();
  cData data;
  ASSERT_EQ(dicxGetData(tablePath().c_str(), "모음", 16, data), 1) << message();
  // A stored text is a four-byte length and then its bytes. Only the lowest length byte is set,
  // which is enough for the 81 letters used here.
  auto text = [](const std::string& t) {
    std::string b(4, 0);
    b[0] = static_cast<char>(t.size());
    return b + t;
  };
  std::string zero(4, 0);
  std::string expected = std::string("MACRO\x82\x00\x00\x00\x02\x00\x00\x00", 13) + text("SelectIf") + text("N > 1") +
                         zero + zero + zero + text("Macro") + text(longParam) + zero + zero + zero;
  // The dictionary hands an item back with a NUL after it.
  EXPECT_EQ(std::string(data.dataptr(), static_cast<size_t>(data.size())), expected + std::string(1, '\0'));
  qoErrorStop();
  // A macro with no actions leaves no item behind.
  EXPECT_EQ(dicxGetData(tablePath().c_str(), "empty", 16, data), 0);
  qoErrorStart();
  EXPECT_FALSE(exists("t.VD"));
}

TEST_F(SideFileUpgrade, ChainsThatLeaveTheFileOrRunInACircleAreNotRead) {
  PageFile f;
  // 1000 bytes make two pages, 506 and 494.
  int32_t first = f.chain(std::string(1000, 'c'));
  writeBytes("x.VD", f.bytes);
  std::string out;
  ASSERT_TRUE(readPageChain(path("x.VD"), first, out));
  EXPECT_EQ(out, std::string(1000, 'c'));
  // The first page (full, so the chain goes on) points at itself.
  f.put32(static_cast<size_t>(first) * 512, first);
  writeBytes("x.VD", f.bytes);
  EXPECT_FALSE(readPageChain(path("x.VD"), first, out));
  // The file has only pages 0 to 2, so page 99 lies outside it.
  EXPECT_FALSE(readPageChain(path("x.VD"), 99, out));
}

TEST_F(SideFileUpgrade, OldBlobValuesMoveIntoTheBlobStore) {
  cFldList list;
  addField(list, "N", TYPE_INT);
  addField(list, "MEMO", TYPE_TEXT);
  addField(list, "PIC", TYPE_IMAGE);
  makeTableOf(list);
  PageFile bd;
  // The first 14 bytes are dropped on the way into the store, which leaves "pixels". The third
  // chain has nothing but those 14 bytes, so its field ends as 0.
  std::string bitmap = std::string(14, 'H') + "pixels";
  int32_t memo = bd.chain("hello"), pic = bd.chain(bitmap), small = bd.chain(std::string(14, 'h'));
  writeBytes("t.BD", bd.bytes);
  appendRecords(3);
  // MEMO lies at offset 9 of a record and PIC at 13. Before the upgrade they hold page numbers of
  // t.BD, afterwards offsets into the blob store.
  patch("t.yb", static_cast<size_t>(dataStart + 9), le32(memo));
  patch("t.yb", static_cast<size_t>(dataStart + 13), le32(pic));
  patch("t.yb", static_cast<size_t>(dataStart + recordSize + 13), le32(small));
  openAndClose();
  EXPECT_FALSE(exists("t.BD"));
  cTable t;
  ASSERT_EQ(t._OpenStructure(tablePath().c_str(), 0x0001), 1);
  auto blob = [&](size_t at) {
    cBlobData data;
    int32_t offset = i32(bytes("t.yb"), at);
    if (!offset || !t.blobs().blobRead(offset, data)) return std::string("<none>");
    return std::string(data.value.dataptr(), static_cast<size_t>(data.value.size()));
  };
  EXPECT_EQ(blob(static_cast<size_t>(dataStart + 9)), "hello");
  EXPECT_EQ(blob(static_cast<size_t>(dataStart + 13)), "pixels");
  EXPECT_EQ(i32(bytes("t.yb"), static_cast<size_t>(dataStart + recordSize + 13)), 0);
}

TEST_F(SideFileUpgrade, ATableWithoutBlobFieldsKeepsItsOldBlobFile) {
  cFldList list;
  addField(list, "N", TYPE_INT);
  makeTableOf(list);
  writeBytes("t.BD", std::vector<unsigned char>(512, 7));
  openAndClose();
  EXPECT_EQ(bytes("t.BD"), std::vector<unsigned char>(512, 7));
}

// The block is cut into rows of the given width, and a full row ends with a line break. In
// "abcde", CR, "xyz" with width 5, the second row begins with the CR, so it gives an empty line
// and its "xyz" is lost. Blanks at the end of the block go, while those inside a full first row
// stay.
TEST(SideFileLines, BlocksBecomeLines) {
  struct Case {
    std::string block;
    int width;
    std::string text;
  } cases[] = {
      {"ab   cd      ", 5, "ab   \r\ncd"},
      {"abcde\rxyz   ", 5, "abcde\r\n\r\n"},
      {"     \n\t ", 4, ""},
      {"if x\r   한글", 4, "if x\r\n\r\n한글\r\n"},
      {"full", 4, "full\r\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(linesOfBlock(c.block.data(), static_cast<int>(c.block.size()), c.width), c.text) << c.block;
}

TEST_F(SideFileUpgrade, EnvironmentFilesOfBothLayouts) {
  makeTable();
  // Layout B: five unnamed conditions and procedures.
  std::vector<unsigned char> b(3004 + 5 * 720, ' ');
  b[0] = 203;
  auto text = [&](std::vector<unsigned char>& file, size_t at, const std::string& s) {
    std::memcpy(&file[at], s.data(), s.size());
  };
  // Conditions start at 1114 with 150 bytes each and are named by their number from 1, so the slot
  // at 1114 + 150 becomes "2".
  text(b, 1114 + 150, "N > 5");
  // Starts 50 bytes into the fifth condition. The blank first row is kept as 50 spaces and a line
  // break.
  text(b, 1114 + 4 * 150 + 50, "이름 = \"한\"");
  text(b, 2164, "N = 1");
  text(b, 3004 + 2 * 720, "N = N + 1");
  writeBytes("old.ENV", b);
  std::filesystem::remove(path("t.DIC"));
  // No old.yb exists; its path only leads to the old.ENV beside it.
  dicConvertFromENV(path("old.yb").c_str(), tablePath().c_str());
  EXPECT_EQ(dicText("2", 2), "N > 5");
  EXPECT_EQ(dicText("5", 2), std::string(50, ' ') + "\r\n이름 = \"한\"");
  EXPECT_EQ(dicText("1", 2), "<none>");
  EXPECT_EQ(dicText("3", 1), "N = N + 1");
  EXPECT_TRUE(exists("old.ENV"));
  // Layout A with names and side files, into a table without a dictionary.
  std::filesystem::remove(path("t.DIC"));
  std::vector<unsigned char> a(8832 + 9 * 750, 0);
  a[0] = 206;
  text(a, 6072, "big");
  // Here 30 bytes of name come before each text.
  text(a, 6072 + 30, "N > 9");
  text(a, 8832 + 750, "");
  text(a, 8832 + 750 + 30, "N = 2");
  writeBytes("old.ENV", a);
  // The 32 leading bytes are not part of the text, which becomes procedure "13" with each CR
  // turned into CR LF.
  std::vector<unsigned char> side(32, 0);
  std::string body = "a = 1\rb = 2\r";
  side.insert(side.end(), body.begin(), body.end());
  writeBytes("old.AS3", side);
  dicConvertFromENV(path("old.yb").c_str(), tablePath().c_str());
  EXPECT_EQ(dicText("big", 2), "N > 9");
  EXPECT_EQ(dicText("2", 1), "N = 2");
  EXPECT_EQ(dicText("13", 1), "a = 1\r\nb = 2\r\n");
}

}  // namespace
}  // namespace storage_test
