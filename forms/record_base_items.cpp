// cFR: a field item of a designed layout filled from the record buffer for
// drawing, and the rich-text side of items, which needs the rich-text
// editor library.
#include <cstdint>
#include <string>

#include "core/error_state.h"
#include "core/messages.h"
#include "core/value_type.h"
#include "forms/record_base.h"
#include "forms/user_item.h"
#include "storage/files/blob_values.h"
#include "storage/tables/table.h"

namespace {

// Kinds of the blob of a text field.
constexpr uint16_t kBlobPlainText = 0;
constexpr uint16_t kBlobPlainText3 = 3;
constexpr uint16_t kBlobLinkedFile = 2;
constexpr uint16_t kBlobRichText = 5;

cString blobText(const cBlobData& blob) {
  return cString(std::string(blob.value.dataptr() ? blob.value.dataptr() : "", static_cast<size_t>(blob.value.size())).c_str());
}

}  // namespace

void cFR::loadItemValue(cUserItem* item, int display) {
  if (!item || item->kind != ITEM_FIELD || !table || item->fieldNo < 0) return;
  item->setImage();
  item->valueText = "";
  item->richText.free_mem();
  const uint16_t type = table->fldType(item->fieldNo);
  if (type == TYPE_TEXT) {
    item->contentState = CONTENT_TEXT;
    int32_t offset = 0;
    table->fldValue(record, item->fieldNo, &offset);
    cBlobData blob;
    if (offset == 0 || !table->blobRead(offset, blob)) return;
    switch (blob.type()) {
      case kBlobPlainText:
      case kBlobPlainText3: item->valueText = blobText(blob); break;
      case kBlobLinkedFile:
        item->source = blobText(blob);
        item->contentState = CONTENT_FILE;
        break;
      case kBlobRichText:
        item->richText.copyIn(blob.value);
        item->contentState = CONTENT_RICHTEXT;
        break;
      default: break;
    }
    return;
  }
  if (type == TYPE_IMAGE) {
    item->setImage(table->fldImage(record, item->fieldNo));
    return;
  }
  int changed = 0;
  cUserItem::setFieldItemText(item, table, record, &changed, display);
}

void cFR::fillWordFromItem(cWord*, cUserItem*) {
  // There is no rich-text view without the editor library: nothing to fill.
}

int cFR::prepareWordItem(cUserItem*) {
  // The rich-text editor library is not part of the run time yet; the item
  // stays as it is.
  return qoErrorSetMsg(kMsgRichTextNotBuilt);
}
