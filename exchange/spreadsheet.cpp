// Exercised by tests/exchange/spreadsheet_reading_test.cpp.
#include "exchange/spreadsheet.h"

#include <cstdio>
#include <cstdlib>

#include "core/error_state.h"
#include "core/file_name.h"
#include "core/files.h"
#include "core/messages.h"
#include "exchange/export_target.h"
#include "platform/text/charcase.h"

namespace {

std::string withText(const char* pattern, const std::string& a, const std::string& b = std::string()) {
  // Room for the pattern, both texts and the final NUL; enough as long as the pattern uses each
  // text once.
  std::vector<char> out(std::char_traits<char>::length(pattern) + a.size() + b.size() + 1);
  std::snprintf(out.data(), out.size(), pattern, a.c_str(), b.c_str());
  return std::string(out.data());
}

bool sameColumnName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && qoplat::compareText(a.c_str(), b.c_str(), static_cast<long>(a.size()), true) == 0;
}

// The first name of `names` that appears earlier in it or in `present`.
const std::string* repeatedName(const std::vector<std::string>& present, const std::vector<std::string>& names) {
  // Each name is compared with the present ones and then with those before it: present "Id" and
  // names "Name", "ID" give "ID". The pointer leads into names, so it must not outlive that list.
  for (size_t i = 0; i < names.size(); ++i) {
    for (const std::string& p : present)
      if (sameColumnName(p, names[i])) return &names[i];
    for (size_t j = 0; j < i; ++j)
      if (sameColumnName(names[j], names[i])) return &names[i];
  }
  return nullptr;
}

// The number a value of a number column holds, when it is one.
bool numberOf(const std::string& text, double& out) {
  // An empty text has to be refused here: strtod would stop at once on its NUL, and the test below
  // would take it for 0. "12.5" passes, "12kg" stops at the k and stays text.
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return end && *end == '\0';
}

}  // namespace

// A failed load does not make the object useless: for a workbook still to be written, open stays
// false while header and rows can be put in. Whether the file existed is noted now, because
// createSheetTable decides by it.
cSpreadSheet::cSpreadSheet(const char* name, const char* sheetOrSeparator)
    : workbook(isWorkbookName(name)), fileName(name ? name : "") {
  if (workbook) {
    sheetName = sheetOrSeparator ? sheetOrSeparator : "";
    fileExisted = cFileName(fileName.c_str()).isExistNoError() != 0;
  } else {
    separator = sheetOrSeparator ? sheetOrSeparator : "";
  }
  open = load();
}

cSpreadSheet::~cSpreadSheet() {}

bool cSpreadSheet::isWorkbookName(const char* name) {
  size_t n = name ? std::char_traits<char>::length(name) : 0;
  // The length test keeps the comparison from starting before a short name's first character.
  return n >= 4 && qoplat::compareText(name + n - 4, ".xls", 4, true) == 0;
}

std::vector<std::string> cSpreadSheet::splitLine(const std::string& line, const std::string& separator) {
  std::vector<std::string> out;
  auto splitAt = [&](const std::string& cut) {
    size_t from = 0;
    for (size_t at; (at = line.find(cut, from)) != std::string::npos; from = at + cut.size())
      out.push_back(line.substr(from, at - from));
    out.push_back(line.substr(from));
  };
  // Cutting at quote, separator, quote keeps separators inside quoted values. With a comma,
  // "a","b,c" is cut into "a and b,c" and, after the outer quotes are removed, gives a and b,c.
  std::string quoted = "\"" + separator + "\"";
  if (!separator.empty() && line.find(quoted) != std::string::npos) {
    splitAt(quoted);
    out.front().erase(0, 1);
    if (!out.back().empty()) out.back().pop_back();
    return out;
  }
  // Empty values are kept: a,,b gives three, the middle one empty.
  if (!separator.empty() && line.find(separator) != std::string::npos) {
    splitAt(separator);
    return out;
  }
  std::string value = line;
  // Two characters are needed, or a single quote mark would count as both opening and closing.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  out.push_back(value);
  return out;
}

bool cSpreadSheet::fail(const std::string& text) {
  error = text;
  return false;
}

bool cSpreadSheet::load() { return workbook ? loadWorkbook() : loadText(); }

