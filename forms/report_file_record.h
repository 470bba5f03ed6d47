// The item record of a report layout: the fixed-size record that opens
// every band and object entry of a ".RD" file. Files from version 160 keep
// it in 94 bytes; older ones in 160 bytes of which the first 100 mean
// something. Both decode into the form file's cItemRecord shape, and only
// the present one is encoded.
#pragma once

#include "forms/form_file_record.h"

// Bytes of the present record and of the older one.
constexpr int REPORTRECORD_SIZE = 94;
constexpr int REPORTRECORD_OLD_SIZE = 160;

int reportRecordSize(int version);

// Decodes the record of a file of that version from the first
// reportRecordSize(version) bytes: a line's four values become its end
// points and its rectangle their box, a line of width 0 gets width 1, the
// flag word of files below 170 keeps its low half, kind 8 of files below
// 176 becomes a box and a picture box of the older record holds a stored
// picture.
void decodeReportRecord(const unsigned char* bytes, int version, cItemRecord& out);

// Encodes the present record into REPORTRECORD_SIZE bytes; a line writes
// its end points in place of the rectangle.
void encodeReportRecord(const cItemRecord& record, unsigned char* bytes);
