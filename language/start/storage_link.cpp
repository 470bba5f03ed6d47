// The language's side of the storage engine's link: code run on the
// records a table holds (field statements, validations, triggers, default
// values of new records), in the run context {no view, the table, no
// variables, no event}.
// Exercised by tests/language/executor/run_on_record_test.cpp.
// Exercised by tests/storage/records/run_binding_test.cpp.
#include "language/start/language_start.h"

#include <memory>
#include <cstring>
#include <optional>
#include <string>

#include "core/buffer.h"
#include "language/actions/macro.h"
#include "language/actions/stored_automation.h"
#include "language/builtins/builtin_families.h"
#include "language/code/run_lookup.h"
#include "language/compiler/compiler.h"
#include "language/executor/executor.h"
#include "language/executor/run_procedures.h"
#include "language/executor/stored_run_table.h"
#include "language/vocabulary/vocabulary.h"
#include "storage/tables/language_link.h"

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

// A condition compiled once and run on one record buffer after another,
// in one executor.
class cCompiledCondition : public cRecordCondition {
 public:
  cCompiledCondition(cTable* table, cVarList* variables, cRunView* view) : context_(table) {
    context_.get()->locals = variables;
    context_.get()->view = view;
  }
  bool compile(const char* text) {
    return runCompile(&code_, text, context_.table(), context_.get()->locals, 1, 1, nullptr) &&
           executor_.init(code_, context_.get(), EXEC_ON_RECORD);
  }
  int test(long logical, char* record, int* result) override {
    *result = 0;
    executor_.setRecordWindow(record, static_cast<int32_t>(logical), 1);
    if (executor_.tryRunAt(0)) return 0;
    *result = executor_.conditionResult() ? 1 : 0;
    return 1;
  }
  // The whole block is the record window: the runs go one after another
  // without leaving the executor.
  int testBlock(long first, char* records, long count, int, uint8_t* met) override {
    executor_.setRecordWindow(records, static_cast<int32_t>(first), static_cast<int32_t>(count));
    return executor_.tryRunWindow(met);
  }

 private:
  cTableContext context_;
  cBuffer code_;
  cExecutor executor_;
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

  int compileTrigger(cTable* table, const char* source, cBuffer& code, int32_t* errorPosition) override {
    cTableContext context(table);
    // Triggers may assign the primary-key fields.
    return runCompile(&code, source, context.table(), nullptr, 0, 1, errorPosition);
  }

  cRecordCondition* compileCondition(cTable* table, const char* text, cVarList* variables, void* view) override {
    auto condition = std::make_unique<cCompiledCondition>(table, variables, static_cast<cRunView*>(view));
    if (!condition->compile(text)) return nullptr;
    return condition.release();
  }

  bool isBlankCode(const char* text) override { return ::isBlankCode(text); }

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
