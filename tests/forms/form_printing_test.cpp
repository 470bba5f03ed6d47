// What a person who asks a running form for its print preview or printing
// is told while the form cannot do them yet: one box in Korean each, and
// the form goes on as it was.
#include <gtest/gtest.h>

#include "tests/forms/running_form_fixture.h"

namespace formtest {
namespace {

class FormPrinting : public RunningForm {};

TEST_F(FormPrinting, PreviewAndPrintSayInKoreanThatTheyAreNotThereYet) {
  buildPeopleForm();
  cFormView* view = open(0);
  ASSERT_NE(view, nullptr) << message();
  boxes.clear();
  EXPECT_EQ(SendMessageA(frameWindow, DOC_PREVIEWENTER, 0, 0), 0);
  EXPECT_EQ(view->viewType(), VIEW_FORM);
  EXPECT_EQ(view->print(1), 0);
  ASSERT_EQ(boxes.shown().size(), 2u);
  EXPECT_EQ(boxes.shown()[0].text, "꾸민 서류의 인쇄 미리보기는 아직 만들어지지 않았습니다.");
  EXPECT_EQ(boxes.shown()[1].text, "꾸민 서류의 인쇄는 아직 만들어지지 않았습니다.");
  EXPECT_EQ(shown("Name"), "Kim");
}

}  // namespace
}  // namespace formtest
