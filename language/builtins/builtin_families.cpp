// Exercised by tests/language/builtins/builtin_coverage_test.cpp.
#include "language/builtins/builtin_families.h"

void installBuiltins(const BuiltinEntry* entries, size_t count) {
  for (size_t i = 0; i < count; ++i)
    for (int32_t number : entries[i].numbers)
      if (number >= 0) setBuiltinHandler(number, entries[i].handler);
}

void installBuiltinFamilies() {
  installStringBuiltins();
  installDateBuiltins();
  installNumberBuiltins();
  installArrayBuiltins();
  installImageBuiltins();
  installAggregateBuiltins();
  installRecordBuiltins();
  installFileBuiltins();
  installTextFileBuiltins();
  installServerBuiltins();
  installSettingsBuiltins();
  installDdeBuiltins();
  installProcedureBuiltins();
  installSoundBuiltins();
  installAppServiceBuiltins();
  installListBuiltins();
  installCalendarBuiltins();
  installCheckBuiltins();
  installFormObjectBuiltins();
  installFormObjectKindBuiltins();
  installChartBuiltins();
  installMediaBuiltins();
}
