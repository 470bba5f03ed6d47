// A stand-in for the procedure language, in the storage engine's hands
// while it lives; the link that was there before comes back when it goes.
// A run with no function given answers as the storage engine does without
// a language.
#pragma once

#include <functional>
#include <string>

#include "storage/tables/language_link.h"

class StandInLanguage : public cLanguageLink {
 public:
  StandInLanguage() : before(setLanguageLink(this)) {}
  ~StandInLanguage() override { setLanguageLink(before); }
  StandInLanguage(const StandInLanguage&) = delete;
  StandInLanguage& operator=(const StandInLanguage&) = delete;

  std::function<int(cTable*, const char* text, long logical, char* record)> text;
  std::function<int(cTable*, const char* text, long logical, char* record, int* result)> condition;
  std::function<int(cTable*, const cBuffer& code, long logical, char* record)> compiled;

  int runTextOnRecord(cTable* table, const char* source, long logical, char* record) override {
    return text ? text(table, source, logical, record) : cLanguageLink::runTextOnRecord(table, source, logical, record);
  }
  int runConditionOnRecord(cTable* table, const char* source, long logical, char* record, int* result) override {
    return condition ? condition(table, source, logical, record, result)
                     : cLanguageLink::runConditionOnRecord(table, source, logical, record, result);
  }
  // A condition is "compiled" into a call of the condition function with
  // its text.
  cRecordCondition* compileCondition(cTable* table, const char* source, cVarList* variables, void* view) override {
    if (!condition) return cLanguageLink::compileCondition(table, source, variables, view);
    return new Condition(*this, table, source);
  }
  int runCompiledOnRecord(cTable* table, const cBuffer& code, long logical, char* record) override {
    return compiled ? compiled(table, code, logical, record)
                    : cLanguageLink::runCompiledOnRecord(table, code, logical, record);
  }

 private:
  class Condition : public cRecordCondition {
   public:
    Condition(StandInLanguage& owner, cTable* table, const char* text) : owner(owner), table(table), text(text) {}
    int test(long logical, char* record, int* result) override {
      return owner.condition(table, text.c_str(), logical, record, result);
    }

   private:
    StandInLanguage& owner;
    cTable* table;
    std::string text;
  };

  cLanguageLink* before;
};
