// Exercised by tests/forms/report_layout_file_test.cpp.
#include "forms/report_file_items.h"

#include <cstring>
#include <memory>

#include "core/event.h"
#include "core/memory.h"
#include "core/str_functions.h"
#include "forms/form_file_bytes.h"
#include "forms/form_file_items.h"
#include "forms/report_file_record.h"
#include "forms/user_item.h"
#include "language/actions/action.h"
#include "language/code/stored_bytes.h"

namespace {

// Bands hold sub-bands that hold objects; nothing a designer makes nests
// deeper, and a damaged file must not run the reader out of stack.
constexpr int kDeepestReportTree = 16;
// The largest length that fits the signed 16-bit count written before each text.
constexpr int kLongestReportText = 32767;

// Items are released through deleteObject, so an entry abandoned halfway goes the same way as any
// other item.
struct ItemDeleter {
  void operator()(cUserItem* item) const { deleteObject(item); }
};
using OwnedItem = std::unique_ptr<cUserItem, ItemDeleter>;

// A picture block: an int32 size, then for a picture box that many bytes.
// Other kinds read the size alone. A picture that cannot be held in memory
// is passed over.
bool readReportPicture(cFormBytes& in, cUserItem& item, bool mask) {
  int32_t size = 0;
  if (!in.getI32(size)) return false;
  if (item.kind != ITEM_IMAGEBOX) return true;
  if (mask) {
    item.setImageMask();
  } else {
    item.setImage();
  }
  if (size == 0) return true;
  // The size is checked against the bytes left before anything is allocated or copied; a negative
  // or too large one fails the whole entry.
  if (size < 0 || static_cast<size_t>(size) > in.left()) return false;
  if (void* block = qo_malloc(static_cast<unsigned>(size))) {
    std::memcpy(block, in.here(), static_cast<size_t>(size));
    if (mask) {
      item.setImageMask(block, size);
    } else {
      item.setImage(block, size);
    }
  }
  // The bytes are skipped even when no memory was found for them, which keeps the reader at the
  // start of the next field.
  return in.skip(static_cast<size_t>(size));
}

// An empty text is still consumed from the file but sets no action on the item.
bool readStatement(cFormBytes& in, int32_t code, cUserItem& item) {
  cString text;
  if (!in.getText16(text)) return false;
  if (text.hasContent()) item.eventSetAction(code, "", text);
  return true;
}

// Fields have no tags, so they must be read in exactly the order written, and each version test
// decides whether a field is there at all. A version 140 entry has its name, both statements and
// one picture, but no caption, source, description, mask or property block.
bool readEntryTail(cFormBytes& in, const cReportReading& file, cUserItem& item) {
  const int v = file.version;
  if (!in.getText16(item.name)) return false;
  if (v >= 150 && (!in.getText16(item.caption) || !in.getText16(item.source))) return false;
  if (v > 173 && !in.getText16(item.propertyText[0])) return false;
  if (v >= 110 && !readStatement(in, EVENT_RECORDMOVED, item)) return false;
  if (v >= 130 && !readStatement(in, EVENT_OPEN, item)) return false;
  if (v >= 150 && !in.getText16(item.description)) return false;
  if (v >= 120) {
    if (!readReportPicture(in, item, false)) return false;
    if (v > 172) {
      if (!readReportPicture(in, item, true)) return false;
      // Files of versions 173 to 176 hold a mask without relying on the flag, so it is derived
      // from the mask; from 177 on the flag in the record decides.
      if (v <= 176 && !item.pictureMask.isEmpty()) item.addFlag(ITEMF_IMAGE_MASKED);
    }
  } else if (item.kind == ITEM_IMAGEBOX) {
    takePictureFileOfName(item, file.reportPath);
  }
  if (item.kind == ITEM_WORD && !in.getBlock32(item.richText)) return false;
  if (v >= 178 && !in.getBlock32(item.propertyBlock)) return false;
  return true;
}

// The root is depth 0, so depths 0 to 16 are accepted and 17 is refused. A failure anywhere
// returns null through every level, and each level's OwnedItem frees what it had built.
cUserItem* readEntry(cFormBytes& in, const cReportReading& file, int depth) {
  if (depth > kDeepestReportTree) return nullptr;
  size_t size = static_cast<size_t>(reportRecordSize(file.version));
  // The decoder reads from a bare pointer without a length, so the whole record must be known to
  // be present first.
  if (in.left() < size) return nullptr;
  OwnedItem item(newObject());
  if (!item) return nullptr;
  cItemRecord record;
  decodeReportRecord(in.here(), file.version, record);
  in.skip(size);
  recordToItem(record, *item);
  if (!readEntryTail(in, file, *item)) return nullptr;
  // The child count comes from the file; one that is too large fails once the bytes run out.
  for (int i = 0; i < record.childCount; ++i) {
    cUserItem* child = readEntry(in, file, depth + 1);
    if (!child || item->appendChild(child) < 0) return nullptr;
  }
  return item.release();
}

// A text over the limit is cut at a character boundary, so a multibyte character is not split, and
// the count written is that of the cut text.
void putReportText(cByteWriter& out, const cString& text) {
  int length = strCharBoundary(text.data(), text.length(), kLongestReportText);
  out.putI16(static_cast<int16_t>(length));
  out.putBytes(text.data(), static_cast<size_t>(length));
}

// Null bytes force the size to 0, so the count always matches what follows it.
void putReportBlock(cByteWriter& out, const void* bytes, int32_t size) {
  if (!bytes) size = 0;
  out.putI32(size);
  out.putBytes(bytes, static_cast<size_t>(size));
}

// The parameter of the action held for the event code (statements of a
// band are actions without a name).
cString statementOf(const cUserItem& item, int32_t code) {
  // The first slot with the code settles the answer, even when it holds no action.
  for (int slot = 0; slot < kItemEventSlots; ++slot) {
    if (item.eventNo(slot) != code) continue;
    const cAction* action = item.eventActionAt(slot);
    return action ? action->param() : cString();
  }
  return cString();
}

}  // namespace

