// Every built-in of the families that are built has its handler: the
// numbers of each family still answering "not built" are listed, and the
// list must be empty.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "language/executor/builtin_dispatch.h"
#include "language/vocabulary/vocabulary.h"

namespace {

// The name serves the failure text alone; the ranges decide what is checked.
struct Family {
  const char* name;
  std::vector<std::pair<int, int>> ranges;  // inclusive
};

// A number in none of these ranges, such as 31 or 38, is not asked about, so a built-in added
// later is covered once its number is entered here. Single numbers are written as a range with
// equal ends.
const Family kFamilies[] = {
    {"dates, times and numbers",
     {{0, 4}, {6, 11}, {13, 13}, {16, 26}, {28, 29}, {107, 107}, {131, 144}, {464, 475}}},
    {"strings and conversions", {{12, 12}, {14, 15}, {27, 27}, {115, 130}, {449, 463}}},
    {"the server connection cODBC", {{427, 433}}},
    {"aggregates over fields", {{221, 240}, {476, 484}}},
    {"records, fields and tables", {{42, 44}, {80, 100}, {111, 111}, {510, 510}}},
    {"files, text files, settings files and registry", {{52, 59}, {395, 426}, {434, 440}, {505, 509}}},
    {"array and image values", {{145, 216}}},
    {"procedures, macros, conditions and events", {{65, 71}, {101, 101}, {388, 394}}},
    {"sound and video", {{75, 79}}},
    {"messages, the user and the application around the run",
     {{5, 5}, {30, 30}, {35, 37}, {39, 41}, {60, 64}, {72, 74}, {105, 106}, {108, 109}, {110, 110}, {114, 114},
      {382, 387}}},
    {"calendar objects of forms", {{333, 344}}},
};

// The unbuilt numbers of a family are gathered into one text before the check, so a failure names
// them all at once and the other families are still examined.
TEST(BuiltinCoverage, NoBuiltInOfTheBuiltFamiliesAnswersNotBuilt) {
  for (const Family& family : kFamilies) {
    std::string missing;
    // Both ends are visited, so {13, 13} checks 13 and {0, 4} checks five numbers.
    for (const auto& [first, last] : family.ranges)
      for (int number = first; number <= last; ++number)
        if (!builtinIsBuilt(number)) missing += std::to_string(number) + " " + builtinName(number) + "; ";
    EXPECT_EQ(missing, "") << family.name;
  }
}

}  // namespace
