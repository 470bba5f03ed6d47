// Texts built with "+" that hold calls whose arguments are built with "+"
// too: the text accumulator holds one text at a time, so the outer text and
// every argument must come out whole, however the calls are nested.
#include <gtest/gtest.h>

#include <string>

#include "tests/language/builtin_fixtures.h"

namespace {

class NestedTexts : public BuiltinRun {};

struct NestedTextCase {
  const char* program;
  const char* expected;
};

// q is "Q", s is "ab", n is 7 in every program; t, r and i are free.
std::string program(const char* body) { return std::string("문자 q; 문자 s; 문자 t; 문자 r; 정수 n; 정수 i; q = \"Q\"; s = \"ab\"; n = 7; ") + body; }

TEST_F(NestedTexts, EveryTextKeepsItsOwnValue) {
  const NestedTextCase cases[] = {
      // A method call's argument inside a longer text.
      {R"(글자 = "x" + q + s.replace(q, q + q, 0) + q;)", "xQabQ"},
      {R"(글자 = "x" + q + s.replace("a", q + q, 0) + q;)", "xQQQbQ"},
      // The same with a built-in call.
      {R"(글자 = "x" + q + strReplace(s, "a", q + q, 0) + q;)", "xQQQbQ"},
      // Texts built in several arguments of one call.
      {R"(글자 = strReplace(s + q, "" + q, "-" + q, 0);)", "ab-Q"},
      {R"(글자 = "<" + q + strReplace(s + q, "" + q, q + "!", 0) + ">";)", "<QabQ!>"},
      // Calls nested in the arguments of calls.
      {R"(글자 = "x" + q + strReplace(s, "a", "[" + strReplace(s, "b", q + q, 0) + "]", 0);)", "xQ[aQQ]b"},
      {R"(글자 = "x" + q + strReplace(s, "b", s.replace("a", q + q, 0), 0);)", "xQaQQb"},
      {R"(글자 = strReplace(s + q, "b", strReplace(q + s, "a", q + "-", 0) + q, 0) + s;)", "aQQ-bQQab"},
      // Numbers made texts, and texts measured, inside the arguments.
      {R"(글자 = "n=" + q + String(strSize(q + s) + n) + q;)", "n=Q10Q"},
      {R"(글자 = "x" + q + String(n) + strReplace(String(n) + q, q, "" + q + q, 0);)", "xQ77QQ"},
      // An assignment of a built text as an argument.
      {R"(글자 = "x" + q + strReplace(s, "a", t = q + q, 0) + t;)", "xQQQbQQ"},
      // Without nesting, as before.
      {R"(글자 = "x" + q + s.replace(q, "QQ", 0) + q;)", "xQabQ"},
      {R"(글자 = s.replace("a", q + q, 0) + q;)", "QQbQ"},
  };
  for (const NestedTextCase& c : cases) EXPECT_EQ(textIn(run(program(c.program))), c.expected) << c.program;
}

// The same expressions repeated over a loop keep giving the same text: the
// temporaries holding the outer texts are filled anew each time.
TEST_F(NestedTexts, RepeatedInALoop) {
  EXPECT_EQ(textIn(run(program(R"(for (i = 1; i < 4; i = i + 1) { r = r + "x" + q + s.replace("a", q + String(i), 0); } 글자 = r;)"))),
            "xQQ1bxQQ2bxQQ3b");
}

}  // namespace
