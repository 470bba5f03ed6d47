// The include graph of the source tree between its folders, and the rules
// that keep the folders in floors: a file includes only its own floor and
// those below (on floor 6, of its own floor only the folders before its
// own), the deliverables outside the run time include no run-time
// internals, only tests and benchmarks include the test kit, no two
// folders include each other, however indirectly, and every folder with
// sources is known to the rules. Inside a floor whose sub-folders are
// ordered (subFloors()), the same rules hold between its sub-folders.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace floors {

// One `#include "..."` of a source file.
struct Include {
  std::string file;    // relative to the root, with '/'
  int line;            // from 1
  std::string target;  // as written
};

// The *.h, *.cpp and *.c files below root (relative, with '/', sorted),
// except those of build folders and dot folders.
std::vector<std::string> sourceFiles(const std::filesystem::path& root);

// Every quoted include of the *.h, *.cpp and *.c files below root, except
// those of build folders and dot folders.
std::vector<Include> readIncludes(const std::filesystem::path& root);

// The folder a path belongs to for the floor rules: its first component,
// "platform/testkit" for the test kit, "plugins/<name>" for a plug-in.
std::string folderOf(const std::string& path);

// The floor of a folder of the run time (1 for platform/), or 0 for a
// folder that is none.
int floorNumber(const std::string& folder);

// The top folder of a source file (relative to the root) that the rules do
// not know: neither a floor of the run time nor tests, benchmarks, tools or
// a deliverable outside the run time. Empty for a known folder and for a
// file at the root.
std::string unknownFolder(const std::string& file);

// What is wrong with one include, or empty when it keeps the rules.
std::string breach(const Include& include);

// A circle of folders (first folder repeated at its end) in the graph of
// includes between different folders, or empty when there is none.
std::vector<std::string> findCircle(const std::vector<Include>& includes);

// The sub-floors of a top folder: its sub-folders bottom to top. A file in
// one of them includes only its own sub-folder and those before it.
struct SubFloors {
  std::string folder;
  std::vector<std::string> order;
};

// Every top folder whose sub-folders are floors.
const std::vector<SubFloors>& subFloors();

// The sub-folder of a path ("storage/tables/table.h" -> "tables") when its
// top folder is ordered in table, or empty (a file at the top of such a
// folder has no sub-folder either).
std::string subFolderOf(const std::string& path, const std::vector<SubFloors>& table = subFloors());

// The sub-folder of a source file (relative to the root) that the order of
// its top folder does not name, or empty.
std::string unknownSubFolder(const std::string& file, const std::vector<SubFloors>& table = subFloors());

// What is wrong with one include between two sub-folders of one ordered
// top folder, or empty when it keeps their order.
std::string subFloorBreach(const Include& include, const std::vector<SubFloors>& table = subFloors());

// A circle of sub-folders of the top folder (first repeated at its end) in
// the graph of includes between its sub-folders, or empty.
std::vector<std::string> findSubFolderCircle(const std::vector<Include>& includes, const std::string& folder);

}  // namespace floors
