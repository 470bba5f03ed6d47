// cFileList: an ordered list of owned copies of file names.
#pragma once

#include "core/linked_list.h"
#include "core/memory.h"

class cFileList : public cBase {
 public:
  cFileList() {}
  ~cFileList() { removeAll(); }
  cFileList(const cFileList&) = delete;
  cFileList& operator=(const cFileList&) = delete;

  int count() const { return names.count(); }
  // Null when the index is out of range.
  const char* item(int index) const { return static_cast<const char*>(names.data(index)); }
  int append(const char* name);
  int remove(int index);
  void removeAll();

 private:
  cLL names;
};
