// Exercised by tests/forms/form_file_record_test.cpp.
#include "forms/form_file_items.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "core/error_state.h"
#include "core/file_name.h"
#include "core/little_endian.h"
#include "core/memory.h"
#include "core/str_functions.h"
#include "forms/form_file_bytes.h"
#include "forms/form_file_versions.h"
#include "forms/user_item.h"
#include "language/actions/action.h"
#include "language/code/stored_bytes.h"

namespace {

// The longest text an int16 length can carry.
constexpr int kMostTextBytes = 32767;
// Flags read from a file below 339 that had a mask: draw through it.
constexpr int kMaskFlagBefore = 339;

// Both readBlockTail and writeItemBlock reach the texts through this one mapping, so a text is
// read into the field it is written from. The default case counts from FORMTEXT_PROPERTY1:
// FORMTEXT_PROPERTY1 + 2 gives propertyText[2]. The property texts must therefore stay numbered in
// one run.
cString* textSlot(cUserItem& item, int text) {
  switch (text) {
    case FORMTEXT_NAME: return &item.name;
    case FORMTEXT_CAPTION: return &item.caption;
    case FORMTEXT_SOURCE: return &item.source;
    default: return &item.propertyText[text - FORMTEXT_PROPERTY1];
  }
}

// The const_cast lets reading and writing share textSlot, which only takes an address; the result
// is const again, so the item stays unchanged.
const cString& textOf(const cUserItem& item, int text) { return *textSlot(const_cast<cUserItem&>(item), text); }

// Buttons, picture boxes and the background keep pictures.
bool keepsPictures(uint16_t kind) { return kind == ITEM_BUTTON || kind == ITEM_IMAGEBOX || kind == ITEM_BACKGROUND; }

// A picture as stored: an int32 size and a packed bitmap. Kinds without
// pictures store the size 0 and nothing after it. A picture too big for
// the memory there is is passed over.
bool readPicture(cFormBytes& in, uint16_t kind, cImage& picture) {
  int32_t size = 0;
  if (!in.getI32(size)) return false;
  // For a kind without pictures the size is read but not used, so just its 4 bytes are consumed.
  if (!keepsPictures(kind) || size == 0) return true;
  // Tested before the allocation: a size of 5000 with 300 bytes left fails here instead of copying
  // past the end.
  if (size < 0 || static_cast<size_t>(size) > in.left()) return false;
  if (void* block = qo_malloc(static_cast<unsigned>(size))) {
    std::memcpy(block, in.here(), static_cast<size_t>(size));
    picture.set(block, size);
  }
  // Skipped whether or not the block could be allocated, so the next part is read from its own
  // first byte.
  return in.skip(static_cast<size_t>(size));
}

bool readEventSlots(cFormBytes& in, cUserItem& item) {
  for (int slot = 0; slot < FORMFILE_EVENT_SLOTS; ++slot) {
    int16_t code = 0;
    cString name, param;
    if (!in.getI16(code) || !in.getText16(name) || !in.getText16(param)) return false;
    // Two blank texts mean a slot without an action, but its code is still set. writeItemBlock
    // stores an empty slot in this same form.
    if (name.isBlank() && param.isBlank()) {
      item.setEventSlot(slot, code, nullptr);
    } else {
      cAction action(name, param);
      item.setEventSlot(slot, code, &action);
    }
  }
  return true;
}

// Versions 210 to 333 store a fixed sequence of (name, parameter) pairs;
// their actions are renewed to the present names.
bool readOldEvents(cFormBytes& in, int version, cUserItem& item) {
  for (int32_t code : formFileOldEventCodes(version)) {
    cString name, param;
    if (!in.getText16(name) || !in.getText16(param)) return false;
    // A pair with code 0 has no event to go to. It is dropped only after both its texts were read,
    // because the pairs after it are found by position alone.
    if (code == 0 || (name.isBlank() && param.isBlank())) continue;
    cAction action(name, param);
    action.renew();
    item.eventSetAction(code, action);
  }
  return true;
}

// Files below 170 kept a picture box's picture in the file its name
// named, beside the form.
void takeOldPictureFile(const cItemReading& file, cUserItem& item) {
  if (item.kind != ITEM_IMAGEBOX || file.version >= 170) return;
  takePictureFileOfName(item, file.formPath);
}

// Below 150 a button's action was a code in its record.
void takeOldButtonAction(const cItemRecord& record, cUserItem& item) {
  const char* name = nullptr;
  const char* param = nullptr;
  // With no action for the code both property texts stay as they are. This runs before
  // readBlockTail, so a property text stored in the file replaces the one set here.
  if (!oldButtonAction(record.oldAction, name, param)) return;
  item.propertyText[0] = name;
  item.propertyText[1] = param;
}

// The size test comes first because decodeItemRecord gets a bare pointer and no length. The record
// must be copied into the item before the tail is read: readBlockTail decides by item.kind which
// pictures and rich text to expect.
bool readRecord(cFormBytes& in, const cItemReading& file, cUserItem& item, cItemRecord& record) {
  int size = itemRecordSize(file.version);
  if (in.left() < static_cast<size_t>(size)) return false;
  decodeItemRecord(in.here(), file.version, file.defaultFace, record);
  in.skip(static_cast<size_t>(size));
  recordToItem(record, item);
  takeOldButtonAction(record, item);
  return true;
}

// Takes the parts in the order writeItemBlock puts them, leaving out those the version lacks. No
// part carries a tag, so a wrong version test or a changed order would make each later part start
// at the wrong byte. On false the item may be partly filled, and the callers delete it.
bool readBlockTail(cFormBytes& in, const cItemReading& file, cUserItem& item) {
  const int v = file.version;
  for (int text = 0; text < FORMTEXT_COUNT; ++text) {
    if (formFileHasText(v, text) && !in.getText16(*textSlot(item, text))) return false;
  }
  if (formFileHasEventCodes(v)) {
    if (!readEventSlots(in, item)) return false;
  } else if (!readOldEvents(in, v, item)) {
    return false;
  }
  if (formFileHasDescription(v) && !in.getText16(item.description)) return false;
  if (formFileHasPictures(v)) {
    if (!readPicture(in, item.kind, item.picture)) return false;
    if (formFileHasMask(v)) {
      if (!readPicture(in, item.kind, item.pictureMask)) return false;
      if (v < kMaskFlagBefore && !item.pictureMask.isEmpty()) item.addFlag(ITEMF_IMAGE_MASKED);
    }
  }
  if (item.kind == ITEM_WORD && !in.getBlock32(item.richText)) return false;
  if (formFileHasPropertyBlock(v) && !in.getBlock32(item.propertyBlock)) return false;
  // Comes after the texts because the picture's file name is item.name, which this call empties.
  takeOldPictureFile(file, item);
  return true;
}

// The length is limited before the cast: 40000 cast straight to int16 would be stored as -25536.
// The same limited length counts the bytes written, so a longer text loses its end but the parts
// after it stay in step.
void putText16(cByteWriter& out, const cString& text) {
  int length = strCharBoundary(text.data(), text.length(), kMostTextBytes);
  out.putI16(static_cast<int16_t>(length));
  out.putBytes(text.data(), static_cast<size_t>(length));
}

void putBlock32(cByteWriter& out, const void* bytes, int32_t size) {
  out.putI32(size);
  out.putBytes(bytes, static_cast<size_t>(size));
}

// A picture left out still writes a size of 0, since readPicture expects a size for every kind.
void putPicture(cByteWriter& out, const cImage& picture, bool written) {
  if (written && !picture.isEmpty()) {
    putBlock32(out, picture.dib(), picture.dataSize());
  } else {
    out.putI32(0);
  }
}

}  // namespace

