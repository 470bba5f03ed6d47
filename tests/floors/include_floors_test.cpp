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

// Holds the source tree to its order of folders and tests the checker itself on small trees. The
// first cases read the real tree, two folders above this test's own, and expect no breach, no
// unknown folder and no circle. The fixture's cases write a few files into a temporary folder,
// read their includes the same way and compare the complete report. The floors functions answer
// with an empty text or list when there is nothing to report; the helpers here turn the answers
// into one text, so an empty text means that the rules are kept.
fs::path sourceRoot() { return fs::path(QO_TEST_SOURCE_DIR).parent_path().parent_path(); }

// The tree's sources and their includes, read once for the cases of the
// file: reading the whole tree takes seconds under the sanitizers.
const std::vector<std::string>& treeFiles() {
  // The static is filled at the first call and lives until the program ends, so the returned
  // reference stays valid for every test.
  static const std::vector<std::string> files = floors::sourceFiles(sourceRoot());
  return files;
}
const std::vector<floors::Include>& treeIncludes() {
  static const std::vector<floors::Include> includes = floors::readIncludes(sourceRoot());
  return includes;
}

// Gives one line for each breach, in the order of the includes, and nothing for an allowed one.
// The small trees compare this text as a whole, so a missing breach, an extra one or a changed
// order all fail.
std::string breaches(const std::vector<floors::Include>& includes) {
  std::string out;
  for (const floors::Include& i : includes) {
    std::string why = floors::breach(i);
    if (!why.empty()) out += i.file + ":" + std::to_string(i.line) + ": #include \"" + i.target + "\": " + why + "\n";
  }
  return out;
}

// Writes a circle as "shell -> forms -> shell"; an empty list, meaning no circle, gives an empty
// text.
std::string joined(const std::vector<std::string>& circle) {
  std::string out;
  for (const std::string& folder : circle) out += (out.empty() ? "" : " -> ") + folder;
  return out;
}

TEST(IncludeFloors, NoFileOfTheTreeIncludesAFloorAbove) {
  // Without this, a wrong root with nothing to read would pass the next check.
  ASSERT_FALSE(treeIncludes().empty()) << sourceRoot();
  EXPECT_EQ(breaches(treeIncludes()), "");
}

TEST(IncludeFloors, EveryFolderWithSourcesIsKnownToTheRules) {
  std::string unknown;
  // Goes through the files, not the includes: a file in an unknown folder is not reported for
  // including a known one, so breaches alone would miss it.
  for (const std::string& file : treeFiles()) {
    std::string folder = floors::unknownFolder(file);
    if (!folder.empty()) unknown += file + ": " + folder + "/ is no folder the floors know\n";
  }
  EXPECT_EQ(unknown, "");
}

TEST(IncludeFloors, NoTwoFoldersOfTheTreeIncludeEachOther) {
  EXPECT_EQ(joined(floors::findCircle(treeIncludes())), "");
}

// The order is passed in, so a test can bring a small one of its own instead of the tree's table.
std::string subFloorBreaches(const std::vector<floors::Include>& includes, const std::vector<floors::SubFloors>& table) {
  std::string out;
  for (const floors::Include& i : includes) {
    std::string why = floors::subFloorBreach(i, table);
    if (!why.empty()) out += i.file + ":" + std::to_string(i.line) + ": #include \"" + i.target + "\": " + why + "\n";
  }
  return out;
}

// Needs only the file names, so it also finds a sub-folder whose files include nothing from their
// own folder.
std::string unknownSubFolders(const std::vector<std::string>& files, const std::vector<floors::SubFloors>& table) {
  std::string out;
  for (const std::string& file : files) {
    std::string sub = floors::unknownSubFolder(file, table);
    if (!sub.empty()) out += file + ": " + sub + "/ is no sub-floor the order knows\n";
  }
  return out;
}

TEST(IncludeFloors, InsideAnOrderedFolderNoFileIncludesASubFloorAbove) {
  const std::vector<floors::Include>& includes = treeIncludes();
  EXPECT_EQ(subFloorBreaches(includes, floors::subFloors()), "");
  EXPECT_EQ(unknownSubFolders(treeFiles(), floors::subFloors()), "");
  // Circles are looked for inside one folder at a time, so each folder with an order gets its own
  // search.
  for (const floors::SubFloors& ordered : floors::subFloors())
    EXPECT_EQ(joined(floors::findSubFolderCircle(includes, ordered.folder)), "") << ordered.folder;
}

// The check itself, on a small tree written for it.
class IncludeCheckOnATree : public ::testing::Test {
 protected:
  void write(const std::string& name, const std::string& text) {
    fs::path path = fs::path(folder.path()) / name;
    // A stream does not create folders, so they must exist before the file is opened.
    fs::create_directories(path.parent_path());
    // The unnamed stream closes at the end of the statement, so the text is on disk before
    // anything reads it.
    std::ofstream(path) << text;
  }
  // Reads the folder again at each call, unlike treeIncludes, so a test can add files and look
  // once more.
  std::vector<floors::Include> read() { return floors::readIncludes(folder.path()); }

