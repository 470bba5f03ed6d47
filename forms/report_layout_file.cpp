/*
 * Turns a report document into a layout in memory and back. Loading checks size, signature,
 * version and project stamp before it reads a band, then takes each band tree from the offset
 * noted in the header. The conversions for older versions run on the finished trees, and the bands
 * are named last because one conversion still needs the names from the file. Saving builds the
 * whole file in memory, trees first and header fields afterwards, since the offsets are known only
 * once the trees are written. Copying a document is a load followed by a save, which is also how
 * an old file reaches the present version.
 */
#include "forms/report_layout_file.h"

#include <string>
#include <unordered_set>
#include <vector>

#include "core/error_state.h"
#include "core/file_name.h"
#include "core/little_endian.h"
#include "core/messages.h"
#include "forms/form_file_bytes.h"
#include "forms/form_file_io.h"
#include "forms/report_file_items.h"
#include "forms/report_header.h"
#include "forms/user_item.h"
#include "language/code/stored_bytes.h"
#include "services/wait_cursor.h"
#include "storage/files/document_header.h"

namespace {

using qole::getI16;
using qole::getI32;
using qole::getU16;

// Notes the file and gives 0, so a caller can return the result directly. A null message leaves
// the one already in the error state.
int layoutRefused(const char* message, const char* path) {
  if (message) qoErrorSetMsg(message);
  qoErrorSetFile(path);
  return 0;
}

cString fieldText(const unsigned char* field, int width) { return cString(stampOfField(field, width).c_str()); }

std::string nameOf(const cUserItem& item) {
  const char* name = item.name;
  return name ? name : "";
}

// Calls visit(object, its band or sub-band) for every object of the
// layout: the children of every band root, and in the data band of a
// banded layout the children of its sub-bands.
template <class Visit>
void eachLayoutObject(cReportHeader& layout, Visit visit) {
  for (int b = 0; b <= layout.lastBand; ++b) {
    cUserItem* band = layout.band(b);
    if (!band) continue;
    // Tested by index alone: a per-record layout ends at band 4 and does not get here, so its
    // objects are found as direct children of the band roots.
    if (b == REPORTBAND_DATA) {
      for (int s = 0; s < band->childCount(); ++s) {
        cUserItem* sub = band->child(s);
        for (int i = 0; i < sub->childCount(); ++i) visit(*sub->child(i), *sub);
      }
    } else {
      for (int i = 0; i < band->childCount(); ++i) visit(*band->child(i), *band);
    }
  }
}

// Every band root and data sub-band starts at 0,0.
void bandsToOrigin(cReportHeader& layout) {
  // The far edges are reduced before the near ones are zeroed, which keeps the size: 10,20,310,60
  // becomes 0,0,300,40.
  auto toOrigin = [](cUserItem& band) {
    band.rect.right -= band.rect.left;
    band.rect.bottom -= band.rect.top;
    band.rect.left = band.rect.top = 0;
  };
  for (int b = 0; b <= layout.lastBand; ++b) {
    if (cUserItem* band = layout.band(b)) toOrigin(*band);
  }
  for (int s = 0; s < SUBBAND_COUNT; ++s) {
    if (cUserItem* sub = layout.subBand(s)) toOrigin(*sub);
  }
}

// Layouts up to 140 named each object by what it shows: the name moves to
// the source or caption and the object gets a default name that is unique
// under its band (as initName would choose it, without its rescans).
void renameOldObjects(cReportHeader& layout) {
  if (cUserItem* data = layout.band(REPORTBAND_DATA)) {
    // The sub-band's stored name is saved in its source here, because setBandName overwrites the
    // name at the end of the load.
    for (int s = 0; s < data->childCount(); ++s) data->child(s)->source = data->child(s)->name;
  }
  const cUserItem* namedBand = nullptr;
  // The names in use under the current band. A multiset, since two objects showing the same field
  // carry the same old name, and giving up one must leave the other counted.
  std::unordered_multiset<std::string> taken;
  eachLayoutObject(layout, [&](cUserItem& object, const cUserItem& band) {
    // The set is rebuilt when the band changes, which relies on eachLayoutObject visiting the
    // objects of one band in a row.
    if (&band != namedBand) {
      namedBand = &band;
      taken.clear();
      for (int i = 0; i < band.childCount(); ++i) taken.insert(nameOf(*band.child(i)));
    }
    if (object.kind <= ITEM_LINE) {
      object.source = object.name;
    } else if (object.kind == ITEM_LABEL || object.kind == ITEM_BUTTON) {
      object.caption = object.name;
    } else {
      object.source = object.name;
      if (object.kind == ITEM_CHECKBOX) object.caption = object.description;
    }
    // The object's own old name is released first, so it does not block the search. Erasing by
    // iterator removes a single entry, not every equal one.
    auto held = taken.find(nameOf(object));
    if (held != taken.end()) taken.erase(held);
    std::string prefix = cUserItem::namePrefix(object.kind) ? cUserItem::namePrefix(object.kind) : "";
    std::string fresh;
    // Takes the lowest free number: with 1 and 3 in use after the prefix, the object gets 2. The
    // new name goes into the set for the objects that follow.
    for (int number = 1;; ++number) {
      fresh = prefix + std::to_string(number);
      if (!taken.count(fresh)) break;
    }
    object.name = fresh.c_str();
    taken.insert(fresh);
  });
}

// Layouts below 176 kept the border as a flag and a style of another
// numbering.
void renumberOldBorders(cReportHeader& layout) {
  eachLayoutObject(layout, [](cUserItem& object, const cUserItem&) {
    // Old style 1 becomes 3, 2 stays 2 and any other value becomes 1, but an object without the
    // old flag gets 0. As the flag is removed below, a second run would clear every border, so
    // this must run once per load.
    uint16_t style = object.borderStyle == 1 ? 3 : object.borderStyle == 2 ? 2 : 1;
    if (!object.hasFlag(ITEMF_OLDBORDER)) style = 0;
    object.borderStyle = style;
    object.removeFlag(ITEMF_OLDBORDER);
  });
}

// Reads at fixed places without checking the length; load has made sure that the whole header is
// there.
void readHeaderFields(const unsigned char* h, int version, const char* path, cReportHeader& layout) {
  layout.flags = getI32(h + REPORTFILE_FLAGS_AT);
  layout.kind = getU16(h + REPORTFILE_KIND_AT);
  for (int i = 0; i < 4; ++i) layout.margins[i] = getI16(h + REPORTFILE_MARGINS_AT + 2 * i);
  // The file does not store the last band; it follows from the kind, 10 for banded and 4 for
  // anything else.
  layout.lastBand = layout.kind == REPORTKIND_BANDED ? REPORTBAND_LAST_BANDED : REPORTBAND_LAST_PERRECORD;
  // Saving writes just the name and extension of the table, so the full path is built again from
  // the layout's own path. An empty field leaves the table name blank.
  cString base = fieldText(h + REPORTFILE_BASE_AT, REPORTFILE_BASE_SIZE);
  if (base.hasContent()) {
    cFileName full;
    full.fullWithFriend(base, path, "YB");
    layout.tableName = static_cast<const char*>(full);
  }
  // Older headers give no page setup. The values are set here because clear has left them at 0,
  // not at the defaults of a new layout.
  if (version < 140) {
    layout.orientation = 1;
    layout.paperSize = 9;
    layout.paperLength = layout.paperWidth = 0;
  } else {
    layout.orientation = getI16(h + REPORTFILE_PAGE_AT);
    layout.paperSize = getI16(h + REPORTFILE_PAGE_AT + 2);
    layout.paperLength = getI16(h + REPORTFILE_PAGE_AT + 4);
    layout.paperWidth = getI16(h + REPORTFILE_PAGE_AT + 6);
  }
  // Fields a file is too old to have keep the empty values that clear gave them.
  if (version > 170) layout.menuName = fieldText(h + REPORTFILE_MENU_AT, REPORTFILE_MENU_SIZE);
  if (version > 171) layout.reserved = getI32(h + REPORTFILE_RESERVED_AT);
  if (version > 174) layout.projectStamp = fieldText(h + REPORTFILE_STAMP_AT, REPORTFILE_STAMP_SIZE);
}

// The tree of band b stored at offset (0: none), or an empty band.
cUserItem* readBand(const std::vector<unsigned char>& bytes, const cReportReading& file, const cReportHeader& layout,
                    int b, int32_t offset) {
  bool dataBand = b == REPORTBAND_DATA && layout.kind == REPORTKIND_BANDED;
  // Offset 0 is where the header lies, so no tree can start there and 0 can stand for a band that
  // was not stored.
  if (offset == 0) return newEmptyReportBand(dataBand);
  if (offset < 0 || static_cast<size_t>(offset) > bytes.size()) return nullptr;
  cFormBytes in(bytes.data(), bytes.size());
  in.skip(static_cast<size_t>(offset));
  cUserItem* stored = readReportTree(in, file);
  // A tree that could not be read also leaves here, as null, and load refuses the file.
  if (!stored || file.version > 100 || b != REPORTBAND_DATA) return stored;
  // The oldest layouts kept the data band as one tree: it becomes the
  // first child of a data band whose sub-bands follow it.
  cUserItem* root = newEmptyReportBand(false);
  // Nothing owns the stored tree yet, so it is freed by hand when the new root cannot be made.
  if (!root) {
    deleteObject(stored);
    return nullptr;
  }
  bool whole = root->appendChild(stored) >= 0;
  for (int s = 0; s < SUBBAND_COUNT && whole; ++s) whole = root->appendChild(newEmptyReportBand(false)) >= 0;
  if (!whole) {
    deleteObject(root);
    return nullptr;
  }
  return root;
}

}  // namespace

