// The media player and chart methods where no form runs them: a media
// method outside a form fails saying so and answers 0, a chart method with
// no view does nothing.
#include <gtest/gtest.h>

#include <string>

#include "core/error_state.h"
#include "tests/language/builtin_fixtures.h"

namespace {

class PlayerAndChartMethods : public BuiltinRun {};

TEST_F(PlayerAndChartMethods, MediaMethodsServeFormsOnly) {
  struct Case {
    const char* call;
    const char* name;
  } cases[] = {{"m.play()", "play"}, {"m.open(\"a.avi\")", "open"}, {"m.setVolume(5)", "setVolume"},
               {"m.isTrackVisible()", "isTrackVisible"}, {"m.length()", "length"}};
  for (const Case& c : cases) {
    qoErrorClear();
    EXPECT_EQ(intIn(run(std::string("cMedia m; 값 = 7 + ") + c.call + ";")), 7) << c.call;
    EXPECT_EQ(errorMessage(), std::string(c.name) + "( )은 꾸민서류에서만 사용할 수 있습니다.") << c.call;
  }
}

TEST_F(PlayerAndChartMethods, ChartMethodsWithoutAViewDoNothing) {
  qoErrorClear();
  EXPECT_EQ(intIn(run("cChart c; ints v; v.add(3); c.setData(v); c.setYMax(9); 값 = 4;")), 4);
  EXPECT_EQ(errorMessage(), "");
}

}  // namespace
