// Making a change of names durable. A rename lives in the folder that holds
// the name, not in the file: flushing the file leaves the rename to the
// file system's next journal commit, and a power cut before it brings the
// old file back under the name. A rename that replaces a table, its index
// or its document must survive the cut once the operation returns.
#pragma once

#include <string>

namespace qoplat {

// Flushes the folder that holds the host path (UTF-8) to the disk, so that
// every rename, creation and deletion of names in it done so far is durable.
// False with the last error.
bool syncFolderOf(const std::string& hostPath);

}  // namespace qoplat
