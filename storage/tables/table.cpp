// Exercised by tests/storage/tables/table_create_test.cpp.
#include "storage/tables/table.h"

#include <cstring>

#include "core/data_block.h"
#include "core/error_state.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/str_functions.h"
#include "core/value_arrays.h"
#include "core/value_type.h"
#include "services/app_info.h"
#include "storage/dictionary/dic_info.h"
#include "storage/dictionary/dictionary.h"
#include "storage/files/block_store.h"
#include "storage/files/positioned_io.h"
#include "storage/tables/field_descriptor.h"
#include "storage/tables/kept_table_files.h"
#include "storage/tables/relations.h"
#include "storage/tables/server_tables.h"
#include "storage/tables/table_batch_state.h"
#include "storage/tables/table_growth.h"
#include "storage/tables/table_users.h"

namespace {

// Opens a table file, keeps its header and field descriptors in memory and answers questions about
// its fields. _OpenStructure reads the header, then the descriptors, whose number and size follow
// from it, and then the field texts, which are matched to the fields by name. Changes go into the
// descriptors in memory and through _WriteFld to the file. close brings the object back to its
// empty state; a new open, a failed open and the destructor all pass through it.
int failStructure(const char* path) {
  qoErrorSetMsg(kMsgBadFileStructure);
  qoErrorSetFile(path);
  return 0;
}

bool stampIsEmpty(const char* stamp) { return stamp[0] == 0; }

}  // namespace

// Checks everything on a local copy and takes it into header at the very end, so a refused file
// leaves header and fileRecords untouched. Mode 0x0004 leaves out the check of the positions.
int cTable::_ReadHeader(uint16_t mode) {
  unsigned char bytes[TABLE_HEADER_SIZE];
  if (!qoio::readAt(file, 0, bytes, TABLE_HEADER_SIZE)) return failStructure(pathName);
  TABLEHEADER h;
  tableHeaderDecode(bytes, h);
  if (!tableHeaderHasTag(bytes) || h.version < TABLE_VERSION_300) return failStructure(pathName);
  if (h.version > TABLE_VERSION) {
    qoErrorSetMsg(kMsgNewerTableVersion);
    qoErrorSetFile(pathName);
    return 0;
  }
  // The limits on fieldCount bound the buffer _ReadFldAll takes, and recordSize must not be 0
  // because the check of the record count divides by it.
  if (h.recordCount < 0 || h.fieldCount < 1 || h.fieldCount > TABLE_MAX_FIELDS || h.recordSize == 0)
    return failStructure(pathName);
  char stamp[TABLE_STAMP_SIZE + 1];
  // The stamp may fill its whole array in the header, so it gets a NUL of its own before it is
  // compared as a string.
  std::memcpy(stamp, h.projectStamp, TABLE_STAMP_SIZE);
  stamp[TABLE_STAMP_SIZE] = 0;
  // A table without a stamp opens in every project.
  if (!stampIsEmpty(stamp) && !strIsEqual(stamp, qoApp()->projectStamp())) {
    qoErrorSetMsg(kMsgTableOfOtherProject);
    qoErrorSetFile(pathName);
    return 0;
  }
  if (!(mode & 0x0004)) {
    // Older files leave the two positions 0: they follow from the data start
    // (worked out wide, whatever the file holds there).
    int64_t security = h.securityPos ? h.securityPos : static_cast<int64_t>(h.dataStart) - TABLE_SECURITY_SIZE;
    int64_t counter = h.userCounterPos ? h.userCounterPos : security + TABLE_USER_COUNTER_OFFSET;
    // The header must name exactly the places that its field count and version lead to, because
    // the descriptors are found by calculation and not by a stored position.
    if (h.dataStart != tableDataStart(h.fieldCount, h.version) ||
        security != tableSecurityPos(h.fieldCount, h.version) ||
        counter != tableUserCounterPos(h.fieldCount, h.version))
      return failStructure(pathName);
  }
  // Records are written before the count that takes them in, so the records
  // counted are all in the file; a larger count would size the logical
  // index and the walks over records by nothing that is there. A
  // server-linked table keeps its records elsewhere.
  if (!(h.fileStyle & FILESTYLE_SERVER)) {
    int64_t room = qoGetFileLength(file) - static_cast<int64_t>(h.dataStart);
    // With a data start of 1000, records of 100 bytes and a file of 1250 bytes, room is 250 and
    // two records fit, so a count of 3 is refused. Dividing room avoids a product that could
    // overflow.
    if (h.recordCount > 0 && (h.dataStart < 0 || h.recordCount > (room > 0 ? room / h.recordSize : 0)))
      return failStructure(pathName);
  }
  header = h;
  fileRecords = h.recordCount;
  return 1;
}

