// Writing the grid's records out as the files of other programs: a
// spreadsheet workbook, fixed-width text, comma-separated or delimited
// text, or a dBASE table, from the marked rows or all of them, every field
// or the chosen ones. A file the person agreed to replace stays as it was
// until its replacement is whole.
// Exercised by tests/tableview/grid_export_test.cpp.
#include <string>

#include "core/error_state.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/shell_open.h"
#include "exchange/export_request.h"
#include "services/message_boxes.h"
#include "shell/copy_to_file_dialogs.h"
#include "storage/tables/table.h"
#include "tableview/table_view.h"

namespace {

// Where a replacement is written before it takes the old file's place:
// the same folder and extension, so the same form of file is written.
std::string replacementBeside(const std::string& target) {
  size_t slash = target.find_last_of("\\/");
  size_t name = slash == std::string::npos ? 0 : slash + 1;
  return target.substr(0, name) + "~qo" + target.substr(name);
}

int writeExport(cTable* table, int kind, cExport& request) {
  switch (kind) {
    case COPYKIND_EXCEL: return toExcel(table, request) ? 1 : 0;
    case COPYKIND_TEXT: return toText(table, request);
    case COPYKIND_DBASE: return toDBF(table, request);
    default: return toTextDelimited(table, request);
  }
}

}  // namespace

int cTableView::exportRecords(const CopyFileSettings& settings, const int32_t* chosen) {
  cExport request;
  request.firstRecord = static_cast<int32_t>(selection.isRecSelected() ? selection.recSelFirst() : 0);
  request.lastRecord = static_cast<int32_t>(selection.isRecSelected() ? selection.recSelLast() : entries() - 1);
  for (int i = 0; i < settings.fieldCount; ++i) request.fields.append(chosen[i]);
  request.quoteChar = settings.quote;
  request.separator = settings.delimiter;
  request.withHeader = settings.withNames;
  const bool replacing = qoIsFile(settings.path) != 0;
  const std::string writing = replacing ? replacementBeside(settings.path) : std::string(settings.path);
  request.fileName = writing.c_str();
  // The replacement's name is flushed once, after it took the old file's.
  request.placedByCaller = replacing;
  int written = writeExport(table, settings.kind, request);
  if (replacing && written) written = qoPutWrittenInPlace(written, writing.c_str(), settings.path);
  if (!written) {
    qoErrorShow(hwnd);
    return 0;
  }
  if (settings.viewAfter) {
    if (!qoShellExec(settings.path, nullptr, QO_SHELL_OPEN)) qoErrorShow(hwnd);
  } else {
    MbOK(hwnd, kMsgGridExportMade);
  }
  return written;
}
