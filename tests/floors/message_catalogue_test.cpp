// The system's messages stay in one catalogue of named constants: no source
// of the run time above platform/ holds a Korean message of its own, and the
// catalogue defines each text once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "message_literals.h"
#include "platform/testkit/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Goes two folders up from QO_TEST_SOURCE_DIR, so the macro must name a folder two levels below
// the root, as tests/floors is, and without a slash at its end: parent_path() of "a/b/" is only
// "a/b".
fs::path treeRoot() { return fs::path(QO_TEST_SOURCE_DIR).parent_path().parent_path(); }

// Literals for which messageBreach() gives no reason are dropped, so an empty result means that
// all keep the rule. The tests compare with "" to have a failure print the whole list.
std::string breaches(const std::vector<floors::KoreanLiteral>& literals) {
  std::string out;
  for (const floors::KoreanLiteral& l : literals) {
    std::string why = floors::messageBreach(l);
    if (!why.empty()) out += l.file + ":" + std::to_string(l.line) + ": \"" + l.text + "\": " + why + "\n";
  }
  return out;
}

// In C++20 a u8 literal is made of char8_t, which std::string does not accept; reading its bytes
// as char is allowed and keeps them unchanged.
std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// The catalogue's definitions written as
//   inline constexpr char kMsgWhatItMeans[] = "piece" "piece";
// each name with its pieces joined as written (escapes kept); a definition
// in another form is left out.
std::vector<std::pair<std::string, std::string>> catalogueDefinitions(const std::string& source) {
  static const std::string kStart = "inline constexpr char ";
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  auto isWord = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; };
  std::vector<std::pair<std::string, std::string>> out;
  // The search resumes one character after the last match, not after the parsed definition, so a
  // definition given up halfway cannot hide the next one.
  for (size_t at = source.find(kStart + "kMsg"); at != std::string::npos; at = source.find(kStart + "kMsg", at + 1)) {
    size_t nameAt = at + kStart.size(), p = nameAt + 4;
    while (p < source.size() && isWord(source[p])) ++p;
    // At least one word character must follow kMsg, and "[] =" must stand exactly so: a sized
    // array or "[]=" is passed over.
    if (p == nameAt + 4 || source.compare(p, 4, "[] =") != 0) continue;
    std::string name = source.substr(nameAt, p - nameAt), text;
    p += 4;
    bool closed = true;
    size_t pieces = 0;
    for (;;) {
      while (p < source.size() && isSpace(source[p])) ++p;
      if (p >= source.size() || source[p] != '"') break;
      // A backslash takes the character after it along, so an escaped quote does not end the
      // piece: "a\"b" gives the four characters a\"b. The jump by two can pass the end of the
      // source, which the check below treats as an unclosed piece.
      size_t q = p + 1;
      while (q < source.size() && source[q] != '"') q += source[q] == '\\' ? 2 : 1;
      if (q >= source.size()) {
        closed = false;
        break;
      }
      text += source.substr(p + 1, q - p - 1);
      ++pieces;
      p = q + 1;
    }
    // Anything but blanks between the pieces, such as a comment or a macro, ends the loop before
    // the semicolon, and the definition is left out.
    if (closed && pieces > 0 && p < source.size() && source[p] == ';') out.emplace_back(name, text);
  }
  return out;
}

TEST(MessageCatalogue, NoSourceAbovePlatformHoldsAMessageOutsideTheCatalogue) {
  std::vector<floors::KoreanLiteral> literals = floors::readKoreanLiterals(treeRoot());
  // An empty list would also pass the comparison below, for instance when the root is wrong.
  ASSERT_FALSE(literals.empty()) << treeRoot();
  EXPECT_EQ(breaches(literals), "");
}

TEST(MessageCatalogue, NoSourceAbovePlatformHoldsAnEnglishMessageOutsideTheCatalogue) {
  std::string out;
  // Each message returned counts as a failure here, whatever englishMessageBreach() says, so
  // readEnglishMessages() itself has to leave out the permitted ones.
  for (const floors::KoreanLiteral& l : floors::readEnglishMessages(treeRoot()))
    out += l.file + ":" + std::to_string(l.line) + ": \"" + l.text + "\": " + floors::englishMessageBreach(l) + "\n";
  EXPECT_EQ(out, "");
}

TEST(MessageCatalogue, DefinesEachNameAndEachTextOnce) {
  std::ifstream in(treeRoot() / "core" / "messages.h", std::ios::binary);
  std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::map<std::string, std::string> names, texts;
  std::string twice;
  size_t definitions = 0;
  // Counts the word wherever it stands, even in a comment. Each definition recognised below takes
  // one off, so three occurrences with two definitions in the expected form leave 1 and fail the
  // test.
  for (size_t at = source.find("constexpr"); at != std::string::npos; at = source.find("constexpr", at + 1))
    ++definitions;
  for (const auto& [name, text] : catalogueDefinitions(source)) {
    --definitions;
    if (!names.emplace(name, text).second) twice += "name " + name + "\n";
    // emplace() keeps the first entry, so texts[text] is the earlier name: kMsgA and kMsgB with
    // one text give "text of kMsgB and kMsgA". Texts are compared as written, so the same message
    // with different escapes counts as two.
    if (!texts.emplace(text, name).second) twice += "text of " + name + " and " + texts[text] + "\n";
  }
  // Without this, a file that cannot be opened would pass: no definitions, no leftovers and no
  // duplicates.
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(definitions, 0u) << "write every message as: inline constexpr char kMsgWhatItMeans[] = \"...\";";
  EXPECT_EQ(twice, "");
}

