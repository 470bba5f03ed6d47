// Every kept input of every harness, fed once more through its harness: the
// corpus the fuzzer grew and each input that once made a reader fail. A
// fault shows as a sanitizer report or a crash of this test.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/harnesses/harnesses.h"

namespace {

std::vector<std::filesystem::path> keptInputs(const std::string& harness) {
  std::vector<std::filesystem::path> inputs;
  for (const char* kind : {"corpus", "crashes"}) {
    std::filesystem::path dir = std::filesystem::path(QO_TEST_SOURCE_DIR) / harness / kind;
    if (!std::filesystem::is_directory(dir)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      if (entry.is_regular_file() && entry.path().filename().string()[0] != '.') inputs.push_back(entry.path());
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

class Replay : public testing::TestWithParam<FuzzHarness> {};

TEST_P(Replay, EveryKeptInputRunsThrough) {
  std::vector<std::filesystem::path> inputs = keptInputs(GetParam().name);
  ASSERT_FALSE(inputs.empty()) << "no corpus for " << GetParam().name;
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.string());
    std::ifstream in(input, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(GetParam().run(bytes.data(), bytes.size()), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Harnesses, Replay, testing::ValuesIn(kFuzzHarnesses),
                         [](const testing::TestParamInfo<FuzzHarness>& info) { return std::string(info.param.name); });

}  // namespace
