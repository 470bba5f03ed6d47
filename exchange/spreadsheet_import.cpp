// A sheet (or a delimited text read as one) into a new table: one text
// field per column, named by the header row and as wide as its longest
// value. The table is made and filled under a temporary name beside the
// target and takes the target's name only when complete.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/error_state.h"
#include "core/file_name.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/value_arrays.h"
#include "core/value_type.h"
#include "exchange/import_converters.h"
#include "exchange/import_frame.h"
#include "exchange/spreadsheet_functions.h"
#include "exchange/user_cancel.h"
#include "services/message_boxes.h"
#include "storage/files/positioned_io.h"
#include "storage/records/table_records.h"
#include "storage/tables/field.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"

namespace {

// The reader of one pass over the sheet, freed with it.
class cSheetPass {
 public:
  cSheetPass(const char* file, const char* sheet) : reader(xlsOpenReader(file, sheet)) {}
  ~cSheetPass() {
    if (reader) xlsFree(reader);
  }
  cSheetPass(const cSheetPass&) = delete;
  cSheetPass& operator=(const cSheetPass&) = delete;
  cSpreadSheet* reader;
};

// The next row's values (an empty one is null in the array); false after
// the last.
bool nextRow(cSpreadSheet* reader, cArrayStr& values, int count) {
  values.removeAll();
  return xlsNextRow(reader, values, count) != 0;
}

const char* valueAt(const cArrayStr& values, int i) { return values[i] ? values[i] : ""; }

struct SheetColumns {
  cArrayStr names;
  std::vector<int> widths;
  int rows = 0;
};

int measureColumns(const char* file, const char* sheet, SheetColumns& columns, cImportProgress& progress) {
  cSheetPass pass(file, sheet);
  if (!pass.reader) return 0;
  int count = xlsColumnCount(pass.reader);
  if (count <= 0) {
    cString text = kMsgImportSheetNoColumns;
    text << file;
    qoErrorSetMsg(text);
    return 0;
  }
  xlsHeaderNames(pass.reader, columns.names);
  columns.rows = xlsRowCount(pass.reader);
  columns.widths.assign(static_cast<size_t>(count), 1);
  cArrayStr values;
  cUserCancelTest cancel;
  int read = 0;
  while (nextRow(pass.reader, values, count)) {
    if (read++ > 0) {
      for (int i = 0; i < count && i < values.count(); ++i)
        columns.widths[static_cast<size_t>(i)] =
            std::max(columns.widths[static_cast<size_t>(i)], static_cast<int>(std::strlen(valueAt(values, i))));
    }
    progress.show(2 * static_cast<int64_t>(columns.rows), read);
    if (cancel.asked()) return 0;
  }
  return 1;
}

int fillTable(const char* file, const char* sheet, const char* path, const SheetColumns& columns,
              cImportProgress& progress) {
  cTable table;
  if (!table.open(path)) return 0;
  std::vector<char> record(static_cast<size_t>(table.recSize()) + 1);
  cSheetPass pass(file, sheet);
  if (!pass.reader) return 0;
  int count = static_cast<int>(columns.widths.size());
  cArrayStr values;
  nextRow(pass.reader, values, count);
  cUserCancelTest cancel;
  long n = 0;
  while (nextRow(pass.reader, values, count)) {
    std::fill(record.begin(), record.end(), 0);
    for (int i = 0; i < count && i < values.count(); ++i) {
      const cFld* f = table.getFld(i);
      size_t length = std::min(std::strlen(valueAt(values, i)), static_cast<size_t>(f->size));
      std::memcpy(record.data() + f->offset, valueAt(values, i), length);
    }
    if (!table.records().recWriteP(record.data(), n, 1)) return 0;
    ++n;
    progress.show(2 * static_cast<int64_t>(columns.rows), n + columns.rows + 1);
    if (cancel.asked()) return 0;
  }
  // The records and their count reach the disk before the table takes the
  // target's name: a power cut after the import returned must not leave
  // the name on a table without them.
  return table.setFileEntries(n) && qoio::flushFile(table.fileHandle());
}

int makeTable(const char* path, const SheetColumns& columns) {
  cFldList list;
  for (size_t i = 0; i < columns.widths.size(); ++i) {
    cFld* f = list.append();
    const char* name = columns.names[static_cast<int>(i)];
    f->setName(name ? name : "");
    f->type = TYPE_STR;
    f->width = static_cast<uint16_t>(std::min(std::max(columns.widths[i] + 1, 2), 65535));
  }
  int bad = -1;
  return cTableName(path).createTableEx(list, CREATE_NO_FOLDER_SYNC, 0, nullptr, &bad);
}

// The temporary table and its side files.
void dropTemporaryTable(const char* path) {
  qoErrorStop();
  cTableName(path).kill();
  if (qoIsFile(path)) qoDeleteFile(path);
  qoErrorStart();
}

int importSheet(const char* file, const char* sheet, const char* target) {
  cImportProgress progress;
  if (qoIsFile(target)) {
    qoErrorSetMsg(kMsgTableNameTaken);
    qoErrorSetFile(target);
    return 0;
  }
  SheetColumns columns;
  if (!measureColumns(file, sheet, columns, progress)) return 0;
  cString folder = cFileName(target).getDir();
  char temporary[QO_MAX_PATH] = {};
  _GetTempFileName(temporary, folder.hasContent() ? folder.data() : ".", ".YB");
  if (!makeTable(temporary, columns)) return 0;
  if (!fillTable(file, sheet, temporary, columns, progress)) {
    dropTemporaryTable(temporary);
    return 0;
  }
  // The rename makes the table's names durable under the target's name.
  if (!cTableName(temporary).rename(target)) {
    // The user knows the table by the name they gave, not the passing one.
    qoErrorSetFile(target);
    dropTemporaryTable(temporary);
    return 0;
  }
  return 1;
}

}  // namespace

unsigned char dbConvEXCEL_YB(const char* fileName, const char* sheetName, const char* tableName) {
  if (!fileName || !qoIsFile(fileName)) {
    qoErrorClear();
    cString text = kMsgImportSheetFileMissing;
    text << (fileName ? fileName : "");
    MbError(nullptr, text);
    return 0;
  }
  if (importSheet(fileName, sheetName ? sheetName : "", tableName ? tableName : "")) return 1;
  qoErrorShow(nullptr);
  return 0;
}
