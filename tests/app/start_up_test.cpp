// The run time started as the launcher starts it: the program package is
// read, the main window shows with its status bar and title, the message
// loop runs until the window is closed, and every failure of start-up ends
// the run with its message and -1.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/main_state.h"
#include "app/main_window.h"
#include "app/start_libraries.h"
#include "core/alias_list.h"
#include "core/files.h"
#include "platform/clock/clock.h"
#include "platform/controls/common_controls.h"
#include "platform/controls/dialog.h"
#include "platform/controls/status_bar.h"
#include "platform/testkit/temp_folder.h"
#include "platform/window/keys.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window.h"
#include "services/environment.h"
#include "storage/dictionary/dictionary.h"
#include "storage/tables/field.h"
#include "storage/tables/password_digest.h"
#include "storage/tables/table_name.h"
#include "storage/tables/table_users.h"
#include "tests/support/document_headers.h"
#include "tests/support/read_only_mount.h"
#include "tests/app/start_up_fixture.h"
#include "tests/shell/window_names.h"

namespace {

using shelltest::classOf;
using shelltest::textOf;

// A bridge library that the loader cannot find, as on a machine where it
// was never installed.
class BridgeThatWillNotLoad : public cStartLibraries {
 public:
  bool loadOdbc() override { return qoLoadLibrary("QONOBRIDGE.11.DLL") != nullptr; }
};

using qotest::PackageContents;
using qotest::StartUp;

// What the main window looked like while the application ran.
struct StartSeen {
  HWND main = nullptr;
  std::string cls, title;
  DWORD style = 0;
  RECT rect{};
  HWND status = nullptr;
  std::string statusClass;
  DWORD statusStyle = 0;
  RECT statusRect{};
  RECT client{};
  bool visible = false;
};

StartSeen look(HWND main) {
  StartSeen s;
  s.main = main;
  s.cls = classOf(main);
  s.title = textOf(main);
  s.style = DWORD(GetWindowLongA(main, GWL_STYLE));
  GetWindowRect(main, &s.rect);
  GetClientRect(main, &s.client);
  s.status = GetDlgItem(main, 3);
  if (s.status) {
    s.statusClass = classOf(s.status);
    s.statusStyle = DWORD(GetWindowLongA(s.status, GWL_STYLE));
    GetWindowRect(s.status, &s.statusRect);
    MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&s.statusRect), 2);
  }
  s.visible = IsWindowVisible(main);
  return s;
}

}  // namespace

