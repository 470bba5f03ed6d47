// The item record of form documents: the fixed-size record that opens the
// block of every form object in a ".FD" file (and every band object of a
// report layout). Four generations exist: 54 bytes up to version 129, 160
// bytes from 130 to 190, 98 bytes from 191 to 300 and the present 100
// bytes. Each is decoded into one cItemRecord in the present shape, with
// the corrections old files need applied, and only the present shape is
// encoded.
#pragma once

#include <cstddef>
#include <cstdint>

// The version every form document is written as.
constexpr uint16_t FORMFILE_VERSION = 339;

// Bytes of the present record.
constexpr int ITEMRECORD_SIZE = 100;
// Bytes of the face name field, NUL included.
constexpr int ITEMRECORD_FACE_SIZE = 32;

struct cItemRecord {
  uint16_t kind = 0;
  uint16_t contentState = 0;
  // Left, top, right, bottom. For a line item the record holds its end
  // points; decoding moves them to `ends` and puts the line's box here.
  int32_t rect[4] = {};
  int32_t ends[4] = {};
  uint32_t colorText = 0;
  uint32_t colorFill = 0;
  uint32_t colorBorder = 0;
  uint32_t flags = 0;
  uint16_t borderStyle = 0;
  uint16_t fontSize = 0;
  uint16_t fontWeight = 0;
  uint16_t italic = 0;
  uint16_t underline = 0;
  char face[ITEMRECORD_FACE_SIZE] = {};
  uint16_t textLayout = 0;
  uint16_t zoom = 0;
  uint16_t lineStyle = 0;
  uint16_t lineWidth = 0;
  uint16_t repeatAcross = 0;
  uint16_t repeatDown = 0;
  uint16_t childCount = 0;
  uint16_t dataType = 0;
  uint16_t displayFormat = 0;
  uint16_t decimals = 0;
  // The button action code of records below version 150 (0 none).
  uint16_t oldAction = 0;
};

// The four values of a line's record taken as its end points, and the
// line's rectangle made their box.
void lineEndsToBox(cItemRecord& record);

// Bytes of the record of a file of that version.
int itemRecordSize(int version);

// Decodes the record of a file of that version from the first
// itemRecordSize(version) bytes. A record without a face name gets
// defaultFace. The corrections of old versions are made here: colour
// indexes below 100, disabled objects below 110, fonts below 120, the
// border flag below 180, a line width of 0, and the box of a line item.
void decodeItemRecord(const unsigned char* bytes, int version, const char* defaultFace, cItemRecord& out);

// Encodes the present record into 100 bytes. For a line item the end
// points are written in place of the rectangle.
void encodeItemRecord(const cItemRecord& record, unsigned char* bytes);

// The colour value of an entry of the 16-colour table of files below
// version 100; a value that is no entry stays as it is.
uint32_t oldIndexedColour(uint32_t value);

// The action name and parameter an old button action code stood for;
// false for the codes that stood for nothing.
bool oldButtonAction(uint16_t code, const char*& name, const char*& param);