namespace {

// Calls visit(record field, item field) for every value the record and the
// object share, so that both directions copy the same list.
template <class Record, class Item, class Visit>
void eachSharedField(Record& r, Item& item, Visit visit) {
  // A field added here is copied in both directions. The face name, an array, and the child count,
  // which the item computes, are handled outside this list.
  visit(r.kind, item.kind);
  visit(r.contentState, item.contentState);
  visit(r.rect[0], item.rect.left);
  visit(r.rect[1], item.rect.top);
  visit(r.rect[2], item.rect.right);
  visit(r.rect[3], item.rect.bottom);
  for (int i = 0; i < 4; ++i) visit(r.ends[i], item.linePoints[i]);
  visit(r.colorText, item.textColor);
  visit(r.colorFill, item.fillColor);
  visit(r.colorBorder, item.borderColor);
  visit(r.flags, item.flagBits);
  visit(r.borderStyle, item.borderStyle);
  visit(r.fontSize, item.fontSize);
  visit(r.fontWeight, item.fontWeight);
  visit(r.italic, item.italic);
  visit(r.underline, item.underline);
  visit(r.textLayout, item.textLayout);
  visit(r.zoom, item.pictureZoom);
  visit(r.lineStyle, item.lineStyle);
  visit(r.lineWidth, item.lineWidth);
  visit(r.repeatAcross, item.repeatAcross);
  visit(r.repeatDown, item.repeatDown);
  visit(r.dataType, item.dataType);
  visit(r.displayFormat, item.displayFormat);
  visit(r.decimals, item.decimals);
}

}  // namespace

