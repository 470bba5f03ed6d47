// Other programs' sockets served by the message loop: after the messages
// this program posted before them, and in the same wait as the display.
#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/window/input_sources.h"
#include "platform/window/window.h"
#include "tests/platform/x_display.h"

namespace {

std::vector<std::string> gSourceOrder;

LRESULT CALLBACK sourceOrderProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_USER + 7) gSourceOrder.push_back("posted " + std::to_string(wParam));
  if (msg == WM_LBUTTONDOWN) gSourceOrder.push_back("click");
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

HWND sourceOrderWindow(DWORD style) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = sourceOrderProc;
  wc.lpszClassName = "QoSourceOrder";
  RegisterClassA(&wc);
  return CreateWindowExA(0, "QoSourceOrder", "", style, 50, 50, 200, 150, nullptr, nullptr, nullptr, nullptr);
}

// A pipe as a partner's socket: what it reads is noted, and each read
// posts a message as a served command does.
struct PipeSource {
  int fds[2] = {-1, -1};
  HWND notify = nullptr;
  PipeSource() {
    EXPECT_EQ(pipe(fds), 0);
    qoplat::addInputSource(fds[0], &PipeSource::readable, this);
  }
  ~PipeSource() {
    qoplat::removeInputSource(fds[0]);
    close(fds[0]);
    close(fds[1]);
  }
  static void readable(int fd, void* context) {
    char buffer[64];
    ssize_t n = read(fd, buffer, sizeof buffer);
    gSourceOrder.push_back("source " + std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0));
    auto* self = static_cast<PipeSource*>(context);
    if (self->notify) PostMessageA(self->notify, WM_USER + 7, 99, 0);
  }
  void write(const char* text) { EXPECT_GT(::write(fds[1], text, strlen(text)), 0); }
};

long long sourceTestNowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace

TEST(InputSources, NoSourceIsServedWhileAPostedMessageWaits) {
  gSourceOrder.clear();
  HWND w = sourceOrderWindow(WS_POPUP);
  PipeSource source;
  PostMessageA(w, WM_USER + 7, 1, 0);
  source.write("A");
  PostMessageA(w, WM_USER + 7, 2, 0);
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
  source.write("B");
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
  EXPECT_EQ(gSourceOrder, (std::vector<std::string>{"posted 1", "posted 2", "source A", "source B"}));
  DestroyWindow(w);
}

TEST(InputSources, AWaitWithoutEndIsEndedByASourceAtOnce) {
  gSourceOrder.clear();
  HWND w = sourceOrderWindow(WS_POPUP);
  PipeSource source;
  source.notify = w;
  long long start = sourceTestNowMs();
  std::thread partner([&] {
    usleep(100 * 1000);
    source.write("late");
  });
  MSG m;
  ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));  // headless, no timer: only the source can end it
  partner.join();
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 7));
  EXPECT_LT(sourceTestNowMs() - start, 2000);
  EXPECT_EQ(gSourceOrder, std::vector<std::string>{"source late"});
  DestroyWindow(w);
}

class InputSourcesOnDisplay : public qotest::XDisplayTest {};

// The display and the sources are waited on together: a person's click
// and a partner's bytes each end the message loop's wait as they come.
TEST_F(InputSourcesOnDisplay, ThePersonAndAPartnerAreBothHeardInOneWait) {
  gSourceOrder.clear();
  HWND w = sourceOrderWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  PipeSource source;
  source.notify = w;
  shownOnScreen(w);
  gSourceOrder.clear();
  RECT r;
  GetClientRect(w, &r);
  POINT middle{r.right / 2, r.bottom / 2};
  ClientToScreen(w, &middle);
  SetTimer(w, 1, 5000, nullptr);  // a loop that hears nothing ends here
  long long start = sourceTestNowMs();
  person->click(middle);
  MSG m;
  while (GetMessageA(&m, nullptr, 0, 0) && m.message != WM_TIMER && m.message != WM_LBUTTONDOWN) DispatchMessageA(&m);
  EXPECT_EQ(m.message, static_cast<UINT>(WM_LBUTTONDOWN));
  std::thread partner([&] {
    usleep(100 * 1000);
    source.write("news");
  });
  while (GetMessageA(&m, nullptr, 0, 0) && m.message != WM_TIMER && m.message != WM_USER + 7) DispatchMessageA(&m);
  partner.join();
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 7));
  EXPECT_LT(sourceTestNowMs() - start, 3000);
  EXPECT_EQ(gSourceOrder, std::vector<std::string>{"source news"});
  KillTimer(w, 1);
}
