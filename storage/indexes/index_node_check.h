// Checking the nodes of an index file against one another and against its
// header before trusting them: a damaged index (bytes flipped by a faulty
// disk, a file cut or patched by hand) must give "인덱스 서류가 이상합니다.",
// never a read outside the file, an endless walk or a wrong answer passed
// on as sound. Every node number is checked before its node is read, and
// each node is read at most once.
#pragma once

#include <functional>
#include <vector>

#include "storage/indexes/index_file.h"
#include "storage/indexes/index_node.h"

class cIndexNodeWalk {
 public:
  // records: the record count of the table; no entry may name a record
  // at or beyond it.
  cIndexNodeWalk(HFILE file, const FIHEADER& header, long records);

  // The root and the head of every leaf: the free list ends (no cycle)
  // on nodes the file has; the root holds 0 to maximum + 1 entries in
  // entry order, each naming a different leaf that the file has, that is
  // not on the free list and holds 1 to maximum entries, the first of
  // which the root entry repeats; the record numbers of the root entries
  // lie within the table; the leaves' counts add up to the header's
  // entry count. Reads the root and one entry of each leaf. False with the
  // message set.
  bool checkHeads();
  // The heads as above, then every leaf in root order (descending: the last leaf
  // first), its entries in entry order and after those of the leaf
  // before, each naming a record within the table that no other entry
  // names. visit(leaf) runs once per leaf and may answer false to stop
  // the walk (walked() then still answers true). False with the message
  // set when a leaf is damaged or cannot be read.
  bool walk(bool descending, const std::function<bool(const cIndexNode&)>& visit);

 private:
  bool damaged();
  bool freeListNodes(std::vector<int>& nodes);
  bool inOrder(const unsigned char* firstKey, int firstRecord, const unsigned char* laterKey, int laterRecord) const;

  HFILE file;
  const FIHEADER& header;
  long records;
  cIndexKeyOrder order;
  cIndexNode root;
};
