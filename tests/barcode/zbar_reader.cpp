/*
 * Runs zbarimg through the shell and collects its output; a pipe that can't be opened gives an
 * empty string, as does a run that prints nothing.
 */
#include "tests/barcode/zbar_reader.h"

#include <cstdio>

namespace qotest {

std::string pngPath(const std::string& name) { return std::string(QO_TEST_BINARY_DIR) + "/" + name; }

std::string zbarRead(const std::string& path, const std::string& options) {
  // The options stay unquoted so that they can hold several arguments.
  std::string command = "zbarimg --quiet " + options + " '" + path + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {};
  std::string out;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
  pclose(pipe);
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

}  // namespace qotest
