// A table's records into the sheet "Sheet1" of a new workbook: the header
// of field names and column types, every record as a row in memory, then
// the sheet made and its rows inserted, and the workbook written.
// Exercised by tests/exchange/spreadsheet_export_test.cpp.
#include <cstdio>
#include <string>
#include <vector>

#include "core/error_state.h"
#include "core/messages.h"
#include "exchange/export_columns.h"
#include "exchange/export_request.h"
#include "exchange/export_run.h"
#include "exchange/spreadsheet.h"
#include "exchange/spreadsheet_functions.h"
#include "services/message_boxes.h"
#include "services/progress.h"
#include "storage/tables/field.h"
#include "storage/tables/table.h"
#include "storage/tables/table_helpers.h"

namespace {

constexpr char kSheetName[] = "Sheet1";

std::string joined(const std::vector<std::string>& items) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) out.push_back('\x01');
    out += items[i];
  }
  return out;
}

bool fillSheet(cTable* table, const cExport& request, cSpreadSheet* sheet, cExportRun& run) {
  std::vector<const cFld*> fields = exportFields(*table, request.fields);
  std::vector<std::string> names;
  std::vector<std::string> types;
  for (const cFld* field : fields) {
    names.emplace_back(static_cast<const char*>(field->name));
    types.emplace_back(sheetColumnType(*field));
  }
  if (!xlsSetHeader(sheet, joined(names).c_str(), joined(types).c_str(), 0)) return false;
  const long count = request.lastRecord - request.firstRecord + 1;
  const int64_t total = 5 * static_cast<int64_t>(count > 0 ? count : 1);
  int batch = 0;
  _GetBufferSize(&batch, table->recSize());
  std::vector<std::string> values;
  int ok = run.eachBatch(request.firstRecord, request.lastRecord, batch, total, 0, [&](const char* records, long n, long) {
    for (long r = 0; r < n; ++r) {
      const char* record = table->recPtr(const_cast<char*>(records), r);
      values.clear();
      for (const cFld* field : fields) values.push_back(sheetValue(*field, record));
      if (!xlsAddRow(sheet, joined(values).c_str(), 0)) return 0;
    }
    return 1;
  });
  if (!ok) return false;
  if (!xlsCreateSheet(sheet)) return false;
  for (long i = 0; i < count; ++i) {
    if (!xlsInsertRow(sheet, static_cast<int>(i))) return false;
    if (run.progress()) paintProgress(run.progress(), total, count + 4 * static_cast<int64_t>(i));
  }
  return sheet->endWrite();
}

}  // namespace

bool toExcel(cTable* table, cExport& request) {
  cExportRun run(table);
  if (request.fileName.isBlank()) {
    MbOK(nullptr, kMsgExportNoTarget);
    return false;
  }
  if (!run.checkRange(request)) return false;
  if (request.fields.count() == 0)
    for (int i = 0; i < table->fldCount(); ++i) request.fields.append(i);
  // A sheet holds the header and at most 65535 records: refused before
  // any record is read.
  if (request.lastRecord - request.firstRecord + 2 > qoplat::kXlsMaxRows) {
    qoErrorSetMsg(kMsgSheetTooManyRows);
    return false;
  }
  cSpreadSheet* sheet = xlsNewWriter(request.fileName, kSheetName);
  // Reading a workbook that does not exist yet fails; that is no error here.
  sheet->clearError();
  if (request.placedByCaller) sheet->placedByCaller();
  bool ok = fillSheet(table, request, sheet, run);
  if (!ok) {
    std::string text = sheet->errorText();
    if (text.empty() && !sheet->isWorkbook()) {
      cString name = static_cast<const char*>(request.fileName);
      std::vector<char> out(sizeof kMsgSheetNotWorkbook + static_cast<size_t>(name.length()));
      std::snprintf(out.data(), out.size(), kMsgSheetNotWorkbook, static_cast<const char*>(name));
      text = out.data();
    }
    // A failed record read has left its own message.
    if (!text.empty()) qoErrorSetMsg(text.c_str());
  }
  xlsFree(sheet);
  return ok;
}
