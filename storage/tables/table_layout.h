// How a new table lays out its fields in the record: offsets, storage sizes
// and the display widths creation fixes by type.
#pragma once

#include <cstdint>

class cFldList;

// The display width creation gives a field of the type, from the width the
// caller asked for.
uint16_t tableCreateWidth(uint16_t type, uint16_t given);
// Bytes a field of the type and (fixed-width text) width takes in a record.
uint16_t tableStorageSize(uint16_t type, uint16_t width);
// Sets offset, size and width of every field in list order and returns the
// record size; may exceed 65535, which the caller refuses.
long tableLayoutFields(cFldList& list);
