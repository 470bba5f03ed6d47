// What the import harnesses do with a table an import made: open it as the
// run time does and read every record's fields as text.
#pragma once

#include <string>

namespace fuzz {

void readImportedTable(const std::string& path);

}  // namespace fuzz
