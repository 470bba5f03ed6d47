// Two applications talk to each other as their makers set them up. The
// address book serves the topic "주소록" of the service "ADDRBOOK": its
// start-up procedure starts the service, and its On Command procedure
// takes a partner's command into the current person's address and answers
// a request with the person's phone number. A second copy of it, as its
// user types a name, hands the name over as a command and asks for that
// phone number, which becomes its own person's address. Both run on one
// private display, as two programs of one user (the second copy is allowed
// to run beside the first).
#include <X11/keysym.h>

#include <filesystem>
#include <string>

#include "app/program.h"
#include "core/event.h"
#include "core/value_type.h"
#include "forms/form_file.h"
#include "forms/form_header.h"
#include "forms/user_item.h"
#include "platform/dde/dde_rendezvous.h"
#include "storage/dictionary/dictionary.h"
#include "tests/launcher/sample_on_display.h"
#include "tests/support/private_runtime_folder.h"
#include "tools/sample_app/sample_application.h"

namespace {

using qotest::SampleOnDisplay;
using qotest::waitFor;

constexpr int kDdeNameField = 1;
constexpr int kDdeAddressField = 3;

class DdeBetweenApplications : public SampleOnDisplay {
 protected:
  // Its cases do not look at the logo.
  DdeBetweenApplications() { withoutLogo = true; }
  std::string table(const std::string& where) const { return where + "/ADDRESS.YB"; }

  // The program package again, with the globals the server needs: the
  // conversation object and the mark that it was started.
  bool addServerGlobals() {
    return rewritePackage(app(), [](cProgram&, cVarList& globals) {
      cVar* service = globals.append();
      service->setName("교환");
      service->setType(TYPE_DDE);
      cVar* started = globals.append();
      started->setName("교환시작");
      started->setType(TYPE_INT);
    });
  }

  // The server: the service starts with the first record shown; the
  // form's On Command procedure serves the partner.
  bool makeServer() {
    if (!addServerGlobals()) return false;
    cString shown;
    if (!dicGetProc(table(app()).c_str(), kSampleShowChoicesProc, shown)) return false;
    std::string start = std::string("if (교환시작 == 0) { 교환시작 = 1; 교환.init(DDE_SERVER, \"ADDRBOOK\"); "
                                    "교환.addTopic(\"주소록\"); } ") +
                        shown.data();
    std::string serve =
        "cEvent e; e.getInfo(); if (e.value() == COMMAND_FROM_DDEREQUEST) 교환.setData(전화); else 주소 = e.text();";
    if (!dicSetProc(table(app()).c_str(), kSampleShowChoicesProc, start.c_str()) ||
        !dicSetProc(table(app()).c_str(), "교환받기", serve.c_str()))
      return false;
    std::string formPath = app() + "/" + kSampleStartForm;
    cFormHeader form;
    if (!cFormFile(formPath.c_str()).load(form, false)) return false;
    form.root()->eventSetAction(EVENT_COMMAND, "Proc", "교환받기;1");
    return cFormFile(formPath.c_str()).save(form);
  }

  // The client: a copy whose name field, once typed, talks to the server.
  // Its makers let it run beside the first copy of the same title.
  bool makeClient(const std::string& where) {
    // The run time's libraries stay links to the built ones, as in the first copy.
    std::filesystem::copy(app(), where,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks);
    if (!rewritePackage(where, [](cProgram& program, cVarList&) { program.flags |= kProgramManyInstances; }))
      return false;
    std::string talk =
        "cDDE c; c.init(DDE_CLIENT, \"addrbook\"); if (c.connect(\"주소록\")) { c.command(이름); "
        "주소 = c.request(\"전화\", 5); }";
    return dicSetProc(table(where).c_str(), kSampleFillProc, talk.c_str());
  }

  void typeLetters(const char* text) {
    for (const char* c = text; *c; ++c) person->tap(XK_a + (*c - 'a'));
  }

  qotest::PrivateRuntimeFolder runtime;
};

TEST_F(DdeBetweenApplications, ATypedNameGoesToTheOtherApplicationAndItsPhoneNumberComesBack) {
  std::string client = folder / "client";
  ASSERT_TRUE(makeClient(client)) << qoErrorGetMsg().data();
  ASSERT_TRUE(makeServer()) << qoErrorGetMsg().data();
  std::string phone = firstPersonField(kPhoneField);
  ASSERT_NE(phone, "?");

  // The server starts and offers its service.
  environment = {{"QO_MSGBOX_LOG", folder / "boxes_server.log"}};
  ::Window server = startedMainWindow();
  ASSERT_NE(server, 0u);
  ASSERT_TRUE(waitFor([&] { return !qoplat::dde::meetingSockets({}).empty(); }, 10000))
      << "the server offers no service; " << stderrText();

  // The client's user types a name and leaves the field.
  pid_t other = startAnother("stderr_client.txt", {{"QO_MSGBOX_LOG", folder / "boxes_client.log"}}, client);
  ::Window clientWindow = mainWindowBesides(server);
  ASSERT_NE(clientWindow, 0u) << "no window of the client; " << folder.read("stderr_client.txt");
  ASSERT_TRUE(waitFor([&] { return keysGoTo() == clientWindow; }, 5000)) << "the keys do not go to the client";
  ASSERT_GT(blinkingCaret(screenRect(clientWindow)).bottom, 0) << "the client's form shows no caret";
  person->tap(XK_Tab);
  typeLetters("kim");
  person->tap(XK_Tab);
  // The client's person gets the server's phone number as its address.
  RECT window = screenRect(clientWindow);
  ASSERT_TRUE(waitFor(
      [&] {
        RECT caret = blinkingCaret(window, 1500);
        return caret.bottom > caret.top;
      },
      8000));
  writeScreenPng(window, std::string(QO_TEST_BINARY_DIR) + "/dde_client_after_typing.png");
  altF4();
  ASSERT_EQ(exitCodeOf(other, 10000), 0) << folder.read("stderr_client.txt");
  EXPECT_EQ(storedPersonField(0, kDdeNameField, client), "kim");
  EXPECT_EQ(storedPersonField(0, kDdeAddressField, client), phone);

  // The server took the command into its person's address.
  XSetInputFocus(person->display(), server, RevertToParent, CurrentTime);
  ASSERT_TRUE(waitFor([&] { return keysGoTo() == server; }, 5000));
  writeScreenPng(screenRect(server), std::string(QO_TEST_BINARY_DIR) + "/dde_server_after_command.png");
  closedByAltF4();
  EXPECT_EQ(firstPersonField(kDdeAddressField), "kim");
  EXPECT_EQ(firstPersonField(kPhoneField), phone);
  EXPECT_EQ(folder.read("boxes_server.log"), "");
  EXPECT_EQ(folder.read("boxes_client.log"), "");
}

}  // namespace
