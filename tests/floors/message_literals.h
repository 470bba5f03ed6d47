// The system's messages stay in one catalogue: the message texts of the run
// time's sources are found (comments and character literals passed over):
// every string literal with Korean text, and the English ones that read as
// a message. One outside the catalogue (and, for Korean, outside the few
// files that hold Korean words that are no messages) is named by file and
// line.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace floors {

// One string literal of a source (Korean text, or an English message).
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

// The English message texts of one source text: the string literals that
// read as a sentence (a capital letter first, two words or more, a closing
// '.', '!' or '?'), and any literal with a letter in it given straight to a
// function that puts a text in the error state, the status bar or a
// message box or a progress window (qoErrorSetMsg, qoErrorSetTask,
// qoNotifyComment, qoMessageBox, the compiler's and the executor's
// failures...).
std::vector<KoreanLiteral> englishMessages(const std::string& file, const std::string& source);

// Every English message text of the sources of the run time's floors above
// platform/ below root, the catalogue's own excepted.
std::vector<KoreanLiteral> readEnglishMessages(const std::filesystem::path& root);

// What is wrong with one Korean literal, or empty when it may stand where it
// is.
std::string messageBreach(const KoreanLiteral& literal);

// What is wrong with an English message text outside the catalogue.
std::string englishMessageBreach(const KoreanLiteral& literal);

}  // namespace floors
