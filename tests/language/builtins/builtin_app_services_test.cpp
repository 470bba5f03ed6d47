// The built-ins a procedure uses to talk to the user and to the application
// around it, from procedure source: message boxes with their kinds, owners
// and answers, the error display, the logged-in user, the work folder, the
// requests to the application's top window, free disk space and key states.
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <string>
#include <vector>

#include "core/app_identity.h"
#include "core/error_state.h"
#include "core/document_messages.h"
#include "core/messages.h"
#include "core/notification.h"
#include "core/files.h"
#include "language/executor/run_procedures.h"
#include "language/host/language_host.h"
#include "platform/files/host_path.h"
#include "platform/shell_open/shell_execute.h"
#include "platform/testkit/message_boxes.h"
#include "platform/testkit/temp_folder.h"
#include "platform/testkit/ui_driver.h"
#include "platform/ui/message_box.h"
#include "platform/window/keys.h"
#include "platform/window/window.h"
#include "services/app_info.h"
#include "tests/language/builtin_fixtures.h"

namespace {

// A view whose window owns the boxes of its runs, and which takes the
// print settings it is told (copies above 0 only).
struct WindowedView : FakeView {
  HWND window = nullptr;
  // Copies add one entry and margins four, in the order the messages come.
  std::vector<int32_t> told;
  HWND runWindow() override { return window; }
  LRESULT sendDocument(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == DOC_PRINTSETTING) {
      told.push_back(static_cast<int32_t>(wParam));
      // The value was noted above before it is judged, so a refused 0 still shows up in told.
      return wParam > 0;
    }
    if (message == DOC_PRINTMARGINS) {
      // lParam carries the address of four 32-bit sides; they are copied out before the call
      // returns.
      const int32_t* sides = reinterpret_cast<const int32_t*>(lParam);
      told.insert(told.end(), sides, sides + 4);
      return 1;
    }
    return 0;
  }
};

// The window commands posted to the top window.
std::vector<std::pair<UINT, WPARAM>>* postedCommands = nullptr;

// A top window that notes the requests for help, the calculator and the
// status bar it is sent, and answers 1.
struct NotedRequest {
  WORD code;
  int command;
  std::string text;
};
// The window procedure is a plain function without access to the fixture, so it reaches the test's
// vectors through this pointer and postedCommands. While they are null it notes nothing.
std::vector<NotedRequest>* notedRequests = nullptr;

