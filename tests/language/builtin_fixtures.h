// A run of built-in calls from procedure source through the compiler and
// the interpreter, on record 0 of a script table that also has a text
// (글자), a real (금액), a big integer (총계), a date (날) and a time (때)
// field: each helper assigns an expression to the field of its type and
// reads it back (an int field would take a date as its day number).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "script_fixtures.h"

class BuiltinRun : public ScriptRun {
 protected:
  int text = 0, real = 0, big = 0, date = 0, time = 0;

  void SetUp() override;

  // Runs the procedure on record 0, which must succeed; the record's
  // buffer afterwards.
  std::vector<char> run(const std::string& source);
  // Runs a procedure that must stop; its message.
  std::string failure(const std::string& source);

  std::string textOf(const std::string& expression) { return textIn(run("글자 = " + expression + ";")); }
  int32_t intOf(const std::string& expression) { return intIn(run("값 = " + expression + ";")); }
  double realOf(const std::string& expression) { return realIn(run("금액 = " + expression + ";")); }
  int64_t bigOf(const std::string& expression) { return bigIn(run("총계 = " + expression + ";")); }
  int32_t dateOf(const std::string& expression) { return fieldIn(run("날 = " + expression + ";"), date); }
  int32_t timeOf(const std::string& expression) { return fieldIn(run("때 = " + expression + ";"), time); }

  std::string textIn(const std::vector<char>& buffer) const;
  int32_t intIn(const std::vector<char>& buffer) const { return fieldIn(buffer, value); }
  int32_t fieldIn(const std::vector<char>& buffer, int field) const;
  double realIn(const std::vector<char>& buffer) const;
  int64_t bigIn(const std::vector<char>& buffer) const;
};
