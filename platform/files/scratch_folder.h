// The folder of files that need not outlive a crash: the application's
// temporary folder, where queries build their results and documents are
// copied while they are open. Whatever is there after a power cut is
// thrown away, so its files are not flushed to the disk: a query that
// makes a dozen temporary tables does not wait for the disk a dozen times.
#pragma once

#include <string>

namespace qoplat {

// The folder, as a name written the Windows way (CP949); empty for none.
void setScratchFolder(const char* name);
// Whether the host path (UTF-8) is a file of the scratch folder, or the
// folder itself.
bool isScratchPath(const std::string& hostPath);

}  // namespace qoplat
