// Free space and the kind of drive a name lies on.
// Exercised by tests/platform/file_api_test.cpp.
#include <sys/statfs.h>
#include <sys/statvfs.h>

#include <string>

#include "platform/files/file_api.h"
#include "platform/files/host_path.h"
#include "platform/system/last_error.h"

namespace {

// The nearest existing folder at or above the path (a root always exists).
std::string existingAncestor(std::string path) {
  struct statvfs st;
  while (statvfs(path.c_str(), &st) != 0) {
    size_t cut = path.find_last_of('/', path.size() > 1 ? path.size() - 2 : 0);
    if (cut == std::string::npos) return ".";
    path = cut == 0 ? "/" : path.substr(0, cut);
  }
  return path;
}

bool isNetworkFileSystem(long type) {
  switch (static_cast<unsigned long>(type)) {
    case 0x6969:      // NFS
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
    case 0x517B:      // SMB
    case 0x65735546:  // FUSE (sshfs and friends)
      return true;
    default: return false;
  }
}

// statfs() sets this bit among the mount's flags when it gives them.
constexpr unsigned long kMountFlagsGiven = 0x0020;

bool mountedReadOnly(const std::string& path) {
  struct statvfs st;
  return statvfs(path.c_str(), &st) == 0 && (st.f_flag & ST_RDONLY) != 0;
}

}  // namespace

extern "C" {

BOOL GetDiskFreeSpaceExA(LPCSTR folder, ULONGLONG* freeToCaller, ULONGLONG* total, ULONGLONG* totalFree) {
  std::string path;
  if (!qoplat::hostPathOf(folder, path)) return FALSE;
  struct statvfs st;
  if (statvfs(existingAncestor(path).c_str(), &st) != 0) {
    qoplat::setLastErrorFromErrno();
    return FALSE;
  }
  if (freeToCaller) *freeToCaller = static_cast<ULONGLONG>(st.f_bavail) * st.f_frsize;
  if (total) *total = static_cast<ULONGLONG>(st.f_blocks) * st.f_frsize;
  if (totalFree) *totalFree = static_cast<ULONGLONG>(st.f_bfree) * st.f_frsize;
  return TRUE;
}

BOOL GetVolumeInformationA(LPCSTR root, LPSTR volumeName, DWORD volumeNameSize, DWORD* serialNumber,
                           DWORD* maxComponentLength, DWORD* fileSystemFlags, LPSTR fileSystemName,
                           DWORD fileSystemNameSize) {
  std::string path;
  if (!qoplat::hostPathOf(root && *root ? root : ".", path)) return FALSE;
  struct statvfs st;
  if (statvfs(path.c_str(), &st) != 0) {
    qoplat::setLastErrorFromErrno();
    return FALSE;
  }
  if (volumeName && volumeNameSize) volumeName[0] = '\0';
  if (fileSystemName && fileSystemNameSize) fileSystemName[0] = '\0';
  if (serialNumber) *serialNumber = static_cast<DWORD>(st.f_fsid & 0xFFFFFFFFu);
  if (maxComponentLength) *maxComponentLength = static_cast<DWORD>(st.f_namemax);
  if (fileSystemFlags) *fileSystemFlags = 0;
  return TRUE;
}

UINT GetDriveTypeA(LPCSTR root) {
  std::string path;
  if (!qoplat::hostPathOf(root && *root ? root : ".", path)) return DRIVE_NO_ROOT_DIR;
  // One look tells both the mount's flags and its kind (a table's open asks
  // for each table); only a kernel that does not give the flags with it
  // is asked for them apart.
  struct statfs fs;
  if (statfs(path.c_str(), &fs) != 0) return DRIVE_NO_ROOT_DIR;
  bool readOnly = (fs.f_flags & kMountFlagsGiven) ? (fs.f_flags & ST_RDONLY) != 0 : mountedReadOnly(path);
  if (readOnly) return DRIVE_CDROM;
  return isNetworkFileSystem(static_cast<long>(fs.f_type)) ? DRIVE_REMOTE : DRIVE_FIXED;
}
}
