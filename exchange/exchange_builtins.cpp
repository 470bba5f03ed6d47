// exportExcel(file, field names): the run's table, in its current order,
// into a new workbook.
// Exercised by tests/exchange/export_excel_builtin_test.cpp.
#include <string>

#include "core/error_state.h"
#include "core/file_name.h"
#include "core/files.h"
#include "core/made_files.h"
#include "core/messages.h"
#include "exchange/exchange_builtins.h"
#include "exchange/export_request.h"
#include "language/builtins/builtin_args.h"
#include "language/builtins/builtin_families.h"
#include "language/builtins/builtin_table_access.h"
#include "storage/tables/table.h"

namespace {

// Gives the language one built-in that writes the run's stored table to a workbook. The handler
// takes the file text and then the field names, resolves the file against the run, checks its
// folder, and passes toExcel a request covering the whole table. Success or failure goes back to
// the script as a truth value. The handler can be called only once installExchangeBuiltins has put
// its entry in place.
constexpr int kExportExcelNumber = 104;

// The names split at "," and ";" and trimmed, as the table's field numbers;
// a name the table lacks is skipped with the lookup's message left.
void addNamedFields(const cTable& table, const std::string& names, cArrayInt& out) {
  size_t from = 0;
  // The test is "<=" so that an empty last piece is visited and dropped before from passes the
  // end: "a; b,,c" gives a, b and c.
  while (from <= names.size()) {
    size_t end = names.find_first_of(",;", from);
    if (end == std::string::npos) end = names.size();
    std::string name = names.substr(from, end - from);
    size_t first = name.find_first_not_of(" \t");
    size_t last = name.find_last_not_of(" \t");
    name = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
    if (!name.empty()) {
      int number = table.fldNo(name.c_str());
      if (number >= 0) out.append(number);
    }
    from = end + 1;
  }
}

void exportExcel(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  std::string file = a.text();
  std::string names = a.text();
  cTable* table = runStoredTable(*call.executor);
  if (!table) return truth(r, false);
  cString target = resolveRunFileName(*call.executor, file.c_str());
  cString folder = cFileName(target.data()).getDir();
  if (folder.hasContent() && !qoIsDir(folder)) {
    cString text = kMsgExportFolderMissing;
    text << "\r\n" << folder << "\r\n" << kMsgExportUsedFunction << "exportExcel";
    qoErrorSetMsg(text);
    qoErrorShow(nullptr);
    return truth(r, false);
  }
  cExport request;
  request.fileName = target;
  // If no name matches, the list stays empty and toExcel exports all the fields.
  addNamedFields(*table, names, request.fields);
  request.firstRecord = 0;
  // An empty table gives -1 here, which checkRange accepts as an empty range.
  request.lastRecord = static_cast<int32_t>(table->entries()) - 1;
  bool written = toExcel(table, request);
  if (written) qoMadeFileNote(target.data());
  truth(r, written);
}

}  // namespace

void installExchangeBuiltins() {
  static const BuiltinEntry entries[] = {{{kExportExcelNumber, -1}, exportExcel}};
  installBuiltins(entries);
}
