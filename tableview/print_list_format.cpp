// Reading and writing the stored print list format, and moving its values
// between the stored record and a print sheet.
// Exercised by tests/tableview/print_format_test.cpp.
#include "tableview/print_list_format.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/error_state.h"
#include "core/little_endian.h"
#include "core/messages.h"
#include "core/value_type.h"
#include "shell/font_functions.h"
#include "storage/tables/table.h"
#include "tableview/column_layout.h"
#include "tableview/print_sheet.h"

namespace {

// Bounded little-endian reading; every read past the end marks the reader
// failed and gives zeros.
class ItemReader {
 public:
  // A null pointer or a size of zero or less counts as no bytes, so the first read of anything
  // fails and memory is never touched.
  ItemReader(const char* bytes, int size)
      : at_(reinterpret_cast<const unsigned char*>(bytes)), left_(size > 0 && bytes ? static_cast<size_t>(size) : 0) {}
  bool ok() const { return ok_; }
  // Hands out a pointer into the item itself, valid as long as the caller's bytes are. After one
  // failure the later calls fail as well, so a caller can read a long run of fields and test ok()
  // once at the end. Comparing n with left_ avoids forming a pointer past the end.
  const unsigned char* take(size_t n) {
    if (!ok_ || n > left_) {
      ok_ = false;
      return nullptr;
    }
    const unsigned char* p = at_;
    at_ += n;
    left_ -= n;
    return p;
  }
  uint16_t u16() {
    const unsigned char* p = take(2);
    return p ? qole::getU16(p) : 0;
  }
  int16_t i16() { return static_cast<int16_t>(u16()); }
  uint32_t u32() {
    const unsigned char* p = take(4);
    return p ? qole::getU32(p) : 0;
  }
  uint8_t u8() {
    const unsigned char* p = take(1);
    return p ? p[0] : 0;
  }
  // When the count itself cannot be read, n is 0 and the text is empty. When the count exceeds the
  // bytes left, take fails and the text is empty too, never cut short.
  std::string text() {
    uint16_t n = u16();
    const unsigned char* p = take(n);
    return p ? std::string(reinterpret_cast<const char*>(p), n) : std::string();
  }
  LOGFONTA font() {
    const unsigned char* p = take(kLogFontBytes);
    return p ? logFontAt(p) : LOGFONTA{};
  }
  // Takes 64 bytes, or 68 with a background: font, then colour, then background. Without a stored
  // background the white default of PrintListStyle stays.
  PrintListStyle style(bool withBackground) {
    PrintListStyle s;
    s.font = font();
    s.color = u32();
    if (withBackground) s.bkColor = u32();
    return s;
  }

 private:
  const unsigned char* at_;
  size_t left_;
  bool ok_ = true;
};

void appendU16(std::string& out, uint16_t v) {
  unsigned char word[2];
  qole::putU16(word, v);
  out.append(reinterpret_cast<const char*>(word), 2);
}
void appendU32(std::string& out, uint32_t v) {
  unsigned char word[4];
  qole::putU32(word, v);
  out.append(reinterpret_cast<const char*>(word), 4);
}
// A text longer than 65535 bytes is cut, because the count in front has only 16 bits; count and
// bytes must agree or the reader would lose its place in the rest of the item.
void putText(std::string& out, const std::string& text) {
  size_t n = std::min<size_t>(text.size(), 0xFFFF);
  appendU16(out, static_cast<uint16_t>(n));
  out.append(text, 0, n);
}
// The mirror of ItemReader::style. Both must be given the same withBackground for a part, or the
// fields after it shift by four bytes.
void putStyle(std::string& out, const PrintListStyle& style, bool withBackground) {
  putLogFont(out, style.font);
  appendU32(out, style.color);
  if (withBackground) appendU32(out, style.bkColor);
}

// The sheet's font as a LOGFONT; zeros for none.
LOGFONTA logFontOf(HFONT font) {
  LOGFONTA face{};
  // The structure is cleared again when the query fails, so a bad handle is stored as 60 zero
  // bytes, just like no font.
  if (font && !GetObjectA(font, sizeof face, &face)) face = LOGFONTA{};
  return face;
}

// A font of the stored record; null when its face name is empty.
HFONT fontOfRecord(const LOGFONTA& face) {
  // The face name comes from stored bytes and may fill all 32 without a terminator, so the last
  // byte is zeroed on a copy before GDI reads it. The caller owns the font returned.
  if (!face.lfFaceName[0]) return nullptr;
  LOGFONTA copy = face;
  copy.lfFaceName[LF_FACESIZE - 1] = 0;
  return CreateFontIndirectA(&copy);
}

PrintListStyle styleOf(HFONT font, COLORREF color, COLORREF bkColor) {
  PrintListStyle s;
  s.font = logFontOf(font);
  s.color = color;
  s.bkColor = bkColor;
  return s;
}

// The field of the name, -1 when the table has none (quietly: a format may
// name fields removed since).
int printFieldNamed(cTable* table, const std::string& name) {
  // Names are compared in field order and the first match wins. A null table or an empty name
  // matches nothing, which is how columns stored without a name are dropped.
  for (int i = 0; table && !name.empty() && i < table->fldCount(); ++i) {
    cString fieldName;
    if (table->fldName(i, fieldName) && fieldName.equals(name.c_str())) return i;
  }
  return -1;
}


}  // namespace

