/*
 * Answers each message box from the first source that applies: the watcher, the scripted answers,
 * the presenter on a display that shows windows, and last the style's default button. The setters
 * and MessageBoxA share one service object, made at first use. Whatever the source, the answer is
 * logged before it is returned.
 */
#include "platform/ui/message_box.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>

#include "platform/text/cp949.h"
#include "platform/window/backend.h"

namespace {

struct MessageBoxService {
  qoplat::MessageBoxPresenter presenter = nullptr;
  qoplat::MessageBoxWatcher* watcher = nullptr;
  // Answers still to be given, taken from the front, one for each box.
  std::deque<int> script;
  bool envLoaded = false;
};

MessageBoxService& service() {
  static MessageBoxService s;
  return s;
}

void tellWatcherOfBeep(UINT type) {
  if (qoplat::MessageBoxWatcher* watcher = service().watcher) watcher->heardBeep(type);
}

// Reads the variable once, at the first box that has no watcher. Whatever is not a number
// separates: "1, 6;7" queues 1, 6 and 7. The values are not compared with the buttons of the box
// they will answer.
void loadEnvironmentScript(MessageBoxService& s) {
  if (s.envLoaded) return;
  s.envLoaded = true;
  const char* answers = std::getenv("QO_MSGBOX_ANSWERS");
  if (!answers) return;
  const char* p = answers;
  while (*p) {
    char* end = nullptr;
    long v = std::strtol(p, &end, 10);
    // strtol found no number here and did not move; without the step forward the loop would never
    // end.
    if (end == p) {
      ++p;
      continue;
    }
    s.script.push_back(static_cast<int>(v));
    p = end;
  }
}

// Keeps a log record on one line, with tabs only between its fields. Going byte by byte is sound
// in UTF-8, where the bytes of a longer character are all 0x80 or above.
std::string escapeLine(const std::string& utf8) {
  std::string out;
  for (char c : utf8) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      out += c;
    }
  }
  return out;
}

void logToEnvironment(const char* text, const char* caption, UINT type, int answer, bool echo) {
  std::string line = escapeLine(qoplat::cp949ToUtf8(caption ? caption : "")) + "\t" +
                     escapeLine(qoplat::cp949ToUtf8(text ? text : "")) + "\t" + std::to_string(type) + "\t" +
                     std::to_string(answer) + "\n";
  // Opened for appending and closed for each box, so earlier records stay and each is written out
  // at once. A file that cannot be opened is passed over and the box is still answered.
  if (const char* path = std::getenv("QO_MSGBOX_LOG")) {
    if (FILE* f = std::fopen(path, "a")) {
      std::fputs(line.c_str(), f);
      std::fclose(f);
    }
  }
  if (echo) {
    std::fprintf(stderr, "[message box] %s", line.c_str());
  }
}

}  // namespace

namespace qoplat {

// Fills only as many slots as it returns; the rest stay unset. Icon and default-button bits are
// masked off first, and an unknown style counts as a single OK.
int messageBoxButtons(UINT type, int buttons[4]) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: buttons[0] = IDOK; buttons[1] = IDCANCEL; return 2;
    case MB_ABORTRETRYIGNORE: buttons[0] = IDABORT; buttons[1] = IDRETRY; buttons[2] = IDIGNORE; return 3;
    case MB_YESNOCANCEL: buttons[0] = IDYES; buttons[1] = IDNO; buttons[2] = IDCANCEL; return 3;
    case MB_YESNO: buttons[0] = IDYES; buttons[1] = IDNO; return 2;
    case MB_RETRYCANCEL: buttons[0] = IDRETRY; buttons[1] = IDCANCEL; return 2;
    case MB_CANCELTRYCONTINUE: buttons[0] = IDCANCEL; buttons[1] = IDTRYAGAIN; buttons[2] = IDCONTINUE; return 3;
    default: buttons[0] = IDOK; return 1;
  }
}

int messageBoxDefaultAnswer(UINT type) {
  int buttons[4];
  int count = messageBoxButtons(type, buttons);
  // MB_YESNOCANCEL with MB_DEFBUTTON2 is 0x103: the index is 0x100 >> 8 = 1, so IDNO. An index
  // past the last button, as for MB_OK with MB_DEFBUTTON2, falls back to the first.
  int which = static_cast<int>((type & MB_DEFMASK) >> 8);
  if (which >= count) which = 0;
  return buttons[which];
}

void setMessageBoxPresenter(MessageBoxPresenter presenter) { service().presenter = presenter; }

MessageBoxWatcher* setMessageBoxWatcher(MessageBoxWatcher* watcher) {
  MessageBoxWatcher* before = service().watcher;
  service().watcher = watcher;
  // The beep listener is set and cleared along with the watcher, so sounds are passed on only
  // while someone hears them.
  setBeepListener(watcher ? &tellWatcherOfBeep : nullptr);
  return before;
}

}  // namespace qoplat

extern "C" {

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  MessageBoxService& s = service();
  if (!caption) caption = "오류";  // the system's own caption for a box without one
  if (s.watcher) {
    // Returns before the script is touched, so boxes a watcher answers use up no scripted answers.
    int answer = s.watcher->answerBox(owner, text, caption, type);
    logToEnvironment(text, caption, type, answer, false);
    return answer;
  }
  loadEnvironmentScript(s);
  int answer;
  // A box a person saw on the display is not repeated on stderr; one
  // answered without them (headless, or scripted) is told there.
  bool seen = false;
  if (!s.script.empty()) {
    answer = s.script.front();
    s.script.pop_front();
  } else if (s.presenter && qoplat::displayBackend().showsWindows()) {
    answer = s.presenter(owner, text, caption, type);
    seen = true;
  } else {
    answer = qoplat::messageBoxDefaultAnswer(type);
  }
  logToEnvironment(text, caption, type, answer, !seen);
  return answer;
}
}
