// What the harnesses share: a private folder of the process for the files
// they write, the reset of process-wide state before each input, and the
// split of one input into the several files a reader takes together.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

// The bytes of one part of an input.
struct Part {
  const uint8_t* data = nullptr;
  size_t size = 0;
};

// Parts are separated by this line, so that a seed is the files joined.
inline constexpr char kPartSeparator[] = "\n--qo-fuzz-part--\n";

// The input cut at each separator into exactly `count` parts: missing parts
// are empty, and everything after the last separator that counts stays in
// the last part.
std::vector<Part> splitParts(const uint8_t* data, size_t size, size_t count);

// A folder of this process, made on first use and removed at its exit.
const std::string& folder();
// folder() + "/" + name.
std::string pathOf(const char* name);
// Writes the bytes as the whole file; false when it cannot.
bool writeFile(const std::string& path, const Part& part);
// Removes every file in folder().
void clearFolder();

// Puts the error state, the application's user and folders back to how a
// fresh process starts with them (after the library's start), and empties
// folder().
void resetProcess();

}  // namespace fuzz