bool isPrintNumberType(uint16_t type) { return type == TYPE_INT || type == TYPE_DOUBLE || type == TYPE_BIGINT; }

// The fields are written one by one to fix their order and byte order: five 32-bit numbers, eight
// single bytes and the 32-byte face name, 20 + 8 + 32 = 60.
void putLogFont(std::string& out, const LOGFONTA& font) {
  for (int32_t v : {font.lfHeight, font.lfWidth, font.lfEscapement, font.lfOrientation, font.lfWeight})
    appendU32(out, static_cast<uint32_t>(v));
  for (BYTE b : {font.lfItalic, font.lfUnderline, font.lfStrikeOut, font.lfCharSet, font.lfOutPrecision,
                 font.lfClipPrecision, font.lfQuality, font.lfPitchAndFamily})
    out += static_cast<char>(b);
  out.append(font.lfFaceName, LF_FACESIZE);
}

// Does no bounds check, so the caller must have 60 readable bytes at p. The face name is copied as
// it stands, possibly without a terminator; fontOfRecord adds one.
LOGFONTA logFontAt(const unsigned char* p) {
  LOGFONTA f{};
  f.lfHeight = qole::getI32(p);
  f.lfWidth = qole::getI32(p + 4);
  f.lfEscapement = qole::getI32(p + 8);
  f.lfOrientation = qole::getI32(p + 12);
  f.lfWeight = qole::getI32(p + 16);
  f.lfItalic = p[20];
  f.lfUnderline = p[21];
  f.lfStrikeOut = p[22];
  f.lfCharSet = p[23];
  f.lfOutPrecision = p[24];
  f.lfClipPrecision = p[25];
  f.lfQuality = p[26];
  f.lfPitchAndFamily = p[27];
  std::memcpy(f.lfFaceName, p + 28, LF_FACESIZE);
  return f;
}

// The reads follow the stored order, and that order is the format: moving one of them misreads all
// that follows. The record is reset first, but after a failure it may be partly filled, so use it
// only when the result is 1.
int decodePrintList(const char* bytes, int size, PrintListRecord& out) {
  out = PrintListRecord{};
  ItemReader in(bytes, size);
  out.version = in.u16();
  out.title = in.text();
  out.subTitle = in.text();
  out.flags = static_cast<int32_t>(in.u32());
  for (uint16_t& m : out.margins) m = in.u16();
  // Items before version 110 have no heights. They stay zero, and calcPrintMetrics2 takes a zero
  // height as a request to compute one from the font.
  if (out.version >= 110)
    for (uint16_t& h : out.heights) h = in.u16();
  if (out.version < 120) {
    out.oldFace = in.text();
    out.oldPoints = in.i16();
    out.oldWeight = in.i16();
    out.oldItalic = in.u8();
  } else {
    out.base = in.style(false);
    out.titleStyle = in.style(false);
    out.subTitleStyle = in.style(false);
    out.fieldName = in.style(true);
    // These 68 bytes are passed over and not kept. Without this step the printer name would be
    // read from the wrong place.
    if (out.version == 130) in.take(68);
    // Versions 120 to 139 clear the flag, and applyPrintList then leaves the sheet's level and
    // total styles alone. Below 120 it keeps its default of true, but applyPrintList does not look
    // at it there.
    out.hasLevels = out.version >= 140;
    if (out.hasLevels) {
      for (PrintListStyle& level : out.levels) level = in.style(true);
      out.total = in.style(true);
    }
  }
  out.printerName = in.text();
  for (int16_t& p : out.printer) p = in.i16();
  // The count is stored in the old versions too and has to be read to get past it, although their
  // columns come from the text that follows.
  uint16_t count = in.u16();
  if (out.version < 120) {
    out.oldColumns = in.text();
  } else {
    // Stopping at the first failed read keeps a large count in a short item from running thousands
    // of empty rounds.
    for (uint16_t i = 0; i < count && in.ok(); ++i) {
      PrintListColumn column;
      column.name = in.text();
      column.width = in.i16();
      column.flags = in.u16();
      column.font = in.font();
      column.color = in.u32();
      column.bkColor = in.u32();
      // A column cut off by the end of the item is not added.
      if (in.ok()) out.columns.push_back(std::move(column));
    }
  }
  // The one check for all the reads so far. Bytes left over after the last column are not an
  // error.
  if (!in.ok()) {
    qoErrorSetMsg(kMsgPrintFormatDamaged);
    return 0;
  }
  return 1;
}

