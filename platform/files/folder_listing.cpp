#include "platform/files/folder_listing.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <time.h>

#include <atomic>
#include <cerrno>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace qoplat {
namespace {

// Folders kept at most; beyond them the kept listings are all let go.
constexpr size_t kMostKept = 64;

struct Kept {
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified{}, changed{};
  FolderNames names;
};

struct Listings {
  std::mutex mutex;
  std::unordered_map<std::string, Kept> kept;
  // Whether the file system of a device stamps times to the nanosecond on
  // this machine, by device.
  std::map<dev_t, bool> fineTimes;
};

Listings& listings() {
  static Listings l;
  return l;
}

std::atomic<uint64_t> reads{0};

bool before(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

bool same(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool sameFolder(const Kept& k, const struct stat& st) {
  return k.device == st.st_dev && k.inode == st.st_ino && same(k.modified, st.st_mtim) && same(k.changed, st.st_ctim);
}

// Local file systems whose times are the kernel's clock to the nanosecond.
// Others (network file systems, whose times come from the server and whose
// attributes are cached; FAT and the like, stamped to the second or two)
// are read every time.
bool stampsNanoseconds(const char* folder) {
  struct statfs fs{};
  if (statfs(folder, &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53UL:      // ext2, ext3, ext4 (large inodes; small ones show no nanoseconds)
    case 0x01021994UL:  // tmpfs
    case 0x58465342UL:  // xfs
    case 0x9123683EUL:  // btrfs
    case 0xF2F52010UL:  // f2fs
      return true;
    default:
      return false;
  }
}

// Whether a listing read after the clock showed `began` can be trusted for
// as long as the folder keeps these times: any later change of its names
// stamps it with a time at or after `began`, which these are before.
bool keepable(Listings& l, const std::string& folder, const struct stat& st, const timespec& began) {
  if (!before(st.st_mtim, began) || !before(st.st_ctim, began)) return false;
  // A time of a whole second says the file system may stamp no finer.
  if (st.st_mtim.tv_nsec == 0) return false;
  auto it = l.fineTimes.find(st.st_dev);
  if (it == l.fineTimes.end()) it = l.fineTimes.emplace(st.st_dev, stampsNanoseconds(folder.c_str())).first;
  return it->second;
}

FolderNames readFolder(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return nullptr;
  reads.fetch_add(1, std::memory_order_relaxed);
  auto names = std::make_shared<std::vector<std::string>>();
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names->push_back(std::move(name));
  }
  closedir(dir);
  return names;
}

}  // namespace

FolderNames folderNames(const std::string& hostFolder) {
  // "a/b/" and "a/b" are one folder, kept once.
  std::string folder = hostFolder.empty() ? std::string(".") : hostFolder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  timespec began{};
  clock_gettime(CLOCK_REALTIME_COARSE, &began);
  struct stat st{};
  if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return readFolder(folder);
  Listings& l = listings();
  {
    std::lock_guard<std::mutex> lock(l.mutex);
    auto it = l.kept.find(folder);
    if (it != l.kept.end()) {
      if (sameFolder(it->second, st)) return it->second.names;
      l.kept.erase(it);
    }
  }
  FolderNames names = readFolder(folder);
  if (!names) return nullptr;
  std::lock_guard<std::mutex> lock(l.mutex);
  if (!keepable(l, folder, st, began)) return names;
  if (l.kept.size() >= kMostKept) l.kept.clear();
  l.kept[folder] = Kept{st.st_dev, st.st_ino, st.st_mtim, st.st_ctim, names};
  return names;
}

uint64_t folderReads() { return reads.load(std::memory_order_relaxed); }

}  // namespace qoplat