// Notes three kinds of request and answers 1. Close and system commands are noted and swallowed
// with 0: passed on, WM_CLOSE would by default destroy the window that later steps and TearDown
// still use. Everything else, such as the title, takes the default path.
LRESULT CALLBACK notingTopProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == DOC_NOTIFY && notedRequests &&
      (wParam == NOTI_HELP || wParam == NOTI_CALCULATOR || wParam == NOTI_COMMENT)) {
    const cNoti* noti = reinterpret_cast<const cNoti*>(lParam);
    // The data is read as a number for help alone, where its first int is the command; other
    // requests note 0.
    int command = noti->data && wParam == NOTI_HELP ? static_cast<const int*>(noti->data)[0] : 0;
    // A status text comes in data, the text of the other requests in text. The null checks matter
    // because a std::string must not be built from a null pointer.
    std::string text = wParam == NOTI_COMMENT && noti->data ? static_cast<const char*>(noti->data)
                                                             : (noti->text.data() ? noti->text.data() : "");
    notedRequests->push_back({static_cast<WORD>(wParam), command, text});
    return 1;
  }
  if ((message == WM_CLOSE || message == WM_SYSCOMMAND) && postedCommands) {
    postedCommands->push_back({message, wParam});
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// A host that notes the form dialogs it is asked to run and answers 42.
struct DialogHost : cLanguageHost {
  struct Asked {
    HWND owner;
    std::string path, title;
    cTable* table;
  };
  std::vector<Asked> asked;
  // The dialog's answer goes out through result, apart from the returned 1, so a test that sees 42
  // knows which of the two reached the procedure.
  int runFormDialog(HWND owner, const char* path, cTable* table, const char* title, long* result) override {
    asked.push_back({owner, path, title, table});
    *result = 42;
    return 1;
  }
};

class AppServiceBuiltins : public BuiltinRun {
 protected:
  void SetUp() override {
    BuiltinRun::SetUp();
    WNDCLASSA wc{};
    wc.lpfnWndProc = notingTopProc;
    wc.lpszClassName = "qoTestNotingTop";
    RegisterClassA(&wc);
    top = CreateWindowExA(0, "qoTestNotingTop", "top", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                          nullptr, nullptr);
    view.window = CreateWindowExA(0, "qoTestNotingTop", "view", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                                  nullptr, nullptr, nullptr);
    // The application object is shared beyond this test, so its former top window is kept for
    // TearDown to put back.
    previousTop = qoApp()->getAppTopWindow();
    qoApp()->setAppTopWindow(top);
    notedRequests = &requests;
    postedCommands = &posted;
  }
  // Noting stops first, so that nothing sent while the windows go down reaches the vectors. The
  // application gets its former top window back before top is destroyed and so is not left with a
  // dead handle. Clearing the user lets the next test start without one.
  void TearDown() override {
    notedRequests = nullptr;
    postedCommands = nullptr;
    qoApp()->setAppTopWindow(previousTop);
    qoApp()->setUser("", "");
    DestroyWindow(view.window);
    DestroyWindow(top);
    BuiltinRun::TearDown();
  }
  // Runs the source with the windowed view; the record afterwards.
  std::vector<char> runInView(const std::string& source) {
    std::vector<char> buffer = record(0);
    cRunContext c = context();
    c.view = &view;
    EXPECT_EQ(procRunOnRecord(compile(source.c_str()), &c, 0, buffer.data()), 1) << source;
    return buffer;
  }
  qoplat::testkit::MessageBoxRecorder boxes;
  WindowedView view;
  HWND top = nullptr, previousTop = nullptr;
  std::vector<NotedRequest> requests;
  std::vector<std::pair<UINT, WPARAM>> posted;
};

TEST_F(AppServiceBuiltins, MessageBoxKindsShowTheirButtonsAndAnswer) {
  // Kinds 1 to 6 each have their own buttons or icon; 0 and 9, outside that range, both give the
  // plain OK box with an exclamation mark. The expected number is the button's standard id, for
  // example 7 for IDNO.
  const struct {
    int kind;
    UINT style;
    int answer;
    int32_t expected;
  } cases[] = {
      {1, MB_OKCANCEL | MB_ICONQUESTION, IDCANCEL, 2},
      {2, MB_ABORTRETRYIGNORE | MB_ICONQUESTION, IDIGNORE, 5},
      {3, MB_YESNOCANCEL | MB_ICONQUESTION, IDNO, 7},
      {4, MB_YESNO | MB_ICONQUESTION, IDYES, 6},
      {5, MB_RETRYCANCEL | MB_ICONQUESTION, IDRETRY, 4},
      {6, MB_OK | MB_ICONHAND, IDOK, 1},
      {0, MB_OK | MB_ICONEXCLAMATION, IDOK, 1},
      {9, MB_OK | MB_ICONEXCLAMATION, IDOK, 1},
  };
  for (const auto& c : cases) {
    // The recorder is emptied for each case, or the count of one box below would fail from the
    // second case on.
    boxes.clear();
    boxes.script({c.answer});
    std::string kind = std::to_string(c.kind);
    EXPECT_EQ(intOf("dlgMsg(\"지울까요?\", \"확인\", " + kind + ")"), c.expected) << kind;
    ASSERT_EQ(boxes.shown().size(), 1u) << kind;
    // The low byte holds the buttons and the icon, for example 4 | 0x20 = 0x24 for a yes/no
    // question; higher flags are left out of the comparison.
    EXPECT_EQ(boxes.shown()[0].style & 0xFF, c.style) << kind;
    EXPECT_EQ(boxes.shown()[0].text, "지울까요?");
    EXPECT_EQ(boxes.shown()[0].caption, "확인");
  }
}

TEST_F(AppServiceBuiltins, TheViewsWindowOwnsTheBoxAndAnEmptyCaptionIsTheApplicationsName) {
  std::string before = qoAppIdentity().appName();
  qoAppIdentity().setAppName("주소록");
  boxes.script({IDNO});
  // The source gives no caption at all, which makes the box fall back to the application's name
  // set above. The button style is written by its name within the procedure.
  std::vector<char> after = runInView("값 = 알림(\"저장할까요?\", MB_YESNO);");
  EXPECT_EQ(intIn(after), IDNO);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].owner, view.window);
  EXPECT_EQ(boxes.shown()[0].caption, "주소록");
  qoAppIdentity().setAppName(before.c_str());
}

