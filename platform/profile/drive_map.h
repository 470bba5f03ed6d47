// The drive and network mappings a settings file names, read into the
// host path mappings (platform/files/host_path.h).
#pragma once

namespace qoplat {

// Reads the mappings from the section "Drive Map" of a profile file: keys
// are "C:" or "\\server\share", values host folders written in CP949.
// Returns the number of mappings taken.
int loadPathMappings(const char* profileFile);

}  // namespace qoplat