// Needs header to be read already. All descriptors come in with one read and are decoded in order;
// on a failed read or a bad field the list is left empty, not half filled.
int cTable::_ReadFldAll() {
  fields.removeAll();
  largestFieldSize = 0;
  int size = tableDescriptorSize(header.version);
  int count = header.fieldCount;
  unsigned char* bytes = static_cast<unsigned char*>(qo_malloc(static_cast<unsigned>(count * size)));
  if (!bytes) return qoErrorSetMsg(kMsgOutOfMemory);
  bool ok = qoio::readAt(file, fldDescPos(0, header.version), bytes, count * size);
  for (int i = 0; ok && i < count; ++i) {
    cFld* field = fields.append();
    if (!field) {
      ok = false;
      break;
    }
    fldDescDecode(bytes + i * size, header.version, *field);
    // A field must lie inside the record, or every reader would run past it.
    if (field->offset + field->size > header.recordSize) ok = false;
    if (field->size > largestFieldSize) largestFieldSize = field->size;
  }
  qo_free(bytes);
  if (!ok) {
    fields.removeAll();
    return failStructure(pathName);
  }
  return 1;
}

int cTable::_WriteFld(const cFld* field, int i) {
  // Cleared with each descriptor written, so that it does not outlast the descriptors it was kept
  // under.
  if (batchState) batchState->newRecord.clear();
  unsigned char bytes[FLDDESC_SIZE];
  fldDescEncode(*field, header.version, bytes);
  // Writes only the descriptor size of this file's version, which can differ from the buffer's
  // size; more bytes would run into the next descriptor.
  return qoio::writeAt(file, fldDescPos(i, header.version), bytes, tableDescriptorSize(header.version));
}

int cTable::_WriteFldAll() { return _WriteFldAll(fields); }

// The descriptors are on the disk when the change returns: the indexes and
// relations built on them next must not outlive them.
int cTable::_WriteFldAll(const cFldList& list) {
  for (int i = 0; i < list.count(); ++i)
    if (!_WriteFld(list.item(i), i)) return 0;
  return qoio::flushFile(file);
}

int cTable::_ReadFldTextAll() {
  qoErrorStop();
  cDicReader dic(pathName);
  qoErrorStart();
  // The dictionary is optional: a table opens without its field texts when there is none to read.
  if (!dic.file()) return 1;
  // Blanks every text first, so a kind that has no entry in the dictionary does not keep an older
  // text.
  for (int i = 0; i < fields.count(); ++i) {
    cFld* f = fields.item(i);
    for (uint16_t kind = DIC_FLD_AFTER_UPDATE; kind <= DIC_FLD_CLICK_PROC; ++kind) f->textOfKind(kind)->setBlank();
  }
  cDicInfo entries;
  entries.pick(dic.directory(), DIC_ANY_KIND);
  for (int e = 0; e < entries.count(); ++e) {
    const DICINFO* entry = entries.item(e);
    if (entry->kind < DIC_FLD_AFTER_UPDATE || entry->kind > DIC_FLD_CLICK_PROC) continue;
    // An entry may name a field the table does not have. fldNo then sets an error, which must not
    // surface here, and the entry is passed over.
    qoErrorStop();
    int i = fldNo(entry->name);
    cData data;
    bool read = i >= 0 && BdReadData(dic.file(), entry->offset, data);
    qoErrorStart();
    if (read) *fields.item(i)->textOfKind(entry->kind) = data.dataptr();
  }
  return 1;
}

