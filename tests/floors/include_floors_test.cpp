// The folders of the tree stay in floors: every include of every source is
// read and checked, and a breach names its file and line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "include_graph.h"
#include "platform/testkit/temp_folder.h"

namespace fs = std::filesystem;

namespace {

fs::path sourceRoot() { return fs::path(QO_TEST_SOURCE_DIR).parent_path().parent_path(); }

std::string breaches(const std::vector<floors::Include>& includes) {
  std::string out;
  for (const floors::Include& i : includes) {
    std::string why = floors::breach(i);
    if (!why.empty()) out += i.file + ":" + std::to_string(i.line) + ": #include \"" + i.target + "\": " + why + "\n";
  }
  return out;
}

std::string joined(const std::vector<std::string>& circle) {
  std::string out;
  for (const std::string& folder : circle) out += (out.empty() ? "" : " -> ") + folder;
  return out;
}

TEST(IncludeFloors, NoFileOfTheTreeIncludesAFloorAbove) {
  std::vector<floors::Include> includes = floors::readIncludes(sourceRoot());
  ASSERT_FALSE(includes.empty()) << sourceRoot();
  EXPECT_EQ(breaches(includes), "");
}

TEST(IncludeFloors, NoTwoFoldersOfTheTreeIncludeEachOther) {
  EXPECT_EQ(joined(floors::findCircle(floors::readIncludes(sourceRoot()))), "");
}

// The check itself, on a small tree written for it.
class IncludeCheckOnATree : public ::testing::Test {
 protected:
  void write(const std::string& name, const std::string& text) {
    fs::path path = fs::path(folder.path()) / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  std::vector<floors::Include> read() { return floors::readIncludes(folder.path()); }

  qoplat::testkit::TempFolder folder;
};

TEST_F(IncludeCheckOnATree, AnUpwardIncludeIsNamedByFileAndLine) {
  write("core/a.cpp", "#include \"core/a.h\"\n#include <vector>\n  #  include \"storage/tables/table.h\"\n");
  write("storage/tables/table.h", "#include \"core/a.h\"\n#include \"platform/wintypes.h\"\n");
  EXPECT_EQ(breaches(read()),
            "core/a.cpp:3: #include \"storage/tables/table.h\": reaches up from floor 2 (core) to floor 4 (storage)\n");
}

TEST_F(IncludeCheckOnATree, FoldersOutsideTheRunTimeAndTheTestKitKeepTheirPlace) {
  write("launcher/main.cpp", "#include \"platform/wintypes.h\"\n#include \"core/memory.h\"\n");
  write("plugins/calendar/cal.cpp", "#include \"plugins/calendar/cal.h\"\n#include \"plugins/barcode/bar.h\"\n");
  write("storage/x.cpp", "#include \"platform/testkit/ui_driver.h\"\n");
  write("tests/storage/x_test.cpp", "#include \"platform/testkit/ui_driver.h\"\n#include \"shell/x.h\"\n");
  write("build-test/generated.cpp", "#include \"shell/x.h\"\n");
  EXPECT_EQ(breaches(read()),
            "launcher/main.cpp:2: #include \"core/memory.h\": meets the run time through its entry points only\n"
            "plugins/calendar/cal.cpp:2: #include \"plugins/barcode/bar.h\": meets the run time through its entry "
            "points only\n"
            "storage/x.cpp:1: #include \"platform/testkit/ui_driver.h\": only tests and benchmarks include the test "
            "kit\n");
}

// The library start wires every folder of the run time together; it may
// include them all, and no folder of the run time may include it.
TEST_F(IncludeCheckOnATree, TheLibraryStartStandsAboveEveryFolder) {
  write("startup/library_start.cpp",
        "#include \"controls/view_makers.h\"\n#include \"shell/main_documents.h\"\n#include \"core/memory.h\"\n");
  write("controls/frame.cpp", "#include \"startup/library_start.h\"\n");
  write("core/a.cpp", "#include \"startup/library_start.h\"\n");
  EXPECT_EQ(breaches(read()),
            "controls/frame.cpp:1: #include \"startup/library_start.h\": reaches up from floor 6 (controls) to floor 7 "
            "(startup)\n"
            "core/a.cpp:1: #include \"startup/library_start.h\": reaches up from floor 2 (core) to floor 7 (startup)\n");
}

TEST_F(IncludeCheckOnATree, ACircleOfFoldersOnOneFloorIsFound) {
  write("shell/a.cpp", "#include \"forms/b.h\"\n");
  write("forms/b.h", "#include \"tableview/c.h\"\n");
  write("tableview/c.h", "#include \"shell/a.h\"\n#include \"core/memory.h\"\n");
  write("controls/d.h", "#include \"shell/a.h\"\n");
  EXPECT_EQ(breaches(read()), "");
  EXPECT_EQ(joined(floors::findCircle(read())), "shell -> forms -> tableview -> shell");
}

}  // namespace
