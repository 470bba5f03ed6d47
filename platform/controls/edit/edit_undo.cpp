// Exercised by tests/platform/edit_single_line_test.cpp.
// Exercised by tests/platform/edit_multiline_test.cpp.
#include "platform/controls/edit/edit_undo.h"

#include <algorithm>

namespace qoplat::controls::edit {

void Undo::record(std::string_view before, size_t start, size_t end, size_t inserted) {
  size_t tail = pos_ + inserted_;
  if (valid_ && start == end && start == tail) {
    // Typing on.
    inserted_ += inserted;
    return;
  }
  if (valid_ && inserted == 0 && end == tail && start < end) {
    // Backspace: first into what was typed, then before it.
    size_t fromTyped = std::min(inserted_, end - start);
    inserted_ -= fromTyped;
    if (start < pos_) {
      removed_.insert(0, before.substr(start, pos_ - start));
      pos_ = start;
    }
    return;
  }
  if (valid_ && inserted == 0 && start == tail && start < end) {
    // Delete after it: what follows came after the removed text.
    removed_.append(before.substr(start, end - start));
    return;
  }
  valid_ = true;
  pos_ = start;
  inserted_ = inserted;
  removed_.assign(before.substr(start, end - start));
}

void Undo::undone(std::string_view before) {
  std::string taken(before.substr(pos_, inserted_));
  inserted_ = removed_.size();
  removed_ = std::move(taken);
}

}  // namespace qoplat::controls::edit
