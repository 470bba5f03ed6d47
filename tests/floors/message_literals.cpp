#include "message_literals.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "include_graph.h"

namespace fs = std::filesystem;

namespace floors {

namespace {

const char kCatalogue[] = "core/messages.h";

// The files allowed to hold Korean text that is not a message, and why.
const std::map<std::string, std::string>& wordFiles() {
  static const std::map<std::string, std::string> files = {
      {"language/vocabulary/vocabulary_tables.cpp", "the language's keywords, function and class names"},
      {"language/builtins/builtin_strings.cpp", "the Korean and Chinese digit, place and group words numbers are written in"},
      {"core/date_patterns.cpp", "the day, month, weekday and hour words of date and time patterns"},
      {"core/lunar_calendar.cpp", "the names of the ten stems, twelve branches and their animals"},
      {"core/value_type.cpp", "the names of the value types"},
      {"core/value_format.cpp", "what a text or picture reference of a record reads as"},
      {"core/event.cpp", "the names of the events"},
      {"language/actions/action_names.cpp", "the Korean names of the action types"},
  };
  return files;
}

// Whether UTF-8 text holds a Hangul syllable or compatibility letter.
bool hasHangul(const std::string& text) {
  for (size_t i = 0; i + 2 < text.size(); ++i) {
    auto b = [&](size_t k) { return static_cast<unsigned char>(text[i + k]); };
    if ((b(0) & 0xF0) != 0xE0) continue;
    unsigned code = (b(0) & 0x0Fu) << 12 | (b(1) & 0x3Fu) << 6 | (b(2) & 0x3Fu);
    if ((code >= 0xAC00 && code <= 0xD7A3) || (code >= 0x3131 && code <= 0x318E)) return true;
  }
  return false;
}

// The functions that take a text for the error state, the status bar or a
// message box.
const char* const kMessageFunctions[] = {
    "qoErrorSetMsg",    "errSetMsg",           "qoErrorChangeMsg", "qoErrorSetTask", "qoErrorSetSystem",
    "qoErrorSetCommonDlg", "qoNotifyComment", "qoMessageBox",     "MessageBoxA",    "errorMsg",
    "compileFail",      "runtimeError",        "initProgress",
};

// Whether a text reads as an English sentence: a capital letter first, two
// words or more, and a closing '.', '!' or '?'.
bool readsAsSentence(const std::string& text) {
  if (text.empty() || !std::isupper(static_cast<unsigned char>(text[0]))) return false;
  char last = text.back();
  return (last == '.' || last == '!' || last == '?') && text.find(' ') != std::string::npos &&
         text.find_first_not_of(' ', text.find(' ')) != std::string::npos;
}

bool hasLetter(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
}

// Whether the text at `at` stands inside the argument list of a message
// function: one of the parentheses still open before it, within the
// statement, follows that function's name.
bool insideMessageCall(const std::string& s, size_t at) {
  int depth = 0;
  for (size_t i = at; i-- > 0;) {
    char c = s[i];
    if (c == ';' || c == '{' || c == '}') return false;
    if (c == ')') {
      ++depth;
    } else if (c == '(') {
      if (depth > 0) {
        --depth;
        continue;
      }
      size_t end = i;
      while (end > 0 && (s[end - 1] == ' ' || s[end - 1] == '\t')) --end;
      size_t start = end;
      while (start > 0 && (std::isalnum(static_cast<unsigned char>(s[start - 1])) || s[start - 1] == '_')) --start;
      std::string name = s.substr(start, end - start);
      if (std::any_of(std::begin(kMessageFunctions), std::end(kMessageFunctions),
                      [&](const char* f) { return name == f; }))
        return true;
    }
  }
  return false;
}

// Reads C++ source text token by token as far as literals and comments go;
// keeps the Korean literals, or the English message texts.
class LiteralScanner {
 public:
  LiteralScanner(const std::string& file, const std::string& source, bool english)
      : file_(file), s_(source), english_(english) {}

  std::vector<KoreanLiteral> run() {
    while (at_ < s_.size()) {
      if (s_[at_] == '/' && startsWith("//")) {
        skipTo("\n", 0);
      } else if (s_[at_] == '/' && startsWith("/*")) {
        skipTo("*/", 2);
      } else if (s_[at_] == 'R' && at_ + 1 < s_.size() && s_[at_ + 1] == '"' && !afterIdentifier()) {
        rawString();
      } else if (s_[at_] == '"') {
        quoted('"', true);
      } else if (s_[at_] == '\'' && !afterIdentifier()) {
        quoted('\'', false);  // a character literal; after a digit it is a digit separator
      } else {
        step();
      }
    }
    return found_;
  }

