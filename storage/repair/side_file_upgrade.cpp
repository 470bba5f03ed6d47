/*
 * Turns the contents of three kinds of old side files into dictionary entries and blob values of
 * the current table format. VD and BD are read whole into memory and walked as page chains, the VD
 * through a directory that is itself a chain; ENV is read at fixed offsets chosen by its first
 * byte. Each conversion first checks that the old file exists and its successor does not, so an
 * existing new file is never merged into. The BD conversion also changes the table's records, so
 * it needs the table open and locked.
 */
#include "storage/repair/side_file_upgrade.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "core/error_state.h"
#include "core/file_name.h"
#include "core/files.h"
#include "core/little_endian.h"
#include "core/value_type.h"
#include "storage/dictionary/dictionary.h"
#include "storage/dictionary/dictionary_kinds.h"
#include "storage/dictionary/macro_bytes.h"
#include "storage/files/block_store.h"
#include "storage/files/positioned_io.h"
#include "storage/records/record.h"
#include "storage/rewrites/blob_store_exchange.h"
#include "storage/sorting/sort_definition.h"
#include "storage/tables/blob_values.h"
#include "storage/tables/table.h"

namespace {

constexpr long kPageSize = 512;
// A page is 4 bytes of next page number, 2 bytes of used count, then the data: 512 - 6 = 506.
constexpr int kPageData = 506;
// 4 bytes of first page, 2 bytes of kind and 40 bytes of name.
constexpr int kDirectoryEntry = 46;
constexpr int kEntryName = 40;
constexpr int kOldSortItem = 24;
constexpr int kOldAction = 102;
// Of which the name takes 21 bytes and the parameter 81.
constexpr size_t kOldActionName = 21;
constexpr size_t kOldActionParam = 81;
constexpr int kImageFileHeader = 14;
const uint16_t kConvertedKinds[] = {DIC_PROC, DIC_COND, DIC_SORT, 16, 17, 18, 32};

cString sideFileName(const char* path, const char* extension) {
  cFileName name(path);
  name.changeExtension(extension);
  return cString(static_cast<const char*>(name));
}

// The whole file through the platform's names (found without regard to
// case); false when it cannot be opened without sharing.
bool readWhole(const char* path, std::string& out) {
  HFILE file = qoOpenFileNoShare(path);
  if (!file) return false;
  int64_t length = qoGetFileLength(file);
  out.assign(static_cast<size_t>(length > 0 ? length : 0), 0);
  bool ok = length >= 0 && (length == 0 || qoio::readAt(file, 0, out.data(), static_cast<int>(length)));
  qoCloseFile(file);
  return ok;
}

// Appends each page's used bytes to out and follows the page number at its start. A content of 600
// bytes takes a page with 506 and a page with 94, and the short one ends the chain. On false, out
// may hold the pages read so far.
bool chainOf(const std::string& bytes, long firstPage, std::string& out) {
  out.clear();
  std::set<long> visited;
  for (long page = firstPage;;) {
    // The visited set stops a chain that leads back to one of its own pages, which would otherwise
    // never end.
    if (page < 0 || (page + 1) * kPageSize > static_cast<long>(bytes.size()) || !visited.insert(page).second)
      return false;
    const unsigned char* at = reinterpret_cast<const unsigned char*>(bytes.data()) + page * kPageSize;
    int used = qole::getU16(at + 4);
    if (used > kPageData) return true;
    out.append(reinterpret_cast<const char*>(at) + 6, static_cast<size_t>(used));
    // A full page always leads on, so its next page number must be valid; in a shorter page that
    // number is never read.
    if (used < kPageData) return true;
    page = qole::getI32(at);
  }
}

// The text of a fixed-width field: up to its first NUL, or the full width when there is none, so a
// completely filled field is not read past its end.
std::string bounded(const char* bytes, size_t width) {
  const void* end = std::memchr(bytes, 0, width);
  return std::string(bytes, end ? static_cast<size_t>(static_cast<const char*>(end) - bytes) : width);
}

void deleteQuietly(const char* path) {
  qoErrorStop();
  qoDeleteFile(path);
  qoErrorStart();
}

// Writes one directory item under its kind. Content that does not parse, or a procedure without
// text, stores nothing; kinds without a case of their own are copied byte for byte.
void convertItem(const char* tablePath, uint16_t kind, const std::string& name, const std::string& content) {
  switch (kind) {
    case DIC_PROC: {
      std::string text = bounded(content.data(), content.size());
      if (!text.empty()) dicSetProc(tablePath, name.c_str(), text.c_str());
      return;
    }
    case DIC_SORT: {
      cSort sort;
      if (!sort.fromBuffer(content.data(), static_cast<long>(content.size()))) return;
      cString text = sort.toString();
      dicxNewData(tablePath, name.c_str(), DIC_SORT, text.data(), text.length());
      return;
    }
    case DIC_MACRO: {
      if (content.size() < 2) return;
      int n = qole::getI16(reinterpret_cast<const unsigned char*>(content.data()));
      // The count is checked against the content before any action is read: 3 actions need 2 + 3 *
      // 102 = 308 bytes.
      if (n < 0 || 2 + static_cast<size_t>(n) * kOldAction > content.size()) return;
      std::vector<cMacroStepTexts> steps;
      for (int i = 0; i < n; ++i) {
        const char* action = content.data() + 2 + static_cast<size_t>(i) * kOldAction;
        // An old action has a name and a parameter only: no jumps, no description.
        steps.push_back({bounded(action, kOldActionName).c_str(), bounded(action + kOldActionName, kOldActionParam).c_str(), {}, {}, {}});
      }
      // Stored as the language stores a macro: any macro of that name
      // replaced, none kept for no actions.
      cBuffer bytes;
      macroBytes(steps, bytes);
      if (bytes.size() > 0)
        dicxReplaceData(tablePath, name.c_str(), DIC_MACRO, static_cast<const char*>(bytes), bytes.size());
      else
        dicxDeleteData(tablePath, name.c_str(), DIC_MACRO);
      return;
    }
    default:
      dicxNewData(tablePath, name.c_str(), kind, content.data(), static_cast<int32_t>(content.size()));
  }
}

// The numbered name of an entry without one.
std::string nameOr(const std::string& stored, int number) { return stored.empty() ? std::to_string(number) : stored; }

}  // namespace

