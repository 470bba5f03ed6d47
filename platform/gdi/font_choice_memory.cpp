#include "platform/gdi/font_choice_memory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>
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
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool written = true;
  for (size_t done = 0; written && done < text.size();) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    written = n > 0;
    if (written) done += static_cast<size_t>(n);
  }
  if (::close(fd) != 0) written = false;
  if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

// The whole file, read with plain system calls: these files are read by
// every new process before its first text is drawn, and the C++ streams'
// first use sets up their locale machinery, which costs more than the read.
// Empty when the file is missing or unreadable.
std::string wholeFile(const std::string& path) {
  std::string text;
  int fd = path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  struct stat st;
  if (fstat(fd, &st) == 0 && st.st_size > 0) text.reserve(static_cast<size_t>(st.st_size));
  char block[16384];
  for (;;) {
    ssize_t n = ::read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(block, static_cast<size_t>(n));
  }
  ::close(fd);
  return text;
}

// The lines of a text, one at a time, as std::getline splits them: a last
// line without its line break still counts.
class Lines {
 public:
  explicit Lines(std::string_view text) : rest_(text) {}
  bool next(std::string_view& line) {
    if (rest_.empty()) return false;
    size_t end = rest_.find('\n');
    line = rest_.substr(0, end);
    rest_ = end == std::string_view::npos ? std::string_view() : rest_.substr(end + 1);
    return true;
  }

 private:
  std::string_view rest_;
};

// The fields of a line of the files, split at tabs (a tab at the end
// closes the last field, as std::getline has it).
std::vector<std::string> fieldsOf(std::string_view line) {
  std::vector<std::string> fields;
  while (!line.empty()) {
    size_t tab = line.find('\t');
    fields.emplace_back(line.substr(0, tab));
    line = tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
  }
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
  std::string text = wholeFile(file_);
  Lines in(text);
  std::string_view line;
  if (!in.next(line) || line != kMemoryHeading) return;
  if (!in.next(line) || line != "settings\t" + settings_) return;
  std::vector<std::pair<std::string, std::string>> watched;
  std::map<std::string, FaceChoice> choices;
  while (in.next(line)) {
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
  std::string out = std::string(kMemoryHeading) + "\nsettings\t" + settings_ + "\n";
  for (const auto& [path, state] : watched_) out += "watch\t" + state + "\t" + path + "\n";
  for (const auto& [key, c] : choices_)
    out += "choice\t" + key + "\t" + c.file + "\t" + std::to_string(c.index) + "\t" + (c.bold ? "1" : "0") + "\t" +
           (c.italic ? "1" : "0") + "\n";
  return replaceFile(file_, out);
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
  std::string text = wholeFile(file_);
  Lines in(text);
  std::string_view line;
  if (!in.next(line) || line != kMeasuresHeading) return;
  std::map<std::string, std::string> measures;
  while (in.next(line)) {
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