TEST_F(AppServiceBuiltins, TheErrorDisplayShowsThePendingMessageAndClearsIt) {
  runInView("errShowMsg();");
  EXPECT_TRUE(boxes.shown().empty()) << "nothing pending, nothing shown";
  qoErrorSetMsg("서류가 없습니다.");
  qoErrorSetTask("찾기");
  runInView("errShowMsg();");
  ASSERT_EQ(boxes.shown().size(), 1u);
  // The task is added as a second line under a fixed label, so the box tells both what failed and
  // what was being done.
  EXPECT_EQ(boxes.shown()[0].text, "서류가 없습니다.\n하던 일 : 찾기");
  EXPECT_EQ(boxes.shown()[0].owner, view.window);
  EXPECT_FALSE(qoErrorPending());
}

TEST_F(AppServiceBuiltins, TheUserIsSetCutAndRead) {
  EXPECT_EQ(textOf("userName()"), "");
  EXPECT_EQ(textOf("userPassword()"), "");
  run("setUser(\"관리자\", \"secret\");");
  EXPECT_EQ(textOf("userName()"), "관리자");
  EXPECT_EQ(textOf("userPassword()"), "secret");
  // 21 bytes of id and 9 of password: the id loses its last character
  // whole, the password its ninth byte.
  run("setUser(\"abcdefghijklmnopqrs가\", \"123456789\");");
  EXPECT_EQ(std::string(qoApp()->userID()), "abcdefghijklmnopqrs");
  EXPECT_EQ(std::string(qoApp()->userPWD()), "12345678");
}

TEST_F(AppServiceBuiltins, SetDirKeepsAFolderOnly) {
  qoplat::testkit::TempFolder dir;
  std::string before = qoApp()->workDir();
  std::string literal;
  // A slash inside a procedure's string is written twice: /tmp/a becomes //tmp//a in the source
  // and arrives as /tmp/a again.
  for (char c : dir.path()) literal += c == '/' ? std::string("//") : std::string(1, c);
  run("SetDir(\"" + literal + "\");");
  EXPECT_EQ(std::string(qoApp()->workDir()), dir.path() + "/");
  // This folder does not exist, so the setting from the first call must stay, with the closing
  // slash that was added to it.
  run("SetDir(\"" + literal + "//none//deeper\");");
  EXPECT_EQ(std::string(qoApp()->workDir()), dir.path() + "/");
  qoApp()->setWorkDir(before.c_str());
}

TEST_F(AppServiceBuiltins, HelpCalculatorAndStatusGoToTheTopWindow) {
  EXPECT_EQ(intOf("helpQuit()"), 1);
  EXPECT_EQ(intOf("helpShowFinder()"), 1);
  EXPECT_EQ(intOf("helpShowTopic(\"주소 찾기\")"), 1);
  run("ShowCalculator();");
  run("statusText(\"찾는 중\");");
  // Requests are noted in the order of the calls, so each index below belongs to the call at the
  // same place above.
  ASSERT_EQ(requests.size(), 5u);
  EXPECT_EQ(requests[0].code, NOTI_HELP);
  EXPECT_EQ(requests[0].command, 2);
  EXPECT_EQ(requests[1].command, 11);
  EXPECT_EQ(requests[2].command, 257);
  EXPECT_EQ(requests[2].text, "주소 찾기");
  EXPECT_EQ(requests[3].code, NOTI_CALCULATOR);
  EXPECT_EQ(requests[4].code, NOTI_COMMENT);
  EXPECT_EQ(requests[4].text, "찾는 중");
}

TEST_F(AppServiceBuiltins, OnlyShiftAndCtrlAreTold) {
  qoplat::testkit::UiDriver ui;
  // 16, 17 and 65 are the key codes of Shift, Ctrl and A.
  EXPECT_EQ(intOf("isKeyPressed(16)"), 0);
  ui.keyDown(VK_SHIFT);
  ui.keyDown('A');
  EXPECT_EQ(intOf("isKeyPressed(16)"), 1);
  EXPECT_EQ(intOf("isKeyPressed(17)"), 0);
  EXPECT_EQ(intOf("isKeyPressed(65)"), 0) << "A is held but never told";
  ui.keyDown(VK_CONTROL);
  EXPECT_EQ(intOf("isKeyPressed(17)"), 1);
  ui.keyUp(VK_CONTROL);
  ui.keyUp('A');
  ui.keyUp(VK_SHIFT);
  EXPECT_EQ(intOf("isKeyPressed(16)"), 0);
}

