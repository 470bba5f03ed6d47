// The two imports of files of fixed-size records (older tables and dBASE
// files): the source's fields mapped onto the new table's, the records
// carried over chunk by chunk.
#pragma once

#include <cstdint>
#include <vector>

#include "core/value_arrays.h"
#include "platform/files/file_api.h"

// Where one field lies in the source record and in the new one.
struct ImportFieldMap {
  int sourceOffset = 0;
  int sourceWidth = 0;
  int size = 0;
  int offset = 0;
  uint16_t type = 0;
};

// What a converter reads from its source's header and descriptors.
struct FixedRecordSource {
  int32_t recordCount = 0;
  int fieldCount = 0;
  int recordSize = 0;  // one source record, flag byte included
  int64_t dataStart = 0;
  std::vector<ImportFieldMap> fields;
  std::vector<unsigned char> descriptors;  // the new table's, 96 bytes each
  int targetRecordSize = 5;
  cArrayInt keys;  // field numbers of the primary key
};

// Fills one new record (cleared to zero) from one source record; answers
// whether the record counts as deleted.
using FixedRecordConvert = bool (*)(const FixedRecordSource& layout, const unsigned char* source,
                                    unsigned char* target);
// Reads the source's layout from the open file: 0 with the message when
// the file is not of the converter's kind.
using FixedRecordReadLayout = int (*)(HFILE source, FixedRecordSource& layout);

// The run both converters share: source opened, target created, room
// checked, layout read and checked, header, descriptors and records
// written, a fresh blob store beside the new table. withKeyAndDictionary
// adds the older table's primary key and dictionary.
int importFixedRecords(const char* sourcePath, const char* targetPath, FixedRecordReadLayout readLayout,
                       FixedRecordConvert convert, bool withKeyAndDictionary);

// What the new table's next field is: its name, type, storage bytes,
// shown width, decimals and format.
struct ImportFieldShape {
  const char* name;
  uint16_t type;
  int size;
  int width;
  int decimals;
  int format;
};
// Adds the next field after those before it, with its descriptor, taking
// sourceWidth bytes from sourceOffset of each source record.
void addImportField(FixedRecordSource& layout, const ImportFieldShape& shape, int sourceOffset, int sourceWidth);

// Reads exactly count bytes at offset; 0 with the message otherwise.
int readSourceAt(HFILE source, int64_t offset, void* buffer, uint32_t count);
