// The names a host folder holds, read from the disk once and kept while
// the folder cannot have changed. A lookup of a name in any case and a
// search by wildcards both need the whole listing, and a start looks for
// many names that are not there (a table's side files, a settings file) in
// the same folder: each was a read of the folder of its own.
//
// A kept listing is used only after one stat of the folder shows the same
// folder (device and inode) with the same change and modification times to
// the nanosecond. Every creation, deletion or rename of a name in the
// folder, by this process or another, moves its modification time to the
// clock's time of that change; a listing is therefore kept only when the
// folder's times were already behind the clock when the read began, on a
// local file system that stamps times to the nanosecond. Anything else
// (a network or removable file system, a folder changed a moment ago, a
// time in the future) is read from the disk at every lookup, as before.
// Exercised by tests/platform/folder_listing_test.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qoplat {

using FolderNames = std::shared_ptr<const std::vector<std::string>>;

// The names in the host folder (UTF-8; "" is the current folder), without
// "." and "..", in the order the disk gives them. Null when the folder
// cannot be read, with errno as opening it left it.
FolderNames folderNames(const std::string& hostFolder);

// How many times folderNames has read a folder from the disk in this
// process.
uint64_t folderReads();

}  // namespace qoplat
