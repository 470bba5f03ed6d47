// The text forms: fixed-width columns or values between separators, one
// line per record ending in CR LF, after an optional line of field names
// joined by commas.
#include <cstring>
#include <vector>

#include "core/error_state.h"
#include "core/messages.h"
#include "exchange/export_columns.h"
#include "exchange/export_request.h"
#include "exchange/export_run.h"
#include "exchange/export_target.h"
#include "storage/tables/field.h"
#include "storage/tables/table.h"
#include "storage/tables/table_helpers.h"

namespace {

// Turns a table's records into lines of text, fixed-width or delimited, and writes them to an
// export target. Both public calls go through one wrapper that differs only in the mode, and one
// writer does the work: it checks the range, creates the target, gathers the columns, writes the
// optional names line, then formats the records batch by batch. The target is committed only after
// the batches have succeeded. A flag handed back to the wrapper decides whether a failure also
// gets the export's task title.
struct TextColumn {
  const cFld* field;
  int start;
  int width;
};

enum TextMode { FIXED_WIDTH = 0, DELIMITED = 1 };

// `created` tells whether the target had been made when it failed.
int writeText(cTable* table, const cExport& request, TextMode mode, cExportTarget& target, bool& created) {
  cExportRun run(table);
  if (!run.checkRange(request)) return 0;
  if (!target.create(request.fileName)) return 0;
  // Set as soon as the target exists, so that later failures, such as too little room or no
  // columns, get the task title, while a bad range or a failed create does not.
  created = true;
  if (!cExportTarget::hasRoomFor(request.fileName, *table)) return 0;
  std::vector<TextColumn> columns;
  // Starts at 2 for the closing CR LF: columns 10 and 6 wide make a line of 18 bytes. The sum only
  // feeds the batch size of the fixed-width form.
  int lineLength = 2;
  for (const cFld* field : exportFields(*table, request.fields)) {
    columns.push_back({field, lineLength - 2, textColumnWidth(*field)});
    lineLength += columns.back().width;
  }
  if (columns.empty()) return qoErrorSetMsg(kMsgExportNoTextFields);
  // Only the value 1 asks for the names line. It is joined by commas in both modes, whatever
  // separator the request holds, and its names are neither padded nor quoted.
  if (request.withHeader == 1) {
    std::string names;
    for (size_t i = 0; i < columns.size(); ++i) {
      if (i) names.push_back(',');
      names += static_cast<const char*>(columns[i].field->name);
    }
    names += "\r\n";
    target.write(names);
  }
  int batch = mode == FIXED_WIDTH ? minBufferRecCount(static_cast<unsigned>(table->recSize()),
                                                      static_cast<unsigned>(lineLength))
                                  : [&] {
                                      int n = 0;
                                      _GetBufferSize(&n, table->recSize());
                                      return n;
                                    }();
  std::string line;
  std::string value;
  return run.eachBatch(request.firstRecord, request.lastRecord, batch, request.lastRecord + 1, request.firstRecord,
                       [&](const char* records, long n, long) {
                         for (long r = 0; r < n; ++r) {
                           const char* record = table->recPtr(const_cast<char*>(records), r);
                           line.clear();
                           for (size_t i = 0; i < columns.size(); ++i) {
                             const TextColumn& c = columns[i];
                             value.clear();
                             appendTextValue(value, *c.field, record, c.width);
                             if (mode == FIXED_WIDTH) {
                               // Texts stand on the left of their column,
                               // numbers on the right.
                               size_t pad = value.size() < static_cast<size_t>(c.width)
                                                ? static_cast<size_t>(c.width) - value.size()
                                                : 0;
                               // An overlong value is cut to its width, so the columns after it
                               // stay in place. In a column 8 wide, the number 12.5 gets four
                               // spaces before it and a four-letter text four after it.
                               if (value.size() > static_cast<size_t>(c.width)) value.resize(c.width);
                               if (c.field->type != TYPE_STR) line.append(pad, ' ');
                               line += value;
                               if (c.field->type == TYPE_STR) line.append(pad, ' ');
                             } else {
                               if (i) line.push_back(request.separator);
                               // A zero quote character turns quoting off, and numbers are never
                               // quoted. With a double quote set, the text a"b is written as
                               // "a""b".
                               bool quoted = request.quoteChar && c.field->type == TYPE_STR;
                               if (!quoted) {
                                 line += value;
                                 continue;
                               }
                               // A quote inside a text is doubled, as every
                               // reader of such files expects: written bare it
                               // would end the value early and shift the
                               // columns after it.
                               line.push_back(request.quoteChar);
                               for (char ch : value) {
                                 if (ch == request.quoteChar) line.push_back(ch);
                                 line.push_back(ch);
                               }
                               line.push_back(request.quoteChar);
                             }
                           }
                           line += "\r\n";
                           target.write(line);
                         }
                         // Write results are not looked at line by line; a failure is picked up
                         // here, once per batch, and keeps the commit from running.
                         return target.failed() ? 0 : 1;
                       }) &&
         target.commit(cExportTarget::flushUnless(request.placedByCaller));
}

int exportText(cTable* table, const cExport& request, TextMode mode) {
  cExportTarget target;
  bool created = false;
  if (writeText(table, request, mode, target, created)) return 1;
  // A target that could not be made keeps the file layer's message alone.
  if (created) qoErrorSetTask(kMsgExportProgressTitle);
  return 0;
}

}  // namespace

int toText(cTable* table, const cExport& request) { return exportText(table, request, FIXED_WIDTH); }

int toTextDelimited(cTable* table, const cExport& request) { return exportText(table, request, DELIMITED); }
