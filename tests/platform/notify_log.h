// Watching WM_NOTIFY from a test: the parent records each notification's
// code and what the control's record said at that moment (the record lives
// only during the send), and answers what the test asked for.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "platform/controls/notify.h"
#include "tests/platform/window_test_support.h"

namespace qotest {

template <class Record, class Seen>
class NotifyLog {
 public:
  // `read` turns the control's record into what the test keeps of it.
  NotifyLog(MessageLog& log, std::function<Seen(const Record&)> read) : read_(std::move(read)) {
    log.handlers[WM_NOTIFY] = [this](HWND, WPARAM, LPARAM lParam) -> LRESULT {
      const auto& record = *reinterpret_cast<const Record*>(lParam);
      const NMHDR& hdr = *reinterpret_cast<const NMHDR*>(lParam);
      codes.push_back(hdr.code);
      seen.push_back(read_(record));
      auto it = answers.find(hdr.code);
      return it == answers.end() ? 0 : it->second;
    };
  }
  std::vector<UINT> codes;
  std::vector<Seen> seen;
  std::map<UINT, LRESULT> answers;  // by code; 0 for the others
  void clear() {
    codes.clear();
    seen.clear();
  }

 private:
  std::function<Seen(const Record&)> read_;
};

}  // namespace qotest