// The bits of which choose what is taken over: 0x01 name, 0x02 width, 0x04 decimals, 0x08 format,
// 0x10 flags. Type, size and offset of the fields stay as they are, so the stored records still
// fit their descriptors.
int cTable::changeFldAttr(const cFldList& list, unsigned which) {
  if (!which) return 1;
  // Fields are matched by position, not by name, so both lists must have the same length and
  // order.
  if (list.count() != fields.count()) return qoErrorSetMsg(kMsgBadFieldNumber);
  for (int i = 0; i < fields.count(); ++i) {
    cFld* f = fields.item(i);
    const cFld* from = list.item(i);
    if (which & 0x01) f->name = from->name;
    if (which & 0x02) {
      cType type(from->type);
      // The width is worked out from the given field's type and not copied: text of size 20 gets
      // 20, another known type its display size, an unknown type 0.
      f->width = from->type == TYPE_STR ? from->size : (type.index() >= 0 ? type.dispSize() : 0);
    }
    if (which & 0x04) f->decimals = from->decimals;
    if (which & 0x08) f->format = from->format;
    if (which & 0x10) f->flags = from->flags;
  }
  return _WriteFldAll();
}

// path must not point into this object's own pathName, which close clears before path is used.
// Mode 0x0001 leaves out the field texts; the mode also goes on to _ReadHeader.
int cTable::_OpenStructure(const char* path, uint16_t mode) {
  close();
  int ok = qoIsFile(path);
  if (ok) {
    file = qoOpenFile(path);
    ok = file && IsTableFile(file);
  }
  if (ok) {
    // Set before the header is read, because the reading steps name the file in their errors and
    // find the dictionary by it.
    pathName = path;
    char dirPart[QO_MAX_PATH];
    dirPart[0] = 0;
    qoSplitPath(dirPart, path, 2);
    folder = dirPart;
    readOnly = qoGetDriveType(path) == DRIVE_CDROM;
    ok = _ReadHeader(mode) && _ReadFldAll();
  }
  if (ok && !(mode & 0x0001)) ok = _ReadFldTextAll();
  if (ok) return 1;
  // Clears pathName along with everything read so far, which is why the error gets its file from
  // path.
  close();
  qoErrorSetFile(path);
  qoErrorSetTask(kMsgTaskOpenTable);
  return 0;
}

cTable::~cTable() {
  close();
  // The parts go only after close, which still calls tableClosing on them.
  for (cTablePart*& p : parts) {
    delete p;
    p = nullptr;
  }
}

// The order matters: the batch is ended and the growth cut while the file and header are still in
// place, and the fields and names are cleared last. It also runs on a table that is not open, so
// the file and the server link are tested before use.
void cTable::close() {
  // What a batch still holds is written before the file goes.
  if (batchState && batchState->endOnClose) batchState->endOnClose(this);
  tableCutGrowth(this);
  noteChange();
  qoErrorStop();
  logicalOrder.siDestroy();
  if (serverLink) serverTables().close(serverLink);
  serverLink = nullptr;
  relations().drop(this);
  // The parts let go of what they keep of the file (parent tables
  // opened on its behalf close now).
  for (cTablePart* p : parts)
    if (p) p->tableClosing();
  if (file) {
    // The user count is lowered in the file itself, so this comes before the handle is closed. A
    // read-only table is left out, as it cannot be written.
    if (userCounted && !readOnly) tableChangeUsers(file, -1);
    qoCloseFile(file);
    // Needs pathName, which is cleared further down.
    closeKeptTableFiles(pathName);
  }
  qoErrorStart();
  file = nullptr;
  userCounted = userCountFlushed = false;
  rights = 0;
  currentRecord = 0;
  busyState = 0;
  childView = 0;
  header = TABLEHEADER{};
  fields.removeAll();
  pathName = "";
  folder.setBlank();
  readOnly = 0;
  largestFieldSize = 0;
  fileRecords = 0;
}

