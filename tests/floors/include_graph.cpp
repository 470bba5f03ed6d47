#include "include_graph.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace floors {

namespace {

// The folders of the run time, bottom to top, with their floors. The
// folders of floor 6 stand in this order too: each includes only those
// before it (the views build on the shell's kit, the controls on the
// exchange's dialogs, the grids and forms on the controls).
struct Floor {
  const char* folder;
  int floor;
};
constexpr Floor kFloors[] = {
    {"platform", 1}, {"core", 2},      {"services", 3},  {"storage", 4}, {"language", 5}, {"shell", 6},
    {"exchange", 6}, {"controls", 6},  {"tableview", 6}, {"forms", 6},   {"app", 7},      {"startup", 8},
};

// The place of a folder of the run time in kFloors, or -1.
int rankOf(const std::string& folder) {
  for (size_t i = 0; i < std::size(kFloors); ++i)
    if (folder == kFloors[i].folder) return static_cast<int>(i);
  return -1;
}

// Folders that meet the run time through its exported entry points only.
bool outsideTheRunTime(const std::string& folder) {
  return folder == "launcher" || folder == "outside" || folder.rfind("plugins/", 0) == 0;
}

bool testCode(const std::string& folder) { return folder == "tests" || folder == "bench"; }

// Folders that are no part of the run time: its tests, benchmarks and
// tools, and the deliverables that meet it from outside.
bool knownBesideTheRunTime(const std::string& folder) {
  return testCode(folder) || outsideTheRunTime(folder) || folder == "tools" || folder == "platform/testkit";
}

bool skipped(const fs::path& entry) {
  std::string name = entry.filename().string();
  return name.empty() || name[0] == '.' || name.rfind("build", 0) == 0;
}

}  // namespace

namespace {

// The target of a line `#include "..."` (blanks allowed around '#'), or
// empty.
std::string quotedInclude(const std::string& line) {
  size_t at = line.find_first_not_of(" \t");
  if (at == std::string::npos || line[at] != '#') return {};
  at = line.find_first_not_of(" \t", at + 1);
  if (at == std::string::npos || line.compare(at, 7, "include") != 0) return {};
  at = line.find_first_not_of(" \t", at + 7);
  if (at == std::string::npos || line[at] != '"') return {};
  size_t end = line.find('"', at + 1);
  return end == std::string::npos ? std::string() : line.substr(at + 1, end - at - 1);
}

}  // namespace