  // Each test has a fixture of its own and so starts with an empty tree.
  qoplat::testkit::TempFolder folder;
};

TEST_F(IncludeCheckOnATree, AnUpwardIncludeIsNamedByFileAndLine) {
  // The third line has blanks before and after the # and must still be found as an include, with
  // its right line number. The <vector> line is not reported.
  write("core/a.cpp", "#include \"core/a.h\"\n#include <vector>\n  #  include \"storage/tables/table.h\"\n");
  // Both includes go down, from storage to core and platform, and are allowed.
  write("storage/tables/table.h", "#include \"core/a.h\"\n#include \"platform/wintypes.h\"\n");
  EXPECT_EQ(breaches(read()),
            "core/a.cpp:3: #include \"storage/tables/table.h\": reaches up from floor 2 (core) to floor 4 (storage)\n");
}

TEST_F(IncludeCheckOnATree, FoldersOutsideTheRunTimeAndTheTestKitKeepTheirPlace) {
  // A launcher file may use the platform folder, but not core.
  write("launcher/main.cpp", "#include \"platform/wintypes.h\"\n#include \"core/memory.h\"\n");
  // A plug-in may include its own files but not those of another plug-in.
  write("plugins/calendar/cal.cpp", "#include \"plugins/calendar/cal.h\"\n#include \"plugins/barcode/bar.h\"\n");
  write("storage/x.cpp", "#include \"platform/testkit/ui_driver.h\"\n");
  // The same test kit header that is refused in storage/x.cpp is allowed under tests/, and so is a
  // header of the run time.
  write("tests/storage/x_test.cpp", "#include \"platform/testkit/ui_driver.h\"\n#include \"shell/x.h\"\n");
  // The build folder is passed over: this include does not show up in the report.
  write("build-test/generated.cpp", "#include \"shell/x.h\"\n");
  EXPECT_EQ(breaches(read()),
            "launcher/main.cpp:2: #include \"core/memory.h\": meets the run time through its entry points only\n"
            "plugins/calendar/cal.cpp:2: #include \"plugins/barcode/bar.h\": meets the run time through its entry "
            "points only\n"
            "storage/x.cpp:1: #include \"platform/testkit/ui_driver.h\": only tests and benchmarks include the test "
            "kit\n");
}

// The library start wires every folder of the run time together; it may
// include them all, and no folder of the run time may include it. The
// application stands on every view and nothing below includes it.
TEST_F(IncludeCheckOnATree, TheApplicationAndTheLibraryStartStandAboveEveryFolder) {
  // Includes of floors 6, 7 and 2 from floor 8 all go down, so none of them is reported.
  write("startup/library_start.cpp",
        "#include \"controls/view_makers.h\"\n#include \"app/main_documents.h\"\n#include \"core/memory.h\"\n");
  write("app/main_window.cpp", "#include \"forms/form_view.h\"\n#include \"shell/view.h\"\n");
  write("controls/frame.cpp", "#include \"startup/library_start.h\"\n");
  write("core/a.cpp", "#include \"startup/library_start.h\"\n");
  write("shell/view.cpp", "#include \"app/main_state.h\"\n");
  // Even app, the floor right below startup, may not include it.
  write("app/b.cpp", "#include \"startup/library_start.h\"\n");
  // The report follows the order of the file paths, not the order of writing: app/b.cpp was
  // written last and comes first.
  EXPECT_EQ(breaches(read()),
            "app/b.cpp:1: #include \"startup/library_start.h\": reaches up from floor 7 (app) to floor 8 (startup)\n"
            "controls/frame.cpp:1: #include \"startup/library_start.h\": reaches up from floor 6 (controls) to floor 8 "
            "(startup)\n"
            "core/a.cpp:1: #include \"startup/library_start.h\": reaches up from floor 2 (core) to floor 8 (startup)\n"
            "shell/view.cpp:1: #include \"app/main_state.h\": reaches up from floor 6 (shell) to floor 7 (app)\n");
}

