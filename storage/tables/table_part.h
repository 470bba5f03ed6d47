// The parts of an open table: the work on its records, indexes, relations,
// sorts and rewrites, each in the folder of its job, with the state it
// keeps between calls. The table makes a part on first use, owns it and
// tells it when the file closes.
// Exercised by tests/storage/records/table_batch_test.cpp.
#pragma once

class cTable;

// The slots of the parts a table holds.
enum TablePartSlot : int {
  TABLE_PART_RECORDS,
  TABLE_PART_VALUES,
  TABLE_PART_BLOBS,
  TABLE_PART_TRIGGERS,
  TABLE_PART_KEY,
  TABLE_PART_SELECTION,
  TABLE_PART_PARENTS,
  TABLE_PART_REWRITES,
  TABLE_PART_SLOTS
};

class cTablePart {
 public:
  explicit cTablePart(cTable& table) : owner(table) {}
  virtual ~cTablePart() = default;
  cTablePart(const cTablePart&) = delete;
  cTablePart& operator=(const cTablePart&) = delete;
  // The file is closing: the part lets go of what it keeps of it (the
  // table stays, and may open another file).
  virtual void tableClosing() {}

 protected:
  cTable& owner;
};
