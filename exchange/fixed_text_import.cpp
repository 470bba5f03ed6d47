// Fixed-layout text: a layout of four lines (from a layout file or the
// text's own first lines), then one record per non-empty line.
#include <string>
#include <vector>

#include "core/error_state.h"
#include "core/file_name.h"
#include "core/files.h"
#include "core/messages.h"
#include "exchange/fixed_text_layout.h"
#include "exchange/import_converters.h"
#include "exchange/import_frame.h"
#include "exchange/import_lines.h"
#include "exchange/user_cancel.h"

namespace {

// The local buffer goes into the returned cString before it is lost, so the caller holds its own
// copy of the completed name.
cString completedName(const char* name, const char* extension) {
  char full[QO_MAX_PATH] = {};
  qoMakeFullName(full, name, nullptr, extension);
  return full;
}

// Takes exactly four lines as they come. An empty line counts as one of them, unlike among the
// records, where empty lines are skipped.
int readLayoutLines(cImportLines& lines, std::string (&layout)[4]) {
  for (std::string& line : layout) {
    const char* data;
    size_t length;
    if (!lines.next(data, length)) return qoErrorSetMsg(kMsgImportNoHeaderLines), 0;
    // The line is copied because data points into the reader's buffer, which the following call of
    // next may overwrite.
    line.assign(data, length);
  }
  return 1;
}

// The layout from its own file.
int readLayoutFile(const char* name, std::string (&layout)[4]) {
  HFILE file = qoOpenFileReadNoShare(name);
  if (!file) return 0;
  cImportLines lines(file, 0);
  int ok = readLayoutLines(lines, layout);
  qoCloseFile(file);
  return ok;
}

int convertText(HFILE text, const cString& layoutName, cImportTarget& target) {
  cImportProgress progress;
  cImportLines lines(text, 0);
  std::string layout[4];
  // Without a layout name the same reader supplies the layout, so the loop below goes on at the
  // fifth line. With a layout file the text's first line is already a record.
  if (!(layoutName.hasContent() ? readLayoutFile(layoutName, layout) : readLayoutLines(lines, layout))) return 0;
  std::vector<ImportField> fields;
  if (!parseFixedLayout(layout, fields)) return 0;
  int recordSize = layoutImportFields(fields);
  if (!recordSize) return 0;
  writeImportTable(target, fields, recordSize);
  std::vector<unsigned char> record(static_cast<size_t>(recordSize));
  int64_t total = qoGetFileLength(text);
  int32_t count = 0;
  cUserCancelTest cancel;
  const char* data;
  size_t length;
  while (lines.next(data, length)) {
    if (length == 0) continue;
    // fillFixedRecord leaves a field untouched when the line ends before it, so without this
    // clearing the previous record's values would show through.
    std::fill(record.begin(), record.end(), 0);
    fillFixedRecord(fields, data, length, record.data());
    target.write(record.data(), record.size());
    // The limit is tested before the increment, so the 32-bit count cannot overflow.
    if (target.failed() || count == INT32_MAX) return 0;
    ++count;
    progress.show(total, lines.position());
    if (cancel.asked()) return 0;
  }
  return finishImportTable(target, count) && target.commit();
}

}  // namespace

int dbConvTXT_YB(const char* tableName, const char* textName, const char* layoutName) {
  cString table = completedName(tableName, ".YB");
  cString textPath = completedName(textName, ".TXT");
  cString layout = layoutName && *layoutName ? completedName(layoutName, ".TXT") : cString();
  HFILE text = qoOpenFileReadNoShare(textPath);
  if (!text) {
    qoErrorSetTask(kMsgImportTask);
    return 0;
  }
  cImportTarget target;
  // create must come first, because hasRoomFor looks at the folder of the name it stores. Every
  // failing step skips the commit at the end of convertText, so no new table appears.
  int ok = target.create(table) && target.hasRoomFor(qoGetFileLength(text)) && convertText(text, layout, target);
  qoCloseFile(text);
  if (!ok) qoErrorSetTask(kMsgImportTask);
  return ok;
}
