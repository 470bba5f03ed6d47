#include "platform/gdi/font_choice_memory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace qoplat::gdi {
namespace {

const char* const kMemoryHeading = "qo font choices 1";
// Changed whenever the way fonts are measured or rendered changes: the
// measurements of an earlier version are then made again.
const char* const kMeasuresHeading = "qo font measures 1";
// Measurements of files long replaced are dropped all at once beyond this.
constexpr size_t kMostMeasures = 256;

// A text can stand in one field of the file: no line break, no tab.
bool storable(const std::string& text) { return text.find_first_of("\n\t") == std::string::npos; }

// Writes the text beside the file and renames it over, so another process
// starting now reads the old file or the new one, never half of one.
bool replaceFile(const std::string& path, const std::string& text) {
  std::string temporary = path + "." + std::to_string(getpid());
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!file.write(text.data(), static_cast<std::streamsize>(text.size())) || !file.flush()) {
      std::remove(temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

// The fields of a line of the files, split at tabs.
std::vector<std::string> fieldsOf(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream split(line);
  for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
  return fields;
}

}  // namespace

std::string pathState(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return "-";
  return std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + ":" +
         std::to_string(st.st_size) + ":" + std::to_string(st.st_ino);
}

FontChoiceMemory::FontChoiceMemory(std::string file, std::string settings)
    : file_(std::move(file)), settings_(std::move(settings)) {}

void FontChoiceMemory::load() {
  if (loaded_) return;
  loaded_ = true;
  std::ifstream in(file_, std::ios::binary);
  std::string line;
  if (!std::getline(in, line) || line != kMemoryHeading) return;
  if (!std::getline(in, line) || line != "settings\t" + settings_) return;
  std::vector<std::pair<std::string, std::string>> watched;
  std::map<std::string, FaceChoice> choices;
  while (std::getline(in, line)) {
    std::vector<std::string> fields = fieldsOf(line);
    if (fields.size() == 3 && fields[0] == "watch") {
      // One path changed since the choices were made: none of them holds.
      if (pathState(fields[2]) != fields[1]) return;
      watched.emplace_back(fields[2], fields[1]);
    } else if (fields.size() == 6 && fields[0] == "choice") {
      FaceChoice c;
      c.file = fields[2];
      c.index = std::atoi(fields[3].c_str());
      c.bold = fields[4] == "1";
      c.italic = fields[5] == "1";
      choices[fields[1]] = c;
    } else {
      return;  // not written by us: ignored as a whole
    }
  }
  watched_ = std::move(watched);
  choices_ = std::move(choices);
}

bool FontChoiceMemory::recall(const std::string& key, FaceChoice* choice) {
  load();
  auto it = choices_.find(key);
  if (it == choices_.end()) return false;
  *choice = it->second;
  return true;
}

void FontChoiceMemory::remember(const std::string& key, const FaceChoice& choice,
                                const std::vector<std::string>& watched) {
  load();
  if (file_.empty() || !storable(key) || !storable(choice.file) || !storable(settings_)) return;
  std::vector<std::pair<std::string, std::string>> now;
  for (const std::string& path : watched) {
    if (!storable(path) || path.empty()) return;
    now.emplace_back(path, pathState(path));
  }
  // Choices made against another state of the paths are dropped.
  if (now != watched_) choices_.clear();
  watched_ = std::move(now);
  choices_[key] = choice;
  save();
}

bool FontChoiceMemory::save() const {
  std::ostringstream out;
  out << kMemoryHeading << "\nsettings\t" << settings_ << "\n";
  for (const auto& [path, state] : watched_) out << "watch\t" << state << "\t" << path << "\n";
  for (const auto& [key, c] : choices_)
    out << "choice\t" << key << "\t" << c.file << "\t" << c.index << "\t" << (c.bold ? 1 : 0) << "\t"
        << (c.italic ? 1 : 0) << "\n";
  return replaceFile(file_, out.str());
}

std::string FontMeasures::text() const {
  std::string out;
  auto put = [&out](int value) {
    if (!out.empty()) out.push_back(' ');
    out.append(std::to_string(value));
  };
  for (int value : {em, ascent, descent, averageWidth, maxWidth, fixed ? 1 : 0, underline}) put(value);
  for (int w : widths) put(w);
  return out;
}

bool FontMeasures::read(const std::string& text) {
  const char* p = text.c_str();
  auto next = [&p](int& value) {
    char* end = nullptr;
    long v = std::strtol(p, &end, 10);
    if (end == p || v < -100000 || v > 100000) return false;
    value = static_cast<int>(v);
    p = end;
    return true;
  };
  int fixedFlag = 0;
  if (!next(em) || !next(ascent) || !next(descent) || !next(averageWidth) || !next(maxWidth) || !next(fixedFlag) ||
      !next(underline) || em < 1 || (fixedFlag != 0 && fixedFlag != 1))
    return false;
  fixed = fixedFlag != 0;
  for (int& w : widths)
    if (!next(w)) return false;
  return *p == '\0';
}

FontMeasureMemory::FontMeasureMemory(std::string file) : file_(std::move(file)) {}

void FontMeasureMemory::load() {
  if (loaded_) return;
  loaded_ = true;
  std::ifstream in(file_, std::ios::binary);
  std::string line;
  if (!std::getline(in, line) || line != kMeasuresHeading) return;
  std::map<std::string, std::string> measures;
  while (std::getline(in, line)) {
    std::vector<std::string> fields = fieldsOf(line);
    if (fields.size() != 3 || fields[0] != "measures") return;  // not written by us: ignored as a whole
    measures[fields[1]] = fields[2];
  }
  measures_ = std::move(measures);
}

bool FontMeasureMemory::recall(const std::string& key, std::string* measures) {
  load();
  auto it = measures_.find(key);
  if (it == measures_.end()) return false;
  *measures = it->second;
  return true;
}

void FontMeasureMemory::remember(const std::string& key, const std::string& measures) {
  load();
  if (file_.empty() || !storable(key) || !storable(measures)) return;
  if (measures_.size() >= kMostMeasures) measures_.clear();
  measures_[key] = measures;
  std::string text = std::string(kMeasuresHeading) + "\n";
  for (const auto& [k, m] : measures_) text += "measures\t" + k + "\t" + m + "\n";
  replaceFile(file_, text);
}

}  // namespace qoplat::gdi
