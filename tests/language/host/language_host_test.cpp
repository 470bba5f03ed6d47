// The host above the language: until the shell installs one, no window has
// a view and there are no global variables; an installed host's globals
// are what the compiler and the interpreter see, and taking it away puts
// the empty host back.
#include <gtest/gtest.h>

#include <cstring>

#include "core/buffer.h"
#include "core/value_type.h"
#include "language/compiler/compiler.h"
#include "language/executor/executor.h"
#include "language/host/language_host.h"
#include "tests/language/run_fixtures.h"

namespace {

TEST(LanguageHost, GlobalsAreTheInstalledHostsOnly) {
  EXPECT_EQ(languageHost().viewOfWindow(HWND()), nullptr);
  EXPECT_EQ(languageHost().globalVariables(), nullptr);
  const char source[] = "합계 = 합계 + 2;";
  EXPECT_EQ(runCompile(nullptr, source, nullptr, nullptr, 0, 0, nullptr), 0);  // no such name

  cVarList globals;
  cVar* total = globals.append();
  total->setName("합계");
  total->setType(TYPE_INT);
  total->alloc();
  cBuffer code;
  {
    GlobalsHost host;
    host.globals = &globals;
    ASSERT_EQ(runCompile(&code, source, nullptr, nullptr, 0, 0, nullptr), 1) << errorMessage();
    cExecutor executor;
    ASSERT_EQ(executor.setCode(code.pointer(), static_cast<size_t>(code.size())), 1);
    executor.setVariables(languageHost().globalVariables(), nullptr);
    ASSERT_EQ(executor.tryRunAt(0), 0) << errorMessage();
  }
  int32_t value;
  std::memcpy(&value, total->dataPtr(), 4);
  EXPECT_EQ(value, 2);
  EXPECT_EQ(languageHost().globalVariables(), nullptr);
  EXPECT_EQ(runCompile(nullptr, source, nullptr, nullptr, 0, 0, nullptr), 0);
}

}  // namespace
