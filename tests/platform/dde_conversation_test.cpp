/*
 * Runs DDE servers and clients against each other through the DDEML calls, mostly in one process
 * and once across two. A server callback reads its answers from a DdeServerScript, found through
 * gDdeScript, and writes what it was asked into the same script, so a test can set the answer, run
 * a transaction and compare the log. In the single-process tests the server's callback runs while
 * the client waits or the message loop is pumped. Other tests bypass DDEML and talk to the sockets
 * in the meeting folder with raw bytes or hand-made frames, to play partners that stall, send
 * garbage or belong to dead processes. The script pointer has to be set before the server instance
 * is initialized and to outlive that instance.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/dde/dde_frames.h"
#include "platform/dde/dde_rendezvous.h"
#include "platform/dde/ddeml.h"
#include "platform/testkit/child_process.h"
#include "platform/window/window.h"
#include "tests/support/private_runtime_folder.h"

using qoplat::testkit::ChildProcess;

// What the serving side saw and how it answers.
struct DdeServerScript {
  // Offered topics; ddeServe compares a requested topic with these and refuses the conversation
  // when none matches.
  std::vector<std::string> topics{"T1", "T2"};
  std::vector<std::string> seen;  // "execute T1 OPEN A", "request T1 PRICE", ...
  // Sent with its terminating null, so "1200" travels as 5 bytes. The value "(none)" makes
  // ddeServe return a null handle instead, which the client sees as not processed.
  std::string reply = "1200";
  // Returned as it stands for every execute, after the command has been logged, so a refused
  // command still shows up in seen.
  UINT executeAnswer = DDE_FACK;
  int sleepMs = 0;  // a server that is slow to answer
  bool quit = false;
  // Filled in by DdeInitializeA. ddeServe needs it to make and read string handles, since the
  // callback is not given its instance.
  DWORD instance = 0;
};

namespace {

// The DDEML callback has no parameter for user data that is set at initialization, so the script
// is reached through this pointer. ddeServe dereferences it without a check: it must be set for as
// long as a serving instance lives.
DdeServerScript* gDdeScript = nullptr;

// A socket of the test's own in the meeting folder, listening when asked;
// -1 on failure.
int ddeSocketAt(const std::string& path, bool listening) {
  // bind creates the socket's file. Without listen the file is there but nobody accepts on it,
  // which is how the folder test imitates what a dead process leaves behind.
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  strcpy(address.sun_path, path.c_str());
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || (listening && listen(fd, 4) != 0)) {
    close(fd);
    return -1;
  }
  return fd;
}

// Turns a string handle back into text for the logs. The handle is looked up under the given
// instance, so callers pass the one whose callback received it.
std::string ddeText(DWORD instance, HSZ hsz) {
  char buffer[300];
  DdeQueryStringA(instance, hsz, buffer, sizeof buffer, CP_WINANSI);
  return buffer;
}

// For a connect hsz1 is the topic asked for; for the other transactions hsz1 is the topic and hsz2
// the item. A null return means refusal or no data.
HDDEDATA ddeServe(UINT type, UINT format, HCONV, HSZ hsz1, HSZ hsz2, HDDEDATA data, ULONG_PTR, ULONG_PTR) {
  DdeServerScript& s = *gDdeScript;
  switch (type) {
    case XTYP_CONNECT:
      for (const std::string& t : s.topics) {
        HSZ topic = DdeCreateStringHandleA(s.instance, t.c_str(), CP_WINANSI);
        // Handles are compared rather than C strings because DDE names ignore case: "t2" has to
        // find "T2".
        int order = DdeCmpStringHandles(topic, hsz1);
        DdeFreeStringHandle(s.instance, topic);
        if (order == 0) return HDDEDATA(1);
      }
      return HDDEDATA();
    case XTYP_EXECUTE: {
      DWORD length = 0;
      const char* text = reinterpret_cast<const char*>(DdeAccessData(data, &length));
      // The length counts the terminating null that the client sends along: "QUIT" arrives as 5
      // bytes. One trailing null is taken off below, or the comparisons with "CHANGE" and "QUIT"
      // would fail.
      std::string command(text, length);
      DdeUnaccessData(data);
      if (!command.empty() && command.back() == '\0') command.pop_back();
      s.seen.push_back("execute " + ddeText(s.instance, hsz1) + " " + command);
      // The sleep comes after the log entry, so a command that the client gives up on is still
      // recorded as received.
      if (s.sleepMs) usleep(static_cast<useconds_t>(s.sleepMs) * 1000);
      if (command == "CHANGE") {
        // The item changed: linked partners hear of it.
        HSZ item = DdeCreateStringHandleA(s.instance, "PRICE", CP_WINANSI);
        // Makes DDEML ask this same callback for the data with XTYP_ADVREQ, which adds an "advise
        // PRICE" entry to seen when a hot link on PRICE exists.
        DdePostAdvise(s.instance, hsz1, item);
        DdeFreeStringHandle(s.instance, item);
      }
      if (command == "QUIT") {
        s.quit = true;
        // Ends the GetMessageA loop of the serving child process; the acknowledgement for QUIT is
        // still returned below, and the client expects to receive it.
        PostQuitMessage(0);
      }
      return HDDEDATA(s.executeAnswer);
    }
    case XTYP_POKE: {
      char value[64] = {};
      // One byte less than the array is offered, so the zeroed last byte still ends the string if
      // the data fills the rest.
      DdeGetData(data, reinterpret_cast<BYTE*>(value), sizeof value - 1, 0);
      s.seen.push_back("poke " + ddeText(s.instance, hsz2) + " " + value + " format " + std::to_string(format));
      return HDDEDATA(DDE_FACK);
    }
    // Accepts the link on whatever item is named and logs nothing, which matters where a test
    // counts the entries in seen.
    case XTYP_ADVSTART: return HDDEDATA(1);
    case XTYP_ADVREQ:
    // A hot link's data and a requested item are answered by the same code; they differ in the log
    // entry, where an advise names the item alone and a request names topic and item.
    case XTYP_REQUEST:
      if (type == XTYP_ADVREQ) s.seen.push_back("advise " + ddeText(s.instance, hsz2));
      else s.seen.push_back("request " + ddeText(s.instance, hsz1) + " " + ddeText(s.instance, hsz2));
      if (s.sleepMs) usleep(static_cast<useconds_t>(s.sleepMs) * 1000);
      // A null handle is the callback's way to say that it has no data; the client's transaction
      // then fails with DMLERR_NOTPROCESSED.
      if (s.reply == "(none)") return HDDEDATA();
      return DdeCreateDataHandle(s.instance, reinterpret_cast<const BYTE*>(s.reply.c_str()),
                                 static_cast<DWORD>(s.reply.size() + 1), 0, hsz2, CF_TEXT, 0);
  }
  return HDDEDATA();
}

// What a client's callback heard of its links.
std::vector<std::string> gDdeClientHeard;

// Records the data of hot links. News without data, as a warm link brings, falls through to the
// null return and leaves no trace here.
HDDEDATA ddeClientCallback(UINT type, UINT, HCONV, HSZ, HSZ, HDDEDATA data, ULONG_PTR, ULONG_PTR) {
  if (type == XTYP_ADVDATA && data) {
    char text[32] = {};
    DdeGetData(data, reinterpret_cast<BYTE*>(text), sizeof text - 1, 0);
    gDdeClientHeard.push_back(text);
    return HDDEDATA(DDE_FACK);
  }
  return HDDEDATA();
}

}  // namespace

// A serving instance of this process with the service S and the script's
// topics, and a client instance beside it.
class DdeConversations : public ::testing::Test {
 protected:
  // The script pointer is set first because ddeServe reads it. The service is registered before
  // the client exists, so a test body can connect at once.
  void SetUp() override {
    gDdeScript = &script;
    ASSERT_EQ(DdeInitializeA(&script.instance, ddeServe, 0, 0), static_cast<UINT>(DMLERR_NO_ERROR));
    HSZ service = DdeCreateStringHandleA(script.instance, "S", CP_WINANSI);
    ASSERT_TRUE(DdeNameService(script.instance, service, HSZ(), DNS_REGISTER));
    // Registration does not depend on this handle staying alive: the tests connect to S after it
    // is freed.
    DdeFreeStringHandle(script.instance, service);
    ASSERT_EQ(DdeInitializeA(&client, ddeClientCallback, APPCMD_CLIENTONLY, 0), static_cast<UINT>(DMLERR_NO_ERROR));
  }
  // The script pointer is cleared last, so a callback made while the server shuts down would still
  // find its script.
  void TearDown() override {
    DdeUninitialize(client);
    DdeUninitialize(script.instance);
    gDdeScript = nullptr;
  }
  // Gives a null conversation when no server accepts; the reason is then in
  // DdeGetLastError(client), which the frees in between must leave alone for the tests to read it.
  HCONV connect(const char* service, const char* topic) {
    HSZ s = DdeCreateStringHandleA(client, service, CP_WINANSI), t = DdeCreateStringHandleA(client, topic, CP_WINANSI);
    HCONV conv = DdeConnect(client, s, t, nullptr);
    DdeFreeStringHandle(client, s);
    DdeFreeStringHandle(client, t);
    return conv;
  }
  // Sends text with its terminating null, so even an empty text is one byte long. A null item
  // gives a null string handle, as an execute has no item. For a request the result is a data
  // handle that the caller frees; for execute and poke it is just true or false.
  HDDEDATA transact(HCONV conv, UINT type, const std::string& text, const char* item, DWORD timeout) {
    HSZ hsz = item ? DdeCreateStringHandleA(client, item, CP_WINANSI) : HSZ();
    HDDEDATA result = DdeClientTransaction(reinterpret_cast<const BYTE*>(text.c_str()),
                                           static_cast<DWORD>(text.size() + 1), conv, hsz, CF_TEXT, type, timeout,
                                           nullptr);
    DdeFreeStringHandle(client, hsz);
    return result;
  }

  // Declared first, so it is constructed before the other members and destroyed after them; the
  // meeting folder qo-dde lies under its path.
  qotest::PrivateRuntimeFolder runtime;
  // Belongs to the fixture and not to SetUp, so test bodies can change the answers between
  // transactions while ddeServe reads the same object.
  DdeServerScript script;
  DWORD client = 0;
};

TEST_F(DdeConversations, OnlyTheServiceAndItsTopicsAreAccepted) {
  struct Case {
    const char* service;
    const char* topic;
    bool accepted;
  };
  // The second row shows that case does not matter in either name. The last two rows fail for
  // different reasons, an unknown topic and an unknown service, yet must report the same error.
  const Case cases[] = {{"S", "T1", true}, {"s", "t2", true}, {"S", "T3", false}, {"OTHER", "T1", false}};
  for (const Case& c : cases) {
    HCONV conv = connect(c.service, c.topic);
    EXPECT_EQ(static_cast<bool>(conv), c.accepted) << c.service << "|" << c.topic;
    // A successful connect must leave the last error at 0, even though the loop reuses one client
    // instance.
    EXPECT_EQ(DdeGetLastError(client), c.accepted ? 0u : static_cast<UINT>(DMLERR_NO_CONV_ESTABLISHED));
    DdeDisconnect(conv);
  }
}

TEST_F(DdeConversations, ExecutePokeAndRequestReachTheServerAndAnswerBack) {
  HCONV conv = connect("S", "T1");
  ASSERT_TRUE(conv);
  EXPECT_TRUE(transact(conv, XTYP_EXECUTE, "OPEN 주소록", nullptr, 1000));
  EXPECT_TRUE(transact(conv, XTYP_POKE, "77", "AMOUNT", 1000));
  HDDEDATA answer = transact(conv, XTYP_REQUEST, "", "PRICE", 1000);
  ASSERT_TRUE(answer);
  char text[16] = {};
  // Four digits and the terminating null make 5 bytes.
  EXPECT_EQ(DdeGetData(answer, reinterpret_cast<BYTE*>(text), sizeof text, 0), 5u);
  EXPECT_STREQ(text, "1200");
  DdeFreeDataHandle(answer);
  // The log keeps the order of the transactions. Format 1 is CF_TEXT, which transact passes for
  // every type; the Korean text must come through byte for byte.
  EXPECT_EQ(script.seen, (std::vector<std::string>{"execute T1 OPEN 주소록", "poke AMOUNT 77 format 1",
                                                   "request T1 PRICE"}));
}

TEST_F(DdeConversations, RefusalsOfTheServerBecomeTheirErrors) {
  HCONV conv = connect("S", "T2");
  ASSERT_TRUE(conv);
  struct Case {
    UINT answer;
    UINT error;
  };
  // The server's acknowledgement flags are turned into the client's error: a busy answer becomes
  // DMLERR_BUSY, and an answer without flags becomes DMLERR_NOTPROCESSED.
  for (Case c : {Case{DDE_FBUSY, DMLERR_BUSY}, Case{DDE_FNOTPROCESSED, DMLERR_NOTPROCESSED}}) {
    script.executeAnswer = c.answer;
    EXPECT_FALSE(transact(conv, XTYP_EXECUTE, "X", nullptr, 1000));
    EXPECT_EQ(DdeGetLastError(client), c.error);
  }
  // From here ddeServe returns a null handle for a request, the second way to reach
  // DMLERR_NOTPROCESSED.
  script.reply = "(none)";
  EXPECT_FALSE(transact(conv, XTYP_REQUEST, "", "PRICE", 1000));
  EXPECT_EQ(DdeGetLastError(client), static_cast<UINT>(DMLERR_NOTPROCESSED));
}

TEST_F(DdeConversations, AnEndedConversationSendsNothing) {
  HCONV conv = connect("S", "T1");
  ASSERT_TRUE(conv);
  DdeUninitialize(script.instance);  // the server goes away and says so
  EXPECT_FALSE(transact(conv, XTYP_EXECUTE, "X", nullptr, 1000));
  UINT error = DdeGetLastError(client);
  // Both codes are accepted: the client may learn of the end during this transaction or may
  // already hold the conversation as ended.
  EXPECT_TRUE(error == DMLERR_SERVER_DIED || error == DMLERR_NO_CONV_ESTABLISHED) << error;
  EXPECT_TRUE(script.seen.empty());
  // TearDown uninitializes script.instance, so a live instance is put back in its place.
  ASSERT_EQ(DdeInitializeA(&script.instance, ddeServe, 0, 0), static_cast<UINT>(DMLERR_NO_ERROR));
}

TEST_F(DdeConversations, APartnerOfAnotherUserIsNotTalkedTo) {
  // Server and client run under the same user id here, so trusting the next id up makes the server
  // look like a stranger's.
  qoplat::dde::setTrustedUser(geteuid() + 1);
  EXPECT_FALSE(connect("S", "T1"));
  // The check above is an EXPECT, so this reset is reached even when it fails, and the trusted
  // user set here does not leak into later tests.
  qoplat::dde::resetTrustedUser();
  EXPECT_TRUE(connect("S", "T1"));
}

TEST_F(DdeConversations, AMeetingFolderOthersMayEnterIsNeverUsed) {
  // The registered server goes first; what is tested is a fresh registration against a folder
  // whose mode has changed.
  DdeUninitialize(script.instance);
  std::string folder = runtime.path() + "/qo-dde";
  // Mode 0755 lets group and others list and enter the folder, where 0700 keeps it to its owner.
  ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
  EXPECT_TRUE(qoplat::dde::meetingFolder().empty());
  ASSERT_EQ(DdeInitializeA(&script.instance, ddeServe, 0, 0), static_cast<UINT>(DMLERR_NO_ERROR));
  HSZ service = DdeCreateStringHandleA(script.instance, "S", CP_WINANSI);
  // Initializing still works, as the line above asserts; it is registering a service that needs
  // the folder, and so this is where the failure shows.
  EXPECT_FALSE(DdeNameService(script.instance, service, HSZ(), DNS_REGISTER));
  EXPECT_EQ(DdeGetLastError(script.instance), static_cast<UINT>(DMLERR_SYS_ERROR));
  DdeFreeStringHandle(script.instance, service);
  // The folder gets its private mode back before the fixture tears down.
  ASSERT_EQ(chmod(folder.c_str(), 0700), 0);
}

TEST_F(DdeConversations, DamagedBytesEndOnlyTheirOwnConversation) {
  // A partner that sends garbage where its initiate should be.
  auto sockets = qoplat::dde::meetingSockets({});
  // One socket is expected: the server has one and the client-only instance adds none.
  ASSERT_EQ(sockets.size(), 1u);
  int raw = qoplat::dde::connectTo(sockets[0]);
  ASSERT_GE(raw, 0);
  // Read as a little-endian length the first four bytes are 0x7FFFFFFF, about 2 GB and far beyond
  // the largest frame, so the stream is already damaged at its first field.
  const char garbage[] = "\xff\xff\xff\x7f garbage";
  ASSERT_GT(send(raw, garbage, sizeof garbage, 0), 0);
  // The server is served while the good client waits for its answer.
  HCONV conv = connect("S", "T1");
  ASSERT_TRUE(conv);
  EXPECT_TRUE(transact(conv, XTYP_EXECUTE, "STILL HERE", nullptr, 1000));
  char byte;
  // A result of 0 is an orderly end from the other side. The call blocks until then, so it also
  // shows that the server did close this connection.
  EXPECT_EQ(recv(raw, &byte, 1, 0), 0);  // the damaged one was hung up on
  close(raw);
}

TEST_F(DdeConversations, AServerThatNeverAnswersIsGivenUpAtTheTimeOut) {
  // A socket in the meeting folder that takes connections and never reads.
  int silent = ddeSocketAt(runtime.path() + "/qo-dde/silent", true);
  ASSERT_GE(silent, 0);
  // The real server still answers at once.
  HCONV conv = connect("S", "T1");
  EXPECT_TRUE(conv);
  DdeDisconnect(conv);
  // A transaction whose server is too slow ends at its time-out; the late
  // answer is not taken for the next one's.
  conv = connect("S", "T1");
  ASSERT_TRUE(conv);
  // The server sleeps 400 ms against a time-out of 100 ms, so its acknowledgement is late by a
  // wide margin.
  script.sleepMs = 400;
  EXPECT_FALSE(transact(conv, XTYP_EXECUTE, "SLOW", nullptr, 100));  // served in this process: it waits out the sleep
  EXPECT_EQ(DdeGetLastError(client), static_cast<UINT>(DMLERR_EXECACKTIMEOUT));
  script.sleepMs = 0;
  // A reply different from the default shows that the text read below was produced for this
  // request.
  script.reply = "NEXT";
  HDDEDATA answer = transact(conv, XTYP_REQUEST, "", "PRICE", 1000);
  ASSERT_TRUE(answer);
  char text[16] = {};
  DdeGetData(answer, reinterpret_cast<BYTE*>(text), sizeof text, 0);
  EXPECT_STREQ(text, "NEXT");
  DdeFreeDataHandle(answer);
  close(silent);
}

TEST(DdeBetweenProcesses, AServerInItsMessageLoopAnswersAnotherProcess) {
  qotest::PrivateRuntimeFolder runtime;
  // The child's return value becomes its exit code: 1 when the service could not be registered, 2
  // when the log or the quit flag is wrong, 0 when all is well.
  ChildProcess server([](ChildProcess& self) {
    alarm(20);  // a test that fails half-way leaves no server behind
    DdeServerScript script;
    script.sleepMs = 0;
    gDdeScript = &script;
    DdeInitializeA(&script.instance, ddeServe, 0, 0);
    HSZ service = DdeCreateStringHandleA(script.instance, "BOOKS", CP_WINANSI);
    if (!DdeNameService(script.instance, service, HSZ(), DNS_REGISTER)) return 1;
    // Signalled after registration, so that the parent, which waits for it, cannot try to connect
    // before the service can be found.
    self.signalParent();
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0)) DispatchMessageA(&m);
    DdeUninitialize(script.instance);
    // Six entries: OPEN A, the request for PRICE, PING, CHANGE, the advise that CHANGE sets off,
    // and QUIT. Starting the link is not logged, so adding a transaction to the parent's side
    // changes this number.
    return script.quit && script.seen.size() == 6 ? 0 : 2;
  });
  ASSERT_TRUE(server.waitForChild());
  DWORD client = 0;
  ASSERT_EQ(DdeInitializeA(&client, ddeClientCallback, APPCMD_CLIENTONLY, 0), static_cast<UINT>(DMLERR_NO_ERROR));
  // Registered as "BOOKS" and asked for as "books": case is ignored between processes too.
  HSZ s = DdeCreateStringHandleA(client, "books", CP_WINANSI), t = DdeCreateStringHandleA(client, "T1", CP_WINANSI);
  HCONV conv = DdeConnect(client, s, t, nullptr);
  ASSERT_TRUE(conv);
  // Does what the fixture's transact does, for this test's own client and conversation.
  auto send = [&](UINT type, const std::string& text, const char* item, DWORD timeout) {
    HSZ hsz = item ? DdeCreateStringHandleA(client, item, CP_WINANSI) : HSZ();
    HDDEDATA r = DdeClientTransaction(reinterpret_cast<const BYTE*>(text.c_str()), static_cast<DWORD>(text.size() + 1),
                                      conv, hsz, CF_TEXT, type, timeout, nullptr);
    DdeFreeStringHandle(client, hsz);
    return r;
  };
  EXPECT_TRUE(send(XTYP_EXECUTE, "OPEN A", nullptr, 2000));
  HDDEDATA answer = send(XTYP_REQUEST, "", "PRICE", 2000);
  ASSERT_TRUE(answer);
  char text[16] = {};
  DdeGetData(answer, reinterpret_cast<BYTE*>(text), sizeof text, 0);
  EXPECT_STREQ(text, "1200");
  DdeFreeDataHandle(answer);
  EXPECT_TRUE(send(XTYP_EXECUTE, "PING", nullptr, 2000));
  // A hot link: the change made by a command comes back with its data.
  EXPECT_TRUE(send(XTYP_ADVSTART, "", "PRICE", 2000));
  EXPECT_TRUE(send(XTYP_EXECUTE, "CHANGE", nullptr, 2000));
  // The server posts the advise inside its callback, before it returns the acknowledgement for
  // CHANGE. The data must therefore have reached the client's callback by the time the send
  // returns, without pumping messages here.
  EXPECT_EQ(gDdeClientHeard, std::vector<std::string>{"1200"});
  // The list is global and would carry its entry into later tests.
  gDdeClientHeard.clear();
  EXPECT_TRUE(send(XTYP_EXECUTE, "QUIT", nullptr, 2000));
  // An exit code of 0 confirms the child's own checks, and the process has ended before the next
  // transaction is tried.
  EXPECT_EQ(server.finish(), 0);
  // The server is gone: the conversation ends without waiting.
  EXPECT_FALSE(send(XTYP_EXECUTE, "AFTER", nullptr, 2000));
  EXPECT_EQ(DdeGetLastError(client), static_cast<UINT>(DMLERR_SERVER_DIED));
  DdeFreeStringHandle(client, s);
  DdeFreeStringHandle(client, t);
  DdeUninitialize(client);
}

namespace {

// What a linked client hears.
std::vector<std::string> gDdeAdvised;
// The callback is not told its instance, but needs it to turn the item's handle into text.
DWORD gDdeAdviseClient = 0;

// Tells the two kinds of link apart by the data handle: a hot link logs "PRICE=1300", a warm one,
// whose handle is null, logs "STOCK changed".
HDDEDATA ddeAdvisedClient(UINT type, UINT, HCONV, HSZ, HSZ item, HDDEDATA data, ULONG_PTR, ULONG_PTR) {
  if (type != XTYP_ADVDATA) return HDDEDATA();
  char text[32] = {};
  if (data) DdeGetData(data, reinterpret_cast<BYTE*>(text), sizeof text - 1, 0);
  gDdeAdvised.push_back(ddeText(gDdeAdviseClient, item) + (data ? std::string("=") + text : std::string(" changed")));
  return HDDEDATA(DDE_FACK);
}

// Serves S|T1, accepts links on any item, and gives "1300" for a hot one.
HDDEDATA ddeAdvisingServer(UINT type, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) {
  // XTYPF_NODATA arrives as a bit in the type, so a warm link's start does not equal plain
  // XTYP_ADVSTART and has to be compared separately.
  if (type == XTYP_CONNECT || type == XTYP_ADVSTART || type == (XTYP_ADVSTART | XTYPF_NODATA)) return HDDEDATA(1);
  // Asked for hot links alone; sizeof counts the terminating null, so 5 bytes go out.
  if (type == XTYP_ADVREQ) {
    static const char kNewPrice[] = "1300";
    return DdeCreateDataHandle(gDdeScript->instance, reinterpret_cast<const BYTE*>(kNewPrice), sizeof kNewPrice, 0,
                               HSZ(), CF_TEXT, 0);
  }
  return HDDEDATA();
}

}  // namespace

TEST(DdeLinks, HotLinksCarryTheDataAndWarmLinksOnlyTheNews) {
  qotest::PrivateRuntimeFolder runtime;
  DdeServerScript script;
  gDdeScript = &script;
  ASSERT_EQ(DdeInitializeA(&script.instance, ddeAdvisingServer, 0, 0), static_cast<UINT>(DMLERR_NO_ERROR));
  // These handles are made under the server's instance and also used in the client's calls below;
  // both instances live in this process.
  HSZ service = DdeCreateStringHandleA(script.instance, "S", CP_WINANSI);
  HSZ topic = DdeCreateStringHandleA(script.instance, "T1", CP_WINANSI);
  HSZ price = DdeCreateStringHandleA(script.instance, "PRICE", CP_WINANSI);
  HSZ stock = DdeCreateStringHandleA(script.instance, "STOCK", CP_WINANSI);
  ASSERT_TRUE(DdeNameService(script.instance, service, HSZ(), DNS_REGISTER));
  ASSERT_EQ(DdeInitializeA(&gDdeAdviseClient, ddeAdvisedClient, APPCMD_CLIENTONLY, 0),
            static_cast<UINT>(DMLERR_NO_ERROR));
  HCONV conv = DdeConnect(gDdeAdviseClient, service, topic, nullptr);
  ASSERT_TRUE(conv);
  // This link is hot and the next one, with XTYPF_NODATA, is warm; one topic carries both, told
  // apart by item.
  EXPECT_TRUE(DdeClientTransaction(nullptr, 0, conv, price, CF_TEXT, XTYP_ADVSTART, 1000, nullptr));
  EXPECT_TRUE(DdeClientTransaction(nullptr, 0, conv, stock, CF_TEXT, XTYP_ADVSTART | XTYPF_NODATA, 1000, nullptr));
  DdePostAdvise(script.instance, topic, price);
  DdePostAdvise(script.instance, topic, stock);
  // The news comes in through the message loop.
  MSG m;
  // Stops as soon as both pieces of news are in, and after 100 rounds of 2 ms at the latest, so a
  // lost message fails the comparison instead of hanging the test.
  for (int i = 0; i < 100 && gDdeAdvised.size() < 2; ++i) {
    PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE);
    usleep(2000);
  }
  EXPECT_EQ(gDdeAdvised, (std::vector<std::string>{"PRICE=1300", "STOCK changed"}));
  // Once the link ends, nothing more comes.
  EXPECT_TRUE(DdeClientTransaction(nullptr, 0, conv, price, CF_TEXT, XTYP_ADVSTOP, 1000, nullptr));
  DdePostAdvise(script.instance, topic, price);
  // Absence cannot be waited for, so ten rounds, about 20 ms, give a wrongly sent advise time to
  // show up.
  for (int i = 0; i < 10; ++i) {
    PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE);
    usleep(2000);
  }
  EXPECT_EQ(gDdeAdvised.size(), 2u);
  // Ending a link that is not there is not processed.
  EXPECT_FALSE(DdeClientTransaction(nullptr, 0, conv, price, CF_TEXT, XTYP_ADVSTOP, 1000, nullptr));
  EXPECT_EQ(DdeGetLastError(gDdeAdviseClient), static_cast<UINT>(DMLERR_NOTPROCESSED));
  DdeUninitialize(gDdeAdviseClient);
  DdeUninitialize(script.instance);
  gDdeScript = nullptr;
  // Leaves the global list empty for a repeated run, whose first loop would otherwise stop at once
  // on the old entries.
  gDdeAdvised.clear();
}

namespace {

// A partner that speaks the frames itself, to do what a well-behaved one
// never does.
struct RawDdePartner {
  int fd = -1;
  // Keeps the bytes of an unfinished frame between calls of takeFrames, so a frame may arrive over
  // several of them.
  qoplat::dde::FrameReader reader;
  // Owns the descriptor once a test has put one into fd; -1 means there is none to close.
  ~RawDdePartner() {
    if (fd >= 0) close(fd);
  }
  // The meaning of word depends on the kind: the tests pass a clipboard format for a request and 1
  // for an accepted conversation. Sending gives up after 1000 ms, and false then lets the test
  // fail instead of hang.
  bool sendFrame(qoplat::dde::FrameKind kind, uint32_t serial, const std::string& name, const std::string& data,
                 uint16_t word = 0) {
    qoplat::dde::Frame f;
    f.kind = kind;
    f.serial = serial;
    f.name = name;
    f.data = data;
    f.word = word;
    std::string bytes = qoplat::dde::encodeFrame(f);
    return qoplat::dde::sendAll(fd, bytes, qoplat::dde::steadyMs() + 1000);
  }
  // The frames that came, read without waiting.
  std::vector<qoplat::dde::Frame> takeFrames() {
    // Reading stops at the first result that is not positive, so an empty socket, a closed one and
    // an error all look the same to the caller: no more frames.
    char buffer[65536];
    ssize_t n;
    while ((n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0) reader.feed(buffer, static_cast<size_t>(n));
    std::vector<qoplat::dde::Frame> frames;
    qoplat::dde::Frame f;
    while (reader.next(&f) == qoplat::dde::FrameReader::Result::Ready) frames.push_back(f);
    return frames;
  }
};

}  // namespace

TEST_F(DdeConversations, AClientThatStopsReadingHoldsBackOnlyItsOwnTransactions) {
  // 1048576 characters, sent as 1048577 bytes with the null. The size has to exceed the socket's
  // buffers, otherwise the server would never be held back.
  script.reply = std::string(1 << 20, 'x');  // more than a socket holds
  auto sockets = qoplat::dde::meetingSockets({});
  ASSERT_EQ(sockets.size(), 1u);
  RawDdePartner greedy;
  greedy.fd = qoplat::dde::connectTo(sockets[0]);
  ASSERT_GE(greedy.fd, 0);
  // The Initiate frame carries the service as its name and the topic as its data. Serial 1 is used
  // here, so the requests count from 2.
  ASSERT_TRUE(greedy.sendFrame(qoplat::dde::FrameKind::Initiate, 1, "S", "T1"));
  for (uint32_t serial = 2; serial < 6; ++serial)
    ASSERT_TRUE(greedy.sendFrame(qoplat::dde::FrameKind::Request, serial, "PRICE", "", CF_TEXT));
  // Another client is served at once while the first one reads nothing.
  long long start = qoplat::dde::steadyMs();
  HCONV conv = connect("S", "T2");
  ASSERT_TRUE(conv);
  HDDEDATA answer = transact(conv, XTYP_REQUEST, "", "PRICE", 2000);
  ASSERT_TRUE(answer);
  // With no buffer DdeGetData copies nothing and returns the size of the data.
  EXPECT_EQ(DdeGetData(answer, nullptr, 0, 0), script.reply.size() + 1);
  DdeFreeDataHandle(answer);
  EXPECT_LT(qoplat::dde::steadyMs() - start, 4000);  // well before a blocked server's 5 s
  // The greedy one's first answer waits for it; its next requests wait
  // unserved behind it.
  EXPECT_EQ(script.seen, (std::vector<std::string>{"request T1 PRICE", "request T2 PRICE"}));
  // Once it reads, every answer comes, in order.
  std::vector<uint32_t> answered;
  // Each round pumps the server, which can write more once there is room, and then drains the
  // socket. The limit of 2000 rounds turns a stalled server into a failed comparison.
  for (int round = 0; round < 2000 && answered.size() < 4; ++round) {
    MSG m;
    PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE);
    for (const qoplat::dde::Frame& f : greedy.takeFrames()) {
      // Other kinds are passed over, such as the acknowledgement of the Initiate frame.
      if (f.kind == qoplat::dde::FrameKind::Data) {
        answered.push_back(f.serial);
        EXPECT_EQ(f.data.size(), script.reply.size() + 1);
      }
    }
    usleep(1000);
  }
  EXPECT_EQ(answered, (std::vector<uint32_t>{2, 3, 4, 5}));
  // Four requests of the raw partner and one of the ordinary client; the three held back were
  // served later, not dropped.
  EXPECT_EQ(script.seen.size(), 5u);
}

TEST_F(DdeConversations, AServerThatStopsReadingTimesTheTransactionOutAndEndsTheConversation) {
  // A partner in the meeting folder that accepts the conversation, then
  // never reads again.
  int listening = ddeSocketAt(runtime.path() + "/qo-dde/stuck", true);
  ASSERT_GE(listening, 0);
  // Written by the test's thread and read by the partner's, hence atomic.
  std::atomic<bool> done{false};
  // A thread of its own is needed because connect waits for the acknowledgement, which this
  // partner has to send meanwhile.
  std::thread stuck([&] {
    RawDdePartner partner;
    partner.fd = accept(listening, nullptr, nullptr);
    std::vector<qoplat::dde::Frame> frames;
    while (frames.empty()) {
      usleep(1000);
      frames = partner.takeFrames();
    }
    // The acknowledgement repeats the serial of the Initiate frame it answers, and word 1 accepts.
    // Afterwards the thread keeps the socket open without reading: closing it would look like a
    // dead server and not like a stalled one.
    partner.sendFrame(qoplat::dde::FrameKind::InitiateAck, frames[0].serial, "", "", 1);
    while (!done) usleep(1000);
  });
  HCONV conv = connect("STUCK", "T1");  // the real server S does not offer it
  ASSERT_TRUE(conv);
  // 2097152 characters, twice what the other test uses to fill a socket.
  std::string command(2 << 20, 'c');  // more than the partner's socket takes
  long long start = qoplat::dde::steadyMs();
  EXPECT_FALSE(transact(conv, XTYP_EXECUTE, command, nullptr, 300));
  long long waited = qoplat::dde::steadyMs() - start;
  EXPECT_EQ(DdeGetLastError(client), static_cast<UINT>(DMLERR_EXECACKTIMEOUT));
  // The time-out is 300 ms; 20 ms are allowed for coarse clocks.
  EXPECT_GE(waited, 280);
  EXPECT_LT(waited, 5000);  // given up, never stuck until the partner reads
  // Part of the command may be in the partner's socket: nothing more goes.
  EXPECT_FALSE(transact(conv, XTYP_EXECUTE, "NEXT", nullptr, 300));
  // A partner that holds half a frame would take the next bytes for the rest of it, so the
  // conversation is given up and this attempt fails before sending.
  EXPECT_EQ(DdeGetLastError(client), static_cast<UINT>(DMLERR_NO_CONV_ESTABLISHED));
  // Has to come before the join, as the partner's loop ends on this flag alone.
  done = true;
  stuck.join();
  close(listening);
}

TEST(DdeMeetingFolder, SocketsOfEndedProcessesAreTakenAwayWhenAServiceStarts) {
  qotest::PrivateRuntimeFolder runtime;
  std::string folder = qoplat::dde::meetingFolder();
  ASSERT_FALSE(folder.empty());
  // The child exits at once and is reaped below. Until waitpid returns it would still exist as a
  // zombie and its process id would count as in use.
  pid_t ended = fork();
  if (ended == 0) _exit(0);
  ASSERT_GT(ended, 0);
  ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
  // Binds without listening and closes the descriptor; closing does not remove the file that bind
  // made.
  auto leaveSocket = [&](const std::string& name) {
    int fd = ddeSocketAt(folder + "/" + name, false);
    EXPECT_GE(fd, 0);
    close(fd);  // its file stays, as a killed process's does
  };
  // Socket names have the form process id, dash, number. The cleaning has to go by the process id,
  // since this file and the next differ in nothing else that counts.
  std::string ofEnded = std::to_string(ended) + "-1";
  std::string ofLiving = std::to_string(getppid()) + "-3";  // a process that still runs
  leaveSocket(ofEnded);
  leaveSocket(ofLiving);
  // A name that is not of that form belongs to no known process and must be left alone.
  leaveSocket("other");
  DWORD instance = 0;
  // Initialized without APPCMD_CLIENTONLY, because a client-only instance may not register a
  // service.
  ASSERT_EQ(DdeInitializeA(&instance, ddeClientCallback, 0, 0), static_cast<UINT>(DMLERR_NO_ERROR));
  HSZ service = DdeCreateStringHandleA(instance, "S", CP_WINANSI);
  ASSERT_TRUE(DdeNameService(instance, service, HSZ(), DNS_REGISTER));
  std::vector<std::string> left;
  // The extra 1 drops the slash between folder and name.
  for (const std::string& path : qoplat::dde::meetingSockets({})) left.push_back(path.substr(folder.size() + 1));
  std::sort(left.begin(), left.end());
  std::string own = std::to_string(getpid()) + "-" + std::to_string(instance);
  std::vector<std::string> expected{ofLiving, own, "other"};
  // Both lists are sorted, because the order of the names depends on process ids that change from
  // run to run.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
  DdeFreeStringHandle(instance, service);
  DdeUninitialize(instance);
}
