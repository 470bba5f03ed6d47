// cDicInfo: copies of block-store directory entries picked by kind or by
// name, in a list shared between copies of the object.
#pragma once

#include <cstdint>

#include "core/memory.h"
#include "storage/files/block_store_format.h"

class cDicInfo : public cBase {
 public:
  cDicInfo();
  cDicInfo(const cDicInfo& other);
  cDicInfo& operator=(const cDicInfo& other);
  ~cDicInfo();

  int count() const;
  const DICINFO* item(int i) const;
  // Every entry of the kind (DIC_ANY_KIND: every kind); returns the count.
  int pick(const void* directory, uint16_t kind);
  // Every entry whose name is exactly the name.
  int pick(const void* directory, const char* name);
  // The same on the dictionary of a table, opened for reading.
  int getList(const char* tablePath, uint16_t kind);
  int getList(const char* tablePath, const char* name);

 private:
  struct Shared;
  void release();
  void restart();
  Shared* shared;
};