std::vector<std::string> sourceFiles(const fs::path& root) {
  std::vector<std::string> files;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    if (it->is_directory() && skipped(it->path())) {
      it.disable_recursion_pending();
      continue;
    }
    std::string ext = it->path().extension().string();
    if (it->is_regular_file() && (ext == ".h" || ext == ".cpp" || ext == ".c"))
      files.push_back(it->path().lexically_relative(root).generic_string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<Include> readIncludes(const fs::path& root) {
  std::vector<Include> found;
  for (const std::string& file : sourceFiles(root)) {
    std::ifstream in(root / file);
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
      std::string target = quotedInclude(text);
      if (!target.empty()) found.push_back({file, line, target});
    }
  }
  return found;
}

std::string folderOf(const std::string& path) {
  std::string first = path.substr(0, path.find('/'));
  std::string rest = path.size() > first.size() ? path.substr(first.size() + 1) : std::string();
  std::string second = rest.substr(0, rest.find('/'));
  if (first == "platform" && second == "testkit" && rest.size() > second.size()) return "platform/testkit";
  if (first == "plugins" && rest.size() > second.size()) return "plugins/" + second;
  return first;
}

int floorNumber(const std::string& folder) {
  int rank = rankOf(folder);
  return rank < 0 ? 0 : kFloors[rank].floor;
}

std::string unknownFolder(const std::string& file) {
  std::string folder = folderOf(file);
  if (file.find('/') == std::string::npos || rankOf(folder) >= 0 || knownBesideTheRunTime(folder)) return {};
  return folder;
}

std::string breach(const Include& include) {
  // A name without a folder is the including file's own neighbour.
  if (include.target.find('/') == std::string::npos) return {};
  std::string from = folderOf(include.file);
  std::string to = folderOf(include.target);
  if (from == to) return {};
  if (testCode(from)) return {};
  if (to == "platform/testkit") return "only tests and benchmarks include the test kit";
  if (outsideTheRunTime(from))
    return to == "platform" ? std::string() : "meets the run time through its entry points only";
  if (from == "platform/testkit") return to == "platform" ? std::string() : "the test kit stands on the platform only";
  int fromRank = rankOf(from);
  int toRank = rankOf(to);
  if (fromRank < 0) return {};
  if (toRank < 0) return "includes " + to + "/, which is no floor of the run time";
  if (toRank < fromRank) return {};
  int fromFloor = kFloors[fromRank].floor;
  int toFloor = kFloors[toRank].floor;
  if (toFloor == fromFloor)
    return "reaches across floor " + std::to_string(fromFloor) + " from " + from + " to " + to +
           ", which stands above it";
  return "reaches up from floor " + std::to_string(fromFloor) + " (" + from + ") to floor " +
         std::to_string(toFloor) + " (" + to + ")";
}

namespace {

// A circle in a graph of folders (first folder repeated at its end), or
// empty.
std::vector<std::string> circleIn(const std::map<std::string, std::set<std::string>>& graph) {
  std::map<std::string, std::set<std::string>> edges = graph;
  std::map<std::string, int> state;  // 1 on the path, 2 done
  std::vector<std::string> path;
  std::vector<std::string> circle;
  std::function<bool(const std::string&)> visit = [&](const std::string& folder) {
    state[folder] = 1;
    path.push_back(folder);
    for (const std::string& next : edges[folder]) {
      if (state[next] == 1) {
        auto start = std::find(path.begin(), path.end(), next);
        circle.assign(start, path.end());
        circle.push_back(next);
        return true;
      }
      if (state[next] == 0 && visit(next)) return true;
    }
    path.pop_back();
    state[folder] = 2;
    return false;
  };
  for (const auto& [folder, targets] : graph)
    if (state[folder] == 0 && visit(folder)) break;
  return circle;
}

}  // namespace

std::vector<std::string> findCircle(const std::vector<Include>& includes) {
  std::map<std::string, std::set<std::string>> edges;
  for (const Include& i : includes) {
    if (i.target.find('/') == std::string::npos) continue;
    std::string from = folderOf(i.file);
    std::string to = folderOf(i.target);
    if (from != to && !testCode(from)) edges[from].insert(to);
  }
  return circleIn(edges);
}

const std::vector<SubFloors>& subFloors() {
  // Each top folder's sub-folders, bottom to top. The platform: text
  // conversion, the clock, handle tables, the system's services (last
  // error, memory, modules, resources), files and host paths, profile
  // files, the registry, opening documents by their programs, printers and
  // print jobs, drawing (device contexts, the screen, the system colours),
  // the window system, message boxes and the clipboard, the X11 display,
  // the controls, the common dialogs (the message box's dialog too), sound
  // and video, DDE conversations, and its start, which hands the window
  // system its display, the system classes and the message box's dialog.
  // The language: what it asks of the floors around it, its words,
  // compiled code, the variables and declarations a program holds, the
  // compiler, the interpreter, the actions and macros, the built-ins
  // (which run actions and macros), and its start, which wires them
  // together. The storage engine: documents, block and file stores of the
  // work folder, the dictionary, the open table (its file, fields, users,
  // locks, stored records, blobs and what it asks of the relations and the
  // language), its indexes, record writes with batches and triggers, the
  // relations between tables, sorts and selections, rewrites of whole
  // tables, repairs, upgrades and the whole opening of a table, and the
  // tables linked to database servers.
  static const std::vector<SubFloors> table = {
      {"platform",
       {"text", "clock", "handles", "system", "files", "profile", "registry", "shell_open", "print", "gdi", "window",
        "ui", "x11", "controls", "dialogs", "media", "dde", "start"}},
      {"language",
       {"host", "vocabulary", "code", "variables", "compiler", "executor", "actions", "builtins", "start"}},
      {"storage",
       {"files", "dictionary", "tables", "indexes", "records", "relations", "sorting", "rewrites", "repair",
        "server"}},
  };
  return table;
}

namespace {

const SubFloors* orderOf(const std::string& folder, const std::vector<SubFloors>& table) {
  for (const SubFloors& floors : table)
    if (floors.folder == folder) return &floors;
  return nullptr;
}

int subRank(const SubFloors& floors, const std::string& sub) {
  auto at = std::find(floors.order.begin(), floors.order.end(), sub);
  return at == floors.order.end() ? -1 : static_cast<int>(at - floors.order.begin());
}

}  // namespace

std::string subFolderOf(const std::string& path, const std::vector<SubFloors>& table) {
  size_t slash = path.find('/');
  // The test kit keeps rules of its own beside the platform's.
  if (slash == std::string::npos || folderOf(path) != path.substr(0, slash) || !orderOf(path.substr(0, slash), table))
    return {};
  size_t next = path.find('/', slash + 1);
  return next == std::string::npos ? std::string() : path.substr(slash + 1, next - slash - 1);
}

std::string unknownSubFolder(const std::string& file, const std::vector<SubFloors>& table) {
  std::string sub = subFolderOf(file, table);
  if (sub.empty()) return {};
  const SubFloors* floors = orderOf(file.substr(0, file.find('/')), table);
  return subRank(*floors, sub) < 0 ? sub : std::string();
}

std::string subFloorBreach(const Include& include, const std::vector<SubFloors>& table) {
  std::string top = include.file.substr(0, include.file.find('/'));
  if (top != include.target.substr(0, include.target.find('/'))) return {};
  std::string from = subFolderOf(include.file, table);
  std::string to = subFolderOf(include.target, table);
  if (from.empty() || to.empty() || from == to) return {};
  const SubFloors& floors = *orderOf(top, table);
  int fromRank = subRank(floors, from);
  int toRank = subRank(floors, to);
  if (fromRank < 0 || toRank < 0)
    return top + "/" + (fromRank < 0 ? from : to) + "/ is no sub-floor of " + top + "/";
  if (toRank < fromRank) return {};
  return "reaches up inside " + top + "/ from " + from + "/ to " + to + "/, which stands above it";
}

std::vector<std::string> findSubFolderCircle(const std::vector<Include>& includes, const std::string& folder) {
  std::map<std::string, std::set<std::string>> edges;
  for (const Include& i : includes) {
    if (folderOf(i.file) != folder || folderOf(i.target) != folder) continue;
    size_t fromSlash = i.file.find('/', folder.size() + 1);
    size_t toSlash = i.target.find('/', folder.size() + 1);
    if (fromSlash == std::string::npos || toSlash == std::string::npos) continue;
    std::string from = i.file.substr(folder.size() + 1, fromSlash - folder.size() - 1);
    std::string to = i.target.substr(folder.size() + 1, toSlash - folder.size() - 1);
    if (from != to) edges[from].insert(to);
  }
  return circleIn(edges);
}

}  // namespace floors