bool cSpreadSheet::loadWorkbook() {
  std::vector<std::vector<std::string>> sheet;
  int found = 0;
  qoplat::XlsRead read = qoplat::xlsReadSheet(fileName.c_str(), sheetName, qoplat::kXlsMaxRows,
                                              qoplat::kXlsMaxColumns, sheet, found);
  if (read != qoplat::XlsRead::Read) return fail(withText(kMsgSheetOpenFailed, fileName, sheetName));
  currentRow = 1;
  // An empty sheet counts as read but has no header, so setHeader can still supply the first one.
  if (sheet.empty() || found == 0) return true;
  data = std::move(sheet);
  hasHeader = true;
  columns = static_cast<int16_t>(found);
  header = data.front();
  // A column without a name in the first row is named by its place.
  for (size_t c = 0; c < header.size(); ++c)
    if (header[c].empty()) header[c] = "F" + std::to_string(c + 1);
  data.front() = header;
  rows = static_cast<int32_t>(data.size());
  return true;
}

bool cSpreadSheet::loadText() {
  HFILE file = qoOpenFileRead(fileName.c_str());
  if (!file) {
    // The failure is kept as this object's own text, so the global error state is cleared.
    qoErrorClear();
    return fail(kMsgSheetTextOpenFailed);
  }
  std::string bytes;
  int64_t length = qoGetFileLength(file);
  if (length > 0) {
    bytes.resize(static_cast<size_t>(length));
    DWORD got = qoRead(file, bytes.data(), static_cast<DWORD>(length));
    // Cuts the buffer to the bytes really read.
    bytes.resize(got);
  }
  qoCloseFile(file);
  size_t longest = 0;
  // A final line without a line break still counts, while a break at the very end adds no empty
  // row: "a\nb\n" gives two rows.
  for (size_t from = 0; from < bytes.size();) {
    size_t end = bytes.find('\n', from);
    size_t next = end == std::string::npos ? bytes.size() : end + 1;
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(from, end - from);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    data.push_back(splitLine(line, separator));
    longest = std::max(longest, data.back().size());
    from = next;
  }
  rows = static_cast<int32_t>(data.size());
  if (!data.empty()) header = data.front();
  // The widest line sets the column count, which may exceed the header's; it is capped at the
  // largest int16_t value.
  columns = static_cast<int16_t>(longest > 0x7FFF ? 0x7FFF : longest);
  hasHeader = columns != 0;
  currentRow = 1;
  return true;
}

// Rows count from 1, the header being row 1; row 0 means the next one. With three rows, asking for
// row 2 returns data[1] and moves on to 3, a following 0 returns data[2], and another 0 returns
// false without an error text, which is how a reading loop ends.
bool cSpreadSheet::fetchRow(std::vector<std::string>& values, int row) {
  if (row > rows) return fail(kMsgSheetRowBeyondEnd);
  if (row == 0 && currentRow > rows) return false;
  values.clear();
  if (row != 0) currentRow = row;
  if (currentRow < 1) currentRow = 1;
  values = data[static_cast<size_t>(currentRow - 1)];
  ++currentRow;
  return true;
}

bool cSpreadSheet::setHeader(const std::vector<std::string>& names, const std::vector<std::string>& newTypes,
                             bool replace) {
  if (!hasHeader) {
    // Set before putRow, which refuses a workbook header shorter than the present column count.
    columns = static_cast<int16_t>(names.size());
    if (!putRow(names, newTypes, 1, replace)) return false;
    rows = 1;
    return true;
  }
  if (replace) return putRow(names, newTypes, 1, true);
  std::vector<std::string> present = header;
  if (workbook) {
    if (const std::string* repeated = repeatedName(present, names))
      return fail(withText(kMsgSheetDuplicateHeader, *repeated));
  }
  std::vector<std::string> allNames = present;
  allNames.insert(allNames.end(), names.begin(), names.end());
  std::vector<std::string> allTypes = types;
  // Pads the types to the present columns, so the new ones line up with their names: two columns
  // without types plus an "int" give "", "", "int".
  allTypes.resize(present.size());
  allTypes.insert(allTypes.end(), newTypes.begin(), newTypes.end());
  if (!putRow(allNames, allTypes, 1, false)) return fail(kMsgSheetHeaderAddFailed);
  columns = static_cast<int16_t>(allNames.size());
  return true;
}

