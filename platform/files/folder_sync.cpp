// Exercised by tests/exchange/new_table_folder_test.cpp.
// Exercised by tests/storage/rewrites/table_copies_test.cpp.
#include "platform/files/folder_sync.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/files/scratch_folder.h"
#include "platform/files/write_faults.h"
#include "platform/system/last_error.h"

namespace qoplat {

bool syncFolderOf(const std::string& hostPath) {
  size_t cut = hostPath.rfind('/');
  std::string folder = cut == std::string::npos ? "." : cut == 0 ? "/" : hostPath.substr(0, cut);
  // Names in the scratch folder need not survive a power cut.
  if (isScratchPath(folder)) return true;
  if (!folderSyncMayProceed()) return false;
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    setLastErrorFromErrno();
    return false;
  }
  // A file system that cannot flush a folder (EINVAL) keeps its names in
  // order by itself.
  bool synced = fsync(fd) == 0 || errno == EINVAL;
  if (synced)
    diskPointReached(fd, DiskPoint::FolderSynced, 0, 0);
  else
    setLastErrorFromErrno();
  close(fd);
  return synced;
}

}  // namespace qoplat
