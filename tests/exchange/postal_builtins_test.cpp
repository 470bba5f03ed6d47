// The postal built-ins from procedure source over the application's post
// table: zipSearch answers a record's number from 1, 0 for a cancelled
// choice and -1 with the message and the task noted; the address parts
// answer empty text for numbers outside the table or without one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/error_state.h"
#include "core/messages.h"
#include "language/executor/run_context.h"
#include "language/executor/run_procedures.h"
#include "language/executor/stored_run_table.h"
#include "platform/system/modules.h"
#include "platform/testkit/ui_driver.h"
#include "platform/window/window.h"
#include "post_tables.h"
#include "services/app_info.h"
#include "storage/records/table_records.h"
#include "storage/tables/field_values.h"

namespace exchange_test {
namespace {

class PostalBuiltins : public PostTables {
 protected:
  // The post file is set on the application, where the built-ins look for it. OUT.YB has a single
  // record whose fields N and T receive the results of the expressions.
  void SetUp() override {
    PostTables::SetUp();
    library = LoadLibraryA("qo.11");
    ASSERT_TRUE(library);
    makePost("ZIP.YB", seoulAndBusan());
    ASSERT_EQ(qoApp()->setPostFile(path("ZIP.YB").c_str()), 1) << message();
    out = make("OUT.YB", {{"N", TYPE_INT}, {"T", TYPE_STR, 200}}, {{int64_t{0}, std::string()}});
    run = std::make_unique<cStoredRunTable>(*out);
  }
  void TearDown() override {
    qoApp()->setPostFile(nullptr);
    // run was built on *out, a table made through the base fixture, so it goes before the base
    // fixture is torn down.
    run.reset();
    if (library) FreeLibrary(library);
    PostTables::TearDown();
  }
  // Runs the source on a buffer filled from record 0 and hands the buffer back, so the callers
  // read the assigned field from it and not from the table. The run must answer 1 even when a
  // built-in fails: a failed search is a value, -1, and does not stop the procedure.
  std::vector<char> ran(const std::string& source) {
    std::vector<char> record(static_cast<size_t>(out->recSize()), 0);
    out->records().recRead(record.data(), 0);
    cRunContext c;
    c.table = run.get();
    EXPECT_EQ(procRunTextOnRecord(source.c_str(), &c, 0, record.data()), 1) << source << "\n" << message();
    return record;
  }
  int32_t intOf(const std::string& expression) {
    std::vector<char> record = ran("N = " + expression + ";");
    int32_t value = 0;
    out->values().fldValue(record.data(), 0, &value);
    return value;
  }
  std::string textOf(const std::string& expression) {
    std::vector<char> record = ran("T = " + expression + ";");
    // N is field 0 and T field 1, in the order SetUp declares them. An empty text may come back
    // without data, hence the test for null.
    cString text = out->values().fldValueStr(record.data(), 1);
    return text.data() ? text.data() : "";
  }
  static std::string said() { return qoErrorGetMsg().data(); }
  static std::string withTask(const char* message) {
    return std::string(message) + "\n" + kMsgLabelTask + " : " + kMsgZipSearchTask;
  }

  HMODULE library = nullptr;
  cTable* out = nullptr;
  std::unique_ptr<cStoredRunTable> run;
  qoplat::testkit::UiDriver ui;
};

// The search positions 2 and 3 become 3 and 4. The second call shows that the Korean name reaches
// the same built-in.
TEST_F(PostalBuiltins, ASingleMatchAnswersItsNumberFromOne) {
  EXPECT_EQ(intOf("zipSearch(\"삼성동\")"), 3);
  EXPECT_EQ(intOf("우편검색(\"ABC\")"), 4);
  EXPECT_FALSE(qoErrorPending());
}

// The error is cleared before each call, so each message belongs to the call just made. An empty
// address has a message of its own here, not the one zipSearchRecord gives.
TEST_F(PostalBuiltins, FailuresAnswerMinusOneWithTheMessageAndTheTask) {
  qoErrorClear();
  EXPECT_EQ(intOf("zipSearch(\"\")"), -1);
  EXPECT_EQ(said(), withTask(kMsgZipNoAddressGiven));
  qoErrorClear();
  EXPECT_EQ(intOf("zipSearch(\"대전\")"), -1);
  EXPECT_EQ(said(), withTask(kMsgZipAddressNotFound));
  qoErrorClear();
  qoApp()->setPostFile(nullptr);
  EXPECT_EQ(intOf("zipSearch(\"강남\")"), -1);
  EXPECT_EQ(said(), withTask(kMsgZipNoPostTable));
  qoErrorClear();
}

TEST_F(PostalBuiltins, TheChoiceAnswersTheChosenNumberOrZeroWhenCancelled) {
  ui.whenWaiting([&] {
    ui.pressKey(VK_DOWN);
    ui.pressKey(VK_RETURN);
  });
  EXPECT_EQ(intOf("zipSearch(\"강남\")"), 3) << "the second line, 135-090, is record 2";
  // Escape leaves zipSearchRecord with position -1; the built-in answers 0, which no record has,
  // since numbers start at 1.
  ui.whenWaiting([&] { ui.pressKey(VK_ESCAPE); });
  EXPECT_EQ(intOf("zipSearch(\"강남\")"), 0);
  EXPECT_FALSE(qoErrorPending());
}

// The table has five records, so 5 is the last number and 6 the first outside. Number 2 reads
// position 1, the record in Busan.
TEST_F(PostalBuiltins, TheAddressPartsOfANumber) {
  const struct {
    const char* expression;
    std::string expected;
  } cases[] = {
      {"zipAddress(2)", "부산광역시 해운대구 우동"}, {"우편주소(1)", "서울특별시 강남구 역삼동"},
      {"zipAddress1(5)", "부산광역시"},          {"우편구군(5)", "부산진구"},
      {"zipAddress3(4)", "ABC타워"},             {"우편번호(3)", "135-090"},
      {"areaCode(2)", "051"},                    {"지역번호(1)", "02"},
      {"zipAddress(0)", ""},                     {"zipAddress(-3)", ""},
      {"zipCode(6)", ""},                        {"areaCode(1000)", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(textOf(c.expression), c.expected) << c.expression;
  // Numbers 1 and 2 gave texts above, so the empty answers now come from the missing post table
  // alone.
  qoApp()->setPostFile(nullptr);
  EXPECT_EQ(textOf("zipAddress(1)"), "");
  EXPECT_EQ(textOf("zipCode(2)"), "");
}

}  // namespace
}  // namespace exchange_test
