// A fresh folder per test, removed afterwards, and helpers that read and
// patch files byte by byte.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/cstring.h"
#include "core/error_state.h"
#include "platform/testkit/temp_folder.h"
#include "tests/support/error_text.h"

namespace storage_test {

// Gives each test an error state cleared of what came before and a temporary folder that lives
// from SetUp to TearDown. The file helpers take bare names and resolve them through path(), so
// they work inside that folder. What bytes() returns can be decoded with i32 and u16, which read
// little-endian numbers at an offset.
class TempFolder : public testing::Test {
 protected:
  void SetUp() override {
    while (qoErrorSuppressed()) qoErrorStart();
    qoErrorClear();
    folder = qoplat::testkit::makeTemporaryFolder("qo_storage_");
    ASSERT_FALSE(folder.empty());
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  std::string path(const std::string& name) const { return folder + "/" + name; }
  bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }

  std::vector<unsigned char> bytes(const std::string& name) const {
    // Read in one go: byte-wise stream iteration under the sanitizers made
    // tests that compare whole index files after every step very slow.
    std::ifstream in(path(name), std::ios::binary | std::ios::ate);
    if (!in) return {};
    // The stream was opened at its end, so tellg gives the file's size. A missing file and an
    // empty one both give an empty vector.
    std::vector<unsigned char> data(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
    return data;
  }
  void writeBytes(const std::string& name, const std::vector<unsigned char>& data) const {
    std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  }
  // Opening for both reading and writing keeps the bytes around the patch, but needs a file that
  // exists: otherwise the open fails and nothing is written.
  void patch(const std::string& name, size_t offset, const std::vector<unsigned char>& data) const {
    std::fstream io(path(name), std::ios::binary | std::ios::in | std::ios::out);
    io.seekp(static_cast<std::streamoff>(offset));
    io.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  }
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // The directory iterator promises no order, so sorting makes the list comparable.
    std::sort(names.begin(), names.end());
    return names;
  }

  static int32_t i32(const std::vector<unsigned char>& b, size_t at) {
    // The top byte is widened to unsigned before the shift, so it is not shifted into a sign bit:
    // FE FF FF FF gives -2. The caller sees to it that at + 3 is inside b.
    return static_cast<int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24));
  }
  static int u16(const std::vector<unsigned char>& b, size_t at) { return b[at] | (b[at + 1] << 8); }

  std::string folder;
};

}  // namespace storage_test
