// A dictionary made while its table is being made. A dictionary that a
// change makes beside a table that is already there is named on the disk
// by that change (one flush of its folder); while a table is being made,
// its making names every new file of the table in one flush once the table
// is whole, so the dictionary's own flush would only cost time.
// Exercised by tests/storage/tables/table_name_test.cpp.
#pragma once

class cDicNamedByMaking {
 public:
  // Until the object goes, a dictionary made for the table at tablePath
  // (the path as the making passes it) leaves its name to the making.
  explicit cDicNamedByMaking(const char* tablePath);
  ~cDicNamedByMaking();
  cDicNamedByMaking(const cDicNamedByMaking&) = delete;
  cDicNamedByMaking& operator=(const cDicNamedByMaking&) = delete;

 private:
  const char* previous;
};

// Whether a dictionary made for the table at tablePath is named by the
// making of the table.
bool dicNamedByMaking(const char* tablePath);
