// Exercised by tests/storage/records/language_link_test.cpp.
#include "storage/tables/language_link.h"

#include <cstddef>

#include "core/error_state.h"
#include "core/installed_service.h"
#include "core/messages.h"
#include "core/str_functions.h"
#include "storage/tables/table.h"

namespace {

// Without the language a text of blanks still succeeds as it would run;
// anything else fails honestly.
int blankOrNoLanguage(const char* text) {
  if (qoIsWhiteString(text)) return 1;
  return qoErrorSetMsg(kMsgTheAutomationLanguageIsNotLoaded);
}

// The slot is built on first use, so a link can be asked for or installed even while other static
// objects are still being initialised.
cInstalledService<cLanguageLink>& installedLanguageLink() {
  static cInstalledService<cLanguageLink> slot;
  return slot;
}

}  // namespace

// Stops at the first failed run and returns 0; entries of met from that record on keep whatever
// the caller had in them.
int cRecordCondition::testBlock(long first, char* records, long count, int size, uint8_t* met) {
  for (long i = 0; i < count; ++i) {
    int result = 0;
    // The index is widened before the multiplication because long has 32 bits on Windows:
    // 3,000,000 records of 1,000 bytes would pass its limit.
    if (!test(first + i, records + static_cast<ptrdiff_t>(i) * size, &result)) return 0;
    met[i] = result ? 1 : 0;
  }
  return 1;
}

int cLanguageLink::runCompiledOnRecord(cTable*, const cBuffer&, long, char*) { return qoErrorSetMsg(kMsgTheAutomationLanguageIsNotLoaded); }

int cLanguageLink::runTextOnRecord(cTable*, const char* text, long, char*) { return blankOrNoLanguage(text); }

int cLanguageLink::runConditionOnRecord(cTable*, const char* text, long, char*, int* result) {
  // A failure leaves *result untouched, so callers must look at the return value before using it.
  if (!blankOrNoLanguage(text)) return 0;
  *result = 1;
  return 1;
}

int cLanguageLink::compileTrigger(cTable*, const char*, cBuffer&, int32_t*) { return qoErrorSetMsg(kMsgTheAutomationLanguageIsNotLoaded); }

cRecordCondition* cLanguageLink::compileCondition(cTable*, const char*, cVarList*, void*) {
  // The message is set before null is returned, since null alone tells the caller nothing about
  // the reason.
  qoErrorSetMsg(kMsgTheAutomationLanguageIsNotLoaded);
  return nullptr;
}

bool cLanguageLink::isBlankCode(const char* text) { return qoIsWhiteString(text) != 0; }

bool cLanguageLink::isKeyword(const char*) { return false; }

cLanguageLink& languageLink() { return installedLanguageLink().get(); }

cLanguageLink* setLanguageLink(cLanguageLink* link) {
  return installedLanguageLink().install(link);
}
