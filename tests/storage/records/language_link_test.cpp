// The storage engine without the procedure language: the link in place
// before the language installs its own runs nothing and says so.
#include "storage/tables/language_link.h"

#include <gtest/gtest.h>

#include <string>

#include "core/buffer.h"
#include "core/error_state.h"
#include "storage/records/table_triggers.h"
#include "storage/tables/table.h"
#include "storage/tables/table_helpers.h"

namespace {

const char kNotLoaded[] = "The automation language is not loaded.";

// Only the first line of the message is compared; when there is no line break, find gives npos and
// substr returns the whole text.
std::string head() {
  std::string m = qoErrorGetMsg().data();
  return m.substr(0, m.find('\n'));
}

class WithoutTheLanguage : public ::testing::Test {
 protected:
  void SetUp() override {
    // Null selects the link that stands in before a language is installed. The link replaced is
    // kept, so that TearDown can put it back for other tests in the same process.
    before = setLanguageLink(nullptr);
    qoErrorClear();
  }
  void TearDown() override {
    setLanguageLink(before);
    qoErrorClear();
  }

  cLanguageLink* before = nullptr;
  cTable table;
  char record[16] = {};
};

TEST_F(WithoutTheLanguage, CodeAndTextsDoNotRunButBlanksSucceed) {
  cLanguageLink& link = languageLink();
  cBuffer code;
  EXPECT_EQ(link.runCompiledOnRecord(&table, code, 0, record), 0);
  EXPECT_EQ(head(), kNotLoaded);
  // Cleared between calls, so that the next head() can't pass on the message left by the previous
  // one.
  qoErrorClear();
  EXPECT_EQ(link.compileTrigger(&table, "x = 1;", code), 0);
  EXPECT_EQ(head(), kNotLoaded);
  qoErrorClear();
  EXPECT_EQ(link.runTextOnRecord(&table, "x = 1;", 0, record), 0);
  EXPECT_EQ(head(), kNotLoaded);

  qoErrorClear();
  EXPECT_EQ(link.runTextOnRecord(&table, " \t", 0, record), 1);
  // Starts at 0, so the 1 below shows that the call itself set it: a blank condition counts as
  // met.
  int met = 0;
  EXPECT_EQ(link.runConditionOnRecord(&table, "  ", 0, record, &met), 1);
  EXPECT_EQ(met, 1);
  EXPECT_FALSE(qoErrorPending());
}

TEST_F(WithoutTheLanguage, ANewRecordWithoutDefaultCodeNeedsNoLanguage) {
  cLanguageLink& link = languageLink();
  EXPECT_EQ(link.runDefaultValues(&table, record, 0), 1);
  // One byte of trigger code is enough to turn the same call from success into a refusal.
  table.triggers().triggerCode(TRIGGER_DEFAULT_VALUES).alloc(1);
  EXPECT_EQ(link.runDefaultValues(&table, record, 0), 0);
  EXPECT_EQ(head(), kNotLoaded);
}

TEST_F(WithoutTheLanguage, NoNameIsAKeyword) {
  EXPECT_FALSE(languageLink().isKeyword("정수"));
  EXPECT_EQ(qoIsValidIdentifier("정수", 1), 1);
}

}  // namespace
