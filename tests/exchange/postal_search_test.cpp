// The postal-code search over a post table: what it finds (code and first
// three address parts, letters without case, never the fourth part), the
// record positions it answers, the choice among several matches driven as
// a person would, and the address parts of one record.
#include "exchange/postal_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error_state.h"
#include "core/linked_list.h"
#include "core/messages.h"
#include "platform/controls/dialog.h"
#include "platform/controls/listbox.h"
#include "platform/system/modules.h"
#include "platform/testkit/ui_driver.h"
#include "platform/window/window.h"
#include "post_tables.h"
#include "storage/records/table_records.h"

namespace exchange_test {
namespace {

class PostalSearch : public PostTables {
 protected:
  // The positions and codes a search found, in the list's order.
  std::vector<std::pair<int32_t, std::string>> found(cTable* t, const char* text) {
    // Copies position and code out of each match before the list is freed, since the matches
    // cannot be used after that. A failed search gives an empty result and leaves its message for
    // the caller to check.
    std::vector<std::pair<int32_t, std::string>> out;
    cLL* matches = nullptr;
    if (!zipFindRecords(t, text, &matches)) return out;
    for (int i = 0; i < matches->count(); ++i) {
      const cZipMatch* m = static_cast<const cZipMatch*>(matches->data(i));
      out.emplace_back(m->position, m->zipCode);
    }
    zipFreeMatches(matches);
    return out;
  }
};

using Found = std::vector<std::pair<int32_t, std::string>>;

// The text "특별시 강남구 삼" starts inside the first part and ends inside the third, so it is found only
// if the parts are searched as one line joined by blanks.
TEST_F(PostalSearch, FindsInTheCodeAndFirstThreePartsWithoutCaseButNeverInTheFourth) {
  cTable* post = makePost("ZIP.YB", seoulAndBusan());
  const struct {
    const char* text;
    Found expected;
  } cases[] = {
      {"강남", {{0, "135-080"}, {2, "135-090"}}},
      {"abc", {{3, "100-011"}}},
      {"AbC타", {{3, "100-011"}}},
      {"614-", {{4, "614-010"}}},
      {"특별시 강남구 삼", {{2, "135-090"}}},
      {"부산", {{1, "612-020"}, {4, "614-010"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(found(post, c.text), c.expected) << c.text;

  for (const char* onlyInTheFourth : {"테헤란", "강남빌딩"}) {
    // An empty result alone would not tell a search without matches from another failure, so the
    // message is cleared first and compared.
    qoErrorClear();
    EXPECT_TRUE(found(post, onlyInTheFourth).empty());
    EXPECT_EQ(std::string(qoErrorGetMsg().data()), std::string(kMsgZipAddressNotFound)) << onlyInTheFourth;
  }
}

TEST_F(PostalSearch, AMatchHoldsTheStoredTextsOfItsRecord) {
  cTable* post = makePost("ZIP.YB", seoulAndBusan());
  cLL* matches = nullptr;
  ASSERT_EQ(zipFindRecords(post, "역삼", &matches), 1) << message();
  ASSERT_EQ(matches->count(), 1);
  const cZipMatch& m = *static_cast<const cZipMatch*>(matches->data(0));
  EXPECT_EQ(m.position, 0);
  EXPECT_STREQ(m.zipCode, "135-080");
  EXPECT_STREQ(m.add1, "서울특별시");
  EXPECT_STREQ(m.add2, "강남구");
  EXPECT_STREQ(m.add3, "역삼동");
  EXPECT_STREQ(m.add4, "테헤란로");
  // The line joins the code and all four parts with blanks, so it shows the fourth part although
  // the search ignores it.
  EXPECT_EQ(std::string(zipMatchLine(m).data()), "135-080 서울특별시 강남구 역삼동 테헤란로");
  zipFreeMatches(matches);
}

// A full-width address part fills its slot of 80 bytes and its terminator;
// a Korean character is never split by the search.
TEST_F(PostalSearch, FullPartsFillTheirSlotsAndTheSearchKeepsCharactersWhole) {
  std::string longest(80, 'x');
  // "가" is B0 A1; "각" (B0 A2) would match "\xA1\xB0" across two
  // characters if the search stepped by bytes.
  cTable* post = makePost("ZIP.YB", {{"1234567890123456789", longest, "가가", "b", "", ""}});
  cLL* matches = nullptr;
  // The capitals must find the lower-case x, which also covers the matching without case on a part
  // that fills its slot.
  ASSERT_EQ(zipFindRecords(post, "XXX", &matches), 1) << message();
  const cZipMatch& m = *static_cast<const cZipMatch*>(matches->data(0));
  EXPECT_EQ(std::string(m.add1), longest);
  EXPECT_EQ(std::string(m.zipCode), "1234567890123456789");
  zipFreeMatches(matches);
  qoErrorClear();
  // The name holds the bytes B0 A1 B0 A1, so the sought pair stands at its second and third byte,
  // half in each character.
  EXPECT_TRUE(found(post, "\xA1\xB0").empty());
  EXPECT_EQ(std::string(qoErrorGetMsg().data()), std::string(kMsgZipAddressNotFound));
}

TEST_F(PostalSearch, ATableWithoutAdd4CannotBeSearchedButItsPartsAreRead) {
  cTable* post = makePost("ZIP.YB", seoulAndBusan(), false);
  qoErrorClear();
  EXPECT_TRUE(found(post, "강남").empty());
  std::string said = qoErrorGetMsg().data();
  // The message must begin with the text for a bad field name and end with the field; the five
  // characters taken from its end are the blank and Add4.
  EXPECT_EQ(said.rfind(kMsgBadFieldName, 0), 0u) << said;
  EXPECT_EQ(said.substr(said.size() - 5), " Add4") << said;
  cString text;
  // The address is made of the first three parts, so the missing field does not matter to the
  // getter.
  EXPECT_EQ(zipGetAddress(post, text, 2), 1);
  EXPECT_EQ(std::string(text.data()), "서울특별시 강남구 삼성동");
}

// Positions count from 0, so the five records are 0 to 4 and 5 is the first outside. The text
// starts as "left over" to show that a getter which fails empties it instead of leaving the old
// value.
TEST_F(PostalSearch, TheGettersReadOneRecordAndFailOutsideTheTable) {
  cTable* post = makePost("ZIP.YB", seoulAndBusan());
  using Getter = int (*)(cTable*, cString&, long);
  const struct {
    Getter getter;
    const char* name;
    std::string expected;
  } cases[] = {
      {zipGetAddress, "address", "부산광역시 해운대구 우동"},
      {zipGetAddress1, "add1", "부산광역시"},
      {zipGetAddress2, "add2", "해운대구"},
      {zipGetAddress3, "add3", "우동"},
      {zipGetZipCode, "code", "612-020"},
      {zipGetAreaCode, "area", "051"},
  };
  for (const auto& c : cases) {
    cString text = "left over";
    EXPECT_EQ(c.getter(post, text, 1), 1) << c.name;
    EXPECT_EQ(std::string(text.data()), c.expected) << c.name;
    for (long outside : {-1L, 5L, 100L}) {
      text = "left over";
      EXPECT_EQ(c.getter(post, text, outside), 0) << c.name << " " << outside;
      EXPECT_EQ(text.length(), 0) << c.name << " " << outside;
    }
  }
}

// A deleted record is passed over, and the positions the search answers
// are those the getters read.
TEST_F(PostalSearch, DeletedRecordsAreNotFoundAndPositionsNameTheRecordsTheGettersRead) {
  cTable* post = makePost("ZIP.YB", seoulAndBusan());
  ASSERT_EQ(post->records().recDelete(0L), 1) << message();
  Found seoul = found(post, "강남구");
  ASSERT_EQ(seoul.size(), 1u) << message();
  cString code;
  // Deleting record 0 does not renumber the rest: the remaining match is still position 2, and the
  // getter reads 135-090 there.
  ASSERT_EQ(zipGetZipCode(post, code, seoul[0].first), 1);
  EXPECT_EQ(std::string(code.data()), "135-090");
  qoErrorClear();
  EXPECT_TRUE(found(post, "역삼").empty());
  EXPECT_EQ(std::string(qoErrorGetMsg().data()), std::string(kMsgZipAddressNotFound));
}

class PostalChoice : public PostalSearch {
 protected:
  void SetUp() override {
    PostalSearch::SetUp();
    library = LoadLibraryA("qo.11");
    ASSERT_TRUE(library);
    post = makePost("ZIP.YB", seoulAndBusan());
  }
  void TearDown() override {
    if (library) FreeLibrary(library);
    PostalSearch::TearDown();
  }
  // Reads the lines from the list box itself, in the order shown. LB_GETTEXT is given no buffer
  // size, so a line must stay under 400 bytes; four parts of 80, a code of 19 and four blanks make
  // 343.
  std::vector<std::string> lines(HWND dialog) const {
    std::vector<std::string> out;
    HWND list = GetDlgItem(dialog, 2043);
    int n = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      char line[400] = {};
      SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(line));
      out.push_back(line);
    }
    return out;
  }
  HMODULE library = nullptr;
  cTable* post = nullptr;
  qoplat::testkit::UiDriver ui;
};

TEST_F(PostalChoice, OneMatchIsTheAnswerWithoutAChoice) {
  bool asked = false;
  ui.whenWaiting([&] { asked = true; });
  // The start value -9 is neither a record nor the -1 of a cancelled choice, so a position that
  // was never set shows.
  long position = -9;
  ASSERT_EQ(zipSearchRecord(&position, post, "삼성", nullptr), 1) << message();
  EXPECT_EQ(position, 2);
  EXPECT_FALSE(asked);
}

TEST_F(PostalChoice, SeveralMatchesAreChosenAmongSortedLinesTheFirstSelected) {
  std::vector<std::string> shown;
  int selected = -1;
  char searched[80] = {};
  HWND focus = nullptr, list = nullptr;
  // This runs while the dialog waits for input. What it shows is copied into the locals before
  // Return closes it, and compared only after the search has come back.
  ui.whenWaiting([&] {
    HWND dialog = GetActiveWindow();
    list = GetDlgItem(dialog, 2043);
    shown = lines(dialog);
    selected = static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0));
    GetDlgItemTextA(dialog, 2042, searched, sizeof searched);
    focus = GetFocus();
    ui.writePng(dialog, std::string(QO_TEST_BINARY_DIR) + "/postal_choice.png");
    ui.pressKey(VK_DOWN);
    ui.pressKey(VK_RETURN);
  });
  long position = -9;
  ASSERT_EQ(zipSearchRecord(&position, post, "서울", nullptr), 1) << message();
  // The stored order is 135-080, 135-090, 100-011, so the list has been sorted. A line whose
  // fourth part is empty still ends in the blank before it.
  EXPECT_EQ(shown, (std::vector<std::string>{"100-011 서울특별시 중구 ABC타워 ", "135-080 서울특별시 강남구 역삼동 테헤란로",
                                             "135-090 서울특별시 강남구 삼성동 "}));
  EXPECT_EQ(selected, 0);
  EXPECT_STREQ(searched, "서울");
  EXPECT_EQ(focus, list);
  EXPECT_EQ(position, 0) << "the second line in sorted order is record 0";
}

TEST_F(PostalChoice, ADoubleClickTakesALineAndCancelTakesNoneClearingTheError) {
  ui.whenWaiting([&] {
    HWND list = GetDlgItem(GetActiveWindow(), 2043);
    RECT item{};
    SendMessageA(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
    ui.doubleClick(list, item.left + 5, item.top + 2);
  });
  long position = -9;
  ASSERT_EQ(zipSearchRecord(&position, post, "강남", nullptr), 1) << message();
  EXPECT_EQ(position, 2) << "twice 강남구: 135-080 then 135-090";

  qoErrorSetMsg("left over");
  ui.whenWaiting([&] { ui.pressKey(VK_ESCAPE); });
  // A cancelled choice counts as success: the answer is 1 with position -1, whereas a failed
  // search answers 0. The message set beforehand must be gone as well.
  ASSERT_EQ(zipSearchRecord(&position, post, "강남", nullptr), 1);
  EXPECT_EQ(position, -1);
  EXPECT_FALSE(qoErrorPending());
}

TEST_F(PostalChoice, AnEmptyTextOrNoMatchFailsWithItsMessage) {
  long position = -9;
  // Null and empty text must give the same message. The cast gives both list elements the one type
  // that the loop needs.
  for (const char* empty : {static_cast<const char*>(nullptr), ""}) {
    qoErrorClear();
    EXPECT_EQ(zipSearchRecord(&position, post, empty, nullptr), 0);
    EXPECT_EQ(std::string(qoErrorGetMsg().data()), std::string(kMsgZipNoSearchText));
  }
  qoErrorClear();
  EXPECT_EQ(zipSearchRecord(&position, post, "대전", nullptr), 0);
  EXPECT_EQ(std::string(qoErrorGetMsg().data()), std::string(kMsgZipAddressNotFound));
  // The failed search has also set the position to -1, so the return value is what tells a failure
  // from a cancelled choice.
  EXPECT_EQ(position, -1);
}

}  // namespace
}  // namespace exchange_test
