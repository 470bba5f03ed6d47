// What the disk holds for certain of a table's files while operations run,
// for tests that cut the power (see DiskImages).
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "disk_point_files.h"
#include "platform/files/write_faults.h"

namespace storage_test {

// What the disk holds for certain of each table file: a file's bytes at
// its flush; the bytes of a file written out without a flush, at the next
// flush of any file. The file layer reports the points; a cut is the files
// as a power failure right after one of them leaves them, or during it:
// the disk's cache keeps the pages of one flush in any order, so a failure
// during the flush may keep any subset of the pages written since the last
// durable point. The subsets taken (during the flushes of the first
// tornOperations operations): each page alone lost, each page alone kept,
// and every index file's header page lost with the rest kept. The files
// followed are those of the start; tableName is the table file's.
class DiskImages {
 public:
  using Files = std::map<std::string, std::vector<unsigned char>>;
  struct Cut {
    Files files;
    int returned;  // operations that had returned before the point
    std::string what;
  };
  static constexpr size_t kPage = 4096;

  DiskImages(Files start, std::string tableName, int tornOperations = 0)
      : durable(std::move(start)), tableName(std::move(tableName)), tornOperations(tornOperations) {
    current() = this;
    qoplat::observeDiskPoints(&reached);
  }
  ~DiskImages() {
    qoplat::observeDiskPoints(nullptr);
    current() = nullptr;
  }
  DiskImages(const DiskImages&) = delete;
  DiskImages& operator=(const DiskImages&) = delete;

  int returned = 0;
  std::vector<Cut> cuts;

  // A cut right after an operation returned: the disk as of the last
  // flush, so that an operation that returned without a flush shows.
  void cutAfterReturn() { add(durable, "after operation " + std::to_string(returned) + " returned"); }

  // The kernel wrote every dirty page back and the disk took them: the
  // files as they stand are durable.
  void writeBack(Files now) {
    durable = std::move(now);
    writtenOut.clear();
  }

 private:
  struct Page {
    std::string file;
    size_t index;
  };
  // Copies page `index` of `from` over `to`; a page beyond the end of
  // `from` reads as zeros.
  static void copyPage(const std::vector<unsigned char>& from, std::vector<unsigned char>& to, size_t index) {
    size_t at = index * kPage, end = std::min(to.size(), at + kPage);
    for (size_t i = at; i < end; ++i) to[i] = i < from.size() ? from[i] : 0;
  }
  // The pages of each file that differ between the two points.
  static std::vector<Page> pagesBetween(const Files& before, const Files& after) {
    std::vector<Page> pages;
    for (const auto& [file, now] : after) {
      const std::vector<unsigned char>& was = before.at(file);
      for (size_t index = 0; index * kPage < now.size(); ++index) {
        size_t at = index * kPage, end = std::min(now.size(), at + kPage);
        for (size_t i = at; i < end; ++i) {
          if ((i < was.size() ? was[i] : 0) == now[i]) continue;
          pages.push_back({file, index});
          break;
        }
      }
    }
    return pages;
  }
  // The files at `after` with only the pages `keep` says of those written
  // since `before`; the sizes are those of `after`.
  static Files partly(const Files& before, const Files& after, const std::vector<Page>& pages,
                      const std::function<bool(const Page&)>& keep) {
    Files image = after;
    for (const Page& p : pages)
      if (!keep(p)) copyPage(before.at(p.file), image[p.file], p.index);
    return image;
  }
  // A cut, unless the same files were cut already with as many operations
  // returned.
  void add(Files files, std::string what) {
    uint64_t hash = 14695981039346656037ull;
    for (const auto& [file, content] : files)
      for (unsigned char b : content) hash = (hash ^ b) * 1099511628211ull;
    if (!seen.insert({hash, returned}).second) return;
    cuts.push_back({std::move(files), returned, std::move(what)});
  }
  void addTornCuts(const Files& before, int n) {
    std::vector<Page> pages = pagesBetween(before, durable);
    if (pages.size() < 2) return;
    auto torn = [&](const std::function<bool(const Page&)>& keep, const std::string& what) {
      add(partly(before, durable, pages, keep), "cut " + std::to_string(n) + " torn: " + what);
    };
    for (const Page& p : pages) {
      std::string page = p.file + " page " + std::to_string(p.index);
      torn([&](const Page& q) { return q.file == p.file && q.index == p.index; }, "only " + page + " kept");
      torn([&](const Page& q) { return q.file != p.file || q.index != p.index; }, "only " + page + " lost");
    }
    torn([&](const Page& q) { return q.index != 0 || q.file == tableName; }, "index headers lost");
  }

  static DiskImages*& current() {
    static DiskImages* images = nullptr;
    return images;
  }
  // The pages a write-out of [offset, offset + length) sent (length 0: to
  // the end) over what the file had on its way to the disk already.
  void takeWrittenOut(const std::string& name, const std::vector<unsigned char>& now, int64_t offset,
                      int64_t length) {
    auto sent = writtenOut.find(name);
    std::vector<unsigned char> image = sent != writtenOut.end() ? sent->second : durable[name];
    image.resize(now.size());
    size_t end = length == 0 ? now.size() : std::min(now.size(), static_cast<size_t>(offset + length));
    for (size_t index = static_cast<size_t>(offset) / kPage; index * kPage < end; ++index) copyPage(now, image, index);
    writtenOut[name] = std::move(image);
  }
  static void reached(int fd, qoplat::DiskPoint point, int64_t offset, int64_t length) {
    DiskImages* images = current();
    std::string name = fileNameOf(fd);
    bool tableFile = images->durable.count(name) > 0;
    if (point == qoplat::DiskPoint::WrittenOut) {
      if (tableFile) images->takeWrittenOut(name, contentOf(fd), offset, length);
      return;
    }
    Files before = images->durable;
    for (auto& [file, bytes] : images->writtenOut) images->durable[file] = bytes;
    bool travelled = !images->writtenOut.empty();
    images->writtenOut.clear();
    if (!tableFile) return;
    images->durable[name] = contentOf(fd);
    int n = static_cast<int>(images->cuts.size());
    images->add(images->durable, "cut " + std::to_string(n) + " after " + name);
    if (images->returned < images->tornOperations) images->addTornCuts(before, n);
    if (!travelled) return;
    // The flush's own file on the disk, the bytes written out before it
    // not yet: what the disk may hold when the power fails during the flush.
    before[name] = images->durable[name];
    images->add(before, "cut " + std::to_string(n) + " during " + name);
  }

  Files durable, writtenOut;
  std::string tableName;
  int tornOperations;
  std::set<std::pair<uint64_t, int>> seen;
};

}  // namespace storage_test
