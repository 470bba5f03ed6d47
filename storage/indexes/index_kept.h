// Index files kept open by the process between operations. Each kept file
// is opened once by name (outside the share modes, so that deleting,
// renaming or rebuilding an index is never refused because of it) and
// mapped shared, so that the header, the root and the leaves are read from
// memory that always shows what any process has written. An operation
// takes the file's index lock (a LockFile range, waiting up to 3000 ms like
// the open it replaces) and gives it back at its end; a file found deleted
// or replaced when the lock is taken is opened again by its name.
//
// Inside a batch of its table a kept file stays locked from its first use
// until the batch lets go of it, and the nodes and header it changes stay
// in memory until the batch writes them.
#pragma once

#include <cstdint>

#include "platform/files/file_api.h"

// A locked handle of the index file `name` (of the table at tablePath),
// kept open when it was not before; null with the message of the open or
// of the wait. write: the handle must write. A file whose entry count is
// unsettled when its lock is taken is refused ("인덱스 서류가 이상합니다."),
// for reading too: the batch that marked it never settled it (its writer
// was killed, or its end failed), so its nodes may disagree with the table
// until it is built anew.
HFILE fiKeptOpen(const char* tablePath, const char* name, bool write);
// A locked read handle of the file as it stands, an unsettled count too:
// for the checks that judge whether it is to be built anew.
HFILE fiKeptOpenToCheck(const char* tablePath, const char* name);
// The same for a caller that had the handle `known` of that file before:
// while the file is still kept it is taken again without a search.
HFILE fiKeptOpenKnown(HFILE known, const char* tablePath, const char* name, bool write);
// Whether `known` is still the kept handle of the file `name` of the table
// at tablePath, still bearing its name (looked at again only after a short
// pause: meanwhile a file replaced by another process may still be read),
// and no operation or batch of this process holds it. Its bytes
// (fiKeptBytes) may then be read without the lock, by a reader that checks
// what it finds against the table: another process may be changing them
// meanwhile, or may have died leaving its count unsettled, which is not
// looked at here (a live writer's batch end would make every reader wait
// for it): what the table confirms is true whatever the index holds.
bool fiKeptReadable(HFILE known, const char* tablePath, const char* name);
// Gives the lock of a kept handle back (inside a batch of its table it is
// kept until the batch ends). False for a handle that is not kept.
bool fiKeptRelease(HFILE file);
// Closes the kept files of the table at tablePath that no operation holds.
void fiKeptCloseTable(const char* tablePath);

// count bytes of a kept file from offset as the index sees them (nodes
// and header changed in a batch from memory). Null for a handle that is
// not kept, or bytes beyond the end of the file.
const unsigned char* fiKeptBytes(HFILE file, int64_t offset, int count);
// Whether the handle is kept and its table is in a batch: writes then go
// to memory through the two functions below.
bool fiKeptBatching(HFILE file);
// The changeable copy of the node of nodeSize bytes at offset kept for the
// batch, made from the file's bytes on first use (zeros for a node beyond
// the end of the file); null when out of memory. With `whole`, the copy
// holds those nodeSize bytes instead, whether made now or kept already.
unsigned char* fiKeptChangeNode(HFILE file, int64_t offset, int nodeSize, const unsigned char* whole = nullptr);
// Tells the batch of a kept file that an entry was taken out of it.
void fiKeptNoteRemoval(HFILE file);
// The changeable copy of the 512-byte header kept for the batch.
unsigned char* fiKeptChangeHeader(HFILE file);
// Called before an operation changes nodes, when it holds no node view:
// when the batch holds more new nodes than its bound, writes them to the
// file (where nothing refers to them until the batch's end) and reuses
// their memory, but for the newest, which an append in key order is still
// filling. 1, or 0 with the message of the failed write.
int fiKeptSettleNodes(HFILE file);

// Marks the file's entry count unsettled and flushes it, ahead of a change
// of the records it names after which it is built anew: a process stopped
// in between leaves a file that the checks at open find out. Until it is
// replaced, this process refuses it too (but for the checks) and no batch
// settles its count. formerCount receives the count it held. A file this
// process marked already is left as it is. 1, or 0 with the message (the
// file then keeps its count).
int fiKeptMarkForRebuild(const char* tablePath, const char* name, int32_t* formerCount);
// Gives a file marked so its count back: the change did not take place.
int fiKeptUnmark(const char* tablePath, const char* name, int32_t count);

// Batches by table path (see storage/indexes/index_batch.h).
void fiKeptBatchBegin(const char* tablePath);
// guarded: a power cut is found out by the table's user counter (see
// fiBatchEnd).
int fiKeptBatchEnd(const char* tablePath, bool flushFollows, bool guarded = false);
int fiKeptBatchAwaitWrites(const char* tablePath);
int fiKeptBatchRelease(const char* tablePath);
void fiKeptBatchAbandon(const char* tablePath);
// Whether an index file of the table has taken part in its batch so far
// (its changes may be held until the batch ends).
bool fiKeptBatchTouched(const char* tablePath);
// Whether index bytes that the batch's end sent on their way are still to
// be waited for (fiKeptBatchAwaitWrites).
bool fiKeptBatchWritesSent(const char* tablePath);