// Always writes the newest layout, levels and total included, whatever version and hasLevels say.
// A record read from an old item and written directly would lose its oldFace and oldColumns; those
// reach the new form by way of applyPrintList and printListOfSheet.
std::string encodePrintList(const PrintListRecord& record) {
  std::string out;
  // With empty texts and no columns the item is exactly 1728 bytes. A column takes 74 plus its
  // name, and 16 is an allowance for that name; a longer one just makes the string grow.
  out.reserve(static_cast<size_t>(kPrintListFixedBytes) + record.columns.size() * (kPrintListColumnBytes + 16));
  appendU16(out, kPrintListVersion);
  putText(out, record.title);
  putText(out, record.subTitle);
  appendU32(out, static_cast<uint32_t>(record.flags));
  for (uint16_t m : record.margins) appendU16(out, m);
  for (uint16_t h : record.heights) appendU16(out, h);
  putStyle(out, record.base, false);
  putStyle(out, record.titleStyle, false);
  putStyle(out, record.subTitleStyle, false);
  putStyle(out, record.fieldName, true);
  for (const PrintListStyle& level : record.levels) putStyle(out, level, true);
  putStyle(out, record.total, true);
  putText(out, record.printerName);
  for (int16_t p : record.printer) appendU16(out, static_cast<uint16_t>(p));
  appendU16(out, static_cast<uint16_t>(std::min<size_t>(record.columns.size(), 0xFFFF)));
  for (const PrintListColumn& column : record.columns) {
    putText(out, column.name);
    appendU16(out, static_cast<uint16_t>(column.width));
    appendU16(out, column.flags);
    putLogFont(out, column.font);
    appendU32(out, column.color);
    appendU32(out, column.bkColor);
  }
  return out;
}

PrintListRecord printListOfSheet(const cPrintSheet& sheet, cTable* table) {
  PrintListRecord r;
  r.title.assign(sheet.title.hasContent() ? sheet.title.data() : "", static_cast<size_t>(sheet.title.length()));
  r.subTitle.assign(sheet.subTitle.hasContent() ? sheet.subTitle.data() : "",
                    static_cast<size_t>(sheet.subTitle.length()));
  r.flags = sheet.flags;
  uint16_t margins[4] = {sheet.marginLeft, sheet.marginTop, sheet.marginRight, sheet.marginBottom};
  uint16_t heights[5] = {sheet.titleHeight, sheet.subTitleHeight, sheet.fieldNameHeight, sheet.recordHeight,
                         sheet.footerHeight};
  std::copy(std::begin(margins), std::end(margins), r.margins);
  std::copy(std::begin(heights), std::end(heights), r.heights);
  // The zero background given here and for the two titles is never stored, as encodePrintList
  // writes these three parts without one.
  r.base = styleOf(sheet.baseFont, sheet.baseColor, 0);
  r.titleStyle = styleOf(sheet.titleFont, sheet.titleColor, 0);
  r.subTitleStyle = styleOf(sheet.subTitleFont, sheet.subTitleColor, 0);
  r.fieldName = styleOf(sheet.fieldNameFont, sheet.fieldNameColor, sheet.fieldNameBkColor);
  for (int i = 0; i < kPrintLevels; ++i)
    r.levels[i] = styleOf(sheet.levelStyle[i].font, sheet.levelStyle[i].color, sheet.levelStyle[i].bkColor);
  r.total = styleOf(sheet.totalFont, sheet.totalColor, sheet.totalBkColor);
  r.printerName.assign(sheet.printerName, strnlen(sheet.printerName, sizeof sheet.printerName));
  int16_t printer[4] = {sheet.orientation, sheet.paperSize, sheet.paperLength, sheet.paperWidth};
  std::copy(std::begin(printer), std::end(printer), r.printer);
  for (int i = 0; sheet.fids && i < sheet.fids->count(); ++i) {
    PrintListColumn column;
    cString name;
    // Without a table, or when the field has no name, the column keeps an empty name, and
    // applyPrintList will drop it.
    if (table) table->fldName(sheet.fids->fldNo(i), name);
    if (name.hasContent()) column.name.assign(name.data(), static_cast<size_t>(name.length()));
    // Widths are brought from printer to screen pixels so the format does not depend on one
    // printer: 600 pixels at 600 dpi become 96 on a 96 dpi screen. While the sheet has no printer
    // resolution the width is taken as it is. The product is formed in 64 bits.
    int64_t width = sheet.fids->cx(i);
    if (sheet.printerDpiX > 0) width = width * sheet.screenDpiX / sheet.printerDpiX;
    column.width = static_cast<int16_t>(width);
    // FID_PUSH is masked out so that it never reaches a stored format.
    column.flags = sheet.fids->flags(i) & static_cast<uint16_t>(~FID_PUSH);
    column.font = logFontOf(sheet.fids->font(i));
    column.color = sheet.fids->color(i);
    column.bkColor = sheet.fids->bkcolor(i);
    r.columns.push_back(std::move(column));
  }
  return r;
}

