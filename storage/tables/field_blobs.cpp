// The values of text and image fields: the blob a record's field refers to,
// read as text or as a picture.
// Exercised by tests/storage/tables/field_test.cpp.
#include <cstring>

#include "core/image.h"
#include "core/little_endian.h"
#include "core/value_type.h"
#include "storage/tables/blob_values.h"
#include "storage/tables/field_values.h"

namespace {

// The blob offset the field of type `type` holds; 0 for none or another type.
int32_t blobOffsetOf(const cTable& table, const char* buffer, int i, uint16_t type) {
  const cFld* f = valueField(table, i);
  if (!f || !buffer || f->type != type) return 0;
  return qole::getI32(reinterpret_cast<const unsigned char*>(buffer + f->offset));
}

}  // namespace

namespace {
RichTextToPlain gRichTextToPlain = nullptr;
}  // namespace

bool blobPlainText(const cTable& table, int32_t offset, cString* out) {
  out->setBlank();
  if (!offset) return true;
  cBlobData blob;
  if (!table.blobs().blobRead(offset, blob)) return false;
  // Rich text (kind 5) needs the rich-text editor library to become plain
  // text; without it the value reads as empty.
  if (blob.value.dataptr() && (blob.type() == BLOB_OLD || blob.type() == BLOB_TEXT)) out->set(blob.value.dataptr());
  if (blob.value.dataptr() && blob.type() == BLOB_RICH_TEXT && gRichTextToPlain)
    gRichTextToPlain(blob.value.dataptr(), blob.value.size(), out);
  return true;
}

RichTextToPlain setRichTextToPlain(RichTextToPlain convert) {
  RichTextToPlain before = gRichTextToPlain;
  gRichTextToPlain = convert;
  return before;
}

cString cFieldValues::fldText(const char* buffer, int i) const {
  cString text;
  blobPlainText(owner, blobOffsetOf(owner, buffer, i, TYPE_TEXT), &text);
  return text;
}

cImage cFieldValues::fldImage(const char* buffer, int i) const {
  cImage picture;
  int32_t offset = blobOffsetOf(owner, buffer, i, TYPE_IMAGE);
  cBlobData blob;
  if (!offset || !owner.blobs().blobRead(offset, blob) || !blob.value.dataptr()) return picture;
  switch (blob.type()) {
    case BLOB_OLD:
    case BLOB_IMAGE:
      picture.setCopy(blob.value.dataptr(), blob.value.size());
      break;
    case BLOB_IMAGE_LINK:
      picture.loadFile(blob.value.dataptr(), owner.dir());
      break;
    default:
      break;
  }
  return picture;
}