 private:
  bool startsWith(const char* text) const { return s_.compare(at_, std::char_traits<char>::length(text), text) == 0; }
  bool afterIdentifier() const {
    if (at_ == 0) return false;
    char c = s_[at_ - 1];
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
  }
  void step() {
    if (s_[at_] == '\n') ++line_;
    ++at_;
  }
  // Moves past the next end (its length given) or to the end of the text.
  void skipTo(const char* end, size_t length) {
    size_t found = s_.find(end, at_ + 1);
    size_t stop = found == std::string::npos ? s_.size() : found + length;
    while (at_ < stop) step();
  }
  void quoted(char quote, bool keep) {
    int line = line_;
    size_t start = at_;
    step();
    std::string text;
    while (at_ < s_.size() && s_[at_] != quote && s_[at_] != '\n') {
      if (s_[at_] == '\\' && at_ + 1 < s_.size()) text += s_[at_++];
      text += s_[at_++];
    }
    if (at_ < s_.size() && s_[at_] == quote) ++at_;
    if (keep) add(line, text, start);
  }
  void rawString() {
    int line = line_;
    size_t start = at_;
    size_t open = s_.find('(', at_ + 2);
    if (open == std::string::npos) {
      at_ = s_.size();
      return;
    }
    std::string close = ")" + s_.substr(at_ + 2, open - at_ - 2) + "\"";
    size_t end = s_.find(close, open);
    size_t stop = end == std::string::npos ? s_.size() : end;
    std::string text = s_.substr(open + 1, stop - open - 1);
    while (at_ < stop) step();
    at_ = std::min(s_.size(), stop + close.size());
    add(line, text, start);
  }
  void add(int line, const std::string& text, size_t start) {
    bool keep = english_ ? !hasHangul(text) && hasLetter(text) &&
                               (readsAsSentence(text) || insideMessageCall(s_, start))
                         : hasHangul(text);
    if (keep) found_.push_back({file_, line, text});
  }

  std::string file_;
  const std::string& s_;
  bool english_;
  size_t at_ = 0;
  int line_ = 1;
  std::vector<KoreanLiteral> found_;
};

}  // namespace

namespace {

std::vector<KoreanLiteral> readLiterals(const fs::path& root, bool english) {
  std::vector<KoreanLiteral> found;
  for (const std::string& file : sourceFiles(root)) {
    if (floorNumber(folderOf(file)) < 2 || (english && file == kCatalogue)) continue;
    // Read in one piece: a character at a time through the stream's
    // iterator, in unoptimised test code, was most of the check's time.
    std::ifstream in(root / file, std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    const std::string source = read.str();
    for (KoreanLiteral& literal : LiteralScanner(file, source, english).run()) found.push_back(std::move(literal));
  }
  return found;
}

}  // namespace

std::vector<KoreanLiteral> koreanLiterals(const std::string& file, const std::string& source) {
  return LiteralScanner(file, source, false).run();
}

std::vector<KoreanLiteral> readKoreanLiterals(const fs::path& root) { return readLiterals(root, false); }

std::vector<KoreanLiteral> englishMessages(const std::string& file, const std::string& source) {
  return LiteralScanner(file, source, true).run();
}

std::vector<KoreanLiteral> readEnglishMessages(const fs::path& root) { return readLiterals(root, true); }

std::string messageBreach(const KoreanLiteral& literal) {
  if (literal.file == kCatalogue || wordFiles().count(literal.file)) return {};
  return std::string("a message outside the catalogue: put the message in ") + kCatalogue +
         " as a named constant (kMsg...) and use its name here (only Korean words that are no message, such as "
         "keywords and names, stay in the few files listed in tests/floors/message_literals.cpp)";
}

}  // namespace floors

namespace floors {

std::string englishMessageBreach(const KoreanLiteral& literal) {
  if (literal.file == kCatalogue) return {};
  return std::string("a message outside the catalogue: put the text in ") + kCatalogue +
         " as a named constant (kMsg...) and use its name here";
}

}  // namespace floors
