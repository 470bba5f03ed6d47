// Exercised by tests/exchange/import_text_builtin_test.cpp.
#include "exchange/import_builtins.h"

#include <string>

#include "core/error_state.h"
#include "core/file_name.h"
#include "core/files.h"
#include "exchange/import_converters.h"
#include "language/builtins/builtin_args.h"
#include "language/builtins/builtin_families.h"
#include "storage/rewrites/table_rewrites.h"
#include "storage/tables/table.h"

namespace {

constexpr int kDbImportTextNumber = 102;
constexpr int kImportExcelNumber = 103;

// The temporary table and the side files its opening may have made.
void deleteTemporaryTable(const char* path) {
  // The stop and start calls form a pair; keep any early return out from between them.
  qoErrorStop();
  for (const char* extension : {"DIC", "ED", "FX"}) {
    char side[QO_MAX_PATH] = {};
    qoChangeExtension(side, path, extension);
    if (qoIsFile(side)) qoDeleteFile(side);
  }
  qoDeleteFile(path);
  qoErrorStart();
}

void dbImportText(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  // Each text() takes the next argument, so these statements must stay in this order. Folded into
  // the call below, their order of evaluation would be unspecified.
  std::string table = a.text();
  std::string text = a.text();
  std::string layout = a.text();
  truth(r, importTextIntoTable(table.c_str(), text.c_str(), layout.c_str()));
}

// importExcel(table, spreadsheet file, sheet or separator): a new table of
// that name, relative names in the work folder.
void importExcel(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  std::string table = a.text();
  std::string file = a.text();
  std::string sheet = a.text();
  char tablePath[QO_MAX_PATH] = {};
  qoMakeFullName(tablePath, table.c_str(), nullptr, ".YB");
  char filePath[QO_MAX_PATH] = {};
  // No default extension here, since the source may be a workbook or a delimited text.
  qoMakeFullName(filePath, file.c_str(), nullptr, nullptr);
  truth(r, dbConvEXCEL_YB(filePath, sheet.c_str(), tablePath) == 1);
}

}  // namespace

bool importTextIntoTable(const char* table, const char* text, const char* layout) {
  char full[QO_MAX_PATH] = {};
  qoMakeFullName(full, table, nullptr, ".YB");
  // The converter refuses an existing target, so only a new table can be converted straight into
  // its place.
  if (!qoIsFile(full)) return dbConvTXT_YB(full, text, layout) == 1;
  char temporary[QO_MAX_PATH] = {};
  _GetTempFileName(temporary, nullptr, ".YB");
  // A failed conversion leaves no target file, so there is nothing to delete on this path.
  if (!dbConvTXT_YB(temporary, text, layout)) return false;
  bool ok = false;
  {
    // The inner block ends the table object's life before the temporary files are deleted. If the
    // open fails, ok stays false and the deletion still runs.
    cTable target;
    if (target.open(full)) ok = target.rewrites().pasteFromFile(temporary, nullptr, nullptr, 1, nullptr, nullptr) == 1;
  }
  deleteTemporaryTable(temporary);
  return ok;
}

void installImportBuiltins() {
  // Being static, the array outlives this call.
  static const BuiltinEntry entries[] = {{{kDbImportTextNumber, -1}, dbImportText},
                                         {{kImportExcelNumber, -1}, importExcel}};
  installBuiltins(entries);
}
