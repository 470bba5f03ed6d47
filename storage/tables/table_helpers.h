// Small services several parts of the storage engine share: the size of a
// batch of records, the check of field and variable names, fixed-width text
// preparation for export files, repeated bytes for new files, and dialog
// boxes filled with a table's field names, and whether records may be
// inserted between others.
#pragma once

#include "platform/wintypes.h"

// The transfer buffer every batch reader and writer of records uses.
constexpr int QO_TRANSFER_BUFFER = 1024000;

class cFile;
class cFld;
class cTable;

// Bits of the field-list filter of the box-filling helpers: a set bit
// leaves out the fields it names.
enum : unsigned {
  FLDFILTER_STR = 0x0001,
  FLDFILTER_INT = 0x0002,
  FLDFILTER_BIGINT = 0x0004,
  FLDFILTER_DOUBLE = 0x0008,
  FLDFILTER_DATE = 0x0010,
  FLDFILTER_TIME = 0x0020,
  FLDFILTER_BOOL = 0x0040,
  FLDFILTER_TEXT = 0x0080,
  FLDFILTER_IMAGE = 0x0100,
  FLDFILTER_PRIMARY = 0x0200,
  FLDFILTER_LINK = 0x0400,
  FLDFILTER_INDEX = 0x0800,
  FLDFILTER_NOT_PRIMARY = 0x1000,
  FLDFILTER_NOT_LINK = 0x2000,
  FLDFILTER_NOT_INDEX = 0x4000,
};

extern "C" {
// Stores how many whole records of recordSize fit in the transfer buffer
// and returns the bytes they take.
int _GetBufferSize(int* recordCount, int recordSize);
// 1 when the name may be used for a field or a variable (blanks allowed
// when allowBlanks is 1); 0 with the message and the name noted.
int qoIsValidIdentifier(const char* name, int allowBlanks);
// Replaces CR and LF before the first NUL by blanks, and the first NUL and
// every byte after it by the pad byte.
void padFieldText(char* buffer, int length, char pad);
// Empties the box and adds the names of the table's fields that the filter
// keeps, in field order, each item's data the field's number; the first is
// selected when there is one (a list box scrolls to it). *count (may be
// null) receives the number added. 0 with "No hwnd." without a box.
int CbSetFldList(HWND combo, cTable* table, unsigned filter, int* count);
int LbSetFldList(HWND list, cTable* table, unsigned filter, int* count);
// The same with the fields read from the table file at tablePath; 0 when
// they cannot be read.
int CbxSetFldList(HWND combo, const char* tablePath, unsigned filter, int* count);
int LbxSetFldList(HWND list, const char* tablePath, unsigned filter, int* count);
// 1 when the operation may run on the table (0 for an invalid handle).
// Only inserting records between existing ones is checked: the table must
// be this user's alone, with no selection active and no key, link or
// indexed field.
int dbIsAvailable(cTable* table, int operation);
}

// The operations dbIsAvailable knows.
enum : int { DBAVAIL_INSERT = 1 };

// The smaller of the batch counts of two record sizes (taken as 16-bit).
int minBufferRecCount(unsigned recordSizeA, unsigned recordSizeB);
// The records of one batch of a pass over `total` records of recordSize:
// as many as fit in the transfer buffer but no more than the pass takes,
// and at least one (0 when not one record fits). A pass over a few
// records then holds a buffer of their size, not of a megabyte.
int batchRecordsFor(int recordSize, long total);
bool isIdentFirstChar(unsigned char c);
// Writes the byte count times, one byte per write; stops at the first failed
// write. 1 when all were written.
int writeCharRepeat(cFile& file, char byte, long count);

// Whether the filter leaves the field out of a field list.
bool fldFilterLeavesOut(const cFld& field, unsigned filter);
