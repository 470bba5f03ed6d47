// cFR: a field item of a designed layout filled from the record buffer for
// drawing, and the rich-text side of items through the rich-text editor
// library.
// Exercised by tests/forms/record_base_test.cpp.
#include <cstdint>
#include <string>

#include "controls/word_view.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "core/value_type.h"
#include "forms/record_base.h"
#include "forms/user_item.h"
#include "storage/tables/blob_values.h"
#include "storage/tables/field_values.h"
#include "storage/tables/table.h"

namespace {

// Kinds of the blob of a text field.
constexpr uint16_t kBlobPlainText = 0;
constexpr uint16_t kBlobPlainText3 = 3;
// This blob holds a file name rather than the text itself.
constexpr uint16_t kBlobLinkedFile = 2;
constexpr uint16_t kBlobRichText = 5;

// The bytes pass through c_str(), so the result ends at the first zero byte even when the blob is
// longer.
cString blobText(const cBlobData& blob) {
  return cString(std::string(blob.value.dataptr() ? blob.value.dataptr() : "", static_cast<size_t>(blob.value.size())).c_str());
}

}  // namespace

void loadFieldItemValue(cUserItem* item, cTable* table, const char* record, int display) {
  if (!item || item->kind != ITEM_FIELD || !table || !record || item->fieldNo < 0) return;
  // The values of the previous record are cleared first, because the returns below for a missing
  // or unreadable text leave the item as it is at that point.
  item->setImage();
  item->valueText = "";
  item->richText.free_mem();
  const uint16_t type = table->fldType(item->fieldNo);
  if (type == TYPE_TEXT) {
    item->contentState = CONTENT_TEXT;
    int32_t offset = 0;
    // The record itself holds only the blob's offset for a text field; offset 0 means no text is
    // stored, and the item stays empty with CONTENT_TEXT.
    table->values().fldValue(record, item->fieldNo, &offset);
    cBlobData blob;
    if (offset == 0 || !table->blobs().blobRead(offset, blob)) return;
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
    item->setImage(table->values().fldImage(record, item->fieldNo));
    return;
  }
  int changed = 0;
  cUserItem::setFieldItemText(item, table, record, &changed, display);
}

void cFR::loadItemValue(cUserItem* item, int display) { loadFieldItemValue(item, table, record, display); }

cFR::~cFR() { deleteWord(hiddenWord); }

// The item's contentState picks which of its members is the value: source for a file, richText for
// rich text, valueText for the rest. The modify state is reset last, so that filling the view does
// not count as an edit.
void cFR::fillWordFromItem(cWord* word, cUserItem* item) {
  if (!word || !item) return;
  switch (item->contentState) {
    case CONTENT_FILE:
      // A linked file that cannot be read shows nothing rather than the
      // text the view held before.
      if (!word->readFile(docRelativePath(item->source))) word->setNewText(nullptr);
      break;
    case CONTENT_RICHTEXT: word->setBuffer(item->richText); break;
    default: word->setNewText(item->valueText); break;
  }
  word->setModify(0);
}

// The hidden view is made on the first call and reused for later items. Both failures return
// before the item is touched, and an item that already holds rich text needs no conversion.
int cFR::prepareWordItem(cUserItem* item) {
  if (!hiddenWord) {
    if (!LoadWordLibrary()) return 0;
    cWordCreate params;
    params.parent = hwnd;
    params.id = 100;
    params.border = 0;
    params.readOnly = 1;
    params.font = HFONT();
    params.option1 = 1;
    params.option2 = 1;
    params.option3 = 0;
    params.option4 = 1;
    params.option5 = 0;
    hiddenWord = newWord(params);
    if (!hiddenWord) return 0;
  }
  if (!item || item->contentState == CONTENT_RICHTEXT) return 1;
  // Font and colours are set before the fill, so that plain text is taken in with the item's own
  // look.
  hiddenWord->setDefFont(item->font());
  hiddenWord->setDefColor(item->textColor, item->fillColor);
  fillWordFromItem(hiddenWord, item);
  hiddenWord->buffer(item->richText);
  // The state and the plain text change only now, because fillWordFromItem still reads them to
  // choose and load the content.
  item->contentState = CONTENT_RICHTEXT;
  item->valueText = "";
  return 1;
}
