#include "forms/form_file_items.h"

#include <algorithm>
#include <cstring>

#include "core/error_state.h"
#include "core/file_name.h"
#include "core/little_endian.h"
#include "core/memory.h"
#include "core/str_functions.h"
#include "forms/form_file_bytes.h"
#include "forms/form_file_versions.h"
#include "forms/user_item.h"
#include "language/action.h"
#include "language/stored_bytes.h"

namespace {

// The longest text an int16 length can carry.
constexpr int kMostTextBytes = 32767;
// Flags read from a file below 339 that had a mask: draw through it.
constexpr int kMaskFlagBefore = 339;

cString* textSlot(cUserItem& item, int text) {
  switch (text) {
    case FORMTEXT_NAME: return &item.name;
    case FORMTEXT_CAPTION: return &item.caption;
    case FORMTEXT_SOURCE: return &item.source;
    default: return &item.propertyText[text - FORMTEXT_PROPERTY1];
  }
}

const cString& textOf(const cUserItem& item, int text) { return *textSlot(const_cast<cUserItem&>(item), text); }

// Buttons, picture boxes and the background keep pictures.
bool keepsPictures(uint16_t kind) { return kind == ITEM_BUTTON || kind == ITEM_IMAGEBOX || kind == ITEM_BACKGROUND; }

// A picture as stored: an int32 size and a packed bitmap. Kinds without
// pictures store the size 0 and nothing after it. A picture too big for
// the memory there is is passed over.
bool readPicture(cFormBytes& in, uint16_t kind, cImage& picture) {
  int32_t size = 0;
  if (!in.getI32(size)) return false;
  if (!keepsPictures(kind) || size == 0) return true;
  if (size < 0 || static_cast<size_t>(size) > in.left()) return false;
  if (void* block = qo_malloc(static_cast<unsigned>(size))) {
    std::memcpy(block, in.here(), static_cast<size_t>(size));
    picture.set(block, size);
  }
  return in.skip(static_cast<size_t>(size));
}

bool readEventSlots(cFormBytes& in, cUserItem& item) {
  for (int slot = 0; slot < FORMFILE_EVENT_SLOTS; ++slot) {
    int16_t code = 0;
    cString name, param;
    if (!in.getI16(code) || !in.getText16(name) || !in.getText16(param)) return false;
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
  if (item.name.hasContent()) {
    cFileName picture;
    picture.fullWithFriend(item.name, file.formPath, nullptr);
    qoErrorStop();
    item.setImage(static_cast<const char*>(picture));
    qoErrorStart();
  }
  item.name.setBlank();
}

// Below 150 a button's action was a code in its record.
void takeOldButtonAction(const cItemRecord& record, cUserItem& item) {
  const char* name = nullptr;
  const char* param = nullptr;
  if (!oldButtonAction(record.oldAction, name, param)) return;
  item.propertyText[0] = name;
  item.propertyText[1] = param;
}

bool readRecord(cFormBytes& in, const cItemReading& file, cUserItem& item, cItemRecord& record) {
  int size = itemRecordSize(file.version);
  if (in.left() < static_cast<size_t>(size)) return false;
  decodeItemRecord(in.here(), file.version, file.defaultFace, record);
  in.skip(static_cast<size_t>(size));
  recordToItem(record, item);
  takeOldButtonAction(record, item);
  return true;
}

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
  takeOldPictureFile(file, item);
  return true;
}

void putText16(cByteWriter& out, const cString& text) {
  int length = strCharBoundary(text.data(), text.length(), kMostTextBytes);
  out.putI16(static_cast<int16_t>(length));
  out.putBytes(text.data(), static_cast<size_t>(length));
}

void putBlock32(cByteWriter& out, const void* bytes, int32_t size) {
  out.putI32(size);
  out.putBytes(bytes, static_cast<size_t>(size));
}

void putPicture(cByteWriter& out, const cImage& picture, bool written) {
  if (written && !picture.isEmpty()) {
    putBlock32(out, picture.dib(), picture.dataSize());
  } else {
    out.putI32(0);
  }
}

}  // namespace