// Overwrites the sheet in place. The heights are set early because both ways of building the
// columns copy them from the sheet, and the field roles are rebuilt last because they are read
// from the new columns.
void applyPrintList(const PrintListRecord& r, cTable* table, cPrintSheet& sheet) {
  sheet.title = "";
  sheet.subTitle = "";
  if (!r.title.empty()) sheet.title = r.title.c_str();
  if (!r.subTitle.empty()) sheet.subTitle = r.subTitle.c_str();
  sheet.flags = r.flags;
  sheet.marginLeft = r.margins[0];
  sheet.marginTop = r.margins[1];
  sheet.marginRight = r.margins[2];
  sheet.marginBottom = r.margins[3];
  sheet.titleHeight = r.heights[0];
  sheet.subTitleHeight = r.heights[1];
  sheet.fieldNameHeight = r.heights[2];
  sheet.recordHeight = r.heights[3];
  sheet.footerHeight = r.heights[4];
  // The old versions know only one font. The sheet's other fonts and all its colours stay as they
  // were, and fillPrintFonts can derive missing fonts from the base font.
  if (r.version < 120) {
    LOGFONTA face{};
    // At most 31 bytes of the name are used, so the zeroed 32-byte field keeps its terminator.
    std::string name = r.oldFace.substr(0, LF_FACESIZE - 1);
    std::memcpy(face.lfFaceName, name.data(), name.size());
    qoGetLogFont(name.c_str(), &face);
    // The lookup is given the whole structure, so the stored name is written again over a cleared
    // field, and the font is asked for by that name whatever the lookup left there.
    std::memset(face.lfFaceName, 0, sizeof face.lfFaceName);
    std::memcpy(face.lfFaceName, name.data(), name.size());
    face.lfHeight = PointsToLogHeight(r.oldPoints);
    face.lfWidth = 0;
    face.lfWeight = r.oldWeight;
    face.lfItalic = r.oldItalic;
    cPrintSheet::replaceFont(sheet.baseFont, fontOfRecord(face));
  } else {
    // A part stored without a face name gives null here, which deletes the sheet's old font and
    // leaves the slot empty for fillPrintFonts to fill.
    cPrintSheet::replaceFont(sheet.baseFont, fontOfRecord(r.base.font));
    sheet.baseColor = r.base.color;
    cPrintSheet::replaceFont(sheet.titleFont, fontOfRecord(r.titleStyle.font));
    sheet.titleColor = r.titleStyle.color;
    cPrintSheet::replaceFont(sheet.subTitleFont, fontOfRecord(r.subTitleStyle.font));
    sheet.subTitleColor = r.subTitleStyle.color;
    cPrintSheet::replaceFont(sheet.fieldNameFont, fontOfRecord(r.fieldName.font));
    sheet.fieldNameColor = r.fieldName.color;
    sheet.fieldNameBkColor = r.fieldName.bkColor;
    if (r.hasLevels) {
      for (int i = 0; i < kPrintLevels; ++i) {
        cPrintSheet::replaceFont(sheet.levelStyle[i].font, fontOfRecord(r.levels[i].font));
        sheet.levelStyle[i].color = r.levels[i].color;
        sheet.levelStyle[i].bkColor = r.levels[i].bkColor;
      }
      cPrintSheet::replaceFont(sheet.totalFont, fontOfRecord(r.total.font));
      sheet.totalColor = r.total.color;
      sheet.totalBkColor = r.total.bkColor;
    }
  }
  // A longer printer name is cut to leave room for the terminator.
  size_t n = std::min(r.printerName.size(), sizeof sheet.printerName - 1);
  std::memcpy(sheet.printerName, r.printerName.data(), n);
  sheet.printerName[n] = 0;
  sheet.orientation = r.printer[0];
  sheet.paperSize = r.printer[1];
  sheet.paperLength = r.printer[2];
  sheet.paperWidth = r.printer[3];

  if (r.version < 120) {
    buildOldPrintColumns(sheet, table, r.oldColumns.c_str());
    return;
  }
  std::vector<FIDITEM> kept;
  for (const PrintListColumn& column : r.columns) {
    int field = printFieldNamed(table, column.name);
    // Skipped before the font is created, so a dropped column leaves no GDI object behind.
    if (field < 0) continue;
    FIDITEM item;
    item.fldNo = field;
    item.cx = column.width;
    item.flags = column.flags;
    item.font = fontOfRecord(column.font);
    item.color = column.color;
    item.bkcolor = column.bkColor;
    kept.push_back(item);
  }
  // The columns are gathered in a vector first because the number kept is known only after the
  // name search. With none kept, cFid gets a null pointer and a count of 0, and the copy moves
  // nothing.
  FIDITEM* items = kept.empty() ? nullptr : new FIDITEM[kept.size()];
  std::copy(kept.begin(), kept.end(), items);
  deleteFid(sheet.fids);
  sheet.fids =
      new cFid(items, static_cast<int>(kept.size()), sheet.fieldNameHeight, sheet.recordHeight, kPrintListMaxCx);
  // Otherwise the group and sum lists would still name fields of the columns just deleted.
  sheet.rebuildFieldRoles();
}

