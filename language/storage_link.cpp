// The language's side of the storage engine's link: code run on the
// records a table holds (field statements, validations, triggers, default
// values of new records), in the run context {no view, the table, no
// variables, no event}.
#include "language/language_start.h"

#include <optional>

#include "core/buffer.h"
#include "language/builtin_families.h"
#include "language/compiler.h"
#include "language/run_procedures.h"
#include "language/stored_run_table.h"
#include "language/vocabulary.h"
#include "storage/language_link.h"

namespace {

// The run context of a table, with the language's view of it for as long
// as the call into the language lasts.
class cTableContext {
 public:
  explicit cTableContext(cTable* table) {
    if (table) {
      run_.emplace(*table);
      context_.table = &*run_;
    }
  }
  cRunContext* get() { return &context_; }
  cRunTable* table() { return context_.table; }

 private:
  std::optional<cStoredRunTable> run_;
  cRunContext context_;
};

class cStorageLink : public cLanguageLink {
 public:
  int runCompiledOnRecord(cTable* table, const cBuffer& code, long logical, char* record) override {
    cTableContext context(table);
    return procRunOnRecord(code, context.get(), logical, record);
  }

  int runTextOnRecord(cTable* table, const char* text, long logical, char* record) override {
    cTableContext context(table);
    return procRunTextOnRecord(text, context.get(), logical, record);
  }

  int runConditionOnRecord(cTable* table, const char* text, long logical, char* record, int* result) override {
    cTableContext context(table);
    return runCondTrigger(text, context.get(), logical, record, result);
  }

  int compileTrigger(cTable* table, const char* source, cBuffer& code) override {
    cTableContext context(table);
    return runCompile(&code, source, context.table(), nullptr, 0, 0, nullptr);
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
  installBuiltinFamilies();
}
