// Pictures read back by a real barcode reader (zbarimg, Debian zbar-tools).
#pragma once

#include <string>

namespace qotest {

// Where tests leave their pictures.
std::string pngPath(const std::string& name);

// What zbarimg reads in the file: "TYPE:data" lines, or "" when nothing.
std::string zbarRead(const std::string& path, const std::string& options = "");

}  // namespace qotest
