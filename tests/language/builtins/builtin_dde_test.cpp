/*
 * Runs cDDE values from procedure source against a real DDE partner in a child process, and checks
 * that refused calls leave a message without stopping the procedure. The child registers its
 * service, signals the parent and then pumps messages, which is how DDE requests reach
 * langDdePartner. The procedure connects, sends a command, reads an item and finally sends QUIT,
 * which ends the child's loop. A second test needs no partner, because the call it makes is
 * refused on the server side itself.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "core/error_state.h"
#include "platform/dde/ddeml.h"
#include "platform/testkit/child_process.h"
#include "platform/window/window.h"
#include "tests/language/builtin_fixtures.h"
#include "tests/support/error_text.h"
#include "tests/support/private_runtime_folder.h"

namespace {

// Another program's service "QOLANG" on topic "T1": commands are taken,
// the item PRICE is 1200, and the command QUIT ends the program.
DWORD gLangDdePartner = 0;

// On a connect hsz1 is the topic, and a zero answer refuses any topic but T1. Other transaction
// types get an empty handle.
HDDEDATA langDdePartner(UINT type, UINT, HCONV, HSZ hsz1, HSZ item, HDDEDATA data, ULONG_PTR, ULONG_PTR) {
  char name[32] = {};
  DdeQueryStringA(gLangDdePartner, hsz1, name, sizeof name, CP_WINANSI);
  if (type == XTYP_CONNECT) return HDDEDATA(std::string(name) == "T1" ? 1 : 0);
  if (type == XTYP_EXECUTE) {
    char command[32] = {};
    // One byte less than the buffer is read, so the zeroed last byte always ends the text.
    DdeGetData(data, reinterpret_cast<BYTE*>(command), sizeof command - 1, 0);
    if (std::string(command) == "QUIT") PostQuitMessage(0);
    return HDDEDATA(DDE_FACK);
  }
  if (type == XTYP_REQUEST) {
    static const char kPrice[] = "1200";
    // The size includes the closing zero, which CF_TEXT data needs.
    return DdeCreateDataHandle(gLangDdePartner, reinterpret_cast<const BYTE*>(kPrice), sizeof kPrice, 0, item,
                               CF_TEXT, 0);
  }
  return HDDEDATA();
}

class DdeBuiltins : public BuiltinRun {
 protected:
  qotest::PrivateRuntimeFolder runtime;
};

TEST_F(DdeBuiltins, AProcedureTalksToAnotherProgram) {
  qoplat::testkit::ChildProcess partner([](qoplat::testkit::ChildProcess& self) {
    alarm(20);  // a test that fails half-way leaves no server behind
    DdeInitializeA(&gLangDdePartner, langDdePartner, 0, 0);
    HSZ service = DdeCreateStringHandleA(gLangDdePartner, "QOLANG", CP_WINANSI);
    if (!DdeNameService(gLangDdePartner, service, HSZ(), DNS_REGISTER)) return 1;
    // Signalling comes after the registration; earlier, the parent could try to connect before the
    // service exists.
    self.signalParent();
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0)) DispatchMessageA(&m);
    DdeUninitialize(gLangDdePartner);
    return 0;
  });
  ASSERT_TRUE(partner.waitForChild());
  // init, connect and the first command each give 1, so 1000 + 100 + 10 = 1110, and the command
  // after disconnect adds 0. The lower-case "qolang" finds "QOLANG" because DDE names ignore case.
  std::vector<char> buffer = run(
      "cDDE d; 값 = d.init(DDE_CLIENT, \"qolang\") * 1000 + d.connect(\"T1\") * 100 + d.command(\"OPEN A\") * 10; "
      "글자 = d.request(\"PRICE\", 2); d.command(\"QUIT\"); d.disconnect(); 값 = 값 + d.command(\"AFTER\");");
  EXPECT_EQ(intIn(buffer), 1110);
  EXPECT_EQ(textIn(buffer), "1200");
  // The procedure went on past the failure; its message stays.
  EXPECT_EQ(message(), "DDEML Error : This program is not connected to server.");
  qoErrorClear();
  // Zero means the child left its loop through QUIT; a refused registration returns 1.
  EXPECT_EQ(partner.finish(), 0);
}

TEST_F(DdeBuiltins, ARequestOfAServerIsRefusedAndTheProcedureGoesOn) {
  // The refused request yields empty text, so the joined result is the ending alone.
  std::vector<char> buffer =
      run("cDDE d; 값 = d.init(DDE_SERVER, \"QOSELF\"); d.addTopic(\"T1\"); 글자 = d.request(\"PRICE\", 1) + \"끝\";");
  EXPECT_EQ(intIn(buffer), 1);
  EXPECT_EQ(textIn(buffer), "끝");
  EXPECT_EQ(message(), "DDEML Error : This function is only for client.");
  qoErrorClear();
}

}  // namespace
