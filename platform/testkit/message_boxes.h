// What the headless message-box service showed, and the answers it gives.
// While a MessageBoxRecorder lives, boxes are kept in memory for the test and
// answered from its script; afterwards the default button answers again.
//
// A test that wants to see and drive the real box asks for it with
// showDialogs(): boxes are then shown as dialogs, answered by the keys and
// clicks the test gives (UiDriver::whenWaiting), and still recorded.
//
// A child process (a program under test) reads its script from the
// environment: QO_MSGBOX_ANSWERS="6,2" answers the first box Yes and the
// second Cancel, and QO_MSGBOX_LOG=path appends one line per box,
// "caption<TAB>text<TAB>style<TAB>answer" in UTF-8 with "\n" inside texts
// written as the two characters '\' 'n'.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/ui/message_box.h"
#include "platform/wintypes.h"

namespace qoplat::testkit {

struct ShownMessageBox {
  HWND owner;
  std::string text;     // CP949, as given
  std::string caption;  // CP949, as given
  UINT style;
  int answer;
};

class MessageBoxRecorder : public MessageBoxWatcher {
 public:
  MessageBoxRecorder();
  ~MessageBoxRecorder();
  MessageBoxRecorder(const MessageBoxRecorder&) = delete;
  MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

  // Answers for the next boxes, in order; when they run out, default buttons.
  void script(std::initializer_list<int> answers);
  // Boxes from now on are real dialogs (see above).
  void showDialogs(bool show = true);

  const std::vector<ShownMessageBox>& shown() const;
  // The MessageBeep types played, in order.
  const std::vector<UINT>& beeps() const;
  void clear();

  int answerBox(HWND owner, const char* text, const char* caption, UINT type) override;
  void heardBeep(UINT type) override;

 private:
  MessageBoxWatcher* before;
  std::deque<int> answers;
  std::vector<ShownMessageBox> boxes;
  std::vector<UINT> sounds;
  bool dialogs = false;
};

}  // namespace qoplat::testkit
