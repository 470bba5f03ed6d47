/*
 * Exercises the owned byte blocks, the named list that holds copies of them, and the tokenizer
 * that cuts text at delimiter bytes. bufferOf, bytesOf and pieces turn blocks and tokens into
 * values that can be compared with plain strings. The list tests also read the shared error state,
 * so they clear it before the calls whose message text they compare. Ownership is the thread
 * through the rest: copies get their own block, moved pointers change owner, and copied tokenizers
 * go on sharing one position.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/buffer.h"
#include "core/data_block.h"
#include "core/error_state.h"
#include "core/token.h"
#include "tests/support/error_text.h"

namespace {

// The size has to be set by the constructor first, because copy fills the block that is there and
// does not enlarge it.
cBuffer bufferOf(const char* bytes, int n) {
  cBuffer b(n);
  b.copy(bytes, n);
  return b;
}

// Passing the size keeps embedded zero bytes and needs no terminator after the block.
std::string bytesOf(const cBuffer& b) { return std::string(static_cast<char*>(b), b.size()); }

TEST(Buffer, CopyOutPastTheEndGivesZeros) {
  cBuffer b = bufferOf("abcdef", 6);
  char target[4];
  EXPECT_EQ(b.copyOut(target, 4), 1);
  EXPECT_EQ(std::string(target, 4), "abcd");
  EXPECT_EQ(b.offset(), 4);
  // The x bytes prove that the zeros seen next were written by copyOut and were not there before.
  std::memset(target, 'x', 4);
  // Two bytes are left at offset 4 and four are asked for. The read is not cut short to "ef": it
  // returns 0, zeroes the whole target and still moves the offset by the requested 4, to 8, past
  // the 6 bytes of the block.
  EXPECT_EQ(b.copyOut(target, 4), 0);
  EXPECT_EQ(std::string(target, 4), std::string(4, '\0'));
  EXPECT_EQ(b.offset(), 8);
  EXPECT_EQ(b.copyOut(target, 1), 0);
  EXPECT_EQ(b.setOffset(2), 2);
  // Both setters return the new offset, so 2 + 3 gives 5, the last byte of the block.
  EXPECT_EQ(b.addOffset(3), 5);
  EXPECT_EQ(*b.pointer(), 'f');
  EXPECT_EQ(b.copyOut(target, 1), 1);
  EXPECT_EQ(target[0], 'f');
  b.setOffset(-1);
  EXPECT_EQ(b.copyOut(target, 1), 0);
}

TEST(Buffer, CopiesTakeTheBlockNotTheName) {
  cBuffer a = bufferOf("xyz", 3);
  a.setName("a");
  a.setOffset(2);
  cBuffer b(a);
  EXPECT_EQ(bytesOf(b), "xyz");
  EXPECT_TRUE(b.name().isBlank());
  EXPECT_EQ(b.offset(), 0);
  EXPECT_NE(static_cast<char*>(b), static_cast<char*>(a));
  cBuffer c = bufferOf("12345", 5);
  c.setOffset(4);
  // The offset of 4 outlives the assignment although the new block has 3 bytes, so set the offset
  // again before reading from a buffer that was assigned to.
  c = a;
  EXPECT_EQ(bytesOf(c), "xyz");
  EXPECT_EQ(c.offset(), 4);  // the offset stays
  // Self-assignment must not release the block before it has been copied from.
  c = c;
  EXPECT_EQ(bytesOf(c), "xyz");
  // Six bytes are offered to a 3-byte block; the return value is the count really stored.
  EXPECT_EQ(c.copy("abcdef", 6), 3);
  EXPECT_EQ(bytesOf(c), "abc");
}

TEST(Buffer, Alloc) {
  cBuffer b;
  EXPECT_EQ(b.size(), 0);
  EXPECT_EQ(static_cast<char*>(b), nullptr);
  EXPECT_EQ(b.alloc(16), 1);
  EXPECT_EQ(b.size(), 16);
  b.setOffset(5);
  // The two-argument form multiplies count by unit size, here 100 * 1000, and leaves the offset
  // alone.
  EXPECT_EQ(b.alloc(100, 1000), 1);
  EXPECT_EQ(b.size(), 100000);
  EXPECT_EQ(b.offset(), 5);
  // A second factor of 0 counts as 1, so the size is 100 and not 0.
  EXPECT_EQ(b.alloc(100, 0), 1);
  EXPECT_EQ(b.size(), 100);
  cBuffer counted(10, 3);
  EXPECT_EQ(counted.size(), 30);
  // A failed alloc is not a no-op: the 100 bytes held before are gone as well.
  EXPECT_EQ(b.alloc(-1), 0);
  EXPECT_EQ(b.size(), 0);
  b.alloc(8);
  b.setOffset(3);
  // Unlike alloc, free_mem also takes the offset back to 0.
  b.free_mem();
  EXPECT_EQ(b.size(), 0);
  EXPECT_EQ(b.offset(), 0);
}

TEST(BufferList, NamesFromTheLastEntry) {
  qoErrorClear();
  cBufferList list;
  cBuffer one = bufferOf("one", 3), two = bufferOf("two", 3), target;
  EXPECT_EQ(list.add("x", one), 1);
  // add does not look for an existing name, so duplicates pile up; lookup and removal by name both
  // pick the latest one.
  EXPECT_EQ(list.add("x", two), 1);
  EXPECT_EQ(list.count(), 2);
  EXPECT_EQ(list.buffer("x", target), 1);
  EXPECT_EQ(bytesOf(target), "two");
  EXPECT_EQ(list.remove("x"), 1);  // the later one goes first
  EXPECT_EQ(list.buffer("x", target), 1);
  EXPECT_EQ(bytesOf(target), "one");
  EXPECT_STREQ(list.name(0), "x");
  EXPECT_EQ(list.name(1), nullptr);
  EXPECT_EQ(list.buffer("X", target), 0);  // names are case-sensitive
  EXPECT_EQ(str(qoErrorGetMsg()), "Specified buffer 'X' does not exist.");
  qoErrorClear();
  EXPECT_EQ(list.remove("y"), 0);
  EXPECT_EQ(str(qoErrorGetMsg()), "Specified buffer 'y' does not exist.");
}

TEST(BufferList, ChangeReplacesOrAdds) {
  cBufferList list;
  cBuffer one = bufferOf("one", 3), two = bufferOf("second", 6), target;
  // change returns 1 whether it adds a missing name or replaces a present one; the count tells the
  // two apart.
  EXPECT_EQ(list.change("a", one), 1);
  EXPECT_EQ(list.count(), 1);
  EXPECT_EQ(list.change("a", two), 1);
  EXPECT_EQ(list.count(), 1);
  list.buffer("a", target);
  EXPECT_EQ(bytesOf(target), "second");
  one.copy("ONE", 3);  // the list holds a copy
  list.add("b", one);
  // Positions count from 0 in the order of adding, so "b" is entry 1.
  EXPECT_EQ(list.buffer(1, target), 1);
  EXPECT_EQ(bytesOf(target), "ONE");
  EXPECT_EQ(list.buffer(5, target), 1);  // outside: the target is emptied
  EXPECT_EQ(target.size(), 0);
  list.removeAll();
  EXPECT_EQ(list.count(), 0);
}

TEST(BufferList, NamelessBuffers) {
  cBufferList list;
  cBuffer b = bufferOf("b", 1);
  // The cast gives both list elements the type const char*, without which the loop could not
  // deduce one element type.
  for (const char* name : {static_cast<const char*>(nullptr), ""}) {
    // Clearing before each call makes sure the message compared comes from that call and not from
    // the one before.
    qoErrorClear();
    EXPECT_EQ(list.add(name, b), 0);
    EXPECT_EQ(str(qoErrorGetMsg()), "Buffer name is not specified.");
    qoErrorClear();
    EXPECT_EQ(list.buffer(name, b), 0);
    EXPECT_EQ(str(qoErrorGetMsg()), "Buffer name is not specified.");
    qoErrorClear();
    EXPECT_EQ(list.remove(name), 0);
    EXPECT_EQ(str(qoErrorGetMsg()), "Buffer name is not specified.");
  }
  EXPECT_EQ(list.count(), 0);
}

TEST(Data, CopiesAndTransfers) {
  cData a;
  EXPECT_EQ(a.dataptr(), nullptr);
  a.copyIn("hello", 5);
  cData b(a);
  EXPECT_EQ(b.size(), 5);
  EXPECT_NE(b.dataptr(), a.dataptr());
  EXPECT_EQ(std::string(b.dataptr(), 5), "hello");
  b = b;
  EXPECT_EQ(std::string(b.dataptr(), 5), "hello");
  cData empty;
  b = empty;
  EXPECT_EQ(b.size(), 0);
  EXPECT_EQ(b.dataptr(), nullptr);
  b.copyIn(nullptr, 4);
  EXPECT_EQ(b.size(), 0);

  int size = -1;
  // movePtrOut hands the block to the caller and leaves a empty. The caller must then pass it on
  // with movePtrIn or release it with qo_free.
  char* block = a.movePtrOut(&size);
  EXPECT_EQ(size, 5);
  EXPECT_EQ(a.size(), 0);
  EXPECT_EQ(a.dataptr(), nullptr);
  b.movePtrIn(block, 5);  // b owns it now
  EXPECT_EQ(b.dataptr(), block);
  // a gave its block away above, so copying from it empties b.
  b.copyIn(a);
  EXPECT_EQ(b.size(), 0);
  char* raw = static_cast<char*>(qo_malloc(3));
  std::memcpy(raw, "abc", 3);
  b.movePtrIn(raw, 3);
  // The size pointer is optional, and the very block that went in comes out again.
  char* out = b.movePtrOut(nullptr);
  EXPECT_EQ(out, raw);
  qo_free(out);
}

// An empty piece is a pointer to an empty string, not null, so the loop keeps it and stops at the
// real end.
std::vector<std::string> pieces(cToken& token) {
  std::vector<std::string> out;
  for (char* p = token.next(); p; p = token.next()) out.push_back(p);
  return out;
}

using Pieces = std::vector<std::string>;

TEST(Token, Delimiters) {
  cToken t("a,,b", ",");
  // Two delimiters side by side enclose an empty piece, but one at the very end of the text does
  // not open another.
  EXPECT_EQ(pieces(t), (Pieces{"a", "", "b"}));
  EXPECT_EQ(t.next(), nullptr);
  // Each byte of the delimiter string splits by itself; "; " is not one two-byte separator.
  cToken many("a;b c", "; ");
  EXPECT_EQ(pieces(many), (Pieces{"a", "b", "c"}));
  cToken trailing("a,", ",");
  EXPECT_EQ(pieces(trailing), (Pieces{"a"}));
  cToken empty("", ",");
  EXPECT_EQ(empty.next(), nullptr);
  cToken none;
  EXPECT_EQ(none.next(), nullptr);
  // Delimiters are bytes: the trail byte of a character also splits.
  cToken bytes("\xB0\x41" "x", "A");
  EXPECT_EQ(pieces(bytes), (Pieces{"\xB0", "x"}));
}

TEST(Token, LineMode) {
  // In line mode \r\n is a single break, so no empty piece appears between a and b, while \n\n
  // further down does give one.
  cToken lines("a\r\nb\nc", nullptr, true);
  EXPECT_EQ(pieces(lines), (Pieces{"a", "b", "c"}));
  cToken whole("a\r\nb\nc", nullptr);
  EXPECT_EQ(pieces(whole), (Pieces{"a\r\nb\nc"}));
  cToken both("a,b\rc", ",", true);
  EXPECT_EQ(pieces(both), (Pieces{"a", "b", "c"}));
  cToken blankLine("a\n\nb", nullptr, true);
  EXPECT_EQ(pieces(blankLine), (Pieces{"a", "", "b"}));
}

TEST(Token, Trimmed) {
  cToken t(" a , , b ", ",");
  cString piece;
  EXPECT_TRUE(t.nextTrimmedDiscardBlank(piece));
  EXPECT_EQ(str(piece), "a");
  EXPECT_TRUE(t.nextTrimmedDiscardBlank(piece));
  EXPECT_EQ(str(piece), "b");
  EXPECT_FALSE(t.nextTrimmedDiscardBlank(piece));
  EXPECT_TRUE(piece.isBlank());
  cToken u(" x ,  ", ",");
  EXPECT_TRUE(u.nextTrimmed(piece));
  EXPECT_EQ(str(piece), "x");
  // Two blanks follow the comma, so there is a second piece that trims to nothing. The end is told
  // by the return value, not by a blank piece.
  EXPECT_TRUE(u.nextTrimmed(piece));
  EXPECT_TRUE(piece.isBlank());
  EXPECT_FALSE(u.nextTrimmed(piece));
}

TEST(Token, CopiesShareTheCursor) {
  cToken first("a b c d", " ");
  char* piece = nullptr;
  first >> &piece;
  EXPECT_STREQ(piece, "a");
  {
    // The copy advances the position of first too, and its end of life must not take the shared
    // text away.
    cToken copy(first);
    copy >> &piece;
    EXPECT_STREQ(piece, "b");
  }
  first >> &piece;
  EXPECT_STREQ(piece, "c");
  cToken again(first);
  first.set("x y", " ");  // a new text for both
  again >> &piece;
  EXPECT_STREQ(piece, "x");
  first >> &piece;
  EXPECT_STREQ(piece, "y");
  first >> &piece;
  EXPECT_EQ(piece, nullptr);
}

}  // namespace
