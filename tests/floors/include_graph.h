// The include graph of the source tree between its folders, and the rules
// that keep the folders in floors: a file includes only its own floor and
// those below (on floor 6, of its own floor only the folders before its
// own), the deliverables outside the run time include no run-time
// internals, only tests and benchmarks include the test kit, no two
// folders include each other, however indirectly, and every folder with
// sources is known to the rules.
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

}  // namespace floors
