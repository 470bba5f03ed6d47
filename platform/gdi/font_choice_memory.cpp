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
// As the measurements, for the glyphs (a few kilobytes a font, and the
// file is read whole by every start).
const char* const kGlyphsHeading = "qo font glyphs 1";
constexpr size_t kMostGlyphLines = 16;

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

FontKeyedMemory::FontKeyedMemory(std::string file, std::string heading, std::string tag, size_t most)
    : file_(std::move(file)), heading_(std::move(heading)), tag_(std::move(tag)), most_(most) {}

void FontKeyedMemory::load() {
  if (loaded_) return;
  loaded_ = true;
  std::string text = wholeFile(file_);
  Lines in(text);
  std::string_view line;
  if (!in.next(line) || line != heading_) return;
  std::map<std::string, std::string> texts;
  while (in.next(line)) {
    std::vector<std::string> fields = fieldsOf(line);
    if (fields.size() != 3 || fields[0] != tag_) return;  // not written by us: ignored as a whole
    texts[fields[1]] = fields[2];
  }
  texts_ = std::move(texts);
}

bool FontKeyedMemory::recall(const std::string& key, std::string* text) {
  load();
  auto it = texts_.find(key);
  if (it == texts_.end()) return false;
  *text = it->second;
  return true;
}

void FontKeyedMemory::remember(const std::string& key, const std::string& text) { remember({{key, text}}); }

void FontKeyedMemory::remember(const std::vector<std::pair<std::string, std::string>>& texts) {
  load();
  if (file_.empty()) return;
  bool kept = false;
  for (const auto& [key, text] : texts) {
    if (!storable(key) || !storable(text)) continue;
    if (texts_.size() >= most_ && !texts_.count(key)) texts_.clear();
    texts_[key] = text;
    kept = true;
  }
  if (!kept) return;
  std::string out = heading_ + "\n";
  for (const auto& [k, m] : texts_) out += tag_ + "\t" + k + "\t" + m + "\n";
  replaceFile(file_, out);
}

FontMeasureMemory::FontMeasureMemory(std::string file) : FontKeyedMemory(std::move(file), kMeasuresHeading, "measures", kMostMeasures) {}

FontGlyphMemory::FontGlyphMemory(std::string file) : FontKeyedMemory(std::move(file), kGlyphsHeading, "glyphs", kMostGlyphLines) {}

// A glyph is its code point, advance, bitmap place and size, and its
// pixels, eight to a byte from the top left, row after row, in hexadecimal:
// "44032:12:0:10:11:11:7fe0...", glyphs apart by blanks.
std::string glyphsText(const std::vector<std::pair<unsigned int, const Glyph*>>& glyphs) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (const auto& [cp, g] : glyphs) {
    if (!out.empty()) out.push_back(' ');
    for (int value : {static_cast<int>(cp), g->advance, g->left, g->top, g->width, g->rows}) {
      out.append(std::to_string(value));
      out.push_back(':');
    }
    unsigned byte = 0;
    size_t count = g->pixels.size();
    for (size_t i = 0; i < count; ++i) {
      byte = byte << 1 | (g->pixels[i] ? 1u : 0u);
      if (i % 8 == 7 || i + 1 == count) {
        byte <<= 7 - i % 8;
        out.push_back(kHex[byte >> 4]);
        out.push_back(kHex[byte & 15]);
        byte = 0;
      }
    }
  }
  return out;
}

bool readGlyphs(std::string_view text, std::vector<std::pair<unsigned int, Glyph>>* glyphs) {
  constexpr int kLargest = 1024;  // pixels a side, and the most a number of a glyph may be
  glyphs->clear();
  const char* p = text.data();
  const char* end = p + text.size();
  auto number = [&p, end](int* value) {
    bool negative = p < end && *p == '-';
    if (negative) ++p;
    const char* from = p;
    long v = 0;
    while (p < end && *p >= '0' && *p <= '9' && v <= 0x10FFFF) v = v * 10 + (*p++ - '0');
    if (p == from || p == end || *p != ':' || v > 0x10FFFF) return false;
    ++p;
    *value = static_cast<int>(negative ? -v : v);
    return true;
  };
  auto nibble = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; };
  while (p < end) {
    int cp, advance, left, top, width, rows;
    if (!number(&cp) || !number(&advance) || !number(&left) || !number(&top) || !number(&width) || !number(&rows))
      return false;
    if (cp < 0 || width < 0 || rows < 0 || width > kLargest || rows > kLargest || advance < -kLargest ||
        advance > kLargest || left < -kLargest || left > kLargest || top < -kLargest || top > kLargest)
      return false;
    size_t count = static_cast<size_t>(width) * static_cast<size_t>(rows);
    size_t digits = (count + 7) / 8 * 2;
    if (static_cast<size_t>(end - p) < digits) return false;
    Glyph g;
    g.advance = advance;
    g.left = left;
    g.top = top;
    g.width = width;
    g.rows = rows;
    g.pixels.resize(count);
    for (size_t i = 0; i < digits; i += 2) {
      int high = nibble(p[i]), low = nibble(p[i + 1]);
      if (high < 0 || low < 0) return false;
      unsigned byte = static_cast<unsigned>(high << 4 | low);
      for (size_t bit = 0; bit < 8 && i / 2 * 8 + bit < count; ++bit) g.pixels[i / 2 * 8 + bit] = (byte >> (7 - bit)) & 1;
    }
    p += digits;
    if (p < end && *p++ != ' ') return false;
    glyphs->emplace_back(static_cast<unsigned int>(cp), std::move(g));
  }
  return !glyphs->empty();
}

}  // namespace qoplat::gdi