void recordToItem(const cItemRecord& r, cUserItem& item) {
  item.kind = r.kind;
  item.contentState = r.contentState;
  item.rect = {r.rect[0], r.rect[1], r.rect[2], r.rect[3]};
  std::copy(r.ends, r.ends + 4, item.linePoints);
  item.textColor = r.colorText;
  item.fillColor = r.colorFill;
  item.borderColor = r.colorBorder;
  item.flagBits = r.flags;
  item.borderStyle = r.borderStyle;
  item.fontSize = r.fontSize;
  item.fontWeight = r.fontWeight;
  item.italic = r.italic;
  item.underline = r.underline;
  std::memcpy(item.faceName, r.face, sizeof item.faceName);
  item.textLayout = r.textLayout;
  item.pictureZoom = r.zoom;
  item.lineStyle = r.lineStyle;
  item.lineWidth = r.lineWidth;
  item.repeatAcross = r.repeatAcross;
  item.repeatDown = r.repeatDown;
  item.dataType = r.dataType;
  item.displayFormat = r.displayFormat;
  item.decimals = r.decimals;
}

cItemRecord itemToRecord(const cUserItem& item) {
  cItemRecord r;
  r.kind = item.kind;
  r.contentState = item.contentState;
  const int32_t corners[4] = {item.rect.left, item.rect.top, item.rect.right, item.rect.bottom};
  std::copy(corners, corners + 4, r.rect);
  std::copy(item.linePoints, item.linePoints + 4, r.ends);
  r.colorText = item.textColor;
  r.colorFill = item.fillColor;
  r.colorBorder = item.borderColor;
  r.flags = item.flagBits;
  r.borderStyle = item.borderStyle;
  r.fontSize = item.fontSize;
  r.fontWeight = item.fontWeight;
  r.italic = item.italic;
  r.underline = item.underline;
  std::memcpy(r.face, item.faceName, sizeof r.face);
  r.face[sizeof r.face - 1] = 0;
  r.textLayout = item.textLayout;
  r.zoom = item.pictureZoom;
  r.lineStyle = item.lineStyle;
  r.lineWidth = item.lineWidth;
  r.repeatAcross = item.repeatAcross;
  r.repeatDown = item.repeatDown;
  r.childCount = static_cast<uint16_t>(item.childCount());
  r.dataType = item.dataType;
  r.displayFormat = item.displayFormat;
  r.decimals = item.decimals;
  return r;
}

bool readItemBlock(cFormBytes& in, const cItemReading& file, bool root, cUserItem& item, cItemRecord& record) {
  if (!readRecord(in, file, item, record)) return false;
  if (root && !formFileHasRootBlock(file.version)) return in.skip(2);
  return readBlockTail(in, file, item);
}

bool readOldItem(cFormBytes& in, const cItemReading& file, cUserItem& item) {
  cItemRecord record;
  if (!readRecord(in, file, item, record) || !in.getText16(item.name)) return false;
  takeOldPictureFile(file, item);
  return true;
}

void writeItemBlock(cByteWriter& out, const cUserItem& item) {
  unsigned char record[ITEMRECORD_SIZE];
  encodeItemRecord(itemToRecord(item), record);
  out.putBytes(record, sizeof record);
  for (int text = 0; text < FORMTEXT_COUNT; ++text) putText16(out, textOf(item, text));
  for (int slot = 0; slot < FORMFILE_EVENT_SLOTS; ++slot) {
    out.putI16(static_cast<int16_t>(item.eventNo(slot)));
    const cAction* action = item.eventActionAt(slot);
    putText16(out, action ? action->name() : cString());
    putText16(out, action ? action->param() : cString());
  }
  putText16(out, item.description);
  bool button = item.kind == ITEM_BUTTON || item.kind == ITEM_BACKGROUND;
  bool pictureBox = item.kind == ITEM_IMAGEBOX;
  putPicture(out, item.picture, button || (pictureBox && item.contentState == CONTENT_PICTURE));
  putPicture(out, item.pictureMask, button || pictureBox);
  if (item.kind == ITEM_WORD) {
    bool stored = item.contentState == CONTENT_RICHTEXT;
    putBlock32(out, stored ? item.richText.dataptr() : nullptr, stored ? item.richText.size() : 0);
  }
  putBlock32(out, item.propertyBlock.dataptr(), item.propertyBlock.size());
}
