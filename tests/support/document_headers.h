// Form and report documents written with just their 512-byte header, which
// names their base table: enough for the main window to tell their kind and
// open their table while their views are stand-ins.
#pragma once

#include <cstring>
#include <fstream>
#include <string>

namespace qotest {

// A form (magic "FD", base table at offset 24) or report ("RD", offset 32)
// whose base table is `base` (a file name without folder; empty for none).
inline void writeDocumentHeader(const std::string& path, bool report, const std::string& base = "") {
  std::string bytes(512, '\0');
  bytes[0] = report ? 'R' : 'F';
  bytes[1] = 'D';
  std::memcpy(&bytes[report ? 32 : 24], base.data(), base.size());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace qotest
