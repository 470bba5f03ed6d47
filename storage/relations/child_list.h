// The children of a parent table as its dictionary lists them (item
// "ChildList", kind 81): the file name (upper case, no folder) of every
// table that links to it; a child lives in its parent's folder.
#pragma once

#include <string>
#include <vector>

#include "core/memory.h"

// The most bytes of a child name the stored 48-byte entries hold.
constexpr int kChildNameMax = 47;

class cChildList : public cBase {
 public:
  // Empties the list, then reads the stored item; no dictionary or no item:
  // success with an empty list; a damaged item: 0 with the message.
  int load(const char* tablePath);
  // Writes the list (upper-cased names); an empty list deletes the item.
  // 0 with "딸린 서류 정보를 기록할 수 없습니다." and the path noted.
  int save(const char* tablePath);

  int count() const { return static_cast<int>(names.size()); }
  // The name at the position; null when out of range.
  const char* filename(int position) const;
  // Refuses (0, "Child file name is too long.") a name longer than 47 bytes.
  int append(const char* name);
  void remove(int position);
  void removeAll() { names.clear(); }
  // Removes every entry equal to the name without regard to case; whether
  // any was there.
  bool removeName(const char* name);

  // The stored bytes, and back (the tagged form and the older one).
  std::vector<unsigned char> toBytes() const;
  int fromBytes(const unsigned char* bytes, int length);

 private:
  std::vector<std::string> names;
};
