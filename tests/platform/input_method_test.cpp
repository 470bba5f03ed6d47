#include <gtest/gtest.h>

#include "tests/platform/focused_window.h"

using qotest::Logged;
using qotest::MessageLog;

namespace {

bool isImeOrChar(UINT m) {
  return m == WM_IME_STARTCOMPOSITION || m == WM_IME_COMPOSITION || m == WM_IME_ENDCOMPOSITION ||
         m == WM_IME_CHAR || m == WM_CHAR;
}

std::vector<Logged> imeTrace(const MessageLog& log) {
  std::vector<Logged> out;
  for (const auto& l : log.entries)
    if (isImeOrChar(l.message)) out.push_back(l);
  return out;
}

unsigned int imeCode(const char* c) {
  return (static_cast<unsigned>(static_cast<unsigned char>(c[0])) << 8) | static_cast<unsigned char>(c[1]);
}

struct InputMethod : qotest::FocusedWindow {};

// A character typed in Korean comes as a one-character composition whose
// result DefWindowProc turns into WM_IME_CHAR, then WM_CHAR lead and trail.
TEST_F(InputMethod, TypedKoreanCharacterComesAsCompositionThenImeCharThenCharPair) {
  ui.typeText("a가");
  ui.runUntilIdle();
  auto t = imeTrace(log);
  std::vector<UINT> kinds;
  for (const auto& l : t) kinds.push_back(l.message);
  EXPECT_EQ(kinds, (std::vector<UINT>{WM_CHAR, WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION, WM_IME_CHAR, WM_CHAR,
                                      WM_CHAR, WM_IME_ENDCOMPOSITION}));
  ASSERT_EQ(t.size(), 7u);
  EXPECT_EQ(t[2].wParam, imeCode("가"));
  EXPECT_TRUE(t[2].lParam & GCS_RESULTSTR);
  EXPECT_EQ(t[3].wParam, imeCode("가"));  // lead byte in the high byte
  EXPECT_EQ(t[4].wParam, static_cast<unsigned char>("가"[0]));
  EXPECT_EQ(t[5].wParam, static_cast<unsigned char>("가"[1]));
  // The IME messages follow the VK_PROCESSKEY key the input method took.
  auto process = std::find_if(log.entries.begin(), log.entries.end(),
                              [](auto& l) { return l.message == WM_KEYDOWN && l.wParam == VK_PROCESSKEY; });
  ASSERT_NE(process, log.entries.end());
  auto start = std::find_if(log.entries.begin(), log.entries.end(),
                            [](auto& l) { return l.message == WM_IME_STARTCOMPOSITION; });
  EXPECT_LT(process - log.entries.begin(), start - log.entries.begin());
}

// A window that handles WM_IME_CHAR itself gets no WM_CHAR for it.
TEST_F(InputMethod, WindowHandlingImeCharGetsNoCharPair) {
  std::vector<WPARAM> imeChars;
  log.handlers[WM_IME_CHAR] = [&](HWND, WPARAM c, LPARAM) -> LRESULT {
    imeChars.push_back(c);
    return 0;
  };
  ui.typeText("나다");
  ui.runUntilIdle();
  EXPECT_EQ(imeChars, (std::vector<WPARAM>{imeCode("나"), imeCode("다")}));
  auto m = log.messages(w);
  EXPECT_EQ(std::count(m.begin(), m.end(), WM_CHAR), 0);
}

// A composition built key by key: started once, each step shown, the last
// committed, then ended.
TEST_F(InputMethod, CompositionStepsAreShownThenTheLastIsCommitted) {
  ui.compose({"ㄱ", "가", "강"});
  ui.runUntilIdle();
  auto t = imeTrace(log);
  ASSERT_EQ(t.size(), 9u);
  EXPECT_EQ(t[0].message, static_cast<UINT>(WM_IME_STARTCOMPOSITION));
  const char* steps[] = {"ㄱ", "가", "강"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(t[1 + i].message, static_cast<UINT>(WM_IME_COMPOSITION));
    EXPECT_EQ(t[1 + i].wParam, imeCode(steps[i]));
    EXPECT_TRUE(t[1 + i].lParam & GCS_COMPSTR);
    EXPECT_FALSE(t[1 + i].lParam & GCS_RESULTSTR);
  }
  EXPECT_EQ(t[4].message, static_cast<UINT>(WM_IME_COMPOSITION));
  EXPECT_EQ(t[4].lParam, GCS_RESULTSTR);
  EXPECT_EQ(t[5].message, static_cast<UINT>(WM_IME_CHAR));
  EXPECT_EQ(t[5].wParam, imeCode("강"));
  EXPECT_EQ(t[6].wParam, static_cast<unsigned char>("강"[0]));
  EXPECT_EQ(t[7].wParam, static_cast<unsigned char>("강"[1]));
  EXPECT_EQ(t[8].message, static_cast<UINT>(WM_IME_ENDCOMPOSITION));
  auto m = log.messages(w);
  EXPECT_EQ(std::count(m.begin(), m.end(), WM_IME_STARTCOMPOSITION), 1);
}

}  // namespace
