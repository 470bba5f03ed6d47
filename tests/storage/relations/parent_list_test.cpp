// The parent list item of a table dictionary in its three stored forms,
// written back in the current form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error_state.h"
#include "storage/relations/parent_list.h"

namespace {

// Bytes builds a stored list by hand through chained appends, so each test spells out the exact
// layout that fromBytes reads or toBytes must produce. Lists that were read are flattened by
// describe into one string, and refusals are compared by the first line of the pending error
// message.
struct Bytes {
  std::vector<unsigned char> b;
  Bytes& text(const std::string& t) {
    b.insert(b.end(), t.begin(), t.end());
    return *this;
  }
  Bytes& i16(int v) {
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
    return *this;
  }
  // Low half first, and i16 puts the low byte first, so 110 is stored as 6E 00 00 00.
  Bytes& i32(int v) { return i16(v & 0xFFFF).i16((v >> 16) & 0xFFFF); }
  Bytes& zeros(size_t n) {
    b.insert(b.end(), n, 0);
    return *this;
  }
  const char* data() const { return reinterpret_cast<const char*>(b.data()); }
  int size() const { return static_cast<int>(b.size()); }
};

std::string describe(const cParentList& list) {
  std::string out;
  for (int i = 0; i < list.count(); ++i) {
    const cParentItem* item = list.item(i);
    out += std::string(item->name.data() ? item->name.data() : "") + " " + std::to_string(item->indexNo) + " " +
           std::to_string(item->checkMark);
    for (int k = 0; k < item->linkFields.count(); ++k) out += std::string(" ") + item->linkFields.text(k);
    out += ";";
  }
  return out;
}

std::string messageHead() {
  cString m = qoErrorGetMsg();
  std::string text = m.data() ? m.data() : "";
  // Without a line break find gives npos, and substr then returns the whole message.
  return text.substr(0, text.find('\n'));
}

TEST(ParentList, ReadsEveryStoredForm) {
  Bytes current;
  current.text("PAR").i32(110).i32(2);
  // Name length and name, index number 3, check mark 1, then two link fields, each behind its own
  // length.
  current.i32(4).text("A.YB").i32(3).i32(1).i32(2).i32(2).text("K1").i32(2).text("K2");
  current.i32(4).text("B.YB").i32(0).i32(0).i32(1).i32(1).text("X");
  Bytes named;
  named.text("PARENT").i16(1);
  // Ten zeros pad the six letters of the name to 16 bytes.
  named.text("OLD.YB").zeros(10).i16(5).i16(1).zeros(30).i16(1).i16(4).text("LINK");
  Bytes untagged;
  // This form holds no check mark, so the item is expected to read back with 0.
  untagged.i16(1).i16(5).text("U.YB1").i16(2).i16(2).i16(1).text("a").i16(1).text("b");
  struct Case {
    const Bytes* bytes;
    const char* items;
  };
  const Case cases[] = {
      {&current, "A.YB 3 1 K1 K2;B.YB 0 0 X;"},
      {&named, "OLD.YB 5 1 LINK;"},
      {&untagged, "U.YB1 2 0 a b;"},
  };
  for (const Case& c : cases) {
    cParentList list;
    ASSERT_EQ(list.fromBytes(c.bytes->data(), c.bytes->size()), 1) << c.items;
    EXPECT_EQ(describe(list), c.items);
  }
}

TEST(ParentList, DamagedItemsAreRefusedWhole) {
  Bytes otherVersion;
  otherVersion.text("PAR").i32(111).i32(0);
  Bytes cut;
  // The name claims 40 bytes but only four follow.
  cut.text("PAR").i32(110).i32(1).i32(40).text("A.YB");
  Bytes hugeCount;
  // The count promises over two billion items and the data ends right after it.
  hugeCount.text("PAR").i32(110).i32(0x7FFFFFFF);
  for (const Bytes* bytes : {&otherVersion, &cut, &hugeCount}) {
    cParentList list;
    // Clearing first keeps a message from the previous pass from satisfying the check below.
    qoErrorClear();
    EXPECT_EQ(list.fromBytes(bytes->data(), bytes->size()), 0);
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(messageHead(), "어미서류 정보가 없습니다.");
  }
}

TEST(ParentList, WritesTheCurrentFormWithUpperCaseNames) {
  cParentList list;
  cParentItem* item = new cParentItem;
  item->name = "p.yb";
  item->indexNo = 2;
  item->linkFields.append("코드");
  list.append(item);
  std::vector<unsigned char> bytes;
  list.toBytes(bytes);
  Bytes expected;
  // Lengths count bytes, not characters: the two syllables take 4. The check mark, never set
  // above, is written as 0.
  expected.text("PAR").i32(110).i32(1).i32(4).text("P.YB").i32(2).i32(0).i32(1).i32(4).text("코드");
  EXPECT_EQ(bytes, expected.b);
  cParentList again;
  ASSERT_EQ(again.fromBytes(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size())), 1);
  EXPECT_EQ(describe(again), "P.YB 2 0 코드;");
}

}  // namespace