// Works through the text three pieces at a time. With fields Name and Price in the table,
// "Name;80;0;Price;60;1;" gives two columns of widths 80 and 60, the second with FID_SUM.
void buildOldPrintColumns(cPrintSheet& sheet, cTable* table, const char* list) {
  std::vector<int> fields, widths, kinds;
  const char* p = list ? list : "";
  for (;;) {
    std::string part[3];
    for (std::string& piece : part) {
      const char* end = std::strchr(p, ';');
      if (!end) end = p + std::strlen(p);
      piece.assign(p, end);
      // At the end of the text p stays on the terminator, so missing pieces come out empty, and an
      // absent width or kind becomes 0.
      p = *end ? end + 1 : end;
    }
    // An empty name ends the list, which covers the end of the text as well as an empty piece in
    // its middle.
    if (part[0].empty()) break;
    int field = printFieldNamed(table, part[0]);
    // The width and kind of an unknown field are already consumed, so the next round starts at the
    // next name.
    if (field < 0) continue;
    fields.push_back(field);
    widths.push_back(std::atoi(part[1].c_str()));
    kinds.push_back(std::atoi(part[2].c_str()));
  }
  deleteFid(sheet.fids);
  sheet.fids = ciCreate(table, fields.data(), widths.data(), static_cast<int>(fields.size()), nullptr, kPrintListMaxCx);
  // A null table matches no name, so fields is then empty and the table is not touched in this
  // loop.
  for (size_t i = 0; i < fields.size(); ++i) {
    int column = static_cast<int>(i);
    sheet.fids->removeFlag(column, FID_PUSH);
    if (kinds[i] == 4) sheet.fids->addFlag(column, FID_GROUP);
    if (kinds[i] == 1) sheet.fids->addFlag(column, FID_SUM);
    // The old text has no alignment, so it is derived from the field's type.
    if (isPrintNumberType(table->fldType(fields[i]))) sheet.fids->addFlag(column, FID_RIGHT);
  }
  // ciCreate is not given the heights, so they are set here; the newer path passes them to the
  // cFid constructor.
  sheet.fids->headerCy = static_cast<int16_t>(sheet.fieldNameHeight);
  sheet.fids->rowCy = static_cast<int16_t>(sheet.recordHeight);
  sheet.rebuildFieldRoles();
}
