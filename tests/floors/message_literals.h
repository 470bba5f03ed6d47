// The system's messages stay in one catalogue: the Korean string literals of
// the run time's sources are found (comments and character literals passed
// over), and one outside the catalogue and outside the few files that hold
// Korean words that are no messages is named by file and line.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace floors {

// One string literal with Korean text in it.
struct KoreanLiteral {
  std::string file;  // relative to the root, with '/'
  int line;          // from 1
  std::string text;  // between the quotes, as written (UTF-8)
};

// The Korean string literals of one source text, with the file's name.
std::vector<KoreanLiteral> koreanLiterals(const std::string& file, const std::string& source);

// Every Korean string literal of the sources of the run time's floors above
// platform/ below root.
std::vector<KoreanLiteral> readKoreanLiterals(const std::filesystem::path& root);

// What is wrong with one literal, or empty when it may stand where it is.
std::string messageBreach(const KoreanLiteral& literal);

}  // namespace floors