// The check itself, on a small tree written for it.
class MessageCheckOnATree : public ::testing::Test {
 protected:
  void write(const std::string& name, const std::string& text) {
    fs::path path = fs::path(folder.path()) / name;
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // read() scans the folder. Binary mode keeps the line ends as given.
    std::ofstream(path, std::ios::binary) << text;
  }
  std::string read() { return breaches(floors::readKoreanLiterals(folder.path())); }

  qoplat::testkit::TempFolder folder;
};

TEST_F(MessageCheckOnATree, AMessageOutsideTheCatalogueIsNamedByFileAndLine) {
  // The digit separator in 1'000 and the quote inside '"' would mislead a scanner that merely
  // pairs quotes, and the comment over two lines must still count towards the line numbers.
  write("storage/a.cpp", utf8(u8"// \"메모리\" in a comment\n"
                              u8"/* \"서류\"\n   over lines */ int n = 1'000; char c = '\"';\n"
                              u8"const char* s = \"Block \\\"이\\\"\";\n"
                              u8"const char* r = R\"x(첫 줄\n둘째 줄)x\"; const char* e = \"plain\";\n"));
  write("core/messages.h", utf8(u8"inline constexpr char kMsgOutOfMemory[] = \"메모리가 부족합니다.\";\n"));
  write("language/vocabulary/vocabulary_tables.cpp", utf8(u8"const char* k = \"만약\";\n"));
  write("platform/b.cpp", utf8(u8"const char* m = \"대기\";\n"));
  write("launcher/c.cpp", utf8(u8"const char* m = \"실행\";\n"));
  write("tests/storage/d.cpp", utf8(u8"const char* m = \"서류\";\n"));
  // The reason is fetched from the function for a sample file, so the expected text below does not
  // repeat its full wording.
  std::string why = floors::messageBreach({"shell/x.cpp", 1, "x"});
  // Escapes stay as written, while the raw literal is reported at the line where it starts, with
  // its real line break in the text.
  EXPECT_EQ(read(), utf8(u8"storage/a.cpp:4: \"Block \\\"이\\\"\": ") + why + "\n" +
                        utf8(u8"storage/a.cpp:5: \"첫 줄\n둘째 줄\": ") + why + "\n");
  EXPECT_NE(why.find("put the message in core/messages.h as a named constant"), std::string::npos) << why;
}

// English texts are messages when they read as a sentence or go straight
// to the error state, the status bar or a message box; names, keys,
// patterns and texts given to other functions are not.
TEST_F(MessageCheckOnATree, AnEnglishMessageOutsideTheCatalogueIsNamedByFileAndLine) {
  // "Open Table" stands twice on the third line but is expected once, for qoErrorSetTask() and not
  // for g(). On the fourth line both pieces count, though one is wrapped in cString() and the
  // other joined with +. The empty text and the lone quote mark on the fifth are no messages, even
  // as arguments of such calls.
  write("storage/a.cpp",
        "// \"Not a message.\" in a comment\n"
        "const char kNoData[] = \"No data found.\";\n"
        "int f() { qoErrorSetTask(\"Open Table\"); return g(\"%d records\", \".yb\", \"Open Table\"); }\n"
        "int h(const char* n) { return qoErrorSetMsg(cString(\"Specified procedure '\") + n + \"' does not exist.\"); }\n"
        "void k() { qoNotifyComment(nullptr, \"\"); qoErrorSetMsg((std::string(\"'\") + x).c_str()); }\n"
        "const char* key = \"Software\\\\qo\"; const char* e = \"e.g. this\";\n");
  write("core/messages.h", "inline constexpr char kMsgInsufficientDiskSpace[] = \"Insufficient Disk Space.\";\n");
  write("platform/b.cpp", "const char* m = \"Failure in ShellExecute.\";\n");
  write("tests/storage/d.cpp", "EXPECT_EQ(text, \"No data found.\");\n");
  std::string out;
  for (const floors::KoreanLiteral& l : floors::readEnglishMessages(folder.path()))
    out += l.file + ":" + std::to_string(l.line) + ": " + l.text + "\n";
  EXPECT_EQ(out,
            "storage/a.cpp:2: No data found.\n"
            "storage/a.cpp:3: Open Table\n"
            "storage/a.cpp:4: Specified procedure '\n"
            "storage/a.cpp:4: ' does not exist.\n");
  EXPECT_NE(floors::englishMessageBreach({"storage/a.cpp", 2, "No data found."}).find("core/messages.h"),
            std::string::npos);
}

}  // namespace
