// Reading printed PDF files back with poppler's tools, for printing tests.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace qotest {

// What a command prints (UTF-8).
inline std::string commandOutput(const std::string& command) {
  std::string out;
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// One field of what pdfinfo says of a file ("Pages", "Page size", "Title").
inline std::string pdfInfo(const std::string& path, const std::string& field) {
  std::string info = "\n" + commandOutput("pdfinfo '" + path + "'");
  size_t at = info.find("\n" + field + ":");
  if (at == std::string::npos) return "";
  at = info.find_first_not_of(' ', at + field.size() + 2);
  return info.substr(at, info.find('\n', at) - at);
}

// The text of the file, laid out as on its pages (UTF-8).
inline std::string pdfText(const std::string& path) { return commandOutput("pdftotext -layout '" + path + "' -"); }

inline bool popplerInstalled() { return std::system("which pdfinfo pdftotext pdfimages >/dev/null 2>&1") == 0; }

}  // namespace qotest
