// Field values of record buffers: putting a value into a field (with the
// field's statements and validation, or without), taking it out, the test
// for an empty value, the comparison of two stored values, pasting text and
// pictures into blob fields, and the aggregates over a range of records.
// The table's part cFieldValues holds them; the flat functions that go
// with them follow it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/cstring.h"
#include "storage/tables/table.h"

class cImage;

// The field values of an open table's record buffers, and aggregates over
// a range of its records.
class cFieldValues : public cTablePart {
 public:
  using cTablePart::cTablePart;

  int fldSetValue(long logical, char* buffer, int i, const void* value, int* changed);
  int fldSetValueNoTrigger(char* buffer, int i, const void* value) const;
  int fldValue(const char* buffer, int i, void* out) const;
  cString fldValueStr(const char* buffer, int i) const;
  cString fldValueStrFormatted(const char* buffer, int i, int mode) const;
  // The text of a text field's blob, and the picture of an image field's.
  cString fldText(const char* buffer, int i) const;
  cImage fldImage(const char* buffer, int i) const;
  int fldIsNull(const char* buffer, int i) const;
  int recHasNull(const char* buffer) const;
  // Both bounds negative: all records; otherwise clamped to the records
  // there are. Empty values are skipped.
  int64_t fldSum(int i, long first, long last, long* count);
  double fldSumDoub(int i, long first, long last, long* count);
  double fldVariance(int i, long first, long last, int sample);
  int64_t fldMin(int i, long first, long last);
  int64_t fldMax(int i, long first, long last);
  double fldMinDoub(int i, long first, long last);
  double fldMaxDoub(int i, long first, long last);
};

extern "C" {
// Compares two stored values of a type: 1 when a > b, 0 when equal, -1 when
// a < b. Fixed-width text compares at most size bytes, with case when
// withCase is 1 and through the shared comparator otherwise; short, int,
// date, time, bigint, timestamp and blob references as signed numbers;
// double as reals (an unordered pair gives -1); bool gives the difference
// of the two signed bytes. Any other type gives -1.
int dbCompareFldEx(const void* a, const void* b, uint16_t type, int size, int withCase);
// The comparison of one field of two record buffers into *result; 1, or 0
// for a bad table handle or field.
int dbCompareFld(cTable* table, int field, const char* a, const char* b, int withCase, int* result);
// Zeroes the field's bytes and marks the buffer changed.
int dbEmptyFldValue(cTable* table, char* buffer, int field);
// Parses the text by the field's type and stores it with
// cFieldValues::fldSetValue; fixed-width text is passed on as it is.
int dbSetFldValueFromStr(cTable* table, const char* text, long logical, char* record, int field, int* changed);
// Stores a picture as the image field's new blob: from the clipboard when
// file is null, else the file's picture (link 0, a relative name taken from
// the table's folder) or the file's name itself (link 1). Needs the modify
// right. 1 once the field holds the new blob; 0 when there is no picture or
// the field refuses it (the new blob is then removed again). The blob the
// field held before is freed, unless the record as stored in the file still
// refers to it: then it stays for an edit that is given up, until the
// store's compaction drops it.
int dbPasteImage(cTable* table, long logical, char* buffer, int field, const char* file, int link);
// Stores a text as the text field's new blob: the file's bytes, or the
// clipboard's text when file is null; as for dbPasteImage otherwise.
int dbPasteText(cTable* table, long logical, char* buffer, int field, const char* file);
}

// Stores bytes as a new blob of the kind (none for size 0) and its offset
// into the record buffer's field (with the field's statements and
// validation); the blob the field held before is freed as dbPasteImage
// frees it. 1, or 0 with the message (the new blob removed again).
int dbStoreBlob(cTable* table, long logical, char* buffer, int field, uint16_t kind, const void* data, int32_t size);

// Reads a whole file (opened for reading without sharing) into a new block
// from qo_malloc that the caller frees; null when the file cannot be opened
// or is empty. The block is not NUL-terminated: its length goes to *size.
char* dbLoadTextFile(const char* path, int32_t* size = nullptr);

// Puts a text of length bytes (up to a zero byte) into a fixed-width text
// field of the record: cut to the field's size, trailing blanks dropped,
// control bytes other than CR and LF made blanks, a two-byte character cut
// in half removed; the rest of the field zero-filled. A null text leaves
// the field zero-filled.
void fldStoreText(const cFld& f, char* record, const char* text, size_t length);

// The field for reading or writing its value: null with "항목 번호가
// 이상합니다." when the number names no field or its size is not that of
// its type.
const cFld* valueField(const cTable& table, int i);

// The plain text of the blob at a text field's offset into out (empty for
// offset 0; rich text through the rich-text library, empty without it);
// false when the blob cannot be read.
bool blobPlainText(const cTable& table, int32_t offset, cString* out);

// Rich text (blob kind 5) becomes plain text through the rich-text editor
// library, which the library start hands in; answers the one before.
using RichTextToPlain = bool (*)(const char* bytes, int count, cString* out);
RichTextToPlain setRichTextToPlain(RichTextToPlain convert);
