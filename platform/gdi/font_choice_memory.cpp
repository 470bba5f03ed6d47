#include "platform/gdi/font_choice_memory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace qoplat::gdi {
namespace {

const char* const kMemoryHeading = "qo font choices 1";

// A text can stand in one field of the file: no line break, no tab.
bool storable(const std::string& text) { return text.find_first_of("\n\t") == std::string::npos; }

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
    std::vector<std::string> fields;
    std::istringstream split(line);
    for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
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
  // Written beside and renamed over, so another process starting now reads
  // the old file or the new one, never half of one.
  std::string temporary = file_ + "." + std::to_string(getpid());
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    std::string text = out.str();
    if (!file.write(text.data(), static_cast<std::streamsize>(text.size())) || !file.flush()) {
      std::remove(temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), file_.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace qoplat::gdi