bool readPageChain(const std::string& file, long firstPage, std::string& out) {
  std::string bytes;
  return readWhole(file.c_str(), bytes) && chainOf(bytes, firstPage, out);
}

std::string linesOfBlock(const char* block, int size, int lineWidth) {
  std::string kept(block, static_cast<size_t>(size));
  while (!kept.empty() && static_cast<unsigned char>(kept.back()) <= 32) kept.pop_back();
  if (kept.empty()) return "";
  // The trimmed tail is filled with NULs back to full size, so the loop can index the whole block
  // and ends at the last visible character. With width 5, "AB   CD   " gives "AB   ", CR LF, "CD":
  // blanks inside the block stay, and the last line gets no CR LF.
  kept.resize(static_cast<size_t>(size), 0);
  std::string text;
  for (int line = 0; line * lineWidth < size; ++line) {
    for (int j = 0; j < lineWidth && line * lineWidth + j < size; ++j) {
      char c = kept[static_cast<size_t>(line * lineWidth + j)];
      if (c == 0) return text;
      // The rest of the line's width after a CR is skipped, because the next line starts at a
      // multiple of lineWidth.
      if (c == '\r') break;
      text += c;
    }
    text += "\r\n";
  }
  return text;
}

void dicConvertFromVD(const char* tablePath) {
  cString vd = sideFileName(tablePath, "VD");
  if (!qoio::fileExistsQuiet(vd) || qoio::fileExistsQuiet(dicFileName(tablePath))) return;
  std::string bytes, directory;
  qoErrorStop();
  bool read = readWhole(vd, bytes);
  qoErrorStart();
  // The directory's first page number lies in bytes 10 to 13, so a shorter file cannot be read.
  if (!read || bytes.size() < 14) return;
  if (!chainOf(bytes, qole::getI32(reinterpret_cast<const unsigned char*>(bytes.data()) + 10), directory)) return;
  size_t entries = directory.size() / kDirectoryEntry;
  // Items are written kind by kind in the order of the array, and in directory order within a
  // kind; entries of other kinds are passed over.
  for (uint16_t kind : kConvertedKinds)
    for (size_t e = 0; e < entries; ++e) {
      const unsigned char* entry = reinterpret_cast<const unsigned char*>(directory.data()) + e * kDirectoryEntry;
      if (qole::getU16(entry + 4) != kind) continue;
      std::string content;
      if (!chainOf(bytes, qole::getI32(entry), content)) continue;
      convertItem(tablePath, kind, bounded(reinterpret_cast<const char*>(entry) + 6, kEntryName), content);
    }
  deleteQuietly(vd);
}