TEST_F(StartUp, ShowsTheMainWindowWithTitleAndStatusBarAndEndsWhenItIsClosed) {
  PackageContents package;
  package.globals = {"합계", "이름"};
  package.aliases = {{"DATA", "C:\\DATA"}};
  StartSeen seen;
  std::string project, name;
  cAliasList aliases;
  int globals = -1;
  bool pumpSet = false;
  int exitCode = start(package, [&](HWND main) {
    seen = look(main);
    project = qoApp()->projectStamp();
    name = qoApp()->appName();
    aliases = *qoApp()->aliasPath();
    globals = queryEnvironment().globals ? queryEnvironment().globals->count() : -1;
    pumpSet = qoApp()->pump() != nullptr;
    ui.writePng(main, std::string(QO_TEST_BINARY_DIR) + "/main_window.png");
    closeMainWindow(main);
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(seen.cls, "qoQOP");
  EXPECT_EQ(seen.title, "주소록");
  EXPECT_TRUE(seen.visible);
  EXPECT_EQ(seen.style & ~DWORD(WS_VISIBLE), DWORD(0x06CF0000));
  // Centred on the screen.
  EXPECT_EQ(seen.rect.left, (GetSystemMetrics(SM_CXFULLSCREEN) - (seen.rect.right - seen.rect.left)) / 2);
  EXPECT_EQ(seen.rect.top, (GetSystemMetrics(SM_CYFULLSCREEN) - (seen.rect.bottom - seen.rect.top)) / 2);
  ASSERT_TRUE(seen.status);
  EXPECT_EQ(seen.statusClass, STATUSCLASSNAMEA);
  EXPECT_TRUE(seen.statusStyle & SBARS_SIZEGRIP);
  EXPECT_EQ(seen.statusRect.bottom, seen.client.bottom);  // along the bottom, the whole width
  EXPECT_EQ(seen.statusRect.right - seen.statusRect.left, seen.client.right);
  EXPECT_EQ(project, "20261215030000");
  EXPECT_EQ(name, "주소록");
  EXPECT_EQ(globals, 2);
  ASSERT_EQ(aliases.count(), 1);
  EXPECT_TRUE(pumpSet);
  EXPECT_TRUE(folder.exists("TEMP"));
  // Closed: the window, its class and the top window are gone.
  EXPECT_FALSE(IsWindow(seen.main));
  EXPECT_FALSE(qoApp()->getAppTopWindow());
  EXPECT_FALSE(qoApp()->pump());
  WNDCLASSA info{};
  EXPECT_FALSE(GetClassInfoA(nullptr, "qoQOP", &info));
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(StartUp, ProgramFlagsShapeTheFrame) {
  struct Case {
    int32_t flags;
    DWORD style;
    bool status, grip;
  } cases[] = {
      {0, 0x06CF0000, true, true},
      {kProgramFixedSize, 0x06CA0000, true, false},
      {kProgramNoStatusBar, 0x06CF0000, false, false},
      // The rich-text editor library is loaded before the frame is made.
      {kProgramLoadRichText, 0x06CF0000, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    PackageContents package;
    package.flags = c.flags;
    StartSeen seen;
    EXPECT_EQ(start(package, [&](HWND main) {
                seen = look(main);
                closeMainWindow(main);
              }),
              0);
    EXPECT_EQ(seen.style & ~DWORD(WS_VISIBLE), c.style);
    EXPECT_EQ(seen.status != nullptr, c.status);
    EXPECT_EQ((seen.statusStyle & SBARS_SIZEGRIP) != 0, c.grip);
  }
}

// Every way start-up fails ends the run with -1 after telling the user why.
TEST_F(StartUp, FailuresShowTheirMessageAndEndWithMinusOne) {
  struct Case {
    const char* what;
    std::function<void(StartUp&, PackageContents&)> arrange;
    const char* text;
    const char* caption;
  };
  const Case cases[] = {
      {"user library missing",
       [](StartUp&, PackageContents& package) { package.functions = {"합계;nolib.so;sum"}; },
       nullptr, "주소록"},
      {"TEMP is a file", [](StartUp& t, PackageContents&) { t.folder.write("TEMP", "x"); },
       "Can't use temporary folder!", "주소록"},
      {"ODBC bridge refused",
       [](StartUp&, PackageContents& package) {
         package.flags = kProgramLoadOdbc;
         static BridgeThatWillNotLoad refusing;
         installStartLibraries(&refusing);
       },
       "지정된 모듈을 찾을 수 없습니다.\r\n\n서류명 : QONOBRIDGE.11.DLL", "주소록"},
      {"start document missing", [](StartUp&, PackageContents& package) { package.startDocument = "NONE.FD"; },
       "작업경로가 잘못 지정되었거나, 시작 서류가 지정되어 있지 않습니다.", "주소록"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PackageContents package;
    boxes.clear();
    c.arrange(*this, package);
    EXPECT_EQ(start(package), -1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    if (c.text) {
      EXPECT_EQ(boxes.shown()[0].text, c.text);
    }
    EXPECT_EQ(boxes.shown()[0].caption, c.caption);
    EXPECT_TRUE(boxes.shown()[0].style & MB_ICONHAND);
    EXPECT_FALSE(qoApp()->getAppTopWindow());
    WNDCLASSA info{};
    EXPECT_FALSE(GetClassInfoA(nullptr, "qoQOP", &info));
    std::filesystem::remove(folder / "TEMP");
    installStartLibraries(nullptr);
  }
}

// A damaged settings file is told at start in a box under the
// application's name, and the application starts all the same with the
// program's own settings, leaving the file as it was.
TEST_F(StartUp, ADamagedSettingsFileIsToldUnderTheApplicationsNameAndTheStartGoesOn) {
  static const char bytes[] = "[Settings]\r\nLineOut=5\0\x7f";
  const std::string damaged(bytes, sizeof bytes - 1);
  folder.write(std::string(kAppName) + ".INI", damaged);
  bool shown = false;
  EXPECT_EQ(start(PackageContents(), [&](HWND main) {
              shown = IsWindowVisible(main);
              closeMainWindow(main);
            }),
            0);
  EXPECT_TRUE(shown);
  ASSERT_GE(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "서류 형식이 이상합니다.\n서류명 : " + (folder / kAppName) + ".INI");
  EXPECT_EQ(boxes.shown()[0].caption, "주소록");
  EXPECT_EQ(folder.read(std::string(kAppName) + ".INI"), damaged);
}

// An application on a read-only medium or share (nobody may write its
// folder) starts and shows its start document: its temporary files go to
// the user's private folder, and the folder itself is left as it was.
TEST_F(StartUp, AnApplicationFolderNobodyMayWriteStartsWithTheUsersOwnTemporaryFolder) {
  ASSERT_EQ(writeProgramPackage(folder.path(), kAppName, PackageContents()), 1);
  qoplat::testkit::TempFolder user;
  const std::string appFolder = folder.path(), cache = user / "cache/qo/tmp/";
  // Each step's number is the child's exit code when it goes wrong.
  pid_t child = fork();
  if (child == 0) {
    if (!qotest::mountReadOnlyHere(appFolder)) _exit(qotest::kNoReadOnlyMount);
    user.holdUserFolders();
    std::string temp;
    bool shown = false;
    if (run([&](HWND main) {
          temp = qoApp()->tempDir();
          shown = IsWindowVisible(main);
          closeMainWindow(main);
        }) != 0)
      _exit(1);
    if (!boxes.shown().empty()) {
      std::fprintf(stderr, "box: %s\n", boxes.shown()[0].text.c_str());
      _exit(2);
    }
    if (temp != cache) {
      std::fprintf(stderr, "temporary folder: %s\n", temp.c_str());
      _exit(3);
    }
    _exit(shown ? 0 : 4);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == qotest::kNoReadOnlyMount) GTEST_SKIP() << "no mount namespace for a read-only folder";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(folder.exists("TEMP"));
}

// A program that asks for the ODBC bridge at start has it loaded before its
// start document opens, and freed when the run ends.
TEST_F(StartUp, TheOdbcBridgeIsLoadedAtStartAndFreedAtTheEnd) {
  PackageContents package;
  package.flags = kProgramLoadOdbc;
  bool loaded = false;
  EXPECT_EQ(start(package, [&](HWND) {
              loaded = qoApp()->instQOLODBC() != nullptr;
              closeMainWindow(qoApp()->getAppTopWindow());
            }),
            0);
  for (const auto& b : boxes.shown()) ADD_FAILURE() << b.text;
  EXPECT_TRUE(loaded);
  EXPECT_EQ(qoApp()->instQOLODBC(), nullptr);
}

// A program that asks for a login asks before its start document opens;
// the user is the one who logged in, and a cancelled login ends the run
// without a box.
TEST_F(StartUp, TheLoginIsAskedBeforeTheStartDocumentAndItsCancelEndsTheRun) {
  PackageContents package;
  package.flags = kProgramLogin;
  std::string caption;
  bool documentOpenBefore = true;
  EXPECT_EQ(start(package, [&](HWND) {
              HWND dialog = GetActiveWindow();
              char text[32] = {};
              GetWindowTextA(dialog, text, sizeof text);
              caption = text;
              documentOpenBefore = mainState().currentDocument != nullptr;
              ui.typeText("kim");
              ui.pressKey(VK_RETURN);
              ui.whenWaiting([] { closeMainWindow(qoApp()->getAppTopWindow()); });
            }),
            0);
  EXPECT_EQ(caption, "사용자");
  for (const auto& b : boxes.shown()) ADD_FAILURE() << b.text;
  EXPECT_FALSE(documentOpenBefore);
  EXPECT_STREQ(qoApp()->userID(), "kim");
  EXPECT_TRUE(boxes.shown().empty());

  EXPECT_EQ(start(package, [&](HWND) { ui.pressKey(VK_ESCAPE); }), -1);
  EXPECT_TRUE(boxes.shown().empty());
  qoApp()->setUser("", "");
}

// A start document whose table the user may not open refuses the login
// with its message and asks again; a user the table lists gets in.
TEST_F(StartUp, ALoginWithoutTheRightToOpenTheStartTableIsAskedAgain) {
  cFldList fields;
  cFld* field = fields.append();
  field->setName("NAME");
  field->type = TYPE_STR;
  field->width = 12;
  int bad = -1;
  std::string table = folder / "PEOPLE.YB";
  ASSERT_TRUE(cTableName(table.c_str()).createTableEx(fields, CREATE_NO_INDEX, 0, nullptr, &bad));
  ASSERT_TRUE(dbxSetSupervisorInfo(table.c_str(), "boss", "chief1"));
  // One listed user, lee, who may open the table; nobody else may.
  std::vector<unsigned char> users(2 + 32, 0);
  users[0] = 1;
  std::memcpy(&users[2], "lee", 3);
  passwordDigestWrite(&users[2 + 21], "pw");
  users[2 + 30] = RIGHT_OPEN;
  ASSERT_TRUE(dicxSetUserList(table.c_str(), users.data(), static_cast<int>(users.size())));
  qotest::writeDocumentHeader(folder / "START.FD", false, "PEOPLE.YB");

  PackageContents package;
  package.flags = kProgramLogin;
  int logins = 0;
  std::vector<std::string> typed;
  // Types the name and Tab, then the password once the focus has moved
  // (keys go where the focus is when they are given); then notes what the
  // dialog holds, presses Enter and goes on with `next`.
  using Step = std::function<void()>;
  std::function<void(const char*, const char*, Step)> login = [&](const char* id, const char* password, Step next) {
    ++logins;
    ui.typeText(id);
    ui.pressKey(VK_TAB);
    ui.whenWaiting([&, password, next] {
      ui.typeText(password);
      ui.whenWaiting([&, next] {
        HWND dialog = GetActiveWindow();
        char name[32] = {}, secret[32] = {};
        GetDlgItemTextA(dialog, 2059, name, sizeof name);
        GetDlgItemTextA(dialog, 2060, secret, sizeof secret);
        typed.push_back(std::string(name) + "/" + secret);
        if (logins == 1) ui.writePng(dialog, std::string(QO_TEST_BINARY_DIR) + "/start_login.png");
        ui.pressKey(VK_RETURN);
        ui.whenWaiting(next);
      });
    });
  };
  EXPECT_EQ(start(package, [&](HWND) {
              login("kim", "x", [&] { login("lee", "pw", [] { closeMainWindow(qoApp()->getAppTopWindow()); }); });
            }),
            0);
  EXPECT_EQ(typed, (std::vector<std::string>{"kim/x", "lee/pw"}));
  EXPECT_EQ(logins, 2);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "서류를 꺼낼 권한이 없습니다.");
  EXPECT_TRUE(boxes.shown()[0].style & MB_ICONHAND);
  EXPECT_STREQ(qoApp()->userID(), "lee");
  qoApp()->setUser("", "");
}

TEST_F(StartUp, DamagedOrMissingPackagesFailCleanly) {
  ASSERT_EQ(writeProgramPackage(folder.path(), kAppName, PackageContents()), 1);
  std::string whole = folder.read(std::string(kAppName) + ".qopi");
  const std::string damaged[] = {
      whole.substr(0, whole.size() / 2),  // cut short
      whole.substr(0, 4),                 // shorter than its stamp
      std::string(whole.size(), '\x5A'),  // scrambled wrongly
  };
  for (const std::string& bytes : damaged) {
    boxes.clear();
    folder.write(std::string(kAppName) + ".qopi", bytes);
    EXPECT_EQ(run(), -1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_FALSE(boxes.shown()[0].text.empty());
    EXPECT_FALSE(folder.exists("TEMP"));  // nothing after the package was done
  }
  boxes.clear();
  std::filesystem::remove(folder / (std::string(kAppName) + ".qopi"));
  EXPECT_EQ(run(), -1);
  ASSERT_EQ(boxes.shown().size(), 1u);
}

// The logo shows centred before the main window and stays two seconds on
// the clock, however quick the start is; the wait sleeps.
TEST_F(StartUp, LogoShowsForTwoSecondsAndIsGoneBeforeTheLoop) {
  PackageContents package;
  package.logo = qotest::bandedPicture(240, 90);
  DWORD started = GetTickCount();
  DWORD atLoop = 0;
  bool logoLeft = true;
  EXPECT_EQ(start(package, [&](HWND main) {
              atLoop = GetTickCount();
              logoLeft = FindWindowA("qoproLOGOCLASS", nullptr) != nullptr;
              closeMainWindow(main);
            }),
            0);
  EXPECT_GE(atLoop - started, 2000u);
  EXPECT_FALSE(logoLeft);
  WNDCLASSA info{};
  EXPECT_FALSE(GetClassInfoA(nullptr, "qoproLOGOCLASS", &info));
  // Without a logo nothing waits.
  started = GetTickCount();
  EXPECT_EQ(start(PackageContents(), [&](HWND main) {
              atLoop = GetTickCount();
              closeMainWindow(main);
            }),
            0);
  EXPECT_LT(atLoop - started, 2000u);
}
