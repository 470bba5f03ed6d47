// telDial from procedure source: the number goes to the desktop's tel:
// handler with the outside line in front, and the dialler's answer comes
// back; a number no dialler takes is refused with nothing started.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error_state.h"
#include "platform/shell_open/shell_execute.h"
#include "platform/system/modules.h"
#include "services/app_info.h"
#include "tests/language/builtin_fixtures.h"

namespace {

class TelDialBuiltin : public BuiltinRun {
 protected:
  // The telephone family comes with the library's start.
  void SetUp() override {
    library = LoadLibraryA("qo.11");
    ASSERT_TRUE(library);
    BuiltinRun::SetUp();
    lineBefore = qoApp()->lineOut();
    qoplat::setProcessLauncher([this](const std::vector<std::string>& argv, bool) {
      started.push_back(argv);
      return 0;
    });
  }
  void TearDown() override {
    qoplat::setProcessLauncher(nullptr);
    qoApp()->setLineOut(lineBefore);
    BuiltinRun::TearDown();
    if (library) FreeLibrary(library);
  }
  HMODULE library = nullptr;
  int lineBefore = -1;
  std::vector<std::vector<std::string>> started;
};

TEST_F(TelDialBuiltin, TheNumberIsDialledWithTheOutsideLine) {
  qoApp()->setLineOut(9);
  EXPECT_EQ(intOf("telDial(\"02-555-0100\", \"김철수\")"), 1);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", "tel:9,02-555-0100"}));
  qoErrorClear();
  EXPECT_EQ(intOf("telDial(\"call me\", \"\")"), 0);
  EXPECT_EQ(started.size(), 1u);
  EXPECT_TRUE(qoErrorPending());
  qoErrorClear();
}

}  // namespace
