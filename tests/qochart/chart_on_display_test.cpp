// A chart in a window on a real X server, looked at on the screen, and its
// settings sheet used there as a person would: the kind picked with the
// arrow keys, a title typed, Enter; the window then shows the new kind.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <vector>

#include "outside/qochart/chart_table.h"
#include "platform/testkit/x_server.h"
#include "platform/window/window.h"
#include "platform/x11/x11_start.h"
#include "tests/qochart/chart_entry_points.h"

namespace {

using qoplat::testkit::XPerson;
using qoplat::testkit::XServer;

constexpr COLORREF kShownFirst = RGB(200, 30, 30), kShownThird = RGB(30, 160, 30);
uint32_t gShownChart = 0;
XPerson* gPerson = nullptr;
HWND gChartWindow{};

LRESULT CALLBACK chartWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProcA(window, message, wParam, lParam);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT client{};
  GetClientRect(window, &client);
  showchart1(gShownChart, dc, client);
  EndPaint(window, &ps);
  return 0;
}

// Pixels of a colour in the window's client area as the screen shows it.
int onScreen(XPerson& person, HWND window, COLORREF colour) {
  RECT client{};
  GetClientRect(window, &client);
  POINT corner{0, 0};
  ClientToScreen(window, &corner);
  std::vector<uint32_t> pixels =
      person.grab(RECT{corner.x, corner.y, corner.x + client.right, corner.y + client.bottom});
  uint32_t wanted = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
  int n = 0;
  for (uint32_t p : pixels) n += (p & 0xFFFFFF) == wanted;
  return n;
}

// Once the sheet is up: two steps down the kinds (a pie), the title, Enter.
void CALLBACK answerSheet(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND active = GetActiveWindow();
  if (!active || active == gChartWindow) return;
  KillTimer(nullptr, timer);
  gPerson->tap(XK_Down);
  gPerson->tap(XK_Down);
  gPerson->tap(XK_Tab);
  for (KeySym k : {XK_s, XK_a, XK_l, XK_e, XK_s}) gPerson->tap(k);
  gPerson->tap(XK_Return);
}

TEST(ChartOnDisplay, TheScreenShowsTheChartAndTheSheetChangesItsKind) {
  if (!XServer::installed()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
  XServer server;
  ASSERT_TRUE(server.running());
  ASSERT_NE(qoplat::x11::openDisplay(server.name().c_str()), nullptr);
  {
    qochart::Chart c;
    c.palette = {kShownFirst, RGB(30, 30, 200), kShownThird};
    c.values = {30, 50, 40};
    c.labels = {"a", "b", "c"};
    gShownChart = qotest::makeChart(c);
    WNDCLASSA wc{};
    wc.lpfnWndProc = chartWindowProc;
    wc.lpszClassName = "QoChartDisplayWindow";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, "QoChartDisplayWindow", "chart", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 420,
                                  300, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(window);
    gChartWindow = window;
    qoplat::testkit::settleDisplay();
    XPerson person(server.name());
    gPerson = &person;
    EXPECT_GT(onScreen(person, window, kShownFirst), 1000) << "the bars";
    EXPECT_EQ(onScreen(person, window, kShownThird), 0) << "one series in the first colour";

    SetTimer(nullptr, 0, 200, answerSheet);
    EXPECT_EQ(CreatePropertySheet(window, gShownChart), 1);
    EXPECT_EQ(qochart::chartOf(gShownChart)->kind, qochart::Kind::Pie);
    EXPECT_EQ(qochart::chartOf(gShownChart)->title, "sales");
    InvalidateRect(window, nullptr, TRUE);
    qoplat::testkit::settleDisplay();
    EXPECT_GT(onScreen(person, window, kShownThird), 1000) << "a pie has a slice in the third colour";
    gPerson = nullptr;
    DestroyWindow(window);
    UnregisterClassA("QoChartDisplayWindow", nullptr);
    deleteChart(gShownChart);
  }
  qoplat::x11::closeDisplay();
}

}  // namespace
