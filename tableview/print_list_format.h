// The stored form of a print list format: one dictionary item of kind 19
// under the print name. Integers are little-endian and unpadded; a text is
// a 16-bit byte count and its bytes; a font is the 60-byte LOGFONT record
// (60 zero bytes, or an empty face name, for none). The writer always
// writes version 140; the reader takes every older version too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/text.h"

class cPrintSheet;
class cTable;

inline constexpr uint16_t kPrintListVersion = 140;
inline constexpr int kPrintListFixedBytes = 1728;
inline constexpr int kPrintListColumnBytes = 74;
inline constexpr int kLogFontBytes = 60;
inline constexpr int kPrintListMaxCx = 2000;

// A part's font and colours; the background is white until read.
struct PrintListStyle {
  LOGFONTA font{};
  uint32_t color = 0;
  uint32_t bkColor = 0xFFFFFF;
};

struct PrintListColumn {
  std::string name;
  int16_t width = 0;  // screen pixels
  uint16_t flags = 0;
  LOGFONTA font{};
  uint32_t color = 0;
  uint32_t bkColor = 0xFFFFFF;
};

// An item as its bytes say, before it is fitted to a table.
struct PrintListRecord {
  uint16_t version = kPrintListVersion;
  std::string title;
  std::string subTitle;
  int32_t flags = 0;
  uint16_t margins[4] = {};  // left, top, right, bottom
  uint16_t heights[5] = {};  // title, subtitle, field names, record, footer
  // Versions 120 and above (levels and total from 140 on).
  PrintListStyle base, titleStyle, subTitleStyle, fieldName;
  PrintListStyle levels[20];
  PrintListStyle total;
  bool hasLevels = true;
  // Versions below 120: one base font and the columns as one text.
  std::string oldFace;
  int16_t oldPoints = 0;
  int16_t oldWeight = 0;
  uint8_t oldItalic = 0;
  std::string oldColumns;
  std::string printerName;
  int16_t printer[4] = {};  // orientation, paper size, paper length, paper width
  std::vector<PrintListColumn> columns;
};

// 1 with the record, or 0 with the message when the item is shorter than
// its fields say.
int decodePrintList(const char* bytes, int size, PrintListRecord& out);
// The item of version 140.
std::string encodePrintList(const PrintListRecord& record);

// Types whose values a list prints right-aligned (int, double, bigint).
bool isPrintNumberType(uint16_t type);

// A font's 60 bytes and back.
void putLogFont(std::string& out, const LOGFONTA& font);
LOGFONTA logFontAt(const unsigned char* bytes);

// The record of the sheet, names from the table, widths back in screen
// pixels; and the sheet filled from a record (columns whose field the
// table lacks are dropped).
PrintListRecord printListOfSheet(const cPrintSheet& sheet, cTable* table);
void applyPrintList(const PrintListRecord& record, cTable* table, cPrintSheet& sheet);
// The columns of a list text of the oldest formats: name;width;kind; per
// column, kind 4 a group field and kind 1 a sum field.
void buildOldPrintColumns(cPrintSheet& sheet, cTable* table, const char* list);
