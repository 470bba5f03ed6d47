// The edit's one level of undo: the range the last edit inserted and the
// text it removed there. Typing on at the end of that range, or deleting
// next to it, adds to the same record; undoing swaps the two, so a second
// undo redoes.
#pragma once

#include <string>
#include <string_view>

namespace qoplat::controls::edit {

class Undo {
 public:
  // text[start, end) of `before` is being replaced by `inserted`.
  void record(std::string_view before, size_t start, size_t end, size_t inserted);
  void clear() { *this = Undo{}; }
  bool canUndo() const { return valid_ && (inserted_ > 0 || !removed_.empty()); }

  // What undoing replaces: text[pos, pos + insertedLength) by removed().
  size_t pos() const { return pos_; }
  size_t insertedLength() const { return inserted_; }
  const std::string& removed() const { return removed_; }
  // The undo is about to be applied to `before`: from then on the record
  // undoes the undo.
  void undone(std::string_view before);

 private:
  bool valid_ = false;
  size_t pos_ = 0;
  size_t inserted_ = 0;
  std::string removed_;
};

}  // namespace qoplat::controls::edit
