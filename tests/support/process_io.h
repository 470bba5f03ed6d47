// What the kernel counts of this process's input and output
// (/proc/self/io): read system calls ("syscr"), bytes written ("wchar"),
// and the rest of its keys.
#pragma once

#include <fstream>
#include <string>

namespace qotest {

// The count under the key (without its colon); -1 when it cannot be read.
inline long long processIoCount(const std::string& key) {
  std::ifstream in("/proc/self/io");
  std::string name;
  long long value = 0;
  while (in >> name >> value)
    if (name == key + ":") return value;
  return -1;
}

}  // namespace qotest
