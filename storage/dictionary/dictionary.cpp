#include "storage/dictionary/dictionary.h"

#include <cstring>
#include <memory>
#include <vector>

#include "core/buffer.h"
#include "core/data_block.h"
#include "core/error_state.h"
#include "core/file_name.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/str_functions.h"
#include "platform/system/last_error.h"
#include "storage/dictionary/dictionary_making.h"
#include "storage/files/block_store.h"
#include "storage/files/block_store_io.h"
#include "storage/files/positioned_io.h"

using qoio::fileExistsQuiet;

namespace {

// A directory without entries, for lookups in a store that has none.
const unsigned char kNoItems[BD_DIRECTORY_COUNT_SIZE] = {};

// Runs work on a dictionary file known to be there, opened for the one
// call.
template <typename Work>
int onExistingDictionary(const cString& file, int forWrite, Work work) {
  HFILE dic = BdOpen(file, forWrite, 0);
  if (!dic) return 0;
  int result = work(dic);
  BdClose(dic);
  return result;
}

// Runs work on the table's dictionary opened for the one call; a table
// without a dictionary gives whenMissing.
template <typename Work>
int onDictionary(const char* tablePath, int forWrite, int whenMissing, Work work) {
  cString file = dicFileName(tablePath);
  if (!fileExistsQuiet(file)) return whenMissing;
  return onExistingDictionary(file, forWrite, work);
}

// A table on a read-only medium keeps its dictionary as it is; writing to
// it is refused rather than reported as done.
int dicWritable(const char* tablePath) {
  if (qoGetDriveType(tablePath) != DRIVE_CDROM) return 1;
  qoErrorSetMsg(kMsgTableReadOnly);
  qoErrorSetFile(tablePath);
  return 0;
}

// The table being made, whose making names a new dictionary of it.
const char* tableInMaking = nullptr;

// A dictionary this change made is named on the disk before the change
// returns: a power cut must not take the file that holds what was
// reported stored. A name that cannot be made durable is not kept: the
// new dictionary goes again (it holds only this change), and the change
// fails with the file layer's message.
int newDictionaryNamed(const cString& file) {
  if (qoio::syncFolderOf(file)) return 1;
  DWORD cause = GetLastError();
  _DeleteFile(file);
  SetLastError(cause);
  return 0;
}

// Runs a change on the dictionary opened for writing (created when
// missing) and closes it once what the change wrote is on the disk: a
// change is durable when it returns, and one that cannot be made so fails.
// Dictionary changes are rare, so the flush costs little.
template <typename Change>
int changeDictionary(const char* tablePath, Change change) {
  if (!dicWritable(tablePath)) return 0;
  cString file = dicFileName(tablePath);
  bool made = !fileExistsQuiet(file);
  HFILE dic = dicOpen(tablePath, 1, 1);
  if (!dic) return 0;
  int ok = change(dic) && BdFlush(dic);
  if (!BdClose(dic)) ok = 0;
  if (ok && made && !dicNamedByMaking(tablePath)) ok = newDictionaryNamed(file);
  return ok;
}

// Replaces an item; an empty text only deletes.
int replaceText(const char* tablePath, const char* name, uint16_t kind, const char* text, int length) {
  if (!text || !text[0] || length <= 0) return dicxDeleteData(tablePath, name, kind);
  return dicxReplaceData(tablePath, name, kind, text, length);
}

}  // namespace

cDicNamedByMaking::cDicNamedByMaking(const char* tablePath) : previous(tableInMaking) { tableInMaking = tablePath; }

cDicNamedByMaking::~cDicNamedByMaking() { tableInMaking = previous; }

bool dicNamedByMaking(const char* tablePath) {
  return tableInMaking && tablePath && strIsEqualNoCase(tableInMaking, tablePath);
}

cString dicFileName(const char* tablePath) {
  char name[QO_MAX_PATH];
  name[0] = 0;
  qoChangeExtension(name, tablePath, "DIC");
  return cString(name);
}

// A dictionary a cDicReading holds: its read handle and directory once
// first read.
struct cHeldDictionary {
  cString file;
  int depth = 0;
  HFILE handle = nullptr;
  void* directory = nullptr;
  bool directoryRead = false;
  void letGo() {
    if (handle) BdClose(handle);
    qo_free(directory);
    handle = nullptr;
    directory = nullptr;
    directoryRead = false;
  }
};

namespace {

std::vector<std::unique_ptr<cHeldDictionary>>& heldDictionaries() {
  static std::vector<std::unique_ptr<cHeldDictionary>> held;
  return held;
}

cHeldDictionary* heldDictionary(const char* file) {
  for (auto& held : heldDictionaries())
    if (strIsEqualNoCase(held->file, file)) return held.get();
  return nullptr;
}

// A writer of the dictionary shares it with nobody: this process's held
// reader lets it go, and the next read opens it as the change left it.
void letGoBeforeWrite(const char* path) {
  if (cHeldDictionary* held = heldDictionary(path)) held->letGo();
}

const bool writersLetHeldReadersGo = (BdSetBeforeWriteOpen(&letGoBeforeWrite), true);

}  // namespace