int cReportLayoutFile::load(cReportHeader& layout) {
  cWaitCursor wait;
  layout.clear();
  std::vector<unsigned char> bytes;
  if (!readFormFileBytes(path(), bytes)) return layoutRefused(nullptr, path());
  // Must come before any field is read, as the signature, version and offsets are taken from fixed
  // places in these bytes.
  if (bytes.size() < REPORTFILE_HEADER_SIZE) return layoutRefused(kMsgFormHeaderDamaged, path());
  const unsigned char* h = bytes.data();
  if (h[0] != 'R' || h[1] != 'D') return layoutRefused(kMsgNotReportDocument, path());
  int version = getU16(h + REPORTFILE_VERSION_AT);
  if (version > REPORTFILE_VERSION) return layoutRefused(kMsgFormVersionTooHigh, path());
  readHeaderFields(h, version, path(), layout);
  if (version > 174 && !stampFitsRunning(h + REPORTFILE_STAMP_AT, REPORTFILE_STAMP_SIZE, path())) return 0;
  cReportReading file;
  file.version = version;
  file.reportPath = path();
  for (int b = 0; b <= layout.lastBand; ++b) {
    // The offsets are 4 bytes each, so band 5 has its offset 20 bytes after the first.
    cUserItem* band = readBand(bytes, file, layout, b, getI32(h + REPORTFILE_BANDS_AT + 4 * b));
    if (!band) return layoutRefused(kMsgFormObjectsDamaged, path());
    layout.setBand(b, band);
  }
  bandsToOrigin(layout);
  // Has to come before setBandName, which would replace the sub-band names this still moves to
  // their sources.
  if (version <= 140) renameOldObjects(layout);
  if (version < REPORTFILE_FIRST_STAMPED_VERSION) layout.projectStamp.setBlank();
  if (version < 176) renumberOldBorders(layout);
  layout.setBandName();
  return 1;
}