TEST_F(AppServiceBuiltins, FreeSpaceOfTheFoldersDisk) {
  qoplat::testkit::TempFolder dir;
  std::string literal;
  for (char c : dir.path()) literal += c == '/' ? std::string("//") : std::string(1, c);
  int64_t told = bigOf("DiskFreeSpace(\"" + literal + "\")");
  int64_t free = static_cast<int64_t>(qoDiskFreeSpace(dir.path().c_str()));
  EXPECT_GT(told, 0);
  // The two readings are taken at different moments and other programs may write or delete in
  // between, so they may differ by up to 64 MiB (64 << 20 bytes) either way.
  EXPECT_LT(told > free ? told - free : free - told, int64_t{64} << 20) << "within what others wrote meanwhile";
}

TEST_F(AppServiceBuiltins, PrintSettingsGoToTheRunningView) {
  // intOf goes through run, which does not set the windowed view, so this call leaves no entry in
  // told.
  EXPECT_EQ(intOf("printSetCopies(3)"), 0) << "no view";
  EXPECT_EQ(intIn(runInView("값 = printSetCopies(3);")), 1);
  EXPECT_EQ(intIn(runInView("값 = printSetCopies(0);")), 0) << "the view refuses no copies";
  EXPECT_EQ(intIn(runInView("값 = printSetMargin(10, 20, 30, 40);")), 1);
  // The refused 0 is in the list as well, since the view notes a value before it answers.
  EXPECT_EQ(view.told, (std::vector<int32_t>{3, 0, 10, 20, 30, 40}));
}

// The window commands wait until the procedure is over; the title changes
// at once.
TEST_F(AppServiceBuiltins, FramesCommandsArePostedAndItsTitleIsSetAndRead) {
  qoplat::testkit::UiDriver ui;
  run("Frame.maximize(); Frame.minimize(); Frame.restore(); Frame.close();");
  EXPECT_TRUE(posted.empty());
  // Posted messages wait in the queue; pumping it is what brings them to notingTopProc, in the
  // order they were posted.
  ui.runUntilIdle();
  EXPECT_EQ(posted, (std::vector<std::pair<UINT, WPARAM>>{
                        {WM_SYSCOMMAND, SC_MAXIMIZE}, {WM_SYSCOMMAND, SC_MINIMIZE}, {WM_SYSCOMMAND, SC_RESTORE},
                        {WM_CLOSE, 0}}));
  run("Frame.setText(\"주소록 - 서울\");");
  EXPECT_EQ(textOf("Frame.text()"), "주소록 - 서울");
  std::string longTitle(1200, 'x');
  SetWindowTextA(top, longTitle.c_str());
  // The length is taken inside the procedure because the 80-byte text field could not carry such a
  // title out. Of the 1200 characters put on the window directly, 999 are read.
  EXPECT_EQ(intOf("strSize(Frame.글())"), 999);
}