bool cSpreadSheet::putRow(const std::vector<std::string>& values, const std::vector<std::string>& newTypes, int row,
                          bool) {
  // Row 1 replaces header and types, row 0 appends a data row. A workbook needs its header first
  // and takes no row wider than it; a text file just grows its column count.
  if (row == 1) {
    if (workbook) {
      if (const std::string* repeated = repeatedName({}, values))
        return fail(withText(kMsgSheetDuplicateHeader, *repeated));
      if (static_cast<int>(values.size()) < columns) return fail(kMsgSheetHeaderShorter);
      columns = static_cast<int16_t>(values.size());
    }
    header = values;
    types = newTypes;
  } else if (workbook && columns == 0) {
    return fail(kMsgSheetNoHeader);
  }
  if (workbook && values.size() > header.size()) return fail(kMsgSheetTooManyValues);
  if (!workbook && static_cast<int>(values.size()) > columns) columns = static_cast<int16_t>(values.size());
  if (row == 0) {
    data.push_back(values);
    ++rows;
  } else if (row == 1) {
    if (data.empty()) {
      data.push_back(values);
      rows = 1;
    } else {
      data.front() = values;
    }
  }
  return true;
}

bool cSpreadSheet::createSheetTable() {
  if (!workbook) return false;
  // An existing file is not written over. The message depends on whether the sheet itself could be
  // read from it.
  if (fileExisted) {
    if (open) return fail(withText(kMsgSheetExists, sheetName));
    return fail(withText(kMsgSheetWorkbookKept, fileName));
  }
  if (header.empty()) return fail(kMsgSheetNoHeader);
  if (header.size() > static_cast<size_t>(qoplat::kXlsMaxColumns)) return fail(kMsgSheetTooManyColumns);
  // Nothing reaches the disk yet; the cells gather here until endWrite, with the header as row 0.
  written.assign(1, qoplat::XlsRow());
  for (const std::string& name : header) written.front().push_back({false, 0.0, name});
  if (!hasHeader) {
    columns = static_cast<int16_t>(header.size());
    hasHeader = true;
  }
  created = true;
  return true;
}

bool cSpreadSheet::insertSheetRow(int dataRow) {
  if (!workbook) return false;
  if (!created || dataRow < 0) return fail(kMsgSheetNoHeader);
  // Data row 0 lies below the header, so the sheet row is dataRow + 1.
  if (dataRow + 1 >= qoplat::kXlsMaxRows) return fail(kMsgSheetTooManyRows);
  std::vector<std::string> values;
  // Data row 3 is row 5 for fetchRow, that is data[4], and goes to written[4]. Rows skipped on the
  // way stay empty.
  if (!fetchRow(values, dataRow + 2)) return false;
  qoplat::XlsRow cells;
  for (size_t c = 0; c < values.size(); ++c) {
    const std::string kind = c < types.size() ? types[c] : std::string();
    double number = 0.0;
    // A value that is no number stays text even in a number column, so "n/a" is kept.
    if ((kind == "int" || kind == "double") && numberOf(values[c], number))
      cells.push_back({true, number, std::string()});
    else
      cells.push_back({false, 0.0, values[c]});
  }
  if (written.size() < static_cast<size_t>(dataRow) + 2) written.resize(static_cast<size_t>(dataRow) + 2);
  written[static_cast<size_t>(dataRow) + 1] = std::move(cells);
  return true;
}

bool cSpreadSheet::endWrite() {
  if (!created) return true;
  // Cleared first, so a second call does nothing until the sheet is created again.
  created = false;
  std::string bytes = qoplat::xlsWorkbookBytes(sheetName, written);
  written.clear();
  cExportTarget target;
  if (target.create(fileName.c_str())) {
    target.write(bytes);
    if (target.commit(cExportTarget::flushUnless(nameFlushedByCaller))) return true;
  }
  // The file functions report through the global error state; the reason is copied into the object
  // for errorText.
  cString reason = qoErrorGetMsg();
  error = reason.data() ? reason.data() : "";
  return false;
}
