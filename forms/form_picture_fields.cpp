// The picture fields of a running form: what their windows show, the
// clipboard and file commands that change their pictures (stored at once
// in the record's blob field), and the full-screen view.
#include "controls/image_window.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "core/value_type.h"
#include "forms/form_view.h"
#include "forms/user_item.h"
#include "platform/ui/clipboard.h"
#include "shell/file_dialogs.h"
#include "shell/view.h"
#include "storage/files/blob_values.h"
#include "storage/tables/field_values.h"
#include "storage/tables/table.h"
#include "storage/tables/table_users.h"

namespace {

cImageWnd* pictureWindowOf(cUserItem* item) {
  return item && item->wndType() == ITEMWND_IMAGE ? static_cast<cImageWnd*>(item->control()) : nullptr;
}

}  // namespace

void cFormView::showItemPicture(cUserItem* item) {
  if (cImageWnd* picture = pictureWindowOf(item)) {
    picture->setImage(item->image());
    picture->setModify(0);
  }
}

int cFormView::pictureQueryAvail(cUserItem* item, int code) {
  cImageWnd* picture = pictureWindowOf(item);
  if (!picture) return 0;
  const bool shown = !picture->image().isEmpty();
  switch (code) {
    case 0:
    case 1:
    case 3: return shown;
    case 2:
      return (userRights() & RIGHT_MODIFY) &&
             (IsClipboardFormatAvailable(CF_BITMAP) || IsClipboardFormatAvailable(CF_DIB));
    default: return 0;
  }
}

int cFormView::copyImage(cUserItem* item) {
  cImageWnd* picture = pictureWindowOf(item);
  if (!picture || picture->image().isEmpty()) return 0;
  picture->copy();
  return 1;
}

// The field's blob goes once the record no longer names it: the stored
// record may still name it (an edit given up keeps it), as pasting does.
int cFormView::clearImage(cUserItem* item) {
  cImageWnd* picture = pictureWindowOf(item);
  if (!table || !picture || (item->image().isEmpty() && picture->image().isEmpty())) return 0;
  if (item->fieldNo < 0 || !setRecStatus(REC_WRITING)) {
    showItemPicture(item);
    return 0;
  }
  item->setImage();
  const cFld* field = table->getFld(item->fieldNo);
  const int32_t old = field ? blobOffsetIn(record, *field) : 0;
  if (old) {
    int32_t none = 0;
    if (!table->values().fldSetValue(curRno(), record, item->fieldNo, &none, nullptr)) {
      qoErrorShow(hwnd);
      refreshFieldItem(item);
      return 0;
    }
    if (!blobHeldByStoredRecord(table, curRno(), *field, old)) table->blobs().blobDelete(old);
  }
  refreshFieldItem(item);
  return 1;
}

int cFormView::loadImage(cUserItem* item, int fromFile, int link) {
  if (!table || !item || item->fieldNo < 0 || !(userRights() & RIGHT_MODIFY) ||
      table->fldType(item->fieldNo) != TYPE_IMAGE || !pictureWindowOf(item))
    return 0;
  cString file;
  if (fromFile && (!DlgOpenFileImage(hwnd, kMsgImagePasteTitle, file) || file.isBlank())) return 0;
  if (!setRecStatus(REC_WRITING)) return 0;
  if (!dbPasteImage(table, curRno(), record, item->fieldNo, fromFile ? static_cast<const char*>(file) : nullptr,
                    link))
    qoErrorShow(hwnd);
  refreshFieldItem(item);
  return 1;
}

void cFormView::showFullPicture() {
  if (cImageWnd* picture = pictureWindowOf(pressed))
    if (!picture->image().isEmpty()) DlgImageFull(hwnd, picture->image());
}
