// The named lists at the end of a form document: their layout, the order
// they turn round in, and what a damaged list leaves.
#include <gtest/gtest.h>

#include <string>

#include "core/buffer.h"
#include "core/error_state.h"
#include "forms/form_file_bytes.h"
#include "forms/form_file_lists.h"
#include "language/actions/macro.h"
#include "language/actions/menu.h"
#include "language/code/procedures.h"
#include "language/code/stored_bytes.h"
#include "platform/testkit/message_boxes.h"
#include "tests/forms/form_bytes_builder.h"
#include "tests/support/error_text.h"

namespace {

using qotest::FormBytes;

// Builds the string from pointer and length, so zero bytes inside the stream, such as the high
// bytes of a small 32-bit count, do not end it early.
std::string written(const cByteWriter& out) {
  return std::string(reinterpret_cast<const char*>(out.bytes().data()), out.bytes().size());
}

// Pins the layout shared by the lists: a 32-bit count, then for each entry a 32-bit length with
// the name and a 32-bit length with the content, without terminators. The writer goes from the
// last entry to the first and the reader appends in file order, so one save and load reverses a
// list and a second one restores it.
TEST(FormFileLists, EntriesAreWrittenLastFirstWithTheirLengths) {
  cProcList procs;
  procs.add("first", "a = 1");
  procs.add("둘째", "b = 2;");
  cByteWriter out;
  writeFormProcs(out, procs);
  std::string want = FormBytes().i32(2).text32("둘째").text32("b = 2;").text32("first").text32("a = 1").bytes();
  EXPECT_EQ(written(out), want);

  cFormBytes in(out.bytes().data(), out.bytes().size());
  cProcList back;
  ASSERT_TRUE(readFormProcs(in, back));
  // Nothing may be left over: the next list of a document starts at the byte where this one ends.
  EXPECT_EQ(in.left(), 0u);
  ASSERT_EQ(back.count(), 2);
  // Read in file order: the list has turned round.
  EXPECT_STREQ(back.name(0), "둘째");
  EXPECT_STREQ(back.name(1), "first");
  cString code;
  back.code("first", code);
  EXPECT_EQ(str(code), "a = 1");
}

// Three lists stand in one stream with no mark between them, so they must be read in the order
// they were written: macros, menus, buffers. A reader that takes a byte too many or too few makes
// the next one start at a wrong count.
TEST(FormFileLists, MacrosMenusAndBuffersGoThroughTheirOwnBuffers) {
  cMacro macro;
  macro.append(new cAction("recGoTo", "-1"));
  macro.append(new cAction("Close", ""));
  cMacroList macros;
  macros.add("M1", macro);
  cMenu menu;
  cMenuItem* entry = new cMenuItem;
  entry->caption = "열기";
  entry->action = cAction("Close", "");
  menu.append(entry);
  cMenuList menus;
  menus.add("MENU", menu);
  cBufferList buffers;
  cBuffer bytes(3);
  // The zero in the middle shows that buffer contents are carried by size and not as C text.
  bytes.copy("x\0y", 3);
  buffers.add("B", bytes);

  cByteWriter out;
  writeFormMacros(out, macros);
  writeFormMenus(out, menus);
  writeFormBuffers(out, buffers);
  cBuffer macroBuffer;
  macro.toBuffer(macroBuffer);
  std::string macroBytes(static_cast<char*>(macroBuffer), macroBuffer.size());
  // The prefix is 4 bytes of count, 4 of name length, 2 for "M1" and 4 of content length, 14 in
  // all, followed by exactly what the macro's own toBuffer gives.
  EXPECT_EQ(written(out).substr(0, 4 + 4 + 2 + 4 + macroBytes.size()),
            FormBytes().i32(1).text32("M1").text32(macroBytes).bytes());

  cFormBytes in(out.bytes().data(), out.bytes().size());
  cMacroList macrosBack;
  cMenuList menusBack;
  cBufferList buffersBack;
  ASSERT_TRUE(readFormMacros(in, macrosBack));
  ASSERT_TRUE(readFormMenus(in, menusBack));
  ASSERT_TRUE(readFormBuffers(in, buffersBack));
  cMacro m;
  ASSERT_EQ(macrosBack.item("M1", m), 1);
  ASSERT_EQ(m.count(), 2);
  EXPECT_EQ(str(m.item(0)->name()), "recGoTo");
  EXPECT_EQ(str(m.item(0)->param()), "-1");
  cMenu mn;
  ASSERT_EQ(menusBack.item("MENU", mn), 1);
  ASSERT_EQ(mn.count(), 1);
  EXPECT_EQ(str(mn.item(0)->caption), "열기");
  cBuffer b;
  ASSERT_EQ(buffersBack.buffer("B", b), 1);
  EXPECT_EQ(std::string(static_cast<char*>(b), b.size()), std::string("x\0y", 3));
}

// The content's length is known before it is parsed, so the reader can drop BAD, step over its
// bytes and still find GOOD. A content that does not parse is therefore no damage to the list, and
// the result stays true.
TEST(FormFileLists, AMenuThatDoesNotParseIsSkippedWithABox) {
  qoplat::testkit::MessageBoxRecorder boxes;
  cMenu good;
  cMenuItem* entry = new cMenuItem;
  entry->caption = "ok";
  good.append(entry);
  cBuffer goodBuffer;
  good.toBuffer(goodBuffer);
  std::string goodBytes(static_cast<char*>(goodBuffer), goodBuffer.size());
  FormBytes list = FormBytes().i32(2).text32("BAD").text32("not a menu").text32("GOOD").text32(goodBytes);
  cFormBytes in(list.data(), list.size());
  cMenuList menus;
  EXPECT_TRUE(readFormMenus(in, menus));
  ASSERT_EQ(menus.count(), 1);
  EXPECT_STREQ(menus.name(0), "GOOD");
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "Canceled to read the information of menu 'BAD' because of invalid data.");
}