// Sets the error itself, so the methods that call it only have to return their failure value. It
// tests the loaded list as well as fldCount, because fields is what they index.
int cTable::fldIsValid(int i) const {
  if (i >= 0 && i < fldCount() && i < fields.count()) return 1;
  qoErrorSetMsg(kMsgBadFieldNumber);
  return 0;
}

cFld* cTable::getFld(int i) const { return fldIsValid(i) ? fields.item(i) : nullptr; }

int cTable::fldName(int i, cString& out) const {
  if (!fldIsValid(i)) return 0;
  out = fields.item(i)->name;
  return 1;
}

uint16_t cTable::fldType(int i) const { return fldIsValid(i) ? fields.item(i)->type : 0; }

uint16_t cTable::fldFormat(int i) const { return fldIsValid(i) ? fields.item(i)->format : 0; }

// Failure is -1, since 0 is the number of the first field. The error names both the field and the
// table file.
int cTable::fldNo(const char* name) const {
  if (!name) {
    qoErrorSetMsg(kMsgNoFieldNameInGetFldNo);
    return -1;
  }
  for (int i = 0; i < fields.count(); ++i)
    if (fields.item(i)->name.equals(name)) return i;
  qoErrorSetMsg(kMsgBadFieldName);
  qoErrorSetFldName(name);
  qoErrorSetFile(pathName);
  return -1;
}

int cTable::fldIsNumeric(int i) const {
  uint16_t t = fldType(i);
  return t == TYPE_SHORT || t == TYPE_INT || t == TYPE_DOUBLE || t == TYPE_BIGINT;
}

int cTable::fldBlobCount() const {
  int n = 0;
  for (int i = 0; i < fields.count(); ++i) {
    uint16_t t = fields.item(i)->type;
    if (t == TYPE_TEXT || t == TYPE_IMAGE) ++n;
  }
  return n;
}

// When a field cannot be added, out keeps the ones copied so far, so its contents count only after
// a result of 1.
int cTable::fldList(cFldList& out, int withTexts) const {
  out.removeAll();
  for (int i = 0; i < fields.count(); ++i) {
    cFld* copy = out.append();
    if (!copy) return 0;
    copy->set(*fields.item(i), withTexts);
  }
  return 1;
}

int cTable::fldComment(int i, char* buffer, int size) const {
  if (!buffer) return qoErrorSetMsg(kMsgNoBuffer);
  if (!fldIsValid(i) || size <= 0) return 0;
  const cString& comment = fields.item(i)->comment;
  // Leaves one byte for the NUL and cuts at a character boundary, so no character is split: with
  // size 11 at most 10 bytes of the comment are copied.
  int n = strCharBoundary(comment, comment.length(), size - 1);
  if (n) std::memcpy(buffer, comment.data(), n);
  buffer[n] = 0;
  return 1;
}

uint16_t cTable::fldFlag(int i) const { return fldIsValid(i) ? fields.item(i)->flags : 0; }

int cTable::fldSetFlag(int i, uint16_t flags) {
  if (!fldIsValid(i)) return 0;
  fields.item(i)->flags = flags;
  // Gives 1 only when the descriptor is written and flushed; the flags in memory have changed by
  // then.
  return _WriteFld(fields.item(i), i) && qoio::flushFile(file);
}

// One bit of the mask is enough, and a field counts once however many of them it has.
int cTable::fldFlagCount(uint16_t mask) const {
  int n = 0;
  for (int i = 0; i < fields.count(); ++i)
    if (fields.item(i)->flags & mask) ++n;
  return n;
}

