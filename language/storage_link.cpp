// The language's side of the storage engine's link: code run on the
// records a table holds (field statements, validations, triggers, default
// values of new records), in the run context {no view, the table, no
// variables, no event}.
#include "language/language_start.h"

#include "core/buffer.h"
#include "language/compiler.h"
#include "language/run_procedures.h"
#include "language/run_table_binding.h"
#include "language/vocabulary.h"
#include "storage/language_link.h"

namespace {

cRunContext tableContext(cTable* table) {
  cRunContext context;
  context.table = table;
  return context;
}

class cStorageLink : public cLanguageLink {
 public:
  int runCompiledOnRecord(cTable* table, const cBuffer& code, long logical, char* record) override {
    cRunContext context = tableContext(table);
    return procRunOnRecord(code, &context, logical, record);
  }

  int runTextOnRecord(cTable* table, const char* text, long logical, char* record) override {
    cRunContext context = tableContext(table);
    return procRunTextOnRecord(text, &context, logical, record);
  }

  int runConditionOnRecord(cTable* table, const char* text, long logical, char* record, int* result) override {
    cRunContext context = tableContext(table);
    return runCondTrigger(text, &context, logical, record, result);
  }

  int compileTrigger(cTable* table, const char* source, cBuffer& code) override {
    return runCompile(&code, source, table, nullptr, 0, 0, nullptr);
  }

  bool isKeyword(const char* word) override { return word && findKeyword(word) != nullptr; }
};

}  // namespace

cLanguageLink& storageLanguageLink() {
  static cStorageLink link;
  return link;
}

void languageStart() {
  setLanguageLink(&storageLanguageLink());
  installStorageLanguageServices();
}