// The folders of floor 6 stand in the order shell, exchange, controls,
// tableview, forms: each includes only those before it.
TEST_F(IncludeCheckOnATree, TheViewsOfOneFloorIncludeOnlyThoseBeforeThem) {
  write("forms/f.cpp", "#include \"tableview/t.h\"\n#include \"controls/c.h\"\n#include \"exchange/e.h\"\n");
  write("tableview/t.h", "#include \"controls/c.h\"\n#include \"shell/s.h\"\n");
  // The first include is allowed, as exchange stands before controls; the second is not, as
  // tableview stands after it. Both folders share floor 6, so the floor number alone would not
  // tell them apart.
  write("controls/c.h", "#include \"exchange/e.h\"\n#include \"tableview/t.h\"\n");
  write("shell/s.h", "#include \"exchange/e.h\"\n");
  EXPECT_EQ(breaches(read()),
            "controls/c.h:2: #include \"tableview/t.h\": reaches across floor 6 from controls to tableview, which "
            "stands above it\n"
            "shell/s.h:1: #include \"exchange/e.h\": reaches across floor 6 from shell to exchange, which stands "
            "above it\n");
}

TEST_F(IncludeCheckOnATree, AFolderTheRulesDoNotKnowIsNamed) {
  write("reports/r.cpp", "#include \"core/a.h\"\n");
  // tools is a folder the rules know, and so is storage; they add nothing to the text.
  write("tools/t.cpp", "#include \"core/a.h\"\n");
  write("storage/tables/t.cpp", "#include \"core/a.h\"\n");
  // A file that is no source and lies in no folder must not be reported either.
  write("CMakeLists.txt", "");
  std::string unknown;
  for (const std::string& file : floors::sourceFiles(folder.path())) unknown += floors::unknownFolder(file);
  // The names are joined without a mark between them, so a second unknown folder would show at
  // once.
  EXPECT_EQ(unknown, "reports");
  // The header does not exist in this tree; an include is judged by the path it names.
  write("core/a.cpp", "#include \"reports/r.h\"\n");
  // Only the include of reports/ is a breach. The file reports/r.cpp, which includes core, is not
  // mentioned here and is found by unknownFolder alone.
  EXPECT_EQ(breaches(read()), "core/a.cpp:1: #include \"reports/r.h\": includes reports/, which is no floor of the run time\n");
}

// Every circle between folders has an include that reaches up; the circle
// is named as well, by its folders.
TEST_F(IncludeCheckOnATree, ACircleOfFoldersIsFound) {
  write("shell/a.cpp", "#include \"forms/b.h\"\n");
  write("forms/b.h", "#include \"tableview/c.h\"\n");
  write("tableview/c.h", "#include \"shell/a.h\"\n#include \"core/memory.h\"\n");
  // controls includes shell, but nothing leads back to controls, so it is no part of the circle.
  write("controls/d.h", "#include \"shell/a.h\"\n");
  // Of the three includes that close the circle, only shell to forms goes up; the other two go
  // down and are allowed one by one.
  EXPECT_EQ(breaches(read()),
            "shell/a.cpp:1: #include \"forms/b.h\": reaches across floor 6 from shell to forms, which stands above it\n");
  // The first folder is repeated at the end to close the circle.
  EXPECT_EQ(joined(floors::findCircle(read())), "shell -> forms -> tableview -> shell");
}

// Sub-folders of one folder keep an order of their own: a file includes
// its own sub-folder and those before it, and a sub-folder the order does
// not name is named.
TEST_F(IncludeCheckOnATree, InsideAnOrderedFolderAnUpwardIncludeIsNamed) {
  // From the lowest to the highest: files, tables, records. server is left out on purpose.
  const std::vector<floors::SubFloors> order = {{"storage", {"files", "tables", "records"}}};
  write("storage/records/r.cpp", "#include \"storage/tables/t.h\"\n#include \"storage/files/f.h\"\n");
  write("storage/tables/t.h", "#include \"storage/files/f.h\"\n#include \"storage/records/r.h\"\n#include \"core/a.h\"\n");
  // A file may include its own sub-folder; the include of server/ is reported because the order
  // has no place for it.
  write("storage/files/f.h", "#include \"storage/files/g.h\"\n#include \"storage/server/s.h\"\n");
  // This file breaks no include rule and is reported only for the folder it lies in.
  write("storage/server/s.cpp", "#include \"core/a.h\"\n");
  // A file directly in storage/ belongs to no sub-folder, so it may include any of them and is not
  // called unknown.
  write("storage/top.h", "#include \"storage/records/r.h\"\n");
  // The order given here says nothing about language/, so its includes are not judged.
  write("language/l.cpp", "#include \"storage/records/r.h\"\n#include \"language/x/y.h\"\n");
  EXPECT_EQ(subFloorBreaches(read(), order),
            "storage/files/f.h:2: #include \"storage/server/s.h\": storage/server/ is no sub-floor of storage/\n"
            "storage/tables/t.h:2: #include \"storage/records/r.h\": reaches up inside storage/ from tables/ to "
            "records/, which stands above it\n");
  EXPECT_EQ(unknownSubFolders(floors::sourceFiles(folder.path()), order),
            "storage/server/s.cpp: server/ is no sub-floor the order knows\n");
  // records includes tables, which is allowed, and tables includes records, which is not; together
  // they make the circle.
  EXPECT_EQ(joined(floors::findSubFolderCircle(read(), "storage")), "records -> tables -> records");
  EXPECT_EQ(joined(floors::findSubFolderCircle(read(), "language")), "");
}