cUserItem* readReportTree(cFormBytes& in, const cReportReading& file) { return readEntry(in, file, 0); }

// The order here must mirror readEntryTail for the newest version: record, seven texts, two
// pictures, rich text for ITEM_WORD only, property block, children. A field added on one side
// alone would shift everything after it.
void writeReportTree(cByteWriter& out, const cUserItem& item) {
  unsigned char record[REPORTRECORD_SIZE];
  encodeReportRecord(itemToRecord(item), record);
  out.putBytes(record, sizeof record);
  const cString statements[] = {statementOf(item, EVENT_RECORDMOVED), statementOf(item, EVENT_OPEN)};
  for (const cString* text : {&item.name, &item.caption, &item.source, &item.propertyText[0], &statements[0],
                              &statements[1], &item.description}) {
    putReportText(out, *text);
  }
  // Both picture sizes are written for every kind of item, as 0 when there is no stored picture,
  // because the reader expects them regardless.
  bool storedPicture = item.kind == ITEM_IMAGEBOX && item.contentState == CONTENT_PICTURE;
  putReportBlock(out, storedPicture ? item.picture.dib() : nullptr, storedPicture ? item.picture.dataSize() : 0);
  putReportBlock(out, storedPicture ? item.pictureMask.dib() : nullptr, storedPicture ? item.pictureMask.dataSize() : 0);
  if (item.kind == ITEM_WORD) {
    bool stored = item.contentState == CONTENT_RICHTEXT;
    putReportBlock(out, stored ? item.richText.dataptr() : nullptr, stored ? item.richText.size() : 0);
  }
  putReportBlock(out, item.propertyBlock.dataptr(), item.propertyBlock.size());
  // The loop must write as many children as the record's child count announced, since the reader
  // relies on that number alone.
  for (int i = 0; i < item.childCount(); ++i) writeReportTree(out, *item.child(i));
}
