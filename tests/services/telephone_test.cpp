// Dialling: the dial string with the outside line, the argument vector the
// desktop's "tel:" handler is started with (never a shell), a number no
// dialler takes refused before anything starts, and the messages of the
// failures.
#include "services/telephone.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "core/error_state.h"
#include "platform/shell_open/shell_execute.h"
#include "services/app_info.h"
#include "tests/support/error_text.h"

namespace {

class Telephone : public testing::Test {
 protected:
  void SetUp() override {
    lineBefore = qoApp()->lineOut();
    qoplat::setProcessLauncher([this](const std::vector<std::string>& argv, bool) {
      started.push_back(argv);
      if (status < 0) errno = ENOENT;
      return status;
    });
    qoErrorClear();
  }
  void TearDown() override {
    qoplat::setProcessLauncher(nullptr);
    qoApp()->setLineOut(lineBefore);
    qoErrorClear();
  }
  int lineBefore = -1;
  int status = 0;
  std::vector<std::vector<std::string>> started;
};

TEST_F(Telephone, TheOutsideLineGoesBeforeTheNumberHandedToTheTelHandler) {
  struct Case {
    int line;
    const char* number;
    const char* address;
  } cases[] = {
      {9, "123-4567", "tel:9,123-4567"},
      {-1, "123-4567", "tel:123-4567"},
      {0, "(02) 555 0100", "tel:0,(02) 555 0100"},
      {-1, "+82-2-555-0100", "tel:+82-2-555-0100"},
  };
  for (const Case& c : cases) {
    started.clear();
    qoApp()->setLineOut(c.line);
    EXPECT_EQ(qoTelDial(c.number, "김철수"), 1) << c.number;
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", c.address}));
  }
}

TEST_F(Telephone, ANumberNoDiallerTakesIsRefusedBeforeAnythingStarts) {
  qoApp()->setLineOut(9);
  for (const char* number : {"123; rm -rf ~", "$(reboot)", "12\n34", "", "전화"}) {
    qoErrorClear();
    EXPECT_EQ(qoTelDial(number, ""), 0) << number;
    EXPECT_EQ(message(), std::string("전화 번호가 이상합니다.\n전화번호:9,") + number);
  }
  EXPECT_TRUE(started.empty());
}

TEST_F(Telephone, FailuresOfTheHandlerAreSaidInTheirWords) {
  qoApp()->setLineOut(-1);
  status = -1;  // xdg-open cannot be started
  EXPECT_EQ(qoTelDial("1234", ""), 0);
  EXPECT_EQ(message(), "전화 걸기 프로그램을 찾을 수 없습니다.");
  status = 4;  // the handler reported a failure
  qoErrorClear();
  EXPECT_EQ(qoTelDial("1234", ""), 0);
  EXPECT_EQ(message(), "전화 걸기 프로그램을 찾을 수 없습니다.");
  EXPECT_EQ(str(telDialMessage(-3, "1")), "다른 곳에서 전화 걸기를 수행 중입니다.\n잠시후 다시 사용하십시오.");
  EXPECT_EQ(str(telDialMessage(-16, "1")), "Error xfffffff0:전화를 걸지 못했습니다.");
}

}  // namespace
