/*
 * Runs DDE conversations between a server and its clients and checks answers, time-outs and error
 * texts. In the first test the server lives in a child process with its own message loop, and its
 * events come back to the parent through a log file. The last test keeps both sides in one process
 * and drives the server with plain DDEML calls. A server's commands and requests arrive as events
 * at the application's top window, whose procedure records them and sets the answers. Each test
 * has a private runtime folder, so services of other programs are not met.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/app_identity.h"
#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/event.h"
#include "platform/testkit/child_process.h"
#include "platform/window/window.h"
#include "services/dde.h"
#include "tests/support/error_text.h"
#include "tests/support/private_runtime_folder.h"

using qoplat::testkit::ChildProcess;

namespace {

// Uses the monotonic clock, so a change of the system time cannot upset the measured waits.
long long ddeNowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The top window of a serving application: it notes every command event,
// frees the posted ones as the main window does, and answers requests as a
// script would.
struct DdeServingTop {
  // The window procedure is static and has no object at hand, so the server it answers through is
  // kept here. A test must set it before the first request arrives.
  static cDDE*& server() {
    static cDDE* s = nullptr;
    return s;
  }
  static std::vector<std::string>& events() {
    static std::vector<std::string> e;
    return e;
  }
  static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != DOC_EVENT) return DefWindowProcA(hwnd, msg, wParam, lParam);
    cEvent* event = reinterpret_cast<cEvent*>(lParam);
    std::string command = str(event->command());
    // One line for each event: number, topic, command, value. OPEN A on T1 gives 109|T1|OPEN A|1;
    // a request ends in 2 instead.
    events().push_back(std::to_string(event->event()) + "|" + str(event->objName()) + "|" + command + "|" +
                       std::to_string(event->value()));
    // The client is waiting for this call to return, so the answer has to be set here. A request
    // that matches no name sets none and is answered with an empty text.
    if (event->value() == COMMAND_FROM_DDEREQUEST) {
      if (command == "PRICE") server()->setData("1200");
      if (command == "주소") server()->setData("서울시 중구");
      if (command == "SLOW") usleep(1500 * 1000);
    }
    if (command == "QUIT") PostQuitMessage(0);
    // Only events marked for it are freed here; a sent one still belongs to its sender.
    if (event->needDelete()) delete event;
    return 0;
  }
  DdeServingTop() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &DdeServingTop::proc;
    wc.lpszClassName = "QoDdeTop";
    RegisterClassA(&wc);
    window = CreateWindowExA(0, "QoDdeTop", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    qoAppIdentity().setAppTopWindow(window);
  }
  ~DdeServingTop() {
    // The top window is withdrawn before it is destroyed, so no event goes to a dead handle. The
    // event list is static and would otherwise carry over to the next test.
    qoAppIdentity().setAppTopWindow(HWND());
    DestroyWindow(window);
    events().clear();
  }
  HWND window;
};

}  // namespace

TEST(DdeObject, TwoProgramsConverseAsClientAndServer) {
  qotest::PrivateRuntimeFolder runtime;
  std::string log = runtime.path() + "/events.txt";
  ChildProcess serving([&](ChildProcess& self) {
    alarm(20);  // a test that fails half-way leaves no server behind
    DdeServingTop top;
    cDDE server;
    DdeServingTop::server() = &server;
    if (!server.init(DDE_SERVER, "QOBOOKS")) return 1;
    server.addTopic("T1");
    server.addTopic("장부");
    // Given only after the service and both topics are in place; a client that connected earlier
    // could be refused.
    self.signalParent();
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0)) DispatchMessageA(&m);
    std::ofstream out(log);
    for (const std::string& e : DdeServingTop::events()) out << e << "\n";
    return 0;
  });
  ASSERT_TRUE(serving.waitForChild());

  cDDE client;
  // The server registered QOBOOKS, so service names match whatever their case.
  ASSERT_EQ(client.init(DDE_CLIENT, "qobooks"), 1);
  EXPECT_EQ(client.connect("T3"), 0);
  EXPECT_EQ(message(), "DDEML Error : Could not connect server.");
  qoErrorClear();
  ASSERT_EQ(client.connect("T1"), 1);
  long long start = ddeNowMs();
  EXPECT_EQ(client.command("OPEN A"), 1);
  EXPECT_LT(ddeNowMs() - start, 1000);  // the command is only posted over there
  EXPECT_EQ(str(client.request("PRICE", 2)), "1200");
  EXPECT_EQ(str(client.request("OTHER", 2)), "");  // no setData: an empty answer
  EXPECT_FALSE(qoErrorPending());
  // An empty item is refused on the client's side: the server's log has no line for it.
  EXPECT_EQ(str(client.request("", 2)), "");
  EXPECT_EQ(message(), "Item string is not specified on Request().");
  // A server slower than the request's time-out: given up after a second.
  start = ddeNowMs();
  EXPECT_EQ(str(client.request("SLOW", 1)), "");
  long long waited = ddeNowMs() - start;
  // The lower bound allows 50 ms of slack on the one second asked for. The upper one stays below
  // the 1500 ms the server sleeps, so the wait cannot have ended with its answer.
  EXPECT_GE(waited, 950);
  EXPECT_LT(waited, 1450);
  EXPECT_EQ(message(), "DDEML Error : Unknown error occured.");
  qoErrorClear();
  // Korean names and texts go as they are.
  ASSERT_EQ(client.connect("장부"), 1);
  EXPECT_EQ(str(client.request("주소", 2)), "서울시 중구");
  EXPECT_EQ(client.command("QUIT"), 1);
  // The exit code 0 shows that QUIT ended the message loop and the log was written; the alarm
  // would have killed the child instead.
  EXPECT_EQ(serving.finish(), 0);
  // The partner is gone: the next command fails at once.
  start = ddeNowMs();
  EXPECT_EQ(client.command("AFTER"), 0);
  EXPECT_LT(ddeNowMs() - start, 1000);
  EXPECT_EQ(message(), "DDEML Error : Unknown error occured.");
  qoErrorClear();

  std::ifstream in(log);
  std::stringstream seen;
  seen << in.rdbuf();
  // Neither the empty request nor AFTER appears, as neither reached the server.
  EXPECT_EQ(seen.str(),
            "109|T1|OPEN A|1\n109|T1|PRICE|2\n109|T1|OTHER|2\n109|T1|SLOW|2\n109|장부|주소|2\n109|장부|QUIT|1\n");
}

TEST(DdeObject, AServerRefusesWhatOnlyAClientDoesAndAClientIgnoresServerCalls) {
  qotest::PrivateRuntimeFolder runtime;
  cDDE server;
  ASSERT_EQ(server.init(DDE_SERVER, "S"), 1);
  EXPECT_EQ(server.connect("T1"), 0);
  EXPECT_EQ(message(), "DDEML Error : This function is only for client.");
  qoErrorClear();
  EXPECT_EQ(server.command("X"), 0);
  EXPECT_EQ(message(), "DDEML Error : This function is only for client.");
  qoErrorClear();
  EXPECT_EQ(str(server.request("PRICE", 1)), "");
  EXPECT_EQ(message(), "DDEML Error : This function is only for client.");
  qoErrorClear();

  cDDE client;
  ASSERT_EQ(client.init(DDE_CLIENT, "S"), 1);
  client.addTopic("T1");
  client.setData("ignored");
  // On a client, addTopic and setData do nothing and report nothing, unlike the client calls made
  // on a server above.
  EXPECT_FALSE(qoErrorPending());
  // The role is right this time but connect was never called, so the message is a different one.
  EXPECT_EQ(client.command("X"), 0);
  EXPECT_EQ(message(), "DDEML Error : This program is not connected to server.");
  qoErrorClear();
  EXPECT_EQ(str(client.request("PRICE", 1)), "");
  EXPECT_EQ(message(), "DDEML Error : This program is not connected to server.");
  qoErrorClear();
}

TEST(DdeObject, AServiceThatCannotBeRegisteredFailsToStart) {
  qotest::PrivateRuntimeFolder runtime;
  std::string folder = runtime.path() + "/qo-dde";
  ASSERT_EQ(mkdir(folder.c_str(), 0777), 0);
  // mkdir's mode is reduced by the umask, for example from 0777 to 0755 under 022, so the full
  // mode is set separately.
  ASSERT_EQ(chmod(folder.c_str(), 0777), 0);  // others may enter: never met in
  cDDE server;
  EXPECT_EQ(server.init(DDE_SERVER, "S"), 0);
  EXPECT_EQ(message(), "DDEML Error : Could not initialize DDEML.");
  EXPECT_FALSE(server.initialised());
  qoErrorClear();
}

TEST(DdeObject, AServerStartedTwiceServesOnlyItsSecondService) {
  qotest::PrivateRuntimeFolder runtime;
  DdeServingTop top;
  cDDE server;
  DdeServingTop::server() = &server;
  ASSERT_EQ(server.init(DDE_SERVER, "S1"), 1);
  // The second start takes the place of the first: S1 no longer answers below, while S2 does.
  ASSERT_EQ(server.init(DDE_SERVER, "S2"), 1);
  server.addTopic("T1");
  server.addTopic("");  // no name: nothing added
  // A client of this same process: the server is served while it waits.
  DWORD client = 0;
  ASSERT_EQ(DdeInitializeA(&client, cDDE::callbackClient, APPCMD_CLIENTONLY, 0), static_cast<UINT>(DMLERR_NO_ERROR));
  auto connect = [&](const char* service, const char* topic) {
    HSZ s = DdeCreateStringHandleA(client, service, CP_WINANSI), t = DdeCreateStringHandleA(client, topic, CP_WINANSI);
    HCONV conv = DdeConnect(client, s, t, nullptr);
    DdeFreeStringHandle(client, s);
    DdeFreeStringHandle(client, t);
    return conv;
  };
  EXPECT_FALSE(connect("S1", "T1"));
  EXPECT_FALSE(connect("S2", "T3"));
  EXPECT_FALSE(connect("S2", ""));
  HCONV conv = connect("S2", "T1");
  ASSERT_TRUE(conv);
  // An execute is only posted: the event waits in the queue.
  const char command[] = "OPEN A";
  // sizeof counts the closing zero, so OPEN A goes over as 7 bytes.
  EXPECT_TRUE(DdeClientTransaction(reinterpret_cast<const BYTE*>(command), sizeof command, conv, HSZ(), 0,
                                   XTYP_EXECUTE, 1000, nullptr));
  EXPECT_TRUE(DdeServingTop::events().empty());
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
  EXPECT_EQ(DdeServingTop::events(), std::vector<std::string>{"109|T1|OPEN A|1"});
  // A request is sent and answered with what the script gave.
  HSZ item = DdeCreateStringHandleA(client, "PRICE", CP_WINANSI);
  // No messages are pumped by the test here: the window procedure must run during the transaction,
  // or there would be no answer to return.
  HDDEDATA answer = DdeClientTransaction(nullptr, 0, conv, item, CF_TEXT, XTYP_REQUEST, 1000, nullptr);
  ASSERT_TRUE(answer);
  char text[16] = {};
  DdeGetData(answer, reinterpret_cast<BYTE*>(text), sizeof text, 0);
  EXPECT_STREQ(text, "1200");
  // The answer belongs to the client, which has to free it after copying the text out.
  DdeFreeDataHandle(answer);
  DdeFreeStringHandle(client, item);
  EXPECT_EQ(DdeServingTop::events().back(), "109|T1|PRICE|2");
  DdeUninitialize(client);
}
