// Failure points in the file layer for tests of what a full disk, a killed
// process or a file held for a moment leaves behind. Counting starts when a fault is armed and
// covers every positioned write of the process (WriteFile included).
#pragma once

#include <cstdint>

namespace qoplat {

enum class WriteFault {
  // From the nth write on, every write that would make its file longer
  // fails as on a full disk (ERROR_DISK_FULL, nothing written); writes
  // inside a file's present size still go through, as they need no room.
  DiskFull,
  // The nth write ends the process at once (SIGKILL) before it writes.
  Kill,
};

// Arms the fault at the nth write from now (n >= 1); n = 0 disarms it.
void armWriteFault(int nth, WriteFault kind);
// Writes counted since the fault was armed (also after it was disarmed,
// until the next arming), so that a test can tell how many points an
// operation has.
int writesSinceArmed();

// Calls observer before every write of the process (with the descriptor
// written), so that a test can take what the disk holds at each moment a
// kill could stop the process; null stops it.
using WriteObserver = void (*)(int fd);
void observeWrites(WriteObserver observer);

// Called by the file layer before every write: false when this write is
// to fail (the last error is set).
bool writeMayProceed(int fd, int64_t offset, unsigned count);

// Calls observer just after every LockFile range is given back
// (UnlockFile), before the caller goes on, so that a test can see what
// other users can take in that moment; null stops it.
using UnlockObserver = void (*)(int64_t offset, int64_t length);
void observeUnlocks(UnlockObserver observer);
// Called by the file layer after every range it gives back.
void rangeUnlocked(int64_t offset, int64_t length);

// The same for changes of file names (deleting and renaming a file): the
// nth change from now (n >= 1) fails once with ERROR_ACCESS_DENIED, as
// when a virus scanner or backup program holds the file for a moment, and
// the changes after it go through; n = 0 disarms it.
void armNameChangeFault(int nth);
// Deletes and renames counted since the fault was last armed (disarming
// keeps the count).
int nameChangesSinceArmed();
// Called by the file layer before every delete and rename.
bool nameChangeMayProceed();
// The nth change of names from now (n >= 1; creating a second name for a
// file counts) ends the process at once (SIGKILL) before it is made, so
// that a test can look at what a crash between two renames leaves; n = 0
// disarms it. Counted apart from armNameChangeFault.
void armNameChangeKill(int nth);
// While set, creating a second name for a file fails with
// ERROR_NOT_SUPPORTED, as on a file system without hard links (FAT, some
// network shares).
void refuseSecondNames(bool refuse);
bool secondNamesRefused();

// The same for flushes of a file's buffers (FlushFileBuffers): the nth
// flush from now (n >= 1) fails once as on a full disk, as a file system
// that finds room for written bytes only when they go to the disk fails
// it, and the flushes after it go through; n = 0 disarms it.
void armFlushFault(int nth);
// Flushes counted since the fault was last armed (disarming keeps the
// count), so that a test can tell whether an operation reached the nth.
int flushesSinceArmed();
// Called by the file layer before every flush: false (the last error set)
// when this flush is to fail.
bool flushMayProceed();

// The same for flushes of a folder's names (after a rename, or once a new
// table's files are all made): the nth from now (n >= 1) fails once as on
// a full disk, and the ones after it go through; n = 0 disarms it.
void armFolderSyncFault(int nth);
// Called before every flush of a folder's names: false (the last error
// set) when this one is to fail.
bool folderSyncMayProceed();

// The points where bytes become durable, for tests that cut the power:
// Flushed after a flush of the file (its bytes and the disk's cache are
// on the disk for good: so are the bytes of every file written out before
// it), WrittenOut after the file's bytes in [offset, offset + length)
// reached the disk without a flush (durable at the next flush of any
// file), FolderSynced after the names of a folder were flushed (the
// descriptor is the folder's; offset and length 0). A length of 0 reaches
// to the file's end.
enum class DiskPoint { Flushed, WrittenOut, FolderSynced };
using DiskPointObserver = void (*)(int fd, DiskPoint point, int64_t offset, int64_t length);
// Calls observer at every such point of the process; null stops it.
void observeDiskPoints(DiskPointObserver observer);
// Called by the file layer at each point.
void diskPointReached(int fd, DiskPoint point, int64_t offset, int64_t length);

}  // namespace qoplat