// A list that breaks off gives false, yet the entries read whole before the break stay. In the cut
// case the count is 2 and A with x is complete, then a name of 5 bytes is announced with only 2
// there: one entry is kept. With the huge count the end of the bytes must stop the loop, so the
// count cannot be trusted as a size to reserve.
TEST(FormFileLists, DamagedListsStopWhereTheyAreDamaged) {
  struct Case {
    const char* what;
    std::string bytes;
    int kept;
  };
  const Case cases[] = {
      {"count only", FormBytes().i32(3).bytes(), 0},
      {"negative count", FormBytes().i32(-1).bytes(), 0},
      {"cut in the second name", FormBytes().i32(2).text32("A").text32("x").i32(5).str("AB").bytes(), 1},
      {"content longer than the rest", FormBytes().i32(1).text32("A").i32(1000).str("x").bytes(), 0},
      {"negative length", FormBytes().i32(1).i32(-4).bytes(), 0},
      {"huge count, one entry", FormBytes().i32(0x7FFFFFFF).text32("A").text32("x").bytes(), 1},
      {"nothing at all", "", 0},
  };
  for (const Case& c : cases) {
    cFormBytes in(c.bytes.data(), c.bytes.size());
    cProcList procs;
    EXPECT_FALSE(readFormProcs(in, procs)) << c.what;
    EXPECT_EQ(procs.count(), c.kept) << c.what;
  }
}

// The content "orphan" has to be read although its entry is dropped, or its length would be taken
// for the next name's. The error state is cleared first so that the last check sees only what this
// read reports.
TEST(FormFileLists, EntriesWithoutANameAreLeftOutQuietly) {
  qoErrorClear();
  FormBytes list = FormBytes().i32(2).text32("").text32("orphan").text32("P").text32("x = 1");
  cFormBytes in(list.data(), list.size());
  cProcList procs;
  EXPECT_TRUE(readFormProcs(in, procs));
  ASSERT_EQ(procs.count(), 1);
  EXPECT_STREQ(procs.name(0), "P");
  EXPECT_EQ(message(), "");
}

// A read that fails leaves the offset where it was, so the caller can still skip or try another
// kind of read from the same place.
TEST(FormFileBytes, TextsAndBlocksNeverReachPastTheEnd) {
  FormBytes b = FormBytes().text16("abc").i16(-2).i16(50).str("short");
  cFormBytes in(b.data(), b.size());
  cString text;
  ASSERT_TRUE(in.getText16(text));
  EXPECT_EQ(str(text), "abc");
  size_t at = in.offset();
  EXPECT_FALSE(in.getText16(text));  // negative length
  EXPECT_EQ(in.offset(), at);
  ASSERT_TRUE(in.skip(2));
  EXPECT_FALSE(in.getText16(text));  // 50 bytes announced, 5 there
  EXPECT_EQ(in.offset(), at + 2);
  cData block;
  // Still at the 50, with 7 bytes left: the four bytes taken as a length, the 50 and "sh",
  // announce far more than the 3 that follow.
  EXPECT_FALSE(in.getBlock32(block));
  EXPECT_FALSE(in.skip(100));
  FormBytes empty = FormBytes().i16(0).i32(0);
  cFormBytes in2(empty.data(), empty.size());
  // An old value shows that a text of length 0 counts as read and empties the target, unlike a
  // failed read.
  text = "old";
  ASSERT_TRUE(in2.getText16(text));
  EXPECT_TRUE(text.isBlank());
  ASSERT_TRUE(in2.getBlock32(block));
  EXPECT_EQ(block.size(), 0);
}

}  // namespace