void takePictureFileOfName(cUserItem& item, const char* documentPath) {
  if (item.name.hasContent()) {
    cFileName picture;
    picture.fullWithFriend(item.name, documentPath, nullptr);
    // A picture file that cannot be loaded must not leave an error behind, as the form still loads
    // without it.
    qoErrorStop();
    item.setImage(static_cast<const char*>(picture));
    qoErrorStart();
  }
  // Emptied even when loading failed, so the old file name does not stay on as the object's name.
  item.name.setBlank();
}

void recordToItem(const cItemRecord& r, cUserItem& item) {
  eachSharedField(r, item, [](const auto& from, auto& to) { to = from; });
  // Each direction sizes its copy by the destination, so the two face arrays must have the same
  // length.
  std::memcpy(item.faceName, r.face, sizeof item.faceName);
}

cItemRecord itemToRecord(const cUserItem& item) {
  cItemRecord r;
  // The cast takes its type from the record's field, so one lambda serves fields of different
  // types. The item's values must fit the fields they go to.
  eachSharedField(r, item, [](auto& to, const auto& from) { to = static_cast<std::remove_reference_t<decltype(to)>>(from); });
  std::memcpy(r.face, item.faceName, sizeof r.face);
  // Ends the face name inside the array even if the item's filled it completely.
  r.face[sizeof r.face - 1] = 0;
  // Counted from the item as it is now. For the root, this is how many blocks the loader reads
  // after it, so the caller must write that many.
  r.childCount = static_cast<uint16_t>(item.childCount());
  return r;
}

bool readItemBlock(cFormBytes& in, const cItemReading& file, bool root, cUserItem& item, cItemRecord& record) {
  if (!readRecord(in, file, item, record)) return false;
  // Such a root has no texts, events or pictures to read; missing 2 bytes count as damage.
  if (root && !formFileHasRootBlock(file.version)) return in.skip(2);
  return readBlockTail(in, file, item);
}

// The name has to be read before takeOldPictureFile, which uses it as a file name for picture
// boxes and then clears it.
bool readOldItem(cFormBytes& in, const cItemReading& file, cUserItem& item) {
  cItemRecord record;
  if (!readRecord(in, file, item, record) || !in.getText16(item.name)) return false;
  takeOldPictureFile(file, item);
  return true;
}

// Writes this item alone, not its children. Any change to the order or presence of a part needs
// the same change in readBlockTail.
void writeItemBlock(cByteWriter& out, const cUserItem& item) {
  unsigned char record[ITEMRECORD_SIZE];
  encodeItemRecord(itemToRecord(item), record);
  out.putBytes(record, sizeof record);
  for (int text = 0; text < FORMTEXT_COUNT; ++text) putText16(out, textOf(item, text));
  // Every slot is written, because its position is its number. One without an action takes 6 bytes
  // with its code: 2 for the code and 2 for each empty text's length.
  for (int slot = 0; slot < FORMFILE_EVENT_SLOTS; ++slot) {
    out.putI16(static_cast<int16_t>(item.eventNo(slot)));
    const cAction* action = item.eventActionAt(slot);
    putText16(out, action ? action->name() : cString());
    putText16(out, action ? action->param() : cString());
  }
  putText16(out, item.description);
  bool button = item.kind == ITEM_BUTTON || item.kind == ITEM_BACKGROUND;
  bool pictureBox = item.kind == ITEM_IMAGEBOX;
  // A picture box stores its picture only while its content state is CONTENT_PICTURE, but its mask
  // in any state. Buttons and the background store both whenever they are not empty.
  putPicture(out, item.picture, button || (pictureBox && item.contentState == CONTENT_PICTURE));
  putPicture(out, item.pictureMask, button || pictureBox);
  if (item.kind == ITEM_WORD) {
    // In another content state a size of 0 is still written, since readBlockTail reads a size for
    // every ITEM_WORD.
    bool stored = item.contentState == CONTENT_RICHTEXT;
    putBlock32(out, stored ? item.richText.dataptr() : nullptr, stored ? item.richText.size() : 0);
  }
  putBlock32(out, item.propertyBlock.dataptr(), item.propertyBlock.size());
}