int cReportLayoutFile::save(const cReportHeader& layout) {
  cWaitCursor wait;
  cByteWriter out;
  // Zero bytes hold the header's place, so the size of the output is already the offset from the
  // start of the file. The first band stored therefore gets the header size, 512, as its offset.
  std::vector<unsigned char> header(REPORTFILE_HEADER_SIZE, 0);
  out.putBytes(header.data(), header.size());
  int32_t offsets[REPORTFILE_BAND_SLOTS] = {};
  const unsigned char tail[REPORTFILE_BAND_TAIL] = {};
  for (int b = 0; b <= layout.lastBand && b < REPORTFILE_BAND_SLOTS; ++b) {
    const cUserItem* band = layout.band(b);
    // A missing band keeps offset 0 and comes back from load as an empty band.
    if (!band) continue;
    offsets[b] = static_cast<int32_t>(out.bytes().size());
    writeReportTree(out, *band);
    out.putBytes(tail, sizeof tail);
  }
  unsigned char* h = header.data();
  using qole::putI16;
  using qole::putI32;
  using qole::putU16;
  h[0] = 'R';
  h[1] = 'D';
  putU16(h + REPORTFILE_VERSION_AT, REPORTFILE_VERSION);
  putI32(h + REPORTFILE_FLAGS_AT, layout.flags);
  putU16(h + REPORTFILE_KIND_AT, layout.kind == REPORTKIND_LABELS ? uint16_t{REPORTKIND_BANDED} : layout.kind);
  // Margins are 32 bits wide in memory but 16 in the file, so a value beyond 32767 does not
  // survive saving.
  for (int i = 0; i < 4; ++i) putI16(h + REPORTFILE_MARGINS_AT + 2 * i, static_cast<int16_t>(layout.margins[i]));
  if (layout.tableName.hasContent()) {
    stampToField(cFileName(layout.tableName).getNameExt(), h + REPORTFILE_BASE_AT, REPORTFILE_BASE_SIZE);
  }
  for (int b = 0; b < REPORTFILE_BAND_SLOTS; ++b) putI32(h + REPORTFILE_BANDS_AT + 4 * b, offsets[b]);
  const int16_t page[] = {layout.orientation, layout.paperSize, layout.paperLength, layout.paperWidth};
  for (int i = 0; i < 4; ++i) putI16(h + REPORTFILE_PAGE_AT + 2 * i, page[i]);
  stampToField(layout.menuName, h + REPORTFILE_MENU_AT, REPORTFILE_MENU_SIZE);
  putI32(h + REPORTFILE_RESERVED_AT, layout.reserved);
  stampToField(layout.projectStamp, h + REPORTFILE_STAMP_AT, REPORTFILE_STAMP_SIZE);
  std::vector<unsigned char> bytes = out.bytes();
  // The finished header replaces the zero bytes put in front at the start.
  std::copy(header.begin(), header.end(), bytes.begin());
  return writeFormFileBytes(path(), bytes) ? 1 : 0;
}

int reportCopyDocument(const char* source, const char* destination, const char* baseTable) {
  cReportHeader layout;
  if (!cReportLayoutFile(source).load(layout)) return 0;
  // A full path can be given, but saving keeps its name and extension, which a later load looks up
  // from the destination's place.
  if (baseTable) layout.tableName = baseTable;
  return cReportLayoutFile(destination).save(layout);
}