cDicReading::cDicReading(const char* tablePath) : file_(dicFileName(tablePath)) {
  (void)writersLetHeldReadersGo;
  cHeldDictionary* held = heldDictionary(file_);
  if (!held) {
    heldDictionaries().push_back(std::make_unique<cHeldDictionary>());
    held = heldDictionaries().back().get();
    held->file = file_;
  }
  ++held->depth;
}

cDicReading::~cDicReading() {
  auto& all = heldDictionaries();
  for (auto at = all.begin(); at != all.end(); ++at) {
    if (!strIsEqualNoCase((*at)->file, file_)) continue;
    if (--(*at)->depth == 0) {
      (*at)->letGo();
      all.erase(at);
    }
    return;
  }
}

cDicReader::cDicReader(const char* tablePath, bool lookFirst) {
  cString file = dicFileName(tablePath);
  held_ = heldDictionary(file);
  if (held_ && held_->handle) {
    file_ = held_->handle;
    return;
  }
  file_ = lookFirst ? dicOpen(tablePath, 0, 0) : BdOpen(file, 0, 0);
  if (held_ && file_)
    held_->handle = file_;
  else
    held_ = nullptr;
}

cDicReader::~cDicReader() {
  if (held_) return;
  qo_free(directory_);
  if (file_) BdClose(file_);
}

const void* cDicReader::directory() {
  bool& read = held_ ? held_->directoryRead : directoryRead_;
  void*& directory = held_ ? held_->directory : directory_;
  if (!read && file_) directory = BdReadDirectory(file_, nullptr);
  read = true;
  return directory;
}

extern "C" {

HFILE dicOpen(const char* tablePath, int forWrite, int create) {
  cString name = dicFileName(tablePath);
  if (!create && !fileExistsQuiet(name)) {
    errSetMsg(kMsgFileNotFound, QO_ERRNO_NO_FILE);
    qoErrorSetFile(name);
    return nullptr;
  }
  return BdOpen(name, forWrite, create);
}

int dicxGetData(const char* tablePath, const char* name, uint16_t kind, cData& out) {
  out.free_mem();
  cString file = dicFileName(tablePath);
  cHeldDictionary* held = heldDictionary(file);
  if (!(held && held->handle) && !fileExistsQuiet(file)) return errSetMsg(kMsgNoDataFound, QO_ERRNO_NO_ENTRY);
  cDicReader dic(tablePath, false);
  if (!dic.file()) return 0;
  const void* directory = dic.directory();
  int32_t offset = 0;
  int ok = 0;
  if (!directory) {
    // A store without any named item has no directory: the item is missing.
    if (BdHasDirectory(dic.file()))
      errSetMsg(kMsgNoDataFound, QO_ERRNO_NO_ENTRY);
    else
      dicGetOffset(kNoItems, name, kind, &offset);
  } else if (dicGetOffset(directory, name, kind, &offset)) {
    ok = BdReadData(dic.file(), offset, out);
    if (!ok) errSetMsg(kMsgNoDataFound, QO_ERRNO_NO_ENTRY);
  }
  return ok;
}

int dicxDeleteData(const char* tablePath, const char* name, uint16_t kind) {
  if (!dicWritable(tablePath)) return 0;
  return onDictionary(tablePath, 1, 1, [&](HFILE dic) {
    int removed = BdnRemoveData(dic, name, kind);
    return removed == 0 || (removed > 0 && BdFlush(dic)) ? 1 : 0;
  });
}

int dicxNewData(const char* tablePath, const char* name, uint16_t kind, const void* data, int32_t length) {
  if (!data || length <= 0) return 0;
  return changeDictionary(tablePath, [&](HFILE dic) { return BdnNewData(dic, name, kind, data, length) != 0; });
}

int dicxReplaceData(const char* tablePath, const char* name, uint16_t kind, const void* data, int32_t length) {
  if (!data || length <= 0) return 0;
  return changeDictionary(tablePath,
                          [&](HFILE dic) { return BdnReplaceData(dic, name, kind, data, length) != 0; });
}

int dicxIsName(const char* tablePath, const char* name, uint16_t kind) {
  return onDictionary(tablePath, 0, 0, [&](HFILE dic) { return dicIsName(dic, name, kind); });
}

int dicxGetStoredData(const char* tablePath, const char* name, uint16_t kind, cData& out, bool& stored) {
  out.free_mem();
  // Whether the item is there is asked quietly; reading it, once found, is
  // not. A missing dictionary simply does not open: asking first whether
  // it exists would look for it on the disk twice for every item read.
  qoErrorStop();
  cDicReader dic(tablePath, false);
  const void* directory = dic.directory();
  int32_t offset = 0;
  stored = directory && dicGetOffset(directory, name, kind, &offset);
  qoErrorStart();
  int ok = 1;
  if (stored) {
    ok = BdReadData(dic.file(), offset, out);
    if (!ok) errSetMsg(kMsgNoDataFound, QO_ERRNO_NO_ENTRY);
  }
  return ok;
}

int dicSetBeforeSaveRec(const char* p, const char* text, int length) {
  return replaceText(p, DIC_NAME_BEFORE_SAVE, DIC_BEFORE_SAVE, text, length);
}
int dicSetAfterSaveRec(const char* p, const char* text, int length) {
  return replaceText(p, DIC_NAME_AFTER_SAVE, DIC_AFTER_SAVE, text, length);
}
int dicSetAfterDelRec(const char* p, const char* text, int length) {
  return replaceText(p, DIC_NAME_AFTER_DELETE, DIC_AFTER_DELETE, text, length);
}
int dicSetAfterUndelRec(const char* p, const char* text, int length) {
  return replaceText(p, DIC_NAME_AFTER_UNDELETE, DIC_AFTER_UNDELETE, text, length);
}
int dicSetDefVal(const char* p, const char* text, int length) {
  return replaceText(p, DIC_NAME_DEFVALS, DIC_DEFVALS, text, length);
}

int dicSetFld(const char* tablePath, const char* name, const char* text, uint16_t kind) {
  return replaceText(tablePath, name, kind, text, text ? static_cast<int>(strlen(text)) : 0);
}
int dicSetProc(const char* tablePath, const char* name, const char* text) {
  return dicSetFld(tablePath, name, text, DIC_PROC);
}
int dicSetCond(const char* tablePath, const char* name, const char* text) {
  return dicSetFld(tablePath, name, text, DIC_COND);
}

int dicxGetUserList(const char* tablePath, cData& out) {
  return dicxGetData(tablePath, DIC_NAME_USERLIST, DIC_USERLIST, out);
}

int dicxSetUserList(const char* tablePath, const void* data, int length) {
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  if (!data || length < 2 || static_cast<int16_t>(bytes[0] | (bytes[1] << 8)) <= 0)
    return dicxDeleteData(tablePath, DIC_NAME_USERLIST, DIC_USERLIST);
  return dicxReplaceData(tablePath, DIC_NAME_USERLIST, DIC_USERLIST, data, length);
}
}