bool blobConvertFromBD(cTable* table, const char* tablePath) {
  cString bd = sideFileName(tablePath, "BD");
  // True here means there is nothing to convert and the records can be used as they are.
  if (!table->fldBlobCount() || !qoio::fileExistsQuiet(bd) || qoio::fileExistsQuiet(table->blobs().blobFileName()))
    return true;
  std::string bytes;
  if (!readWhole(bd, bytes)) return true;
  // The records are rewritten as a whole beside the table with the new
  // offsets and take its place together with the new store: a failure or
  // a stop on the way leaves the old file whole for the next opening, and
  // the BD file goes only when the records no longer name its pages. Only
  // one user converts, under the whole-file lock.
  qoErrorStop();
  bool locked = table->lockAll() != 0;
  // Asked only once the lock is held; with another user present the BD file simply waits for a
  // later opening.
  bool alone = locked && table->isSingleUser();
  qoErrorStart();
  if (!alone) {
    if (locked) table->unlockAll();
    return true;
  }
  bool done, made;
  {
    // The inner block ends the exchange object while the table is still locked.
    cBlobStoreExchange exchange(*table);
    HFILE store = exchange.beginStore();
    done = store && exchange.rewriteRecords(
                        [&](const cFld& f, int32_t& value) {
                          // The value comes in as the first BD page and goes out as the offset in
                          // the new store. Pictures lose their first 14 bytes, so 1014 bytes are
                          // stored as 1000. A broken chain or empty content becomes 0 and the
                          // rewrite goes on; only a failed write to the store stops it.
                          std::string content;
                          size_t skip = f.type == TYPE_IMAGE ? kImageFileHeader : 0;
                          bool found = chainOf(bytes, value, content) && content.size() > skip;
                          value = found ? BdNewData(store, 0, content.data() + skip,
                                                    static_cast<int32_t>(content.size() - skip))
                                        : 0;
                          return !found || value != 0;
                        },
                        nullptr);
    done = done && exchange.putInPlace();
    made = exchange.made();
  }
  // An exchange made and not finished is finished by the next opening:
  // until then the records do not match the store.
  bool matching = done || !made;
  table->unlockAll();
  if (done) deleteQuietly(bd);
  // cTable::open fails on false, which keeps records and store from being used while they
  // disagree.
  return matching;
}

void dicConvertFromENV(const char* oldTablePath, const char* newTablePath) {
  cString env = sideFileName(oldTablePath, "ENV");
  if (!qoio::fileExistsQuiet(env) || qoio::fileExistsQuiet(dicFileName(newTablePath))) return;
  std::string bytes;
  if (!readWhole(env, bytes) || bytes.empty()) return;
  unsigned char layout = static_cast<unsigned char>(bytes[0]);
  // The first byte selects the layout: 206 has nine entries with names per part, 203 has five
  // without.
  if (layout != 206 && layout != 203) return;
  bool named = layout == 206;
  struct Part {
    long at;
    int entries, nameSize, textSize, lineWidth;
  };
  // Entries lie one after another, name then text. In the named layout the third condition starts
  // at 6072 + 2 * (30 + 150) = 6432.
  Part conditions = named ? Part{6072, 9, 30, 150, 50} : Part{1114, 5, 0, 150, 50};
  Part procedures = named ? Part{8832, 9, 30, 720, 60} : Part{3004, 5, 0, 720, 60};
  // The trigger's 840 bytes end where the procedures begin: 7992 + 840 = 8832 and 2164 + 840 =
  // 3004.
  long trigger = named ? 7992 : 2164;
  auto block = [&](long at, int size) { return at + size <= static_cast<long>(bytes.size()); };
  auto each = [&](const Part& part, auto store) {
    for (int i = 0; i < part.entries; ++i) {
      long at = part.at + static_cast<long>(i) * (part.nameSize + part.textSize);
      // Offsets only grow, so the first entry beyond the file's end also ends the part.
      if (!block(at, part.nameSize + part.textSize)) return;
      // With a name size of 0 the name comes out empty, and the entry is called by its position,
      // "1" for the first.
      std::string name = nameOr(bounded(bytes.data() + at, static_cast<size_t>(part.nameSize)), i + 1);
      std::string text = linesOfBlock(bytes.data() + at + part.nameSize, part.textSize, part.lineWidth);
      if (!text.empty()) store(name, text);
    }
  };
  each(conditions, [&](const std::string& name, const std::string& text) {
    dicxNewData(newTablePath, name.c_str(), DIC_COND, text.data(), static_cast<int32_t>(text.size()));
  });
  if (block(trigger, 840)) {
    std::string text = linesOfBlock(bytes.data() + trigger, 840, 60);
    if (!text.empty()) dicSetAfterSaveRec(newTablePath, text.c_str(), static_cast<int>(text.size()));
  }
  each(procedures, [&](const std::string& name, const std::string& text) {
    dicSetProc(newTablePath, name.c_str(), text.c_str());
  });
  if (!named) return;
  for (int n = 1; n <= 9; ++n) {
    std::string extension = "AS" + std::to_string(n), side;
    cString sidePath = sideFileName(oldTablePath, extension.c_str());
    if (!qoio::fileExistsQuiet(sidePath) || !readWhole(sidePath, side) || side.size() < 32) continue;
    // Bytes 2 to 31 hold the name and the text starts at 32. Unnamed side files become "11" to
    // "19", clear of the "1" to "9" given to unnamed procedures above.
    std::string name = nameOr(bounded(side.data() + 2, 30), n + 10), text;
    for (size_t i = 32; i < side.size() && side[i]; ++i) {
      text += side[i];
      if (side[i] == '\r') text += '\n';
    }
    dicSetProc(newTablePath, name.c_str(), text.c_str());
  }
}