TEST_F(AppServiceBuiltins, DialogBoxRunsAnExistingFormDocumentOverTheView) {
  qoplat::testkit::TempFolder dir;
  dir.write("ask.fd", "form");
  std::string literal;
  for (char c : dir / "ask.fd") literal += c == '/' ? std::string("//") : std::string(1, c);
  DialogHost host;
  cLanguageHost* before = setLanguageHost(&host);
  EXPECT_EQ(intIn(runInView("값 = 대화상자(\"\", \"제목\");")), 0);
  // Clears what the empty name may have left, so the message read below belongs to the missing
  // file.
  qoErrorClear();
  // The added x names ask.fdx, which was not written to the folder.
  EXPECT_EQ(intIn(runInView("값 = DialogBox(\"" + literal + "x\", \"제목\");")), 0);
  // The file layer's word stays, with the file it looked for.
  const std::string missing = static_cast<const char*>(qoErrorGetMsg());
  // rfind from position 0 that finds 0 means the message begins with this text; the path may
  // follow anywhere after it.
  EXPECT_EQ(missing.rfind(kMsgFileNotFound, 0), 0u) << missing;
  EXPECT_NE(missing.find(dir / "ask.fdx"), std::string::npos) << missing;
  EXPECT_TRUE(host.asked.empty()) << "nothing opened for an empty name or a missing file";
  EXPECT_EQ(intIn(runInView("값 = DialogBox(\"" + literal + "\", \"주소 입력\");")), 42);
  // The former host goes back before the ASSERT below, which leaves the function when it fails;
  // the language would otherwise keep a pointer to a local that is gone.
  setLanguageHost(before);
  ASSERT_EQ(host.asked.size(), 1u);
  EXPECT_EQ(host.asked[0].owner, view.window);
  // The path arrives with single slashes, so the doubling was undone on the way to the host.
  EXPECT_EQ(host.asked[0].path, dir / "ask.fd");
  EXPECT_EQ(host.asked[0].title, "주소 입력");
  EXPECT_EQ(host.asked[0].table, nullptr) << "no form of the run's table";
  qoErrorClear();
}

// Only open, play and print are run (any case); the document is handed
// to the desktop's opener, never started itself.
TEST_F(AppServiceBuiltins, ShellVerbsOpenTheDocumentThroughTheDesktop) {
  qoplat::testkit::TempFolder dir;
  dir.write("memo.txt", "memo");
  std::string literal;
  for (char c : dir / "memo.txt") literal += c == '/' ? std::string("//") : std::string(1, c);
  std::vector<std::vector<std::string>> started;
  // The launcher is replaced by one that only records the command line. Its 0 counts as success,
  // for which shellExec gives 1.
  qoplat::setProcessLauncher([&](const std::vector<std::string>& argv, bool) {
    started.push_back(argv);
    return 0;
  });
  EXPECT_EQ(intOf("shellExec(\"" + literal + "\", \"edit\")"), 0);
  EXPECT_EQ(intOf("shellIsAvailable(\"" + literal + "\", \"edit\")"), 0);
  EXPECT_TRUE(started.empty()) << "an unknown verb runs nothing";
  EXPECT_EQ(intOf("shellExec(\"" + literal + "\", \"OPEN\")"), 1);
  EXPECT_EQ(intOf("shellIsAvailable(\"" + literal + "\", \"open\")"), 1);
  // The launcher holds a reference to started, so it is taken out before a failing ASSERT can end
  // the function and the vector with it.
  qoplat::setProcessLauncher(nullptr);
  // One start for the two accepted calls: shellIsAvailable answers 1 without launching anything.
  ASSERT_EQ(started.size(), 1u);
  // The document is the last argument; what stands before it depends on the desktop's opener and
  // is not compared.
  EXPECT_EQ(started[0].back(), dir / "memo.txt");
}

TEST_F(AppServiceBuiltins, TheVolumeSerialOfADrivesFileSystem) {
  qoplat::testkit::TempFolder dir;
  // Drive Q now stands for the temporary folder, so the serial can be checked against what statvfs
  // tells of the same path.
  qoplat::setDriveMapping('Q', dir.path());
  struct statvfs st {};
  ASSERT_EQ(statvfs(dir.path().c_str(), &st), 0);
  // The low 32 bits of the file system id count: an id of 0x100000005 would give 5. They are read
  // through the big integer field because an unsigned 32-bit value may not fit an int32_t.
  EXPECT_EQ(bigOf("getVolumeSerial(\"Q\")"), static_cast<int64_t>(st.f_fsid & 0xFFFFFFFFu));
  // A small letter and a colon name the same drive.
  EXPECT_EQ(bigOf("getVolumeSerial(\"q:\")"), static_cast<int64_t>(st.f_fsid & 0xFFFFFFFFu));
  EXPECT_EQ(bigOf("getVolumeSerial(\"\")"), 0);
  // The drive stays mapped, but to a folder that does not exist, so the result must be 0 and not
  // the serial found before.
  qoplat::setDriveMapping('Q', dir.path() + "/gone");
  EXPECT_EQ(bigOf("getVolumeSerial(\"Q\")"), 0) << "a volume that cannot be read";
  qoplat::setDriveMapping('Q', "");
  qoErrorClear();
}

}  // namespace
