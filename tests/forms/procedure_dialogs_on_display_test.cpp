// A person on a real X server presses a form's button whose procedure
// talks to them: a yes/no question titled with the application's name
// (answered "아니요" by its key), the login (a user id, Tab, a password,
// Enter), the open-file chooser (a file's name typed, Enter; several quoted
// names where several are asked for), the save chooser that proposes the
// starting name with the filter's extension, and a form document run as a
// dialog until its button returns a value. Each box takes the keyboard when
// it comes up; the answers reach the procedure.
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/app_identity.h"
#include "platform/ui/message_box.h"
#include "tests/forms/form_builder.h"
#include "tests/forms/running_form_on_display.h"
#include "tests/platform/screen_pictures.h"
#include "tests/support/person_at_dialog.h"

namespace {

using qoplat::testkit::XPerson;

constexpr int kDialogsScreenWidth = 1024, kDialogsScreenHeight = 768;

std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// One box the person meets: the window that took the keyboard, its title
// and the screen as it showed the box.
struct MetBox {
  ::Window window = 0;
  std::string title;
  std::vector<uint32_t> screen;
};

class ProcedureDialogsOnDisplay : public formtest::RunningFormOnDisplay {
 protected:
  void SetUp() override {
    formtest::RunningFormOnDisplay::SetUp();
    if (!displayOpen) return;
    previousWorkDir = qoApp()->workDir();
    previousName = qoAppIdentity().appName();
    // The chooser starts in the work folder, where the memo is.
    qoApp()->setWorkDir(folder.path().c_str());
    qoAppIdentity().setAppName("주소록");
    qoApp()->setUser("", "");
    // The person sees the question box and answers it: no recorder
    // answers for them.
    recorder = qoplat::setMessageBoxWatcher(nullptr);
  }
  void TearDown() override {
    if (displayOpen) {
      qoplat::setMessageBoxWatcher(recorder);
      qoApp()->setWorkDir(previousWorkDir.c_str());
      qoAppIdentity().setAppName(previousName.c_str());
      qoApp()->setUser("", "");
    }
    formtest::RunningFormOnDisplay::TearDown();
  }
  // The X window that takes the keyboard.
  static ::Window keyboardWindow(XPerson& hands) {
    ::Window window = 0;
    int revert = 0;
    XGetInputFocus(hands.display(), &window, &revert);
    return window;
  }
  // Whatever the person missed, the boxes still up are closed so that the
  // procedure ends.
  static void closeWhatIsLeft(XPerson& hands, ::Window form) {
    for (int i = 0; i < 3 && keyboardWindow(hands) != form; ++i) {
      hands.tap(XK_Escape);
      usleep(500000);
    }
  }
  // Waits until a titled window the person has not met yet takes the
  // keyboard (the keyboard may pass through others on the way); then
  // looks at it.
  static bool meet(XPerson& hands, std::vector<::Window>& seen, MetBox& box) {
    for (int i = 0; i < 600; ++i) {
      ::Window now = keyboardWindow(hands);
      if (now > PointerRoot && std::find(seen.begin(), seen.end(), now) == seen.end() &&
          !hands.property(now, "_NET_WM_NAME").empty()) {
        seen.push_back(now);
        qotest::screenStill(hands, qotest::windowRect(hands, now));
        box.window = now;
        box.title = hands.property(now, "_NET_WM_NAME");
        box.screen = hands.grab(RECT{0, 0, kDialogsScreenWidth, kDialogsScreenHeight});
        return true;
      }
      usleep(50000);
    }
    return false;
  }
  // Whether the form has the keyboard again within half a minute.
  static bool backTo(XPerson& hands, ::Window form) {
    for (int i = 0; i < 600; ++i) {
      if (keyboardWindow(hands) == form) return true;
      usleep(50000);
    }
    return false;
  }
  // Types plain ASCII (letters, digits, ".", "/", blanks and double quotes)
  // as a person on a US keyboard does.
  static void typeKeys(XPerson& hands, const char* text) {
    for (const char* c = text; *c; ++c) {
      if (*c == '"') {
        hands.key(XK_Shift_L, true);
        hands.tap(XK_apostrophe);
        hands.key(XK_Shift_L, false);
        continue;
      }
      char name[2] = {*c, 0};
      KeySym k = *c == '.' ? XK_period : *c == '/' ? XK_slash : *c == ' ' ? XK_space : XStringToKeysym(name);
      hands.tap(k);
    }
  }
  // The people form running with the procedure on its button.
  bool runWithButtonProcedure(const std::string& source) {
    buildPeopleForm();
    item("Go")->eventSetAction(EVENT_CLICK, "Proc", "Press;1");
    ShowWindow(top, SW_SHOW);
    cFormView* view = open();
    if (!view || !view->procSet(1, DIC_PROC, "Press", source.c_str())) return false;
    qoplat::testkit::settleDisplay();
    return true;
  }
  // The person presses the button and goes through `steps` (given the
  // form's window and the windows met so far) while the procedure's boxes
  // run their own loops; what they left open is closed. Whether they
  // finished in time.
  using Steps = std::function<void(XPerson&, ::Window form, std::vector<::Window>& seen)>;
  bool pressTheButtonAnd(XPerson& hands, const Steps& steps) {
    const POINT go = onScreen(item("Go")->window, 20, 10);
    std::atomic<bool> finished{false};
    std::thread person([&] {
      const ::Window form = keyboardWindow(hands);
      std::vector<::Window> seen{form};
      hands.click(go);
      steps(hands, form, seen);
      closeWhatIsLeft(hands, form);
      finished = true;
    });
    const bool done = qoplat::testkit::pumpUntil([&] { return finished.load(); }, 90000);
    person.join();
    return done;
  }
  void writeScreen(const char* name, const MetBox& box) const {
    qotest::writePixels(png(name), box.screen, kDialogsScreenWidth, kDialogsScreenHeight);
  }
  std::string png(const char* name) const { return std::string(QO_TEST_BINARY_DIR) + "/" + name; }
  std::string previousWorkDir, previousName;
  qoplat::MessageBoxWatcher* recorder = nullptr;
};

TEST_F(ProcedureDialogsOnDisplay, TheQuestionTheLoginAndTheChooserTakeThePersonsAnswers) {
  folder.write("memo.txt", "memo");
  ASSERT_TRUE(runWithButtonProcedure("Count = 알림(\"지울까요?\", MB_YESNO); "
                                     "dlgGetPassword(); "
                                     "Label1.글은(dlgGetFileOpen(\"\"));"))
      << message();
  MetBox question, login, chooser;
  bool gone = false;
  XPerson hands(server.name());
  const bool done = pressTheButtonAnd(hands, [&](XPerson& person, ::Window form, std::vector<::Window>& seen) {
    if (meet(person, seen, question)) person.tap(XK_n);
    if (meet(person, seen, login)) {
      typeKeys(person, "kim");
      person.tap(XK_Tab);
      typeKeys(person, "pw12");
      person.tap(XK_Return);
    }
    if (meet(person, seen, chooser)) {
      typeKeys(person, "memo.txt");
      person.tap(XK_Return);
      gone = backTo(person, form);
    }
  });
  writeScreen("procedure_question_on_display.png", question);
  writeScreen("procedure_login_on_display.png", login);
  writeScreen("procedure_chooser_on_display.png", chooser);
  ASSERT_TRUE(done);
  EXPECT_EQ(question.title, utf8(u8"주소록")) << "an empty caption is the application's name";
  EXPECT_EQ(login.title, utf8(u8"사용자"));
  EXPECT_NE(chooser.window, 0u);
  EXPECT_TRUE(gone) << "the chooser went and the form has the keyboard again";

  ASSERT_TRUE(qoplat::testkit::pumpUntil([&] { return shown("Count") == "7.00"; }, 5000))
      << "아니요 answers IDNO: " << shown("Count");
  EXPECT_EQ(std::string(qoApp()->userID()), "kim");
  EXPECT_EQ(std::string(qoApp()->userPWD()), "pw12");
  EXPECT_EQ(formtest::text(item("Label1")->valueText), folder / "memo.txt");
  qoplat::testkit::settleDisplay();
  qotest::writePixels(png("procedure_dialogs_done_on_display.png"), hands.grab(RECT{0, 0, 640, 480}), 640, 480);
}

TEST_F(ProcedureDialogsOnDisplay, AFormDocumentRunsAsADialogUntilItsButtonReturnsAValue) {
  formtest::FormBuilder ask(360, 150);
  ask.label("lName", "이름", RECT{10, 10, 80, 33});
  ask.field("fName", "NAME", RECT{90, 10, 250, 33});
  ask.button("bOk", "확인", RECT{260, 110, 340, 138})->eventSetAction(EVENT_CLICK, "dlgReturn", "40 + 2");
  ask.save(folder / "ask.fd", tablePath().c_str());
  ASSERT_TRUE(runWithButtonProcedure("Count = 대화상자(\"ask.fd\", \"주소 입력\");")) << message();
  MetBox dialog;
  bool back = false;
  XPerson hands(server.name());
  const bool done = pressTheButtonAnd(hands, [&](XPerson& person, ::Window form, std::vector<::Window>& seen) {
    if (!meet(person, seen, dialog)) return;
    // The form's button, below the dialog's caption bar.
    int x = 0, y = 0;
    ::Window child = 0;
    XTranslateCoordinates(person.display(), dialog.window, DefaultRootWindow(person.display()), 0, 0, &x, &y, &child);
    person.click(POINT{x + 300, y + 124 + 24});
    back = backTo(person, form);
  });
  writeScreen("procedure_form_dialog_on_display.png", dialog);
  ASSERT_TRUE(done);
  EXPECT_EQ(dialog.title, utf8(u8"주소 입력"));
  EXPECT_TRUE(back) << "the button ended the dialog";
  EXPECT_TRUE(qoplat::testkit::pumpUntil([&] { return shown("Count") == "42.00"; }, 5000)) << shown("Count");
}

TEST_F(ProcedureDialogsOnDisplay, SeveralFilesTypedInTheChooserAndASaveNameTakeTheFiltersExtension) {
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) folder.write(name, "");
  // A path as a text literal: "/" is the escape character.
  std::string start;
  for (char c : folder / "report") start += c == '/' ? std::string("//") : std::string(1, c);
  ASSERT_TRUE(runWithButtonProcedure("strs a; a.add(\"old\"); "
                                     "Count = dlgGetMultiFileOpen(a, 2, \"\") * 10 + a.count(); "
                                     "Label1.글은(a.text(1) + \"|\" + a.text(2) + \"|\" + "
                                     "dlgGetFileSave(\"" + start + "\", \"Text (*.txt)|*.txt;*.log|\"));"))
      << message();
  MetBox several, save;
  bool gone = false;
  XPerson hands(server.name());
  const bool done = pressTheButtonAnd(hands, [&](XPerson& person, ::Window form, std::vector<::Window>& seen) {
    if (meet(person, seen, several)) {
      typeKeys(person, "\"a.txt\" \"b.txt\" \"c.txt\"");
      person.tap(XK_Return);
    }
    // The save chooser proposes the starting name; Enter takes it.
    if (meet(person, seen, save)) {
      person.tap(XK_Return);
      gone = backTo(person, form);
    }
  });
  writeScreen("procedure_multiple_choice_on_display.png", several);
  writeScreen("procedure_save_chooser_on_display.png", save);
  ASSERT_TRUE(done);
  EXPECT_NE(several.window, 0u);
  EXPECT_NE(save.window, 0u);
  EXPECT_TRUE(gone);
  EXPECT_TRUE(qoplat::testkit::pumpUntil([&] { return shown("Count") == "22.00"; }, 5000))
      << "two of the three files taken, the old entry gone: " << shown("Count");
  EXPECT_EQ(formtest::text(item("Label1")->valueText),
            (folder / "a.txt") + "|" + (folder / "b.txt") + "|" + (folder / "report.txt"));
}

}  // namespace
