#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "core/document_messages.h"
#include "core/notification.h"
#include "platform/window/window.h"
#include "services/app_info.h"
#include "services/environment.h"
#include "services/progress.h"

namespace {

// A top window that answers the environment query with the values it is
// given, as the main window does.
class AnsweringTop {
 public:
  AnsweringTop() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &AnsweringTop::proc;
    wc.lpszClassName = "QoEnvTop";
    RegisterClassA(&wc);
    window = CreateWindowExA(0, "QoEnvTop", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    qoApp()->setAppTopWindow(window);
  }
  ~AnsweringTop() {
    qoApp()->setAppTopWindow(HWND());
    DestroyWindow(window);
    // The values are static and outlive the window, so they are put back to their defaults for the
    // next test.
    values() = cEnvironmentValues();
  }
  static cEnvironmentValues& values() {
    static cEnvironmentValues v;
    return v;
  }
  HWND window;

 private:
  static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == DOC_NOTIFY && wParam == NOTI_QUERYENV) {
      // The record belongs to the asker and is reached through the notification's data pointer; it
      // is filled before the send returns.
      envRecordFill(reinterpret_cast<cNoti*>(lParam)->data, values());
      return 1;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
};

// The record is packed: two texts of 260 bytes run from 4 to 264 and on to 524, and the two-byte
// round puts designable at 526. Default alignment would move that four-byte field to 528.
TEST(Environment, TheRecordKeepsItsFieldsWhereTheyHaveAlwaysBeen) {
  EXPECT_EQ(offsetof(QOENVIRONMENT, statusWindow), 0u);
  EXPECT_EQ(offsetof(QOENVIRONMENT, iniFile), 4u);
  EXPECT_EQ(offsetof(QOENVIRONMENT, zipFile), 264u);
  EXPECT_EQ(offsetof(QOENVIRONMENT, round), 524u);
  EXPECT_EQ(offsetof(QOENVIRONMENT, designable), 526u);
  EXPECT_EQ(offsetof(QOENVIRONMENT, showGrid), 530u);
  EXPECT_EQ(offsetof(QOENVIRONMENT, showScale), 534u);
  EXPECT_EQ(offsetof(QOENVIRONMENT, showBandBar), 538u);
  EXPECT_EQ(offsetof(QOENVIRONMENT, globals), 542u);
}

TEST(Environment, WithoutATopWindowEveryQueryAnswersNothing) {
  ASSERT_EQ(QueryAppTopWindow(), HWND());
  EXPECT_EQ(QueryProgressWnd(), HWND());
  EXPECT_STREQ(QueryIniFileName(), "");
  EXPECT_EQ(QueryRound(), 0);
  EXPECT_EQ(QueryGlobalVar(), nullptr);
  EXPECT_EQ(QuerySound(), 0);
  EXPECT_EQ(QueryDesignable(), 0);
}

TEST(Environment, TheTopWindowFillsTheRecordAtEveryQuery) {
  AnsweringTop top;
  // Any address will do, as the pointer is only compared here and never followed.
  cVarList* globals = reinterpret_cast<cVarList*>(&top);
  std::string longName(300, 'x');
  AnsweringTop::values().statusWindow = top.window;
  AnsweringTop::values().iniFile = "C:\\APP\\QO.INI";
  AnsweringTop::values().round = 0x12345;
  AnsweringTop::values().globals = globals;
  AnsweringTop::values().sound = 2;
  EXPECT_EQ(QueryProgressWnd(), top.window);
  EXPECT_STREQ(QueryIniFileName(), "C:\\APP\\QO.INI");
  // The field has two bytes, so 0x12345 keeps its low 16 bits, 0x2345.
  EXPECT_EQ(QueryRound(), 0x2345);
  EXPECT_EQ(QueryGlobalVar(), globals);
  EXPECT_EQ(QuerySound(), 2);
  for (int (*query)() : {QueryDesignable, QueryShowGrid, QueryShowScale, QueryShowBandBar}) EXPECT_EQ(query(), 0);
  EXPECT_EQ(queryEnvironment().zipFile[0], '\0');

  // The next query empties what the last one left; texts are cut to
  // their fields.
  AnsweringTop::values() = cEnvironmentValues();
  AnsweringTop::values().iniFile = longName.c_str();
  EXPECT_EQ(QueryProgressWnd(), HWND());
  // Of the 300 letters 259 fit, the last of the 260 bytes being the closing zero.
  EXPECT_EQ(std::string(QueryIniFileName()), longName.substr(0, 259));
  // The 2 of the earlier query is gone, although no sound was set this time.
  EXPECT_EQ(QuerySound(), 0);
}

}  // namespace
