// The table dictionary: the block store beside a table (extension DIC) that
// keeps the table's named definitions, each an item of the store's
// directory with a name and a kind (storage/dictionary/dictionary_kinds.h). Every
// function takes the table's path, opens the dictionary for the one call
// and closes it again; a call that changed it returns once the change is
// on the disk.
#pragma once

#include <cstdint>

#include "core/cstring.h"
#include "platform/files/file_api.h"
#include "storage/dictionary/dictionary_kinds.h"

class cData;
class cBuffer;

extern "C" {
HFILE dicOpen(const char* tablePath, int forWrite, int create);
int dicxGetData(const char* tablePath, const char* name, uint16_t kind, cData& out);
int dicxDeleteData(const char* tablePath, const char* name, uint16_t kind);
int dicxNewData(const char* tablePath, const char* name, uint16_t kind, const void* data, int32_t length);
// Puts the data in the place of the item, or adds it: whenever the writing
// stops, the dictionary holds the old item or the new one, never neither
// (BdnReplaceData). False without a message for missing data or a length
// of 0 or less.
int dicxReplaceData(const char* tablePath, const char* name, uint16_t kind, const void* data, int32_t length);
int dicxIsName(const char* tablePath, const char* name, uint16_t kind);
// Reads an item that may be missing, with the dictionary opened once:
// stored tells whether the table's dictionary holds the item (false for a
// table without one, or one that cannot be opened or read). 0 only when a
// stored item cannot be read (the message in the error state).
int dicxGetStoredData(const char* tablePath, const char* name, uint16_t kind, cData& out, bool& stored);
int dicxOptimize(const char* tablePath);

int dicSetBeforeSaveRec(const char* tablePath, const char* text, int length);
int dicSetAfterSaveRec(const char* tablePath, const char* text, int length);
int dicSetAfterDelRec(const char* tablePath, const char* text, int length);
int dicSetAfterUndelRec(const char* tablePath, const char* text, int length);
int dicSetDefVal(const char* tablePath, const char* text, int length);
int dicSetFld(const char* tablePath, const char* name, const char* text, uint16_t kind);
int dicSetProc(const char* tablePath, const char* name, const char* text);
int dicSetCond(const char* tablePath, const char* name, const char* text);

int dicxGetUserList(const char* tablePath, cData& out);
int dicxSetUserList(const char* tablePath, const void* data, int length);
}

// The dictionary file of a table: its path with the extension DIC.
cString dicFileName(const char* tablePath);

// The table's dictionary read once for the span of one operation (a
// table's open): while one lives, this process's reads of that dictionary
// (cDicReader, dicxGetStoredData, dicxGetData) share one handle and one copy
// of its directory, and see it as it stood when first read, instead of
// opening the file and reading its directory again for each. A change of
// it by this process lets them go first; another process's change waits
// for the operation's end, as it waits for any reader. Nested ones of the
// same table share it.
class cDicReading {
 public:
  explicit cDicReading(const char* tablePath);
  ~cDicReading();
  cDicReading(const cDicReading&) = delete;
  cDicReading& operator=(const cDicReading&) = delete;

 private:
  cString file_;
};

// The table's dictionary opened for reading, with its directory: the one a
// cDicReading of the table holds, else opened for this reader and closed
// with it. file() is null for a table without a dictionary or one that
// does not open, with the message of dicOpen; lookFirst false opens it
// without asking first whether it is there (a quiet caller's way).
class cDicReader {
 public:
  explicit cDicReader(const char* tablePath, bool lookFirst = true);
  ~cDicReader();
  cDicReader(const cDicReader&) = delete;
  cDicReader& operator=(const cDicReader&) = delete;
  HFILE file() const { return file_; }
  // The store's directory, read once; null without one.
  const void* directory();

 private:
  HFILE file_ = nullptr;
  void* directory_ = nullptr;
  bool directoryRead_ = false;
  struct cHeldDictionary* held_ = nullptr;
};

int dicGetText(const char* tablePath, const char* name, uint16_t kind, cString& out);
int dicGetBeforeSaveRec(const char* tablePath, cString& out);
int dicGetAfterSaveRec(const char* tablePath, cString& out);
int dicGetAfterDelRec(const char* tablePath, cString& out);
int dicGetAfterUndelRec(const char* tablePath, cString& out);
int dicGetDefVal(const char* tablePath, cString& out);
int dicGetFld(const char* tablePath, const char* name, uint16_t kind, cString& out);
int dicGetProc(const char* tablePath, const char* name, cString& out);
int dicGetCond(const char* tablePath, const char* name, cString& out);

// Compiled code of a procedure (kind 96) as a byte block.
int dicGetCompiled(const char* tablePath, uint16_t kind, const char* name, cBuffer& out);
int dicSetCompiled(const char* tablePath, uint16_t kind, const char* name, const cBuffer& code);

// Where a named definition lives for a view of the given kind (0 without a
// view): "F:" the document (false), "T:" the table dictionary (true), the
// prefix removed; a bare name lives in the table dictionary except in a view
// of kind 3 (form) or 7 that has no base table.
int dicWhereByViewKind(int viewKind, int hasBaseTable, const char* name, cString& out);