// The language's sub-folders stand in the order of the tree's table: an
// include of a later one from an earlier one is named, and so is a
// sub-folder the order does not know.
TEST_F(IncludeCheckOnATree, TheLanguagesSubFoldersKeepTheirOrder) {
  write("language/vocabulary/scanner.cpp", "#include \"language/executor/run_table.h\"\n#include \"language/host/h.h\"\n");
  // Both includes go to sub-folders before executor, so this file is not in the report.
  write("language/executor/e.cpp", "#include \"language/variables/variables.h\"\n#include \"language/compiler/c.h\"\n");
  write("language/actions/macro.cpp", "#include \"language/builtins/b.h\"\n");
  // builtins may include actions but not start, so just the second line is reported.
  write("language/builtins/b.cpp", "#include \"language/actions/macro.h\"\n#include \"language/start/s.h\"\n");
  // parser has no place in the tree's table, so it is reported twice: for its include of
  // language/code/ and for the folder itself.
  write("language/parser/p.cpp", "#include \"language/code/c.h\"\n");
  EXPECT_EQ(subFloorBreaches(read(), floors::subFloors()),
            "language/actions/macro.cpp:1: #include \"language/builtins/b.h\": reaches up inside language/ from "
            "actions/ to builtins/, which stands above it\n"
            "language/builtins/b.cpp:2: #include \"language/start/s.h\": reaches up inside language/ from builtins/ "
            "to start/, which stands above it\n"
            "language/parser/p.cpp:1: #include \"language/code/c.h\": language/parser/ is no sub-floor of language/\n"
            "language/vocabulary/scanner.cpp:1: #include \"language/executor/run_table.h\": reaches up inside "
            "language/ from vocabulary/ to executor/, which stands above it\n");
  EXPECT_EQ(unknownSubFolders(floors::sourceFiles(folder.path()), floors::subFloors()),
            "language/parser/p.cpp: parser/ is no sub-floor the order knows\n");
  // The include from builtins to actions is allowed by itself, but with the one in macro.cpp it
  // closes a circle.
  EXPECT_EQ(joined(floors::findSubFolderCircle(read(), "language")), "actions -> builtins -> actions");
}

// The storage engine's sub-folders stand in the order of the tree's table:
// the open table includes no record writes, indexes no relations in
// place, and a sub-folder the order does not know is named.
TEST_F(IncludeCheckOnATree, TheStoragesSubFoldersKeepTheirOrder) {
  // The first include goes up from tables to records, the second down to files.
  write("storage/tables/table.cpp", "#include \"storage/records/table_batch.h\"\n#include \"storage/files/f.h\"\n");
  write("storage/indexes/key.cpp", "#include \"storage/relations/links.h\"\n#include \"storage/tables/table.h\"\n");
  // Going down from records to indexes is allowed, yet it is the middle link of the circle found
  // below.
  write("storage/records/table_batch.h", "#include \"storage/indexes/index_file.h\"\n");
  write("storage/repair/r.cpp", "#include \"storage/rewrites/table_swap.h\"\n#include \"storage/server/s.h\"\n");
  write("storage/server/s.cpp", "#include \"storage/repair/r.h\"\n#include \"storage/dictionary/d.h\"\n");
  // caches is unknown, so even an include of tables, which others may use, is reported.
  write("storage/caches/c.cpp", "#include \"storage/tables/table.h\"\n");
  EXPECT_EQ(subFloorBreaches(read(), floors::subFloors()),
            "storage/caches/c.cpp:1: #include \"storage/tables/table.h\": storage/caches/ is no sub-floor of "
            "storage/\n"
            "storage/indexes/key.cpp:1: #include \"storage/relations/links.h\": reaches up inside storage/ from "
            "indexes/ to relations/, which stands above it\n"
            "storage/repair/r.cpp:2: #include \"storage/server/s.h\": reaches up inside storage/ from repair/ to "
            "server/, which stands above it\n"
            "storage/tables/table.cpp:1: #include \"storage/records/table_batch.h\": reaches up inside storage/ "
            "from tables/ to records/, which stands above it\n");
  EXPECT_EQ(unknownSubFolders(floors::sourceFiles(folder.path()), floors::subFloors()),
            "storage/caches/c.cpp: caches/ is no sub-floor the order knows\n");
  // Only one circle is named, though repair and server include each other as well.
  EXPECT_EQ(joined(floors::findSubFolderCircle(read(), "storage")), "tables -> records -> indexes -> tables");
}

}  // namespace
