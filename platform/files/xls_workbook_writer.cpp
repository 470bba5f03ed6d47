// The ".xls" writer: a BIFF8 workbook stream (globals with the fonts, cell
// formats and shared-string table a reader expects, then one worksheet of
// NUMBER and LABELSST cells) inside a compound file of 512-byte sectors.
// Exercised by tests/platform/xls_workbook_test.cpp.
#include <algorithm>
#include <cstring>

#include "platform/files/xls_workbook.h"
#include "platform/text/cp949.h"

namespace qoplat {
namespace {

// The first four are marks in the sector table (FAT), where an ordinary entry holds the number of
// the next sector of its chain. kNoStream is for links between directory entries; it has the value
// of kFreeSector but another meaning.
constexpr uint32_t kEndOfChain = 0xFFFFFFFEu;
constexpr uint32_t kFreeSector = 0xFFFFFFFFu;
constexpr uint32_t kFatSector = 0xFFFFFFFDu;
constexpr uint32_t kDifatSector = 0xFFFFFFFCu;
constexpr uint32_t kNoStream = 0xFFFFFFFFu;
constexpr size_t kSector = 512;
// The longest record body BIFF8 allows; longer data goes on in CONTINUE.
constexpr size_t kRecordMax = 8224;

// Low byte first, as both the workbook records and the compound file want it, whatever the host's
// byte order. Bits above the low 16 are dropped.
void put16(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void put32(std::string& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}
// Overwrites four bytes already in the string, which must reach at least to at + 4; used for
// values known only later and for fixed-layout entries.
void set32(std::string& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Writes a four-byte header (type, body length) and the body. It does not split, so a body must
// already be within kRecordMax; writeSst does that for the string table.
void record(std::string& out, uint16_t type, const std::string& body) {
  put16(out, type);
  put16(out, static_cast<uint32_t>(body.size()));
  out += body;
}

// CP949 to UTF-16 code units.
std::u16string utf16Of(std::string_view cp949) {
  std::string utf8 = cp949ToUtf8(cp949);
  std::u16string out;
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    uint32_t cp = c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    // Keeps the payload bits of the lead byte. For the bytes EA B0 80, extra is 2 and the mask
    // 0x0F, leaving 0xA; the two following bytes add six bits each and give U+AC00.
    if (extra) cp = c & (0x3F >> extra);
    ++i;
    for (int k = 0; k < extra && i < utf8.size(); ++k, ++i) cp = (cp << 6) | (utf8[i] & 0x3F);
    // Code points past 16 bits become a surrogate pair: U+1F600 less 0x10000 is 0xF600, which
    // gives D83D and DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

// The record that opens each part of the stream; kind tells the globals (0x0005) from the
// worksheet (0x0010).
std::string bofBody(uint16_t kind) {
  std::string b;
  put16(b, 0x0600);
  put16(b, kind);
  put16(b, 0x0DBB);
  put16(b, 0x07CC);
  put32(b, 0);
  put32(b, 0x00000006);
  return b;
}

std::string fontBody() {
  std::string b;
  put16(b, 200);  // height in twentieths of a point
  put16(b, 0);  // attributes
  put16(b, 0x7FFF);  // colour: the window text
  put16(b, 400);  // weight
  put16(b, 0);  // escapement
  b.push_back(0);  // underline
  b.push_back(0);  // family
  b.push_back(0);  // character set
  b.push_back(0);
  const char name[] = "Arial";
  b.push_back(static_cast<char>(sizeof name - 1));
  b.push_back(0);  // 8-bit characters
  b.append(name, sizeof name - 1);
  return b;
}

std::string xfBody(bool style) {
  std::string b;
  put16(b, 0);  // font
  put16(b, 0);  // number format: General
  put16(b, style ? 0xFFF5 : 0x0001);  // style XF, or a cell XF of style 0 (locked)
  b.push_back(0x20);  // bottom alignment
  b.push_back(0);
  b.push_back(0);
  b.push_back(style ? static_cast<char>(0xF4) : 0);
  put32(b, 0);
  put32(b, 0);
  put16(b, 0x20C0);
  return b;
}

// The shared-string table: SST then CONTINUE records, a string split only
// between whole characters (its continuation starts with the flag byte),
// and the EXTSST that points at the first string of each bucket.
struct SharedStrings {
  // Equal texts are not merged: every text cell adds its own entry, so total equals the number of
  // strings. A cell refers to its text by the position here.
  std::vector<std::u16string> strings;
  uint32_t total = 0;
};

void writeSst(std::string& out, const SharedStrings& sst) {
  // At most 128 buckets, so that the EXTSST record stays within one record.
  const uint32_t kBucket = std::max<uint32_t>(8, static_cast<uint32_t>((sst.strings.size() + 127) / 128));
  // The EXTSST body: the bucket size, then 8 bytes for each bucket. 2000 strings give buckets of
  // 16 and so 125 entries, 1002 bytes in all.
  std::string ext;
  put16(ext, kBucket);
  size_t recordStart = out.size();
  std::string body;
  put32(body, sst.total);
  put32(body, static_cast<uint32_t>(sst.strings.size()));
  uint16_t type = 0x00FC;
  // Ends the current record. The first call writes the SST itself; the change of type makes each
  // later one a CONTINUE.
  auto flush = [&] {
    recordStart = out.size();
    record(out, type, body);
    body.clear();
    type = 0x003C;
  };
  for (size_t i = 0; i < sst.strings.size(); ++i) {
    const std::u16string& s = sst.strings[i];
    // A string's 3-byte head must share a record with its first character. At 8219 bytes both
    // still fit (8224); at 8220 a new record is begun.
    if (body.size() + 3 + (s.empty() ? 0 : 2) > kRecordMax) flush();
    if (i % kBucket == 0) {
      // Taken after the possible flush above, so that it points into the record that really holds
      // the string. The first value is the position in the whole stream, which holds because out
      // is the globals and they start the stream; the second counts from the record's header. The
      // 4 is that header's length.
      put32(ext, static_cast<uint32_t>(out.size() + 4 + body.size()));
      put16(ext, static_cast<uint32_t>(4 + body.size()));
      put16(ext, 0);
    }
    put16(body, static_cast<uint32_t>(s.size()));
    body.push_back(1);  // UTF-16 characters
    for (char16_t c : s) {
      // A record filled by one long string alone holds the flag byte and 4111 characters, 8223
      // bytes; the next character would pass the limit and opens another CONTINUE.
      if (body.size() + 2 > kRecordMax) {
        flush();
        body.push_back(1);
      }
      put16(body, c);
    }
  }
  (void)recordStart;
  // Writes what is left. With no strings at all this is still an SST record, holding just its two
  // zero counts.
  flush();
  record(out, 0x00FF, ext);
}

// The BIFF8 stream of the workbook.
std::string workbookStream(std::string_view sheetName, const std::vector<XlsRow>& rows) {
  size_t rowCount = std::min<size_t>(rows.size(), kXlsMaxRows);
  size_t columns = 0;
  SharedStrings sst;
  for (size_t r = 0; r < rowCount; ++r) columns = std::max(columns, std::min<size_t>(rows[r].size(), kXlsMaxColumns));

  // The sheet is built before the globals because its cells fill the string table that the globals
  // must contain.
  std::string sheet;
  record(sheet, 0x0809, bofBody(0x0010));
  std::string dims;
  put32(dims, 0);
  // The end row and end column are one past the last used: 3 rows of 2 cells give 0, 3, 0, 2.
  put32(dims, static_cast<uint32_t>(rowCount));
  put16(dims, 0);
  put16(dims, static_cast<uint32_t>(columns));
  put16(dims, 0);
  record(sheet, 0x0200, dims);
  std::string window;
  put16(window, 0x06B6);
  put16(window, 0);
  put16(window, 0);
  put32(window, 0x40);
  put32(window, 0);
  put32(window, 0);
  record(sheet, 0x023E, window);
  for (size_t r = 0; r < rowCount; ++r) {
    const XlsRow& row = rows[r];
    size_t n = std::min<size_t>(row.size(), kXlsMaxColumns);
    // Readers that count a sheet's rows by their cells would lose a row
    // with nothing in it (at the end of the sheet): its first cell is kept
    // as an empty text.
    bool holdsNothing = std::none_of(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(n),
                                     [](const XlsCell& cell) { return cell.isNumber || !cell.text.empty(); });
    for (size_t c = 0; c < n; ++c) {
      const XlsCell& cell = row[c];
      std::string b;
      put16(b, static_cast<uint32_t>(r));
      put16(b, static_cast<uint32_t>(c));
      put16(b, 15);  // the first cell XF
      if (cell.isNumber) {
        // The double goes out as its raw bits, low half first: 1.0 is 0x3FF0000000000000, written
        // as 0 and then 0x3FF00000.
        uint64_t bits;
        std::memcpy(&bits, &cell.number, 8);
        put32(b, static_cast<uint32_t>(bits));
        put32(b, static_cast<uint32_t>(bits >> 32));
        record(sheet, 0x0203, b);
      } else if (!cell.text.empty() || (holdsNothing && c == 0)) {
        // The index must be taken before the push, when the size is still the position the new
        // string will get.
        put32(b, static_cast<uint32_t>(sst.strings.size()));
        sst.strings.push_back(utf16Of(cell.text));
        ++sst.total;
        record(sheet, 0x00FD, b);
      }
    }
  }
  record(sheet, 0x000A, "");

  std::string globals;
  record(globals, 0x0809, bofBody(0x0005));
  std::string codepage;
  put16(codepage, 1200);
  record(globals, 0x0042, codepage);
  std::string window1;
  for (uint32_t v : {0u, 0u, 0x3000u, 0x1E00u, 0x38u, 0u, 0u, 1u, 0x258u}) put16(window1, v);
  record(globals, 0x003D, window1);
  for (int i = 0; i < 5; ++i) record(globals, 0x0031, fontBody());
  // Fifteen style formats take the indexes 0 to 14, so the one cell format after them is number
  // 15, the index written into every cell. Changing the count here means changing it there.
  for (int i = 0; i < 15; ++i) record(globals, 0x00E0, xfBody(true));
  record(globals, 0x00E0, xfBody(false));
  std::string style;
  put16(style, 0x8000);
  style.push_back(0);
  style.push_back(static_cast<char>(0xFF));
  record(globals, 0x0293, style);
  // Where the body of the next record will start, past its 4-byte header. That body begins with
  // the sheet's position, so nothing may be added to globals between here and the BOUNDSHEET
  // record.
  size_t sheetPositionAt = globals.size() + 4;
  std::u16string name = utf16Of(sheetName.substr(0, 31));
  std::string bound;
  put32(bound, 0);
  bound.push_back(0);  // visible
  bound.push_back(0);  // worksheet
  bound.push_back(static_cast<char>(name.size()));
  bound.push_back(1);
  for (char16_t c : name) put16(bound, c);
  record(globals, 0x0085, bound);
  writeSst(globals, sst);
  record(globals, 0x000A, "");

  // The sheet is appended right behind the finished globals, so their length is its position.
  // Patching in place keeps the length and the string positions in the EXTSST valid.
  set32(globals, sheetPositionAt, static_cast<uint32_t>(globals.size()));
  return globals + sheet;
}

void directoryEntry(std::string& out, const char* name, uint8_t kind, uint32_t child, uint32_t start, uint32_t size) {
  std::string e(128, '\0');
  size_t n = std::strlen(name);
  for (size_t i = 0; i < n; ++i) e[2 * i] = name[i];
  // The length is in bytes and includes the terminator: "Workbook" gives 18. An unused entry has
  // an empty name and a length of 0.
  uint32_t nameBytes = n ? static_cast<uint32_t>(2 * (n + 1)) : 0;
  e[64] = static_cast<char>(nameBytes);
  e[66] = static_cast<char>(kind);
  e[67] = 1;  // black
  set32(e, 68, kNoStream);
  set32(e, 72, kNoStream);
  set32(e, 76, child);
  set32(e, 116, start);
  set32(e, 120, size);
  out += e;
}

}  // namespace

std::string xlsWorkbookBytes(std::string_view sheetName, const std::vector<XlsRow>& rows) {
  std::string stream = workbookStream(sheetName, rows);
  // Streams below 4096 bytes would live in the mini stream: pad instead.
  if (stream.size() < 4096) stream.resize(4096, '\0');
  size_t streamSectors = (stream.size() + kSector - 1) / kSector;
  stream.resize(streamSectors * kSector, '\0');
  const size_t perFat = kSector / 4;
  // The FAT must also have entries for the directory, for itself and for the DIFAT, so its size is
  // found by trying. A stream of 127 sectors needs 129 entries with one FAT sector, which holds
  // 128; with two it needs 130 of 256.
  size_t fatSectors = 1;
  size_t difatSectors = 0;
  for (;;) {
    // The header lists the first 109 FAT sectors; each DIFAT sector lists 127 more and a link. 236
    // FAT sectors need one, 237 need two.
    difatSectors = fatSectors > 109 ? (fatSectors - 109 + 126) / 127 : 0;
    size_t needed = streamSectors + 1 + fatSectors + difatSectors;
    if (fatSectors * perFat >= needed) break;
    ++fatSectors;
  }
  // Sectors are numbered from the one after the header: stream, directory, FAT, DIFAT. The appends
  // to out below must keep this order. A stream of 8 sectors puts the directory at 8 and the FAT
  // at 9.
  const uint32_t dirSector = static_cast<uint32_t>(streamSectors);
  const uint32_t firstFat = dirSector + 1;
  const uint32_t firstDifat = firstFat + static_cast<uint32_t>(fatSectors);

  std::vector<uint32_t> fat(fatSectors * perFat, kFreeSector);
  for (size_t i = 0; i < streamSectors; ++i)
    fat[i] = i + 1 < streamSectors ? static_cast<uint32_t>(i + 1) : kEndOfChain;
  fat[dirSector] = kEndOfChain;
  for (size_t i = 0; i < fatSectors; ++i) fat[firstFat + i] = kFatSector;
  for (size_t i = 0; i < difatSectors; ++i) fat[firstDifat + i] = kDifatSector;

  std::string out;
  out.reserve(kSector * (1 + streamSectors + 1 + fatSectors + difatSectors));
  const unsigned char signature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  out.append(reinterpret_cast<const char*>(signature), 8);
  out.append(16, '\0');
  put16(out, 0x003E);
  put16(out, 0x0003);
  put16(out, 0xFFFE);
  // Sector sizes as powers of two: 9 stands for 512 and must agree with kSector, 6 for the 64
  // bytes of a mini sector.
  put16(out, 9);
  put16(out, 6);
  out.append(6, '\0');
  put32(out, 0);
  put32(out, static_cast<uint32_t>(fatSectors));
  put32(out, dirSector);
  put32(out, 0);
  // Streams shorter than this are looked for in the mini stream, which this file does not have;
  // the padding to 4096 above relies on the same number.
  put32(out, 4096);
  put32(out, kEndOfChain);
  put32(out, 0);
  put32(out, difatSectors ? firstDifat : kEndOfChain);
  put32(out, static_cast<uint32_t>(difatSectors));
  // These 109 entries bring the header to exactly 512 bytes, one sector.
  for (size_t i = 0; i < 109; ++i) put32(out, i < fatSectors ? firstFat + static_cast<uint32_t>(i) : kFreeSector);

  out += stream;
  // Four entries of 128 bytes fill the directory's sector, hence the two empty ones. The root's
  // child 1 is the index of the "Workbook" entry, whose stream starts at sector 0.
  directoryEntry(out, "Root Entry", 5, 1, kEndOfChain, 0);
  directoryEntry(out, "Workbook", 2, kNoStream, 0, static_cast<uint32_t>(stream.size()));
  directoryEntry(out, "", 0, kNoStream, 0, 0);
  directoryEntry(out, "", 0, kNoStream, 0, 0);
  for (uint32_t v : fat) put32(out, v);
  for (size_t d = 0; d < difatSectors; ++d) {
    for (size_t k = 0; k < 127; ++k) {
      // The list goes on where the header stopped: the first DIFAT sector covers FAT sectors 109
      // to 235, counted from 0.
      size_t i = 109 + d * 127 + k;
      put32(out, i < fatSectors ? firstFat + static_cast<uint32_t>(i) : kFreeSector);
    }
    put32(out, d + 1 < difatSectors ? firstDifat + static_cast<uint32_t>(d + 1) : kEndOfChain);
  }
  return out;
}

}  // namespace qoplat
