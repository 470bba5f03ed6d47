// The picture fields of a running form: what their windows show, the
// clipboard and file commands that change their pictures (stored at once
// in the record's blob field), and the full-screen view.
// Exercised by tests/forms/form_picture_field_test.cpp.
#include "controls/image_window.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "core/value_type.h"
#include "forms/form_controls.h"
#include "forms/form_view.h"
#include "forms/user_item.h"
#include "platform/ui/clipboard.h"
#include "shell/file_dialogs.h"
#include "shell/view.h"
#include "storage/records/record.h"
#include "storage/tables/blob_values.h"
#include "storage/tables/field_values.h"
#include "storage/tables/table.h"
#include "storage/tables/table_users.h"

namespace {

// Keeps a form's picture items, their image windows and the record's blob fields in step.
// pictureWindowOf guards the commands: it gives null for no item or for an item whose window is of
// another type. Clearing and loading first put the record into its writing state, then change the
// field, and finally refresh the item from the record, so that the window shows what the record
// holds.
cImageWnd* pictureWindowOf(cUserItem* item) {
  return item && item->wndType() == ITEMWND_IMAGE ? static_cast<cImageWnd*>(item->control()) : nullptr;
}

}  // namespace

void cFormControls::showItemPicture(cUserItem* item) {
  if (cImageWnd* picture = pictureWindowOf(item)) {
    picture->setImage(item->image());
    // The mark is cleared after the picture is set, so a picture put there by the program does not
    // stand as a change by the person.
    picture->setModify(0);
  }
}

// Codes 0, 1 and 3 need a picture in the window. Code 2 instead needs the right to modify and a
// bitmap on the clipboard, whether or not a picture is shown.
int cFormControls::pictureQueryAvail(cUserItem* item, int code) {
  cImageWnd* picture = pictureWindowOf(item);
  if (!picture) return 0;
  const bool shown = !picture->image().isEmpty();
  switch (code) {
    case 0:
    case 1:
    case 3: return shown;
    case 2:
      return (view_.userRights() & RIGHT_MODIFY) &&
             (IsClipboardFormatAvailable(CF_BITMAP) || IsClipboardFormatAvailable(CF_DIB));
    default: return 0;
  }
}

int cFormControls::copyImage(cUserItem* item) {
  cImageWnd* picture = pictureWindowOf(item);
  if (!picture || picture->image().isEmpty()) return 0;
  picture->copy();
  return 1;
}

// The field's blob goes once the record no longer names it: the stored
// record may still name it (an edit given up keeps it), as pasting does.
int cFormControls::clearImage(cUserItem* item) {
  cImageWnd* picture = pictureWindowOf(item);
  // Either picture is enough to go on: the window may already be empty while the item still has
  // its picture, or the other way round.
  if (!view_.table || !picture || (item->image().isEmpty() && picture->image().isEmpty())) return 0;
  if (item->fieldNo < 0 || !view_.setRecStatus(REC_WRITING)) {
    // The item's picture is still untouched here, so it can be put back into the window when the
    // record may not be changed.
    showItemPicture(item);
    return 0;
  }
  item->setImage();
  const cFld* field = view_.table->getFld(item->fieldNo);
  // The offset has to be read before the field is set to 0, or the blob to delete could no longer
  // be found. An offset of 0 means there is none.
  const int32_t old = field ? blobOffsetIn(view_.record, *field) : 0;
  if (old) {
    int32_t none = 0;
    if (!view_.table->values().fldSetValue(view_.curRno(), view_.record, item->fieldNo, &none, nullptr)) {
      qoErrorShow(view_.hwnd);
      // Refreshing from the record undoes the emptying of the item above.
      view_.binding.refreshFieldItem(item);
      return 0;
    }
    if (!blobHeldByStoredRecord(view_.table, view_.curRno(), *field, old)) view_.table->blobs().blobDelete(old);
  }
  view_.binding.refreshFieldItem(item);
  return 1;
}

int cFormControls::loadImage(cUserItem* item, int fromFile, int link) {
  if (!view_.table || !item || item->fieldNo < 0 || !(view_.userRights() & RIGHT_MODIFY) ||
      view_.table->fldType(item->fieldNo) != TYPE_IMAGE || !pictureWindowOf(item))
    return 0;
  cString file;
  // The file is asked for before the record enters its writing state, so a cancelled dialog leaves
  // the record as it was.
  if (fromFile && (!DlgOpenFileImage(view_.hwnd, kMsgImagePasteTitle, file) || file.isBlank())) return 0;
  if (!view_.setRecStatus(REC_WRITING)) return 0;
  // A null file name stands for pasting without a file.
  if (!dbPasteImage(view_.table, view_.curRno(), view_.record, item->fieldNo, fromFile ? static_cast<const char*>(file) : nullptr,
                    link))
    qoErrorShow(view_.hwnd);
  view_.binding.refreshFieldItem(item);
  return 1;
}

void cFormControls::showFullPicture() {
  if (cImageWnd* picture = pictureWindowOf(view_.pressed))
    if (!picture->image().isEmpty()) DlgImageFull(view_.hwnd, picture->image());
}
