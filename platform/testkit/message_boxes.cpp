/*
 * Stands in for the user whenever a message box is shown: the recorder installs itself as the
 * process's watcher, and each box comes to answerBox, which picks an answer and records it with
 * the texts. The previous watcher is put back at the end, so nested recorders must go in reverse
 * order of creation.
 */
#include "platform/testkit/message_boxes.h"

#include "platform/dialogs/message_box_dialog.h"

namespace qoplat::testkit {

MessageBoxRecorder::MessageBoxRecorder() : before(setMessageBoxWatcher(this)) {}

MessageBoxRecorder::~MessageBoxRecorder() { setMessageBoxWatcher(before); }

void MessageBoxRecorder::script(std::initializer_list<int> scripted) {
  answers.insert(answers.end(), scripted.begin(), scripted.end());
}

const std::vector<ShownMessageBox>& MessageBoxRecorder::shown() const { return boxes; }

const std::vector<UINT>& MessageBoxRecorder::beeps() const { return sounds; }

void MessageBoxRecorder::clear() {
  // Scripted answers not yet used stay queued.
  boxes.clear();
  sounds.clear();
}

int MessageBoxRecorder::answerBox(HWND owner, const char* text, const char* caption, UINT type) {
  int answer = messageBoxDefaultAnswer(type);
  // Real dialogs take precedence and leave the script untouched.
  if (dialogs) {
    answer = runMessageBoxDialog(owner, text, caption, type);
  } else if (!answers.empty()) {
    answer = answers.front();
    answers.pop_front();
  }
  boxes.push_back({owner, text ? text : "", caption ? caption : "", type, answer});
  return answer;
}

void MessageBoxRecorder::showDialogs(bool show) { dialogs = show; }

void MessageBoxRecorder::heardBeep(UINT type) { sounds.push_back(type); }

}  // namespace qoplat::testkit