int dicGetText(const char* tablePath, const char* name, uint16_t kind, cString& out) {
  cData data;
  if (!dicxGetData(tablePath, name, kind, data)) {
    out.setBlank();
    return 0;
  }
  out = data.dataptr();
  return 1;
}

int dicGetBeforeSaveRec(const char* p, cString& out) { return dicGetText(p, DIC_NAME_BEFORE_SAVE, DIC_BEFORE_SAVE, out); }
int dicGetAfterSaveRec(const char* p, cString& out) { return dicGetText(p, DIC_NAME_AFTER_SAVE, DIC_AFTER_SAVE, out); }
int dicGetAfterDelRec(const char* p, cString& out) { return dicGetText(p, DIC_NAME_AFTER_DELETE, DIC_AFTER_DELETE, out); }
int dicGetAfterUndelRec(const char* p, cString& out) {
  return dicGetText(p, DIC_NAME_AFTER_UNDELETE, DIC_AFTER_UNDELETE, out);
}
int dicGetDefVal(const char* p, cString& out) { return dicGetText(p, DIC_NAME_DEFVALS, DIC_DEFVALS, out); }
int dicGetFld(const char* p, const char* name, uint16_t kind, cString& out) { return dicGetText(p, name, kind, out); }
int dicGetProc(const char* p, const char* name, cString& out) { return dicGetText(p, name, DIC_PROC, out); }
int dicGetCond(const char* p, const char* name, cString& out) { return dicGetText(p, name, DIC_COND, out); }

int dicGetCompiled(const char* tablePath, uint16_t kind, const char* name, cBuffer& out) {
  out.free_mem();
  if (kind != DIC_COMPILED) return 0;
  cData data;
  if (!dicxGetData(tablePath, name, kind, data)) return 0;
  if (!out.alloc(data.size())) return 0;
  out.copy(data.dataptr(), data.size());
  return 1;
}

int dicSetCompiled(const char* tablePath, uint16_t kind, const char* name, const cBuffer& code) {
  if (kind != DIC_COMPILED) {
    qoErrorSetMsg(kMsgTheSpecifiedTypeIsNotSupported);
    qoErrorSetTask(kMsgTaskDicSetCompiled);
    return 0;
  }
  if (code.size() <= 0) return dicxDeleteData(tablePath, name, kind);
  return dicxReplaceData(tablePath, name, kind, static_cast<const char*>(code), code.size());
}

int dicWhereByViewKind(int viewKind, int hasBaseTable, const char* name, cString& out) {
  if (name && (name[0] == 'F' || name[0] == 'T') && name[1] == ':') {
    out = name + 2;
    return name[0] == 'T';
  }
  out = name;
  if ((viewKind == 3 || viewKind == 7) && !hasBaseTable) return 0;
  return 1;
}
