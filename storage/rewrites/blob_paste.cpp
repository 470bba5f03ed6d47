// Pasting text and pictures into the blob fields of a record buffer, from
// files or from the clipboard.
#include <cstring>
#include <limits>
#include <vector>

#include "core/error_state.h"
#include "core/file.h"
#include "core/image.h"
#include "core/little_endian.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/value_type.h"
#include "platform/system/global_memory.h"
#include "platform/ui/clipboard.h"
#include "services/wait_cursor.h"
#include "storage/records/record.h"
#include "storage/tables/blob_values.h"
#include "storage/tables/field_values.h"
#include "storage/tables/table_users.h"

namespace {

// The field to paste into: the modify right and the field's type checked.
const cFld* pasteField(cTable* table, int i, uint16_t type, const char* wrongType) {
  if (!checkTableHandle(table)) return nullptr;
  if (!(table->userRight() & RIGHT_MODIFY)) {
    qoErrorSetMsg(kMsgNoRightToChangeData);
    return nullptr;
  }
  const cFld* f = valueField(*table, i);
  if (!f) return nullptr;
  if (f->type != type) {
    qoErrorSetMsg(wrongType);
    return nullptr;
  }
  return f;
}

// The clipboard's picture: a bitmap with its palette, else a packed bitmap.
cImage clipboardPicture() {
  // Stays empty when the clipboard cannot be opened or holds neither format; dbPasteImage then
  // stores nothing.
  cImage picture;
  if (!OpenClipboard(nullptr)) return picture;
  if (IsClipboardFormatAvailable(CF_BITMAP)) {
    picture = cImage(HBITMAP(GetClipboardData(CF_BITMAP)), HPALETTE(GetClipboardData(CF_PALETTE)));
  } else if (IsClipboardFormatAvailable(CF_DIB)) {
    HGLOBAL memory = HGLOBAL(GetClipboardData(CF_DIB));
    const void* bytes = GlobalLock(memory);
    size_t size = GlobalSize(memory);
    // The size has to fit a signed 32-bit length, and the copy must be made before the unlock,
    // while the bytes are still readable.
    if (bytes && size <= static_cast<size_t>(std::numeric_limits<int32_t>::max()))
      picture.setCopy(bytes, static_cast<int32_t>(size));
    if (bytes) GlobalUnlock(memory);
  }
  CloseClipboard();
  return picture;
}

// The clipboard's text, up to its NUL.
std::vector<char> clipboardText() {
  std::vector<char> text;
  if (!OpenClipboard(nullptr)) return text;
  HGLOBAL memory = HGLOBAL(GetClipboardData(CF_TEXT));
  const char* bytes = static_cast<const char*>(GlobalLock(memory));
  if (bytes) {
    // strnlen bounds the search by the block's size, so text without a NUL ends at the block's
    // end.
    text.assign(bytes, bytes + strnlen(bytes, GlobalSize(memory)));
    GlobalUnlock(memory);
  }
  CloseClipboard();
  return text;
}

}  // namespace

// The caller owns the block and frees it with qo_free. No NUL is added, so the length comes only
// through size; an empty file gives null like a failed read.
char* dbLoadTextFile(const char* path, int32_t* size) {
  if (size) *size = 0;
  cFile file;
  if (!file.openReadNoShare(path)) return nullptr;
  int64_t length = file.length();
  if (length <= 0 || length > std::numeric_limits<int32_t>::max()) return nullptr;
  char* block = static_cast<char*>(qo_malloc(static_cast<unsigned>(length)));
  if (!block) {
    qoErrorSetMsg(kMsgOutOfMemory);
    return nullptr;
  }
  if (file.read(block, static_cast<DWORD>(length)) != static_cast<DWORD>(length)) {
    qo_free(block);
    return nullptr;
  }
  if (size) *size = static_cast<int32_t>(length);
  return block;
}

// The new value is stored before the field is changed, and the old one is deleted last, so a
// failed store leaves the old value in place. Size 0 makes fresh 0, which empties the field. The
// field number is not checked here; the paste functions below do so through pasteField.
int dbStoreBlob(cTable* table, long logical, char* buffer, int i, uint16_t kind, const void* data, int32_t size) {
  const cFld* f = table->getFld(i);
  int32_t fresh = size > 0 ? table->blobs().blobNew(kind, data, size) : 0;
  if (!fresh && size > 0) return 0;
  // Read before fldSetValue puts the new offset into the buffer.
  int32_t old = blobOffsetIn(buffer, *f);
  if (!table->values().fldSetValue(logical, buffer, i, &fresh, nullptr)) {
    if (fresh) {
      // The field did not take the new block, so it is deleted again; errors are silenced to keep
      // the message of fldSetValue.
      qoErrorStop();
      table->blobs().blobDelete(fresh);
      qoErrorStart();
    }
    return 0;
  }
  // The stored record may still point at the old block until the buffer is saved. If it holds 40,
  // a first paste giving 90 keeps 40; a second giving 120 deletes 90, which only the buffer knew.
  if (old && old != fresh && !blobHeldByStoredRecord(table, logical, *f, old)) table->blobs().blobDelete(old);
  return 1;
}

extern "C" int dbPasteImage(cTable* table, long logical, char* buffer, int field, const char* file, int link) {
  if (!pasteField(table, field, TYPE_IMAGE, kMsgNotAPictureField) || !buffer) return 0;
  cWaitCursor wait;
  // The stored bytes are the file's name itself without its NUL, 7 for "pic.bmp"; the picture is
  // not loaded. With another link value the file is loaded.
  if (file && link == 1) {
    int32_t length = static_cast<int32_t>(std::strlen(file));
    return length ? dbStoreBlob(table, logical, buffer, field, BLOB_IMAGE_LINK, file, length) : 0;
  }
  cImage picture = file ? cImage(file, table->dir()) : clipboardPicture();
  if (picture.isEmpty()) return 0;
  return dbStoreBlob(table, logical, buffer, field, BLOB_IMAGE, picture.dib(), picture.dataSize());
}

extern "C" int dbPasteText(cTable* table, long logical, char* buffer, int field, const char* file) {
  if (!pasteField(table, field, TYPE_TEXT, kMsgNotATextField) || !buffer) return 0;
  cWaitCursor wait;
  if (file) {
    int32_t size = 0;
    char* text = dbLoadTextFile(file, &size);
    if (!text) return 0;
    // The result is kept so that the block is freed on success and failure alike.
    int ok = dbStoreBlob(table, logical, buffer, field, BLOB_TEXT, text, size);
    qo_free(text);
    return ok;
  }
  std::vector<char> text = clipboardText();
  if (text.empty()) return 0;
  return dbStoreBlob(table, logical, buffer, field, BLOB_TEXT, text.data(), static_cast<int32_t>(text.size()));
}