int cTable::fldIsPrimary(int i) const { return (fldFlag(i) & FLD_PRIMARY) != 0; }

int cTable::primeFldArr(cArrayInt& out) const {
  // The numbers are added behind what out already holds, so success is measured against the count
  // at the start. With two entries there before and key fields 0 and 3, out ends with four.
  int before = out.count();
  for (int i = 0; i < fields.count(); ++i)
    if (fields.item(i)->flags & FLD_PRIMARY) out.append(i);
  if (out.count() > before) return 1;
  qoErrorSetMsg(kMsgNoPrimaryKey);
  qoErrorSetFile(pathName);
  return 0;
}

int cTable::fldIsForeign(int i) const { return (fldFlag(i) & FLD_LINK) != 0; }

// Sets an error when the flag is missing, unlike fldIsPrimary and fldIsForeign, so it suits a
// demand for an index field better than a mere question.
int cTable::fldIsIndex(int i) const {
  if (fldFlag(i) & FLD_INDEX) return 1;
  qoErrorSetMsg(kMsgNotAnIndexField);
  return 0;
}

int cTable::conditional(const char* name, cString& out) const {
  if (!dicGetCond(pathName, name, out)) return 0;
  // A condition that is found but blank is a failure too, so a result of 1 means out has text in
  // it.
  if (out.isBlank()) return qoErrorSetMsg(kMsgEmptyCondition);
  return 1;
}

int cTable::setConditional(const char* name, const char* text) const {
  // Null or empty text removes the condition, and the result is 1 even if there was none to
  // remove.
  if (!text || !text[0]) {
    dicxDeleteData(pathName, name, DIC_COND);
    return 1;
  }
  return dicxReplaceData(pathName, name, DIC_COND, text, static_cast<int32_t>(std::strlen(text)));
}

// out may be null when only the number is wanted; otherwise the field numbers are added in
// ascending order behind its contents.
int listIndexedFields(const cTable* table, cArrayInt* out) {
  int n = 0;
  for (int i = 0; i < table->fldCount(); ++i) {
    if (!(table->fldFlag(i) & FLD_INDEX)) continue;
    if (out) out->append(i);
    ++n;
  }
  return n;
}

// 1 means a bad number was found and the error is set, so the result reads the other way round
// from most checks here. An empty list gives 0.
int fldArrHasInvalid(const cTable* table, const cArrayInt& numbers) {
  for (int k = 0; k < numbers.count(); ++k) {
    int i = numbers[k];
    if (i < 0 || i >= table->fldCount()) {
      qoErrorSetMsg(kMsgBadFieldNumber);
      return 1;
    }
  }
  return 0;
}

extern "C" {

// Hands the table back so that the call can stand as a condition; it tests only for null, not
// whether the table is open.
cTable* checkTableHandle(cTable* table) {
  if (!table) qoErrorSetMsg(kMsgNoTableHandle);
  return table;
}

int IsTableFile(HFILE file) {
  unsigned char tag[2] = {0, 0};
  // Errors of the read are held back, so a file too short for the tag gives the same message as
  // one with a wrong tag. The version is left to _ReadHeader.
  qoErrorStop();
  bool read = qoio::readAt(file, 0, tag, 2);
  qoErrorStart();
  if (read && tableHeaderHasTag(tag)) return 1;
  return qoErrorSetMsg(kMsgBadFileStructure);
}

long dbGetSize(cTable* table, long count) {
  if (!checkTableHandle(table)) return 0;
  const TABLEHEADER& h = table->headerCopy();
  // Worked out from the header and the given count, not from the file's length: a data start of
  // 1000 and 5 records of 100 bytes give 1500.
  return h.dataStart + count * static_cast<long>(h.recordSize);
}

int dbGetDataOffset(cTable* table, long* offset) {
  if (!checkTableHandle(table)) return 0;
  // offset may be null; the call then only checks the handle.
  if (offset) *offset = table->headerCopy().dataStart;
  return 1;
}
}
