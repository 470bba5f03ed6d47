// Delimited text: the column types found by a first pass over the data
// (integers, reals, big integers, else text), the records written by a
// second. A quoted value keeps the separators inside it and reads a
// doubled quote as one, as the writers of other programs put them. Our
// own older exports put a text between quotes as it stands, so one that
// ends in the quote character reads as a doubled quote that never closes:
// such a value is the piece up to the next separator, one quote dropped at
// each end, and the lines after it stay records of their own.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "core/error_state.h"
#include "core/files.h"
#include "core/little_endian.h"
#include "core/messages.h"
#include "core/value_text.h"
#include "core/value_type.h"
#include "exchange/import_converters.h"
#include "exchange/import_frame.h"
#include "exchange/import_lines.h"
#include "exchange/text_import_fields.h"
#include "exchange/user_cancel.h"
#include "storage/tables/table_helpers.h"

namespace {

// A digit string longer than this may not fit a big integer: its column
// holds it as text so that no value is lost.
constexpr size_t kMaxBigIntDigits = 18;

// A line read ahead and the bytes that ended it.
struct AheadLine {
  std::string text;
  std::string lineBreak;
};

struct DelimitedRun {
  char quote;
  char separator;
  std::vector<ImportField> columns;
  std::vector<TextPiece> pieces;
  std::string unescaped;  // quoted pieces with doubled quotes, collapsed
  std::string joined;     // lines of one record whose quoted value spans them
  // Lines read while looking for the close of a quoted value that did not
  // close: they are read again as lines of their own.
  std::deque<AheadLine> ahead;
  AheadLine taken;         // the line last handed out of `ahead`
  std::string lineBreak;   // the bytes that ended the line last read

  void split(const char* data, size_t length) {
    splitQuotedImportLine(data, length, separator, quote, pieces, unescaped);
  }
  bool nextLine(cImportLines& lines, const char*& data, size_t& length) {
    if (!ahead.empty()) {
      taken = std::move(ahead.front());
      ahead.pop_front();
      data = taken.text.data();
      length = taken.text.size();
      lineBreak = taken.lineBreak;
      return true;
    }
    if (!lines.next(data, length)) return false;
    lineBreak = lines.lineBreak();
    return true;
  }
  void rewind(cImportLines& lines) {
    lines.rewind();
    ahead.clear();
  }
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The next record's line: one that ends inside a quoted value goes on
// with the lines after it, their line breaks part of the value, when the
// value closes there before a separator or the end. A value that never
// closes so (within what one record can hold) quotes nothing: the line is
// the record alone, and the lines read after it are read again.
bool nextRecord(cImportLines& lines, DelimitedRun& run, const char*& data, size_t& length) {
  if (!run.nextLine(lines, data, length)) return false;
  if (!endsInsideQuote(data, length, run.separator, run.quote)) return true;
  run.joined.assign(data, length);
  const size_t firstLength = length;
  const std::string firstBreak = run.lineBreak;
  std::vector<AheadLine> read;
  bool open = true;
  while (open && run.joined.size() <= static_cast<size_t>(kImportMaxRecordSize)) {
    std::string lineBreak = run.lineBreak;
    const char* more;
    size_t moreLength;
    if (!run.nextLine(lines, more, moreLength)) break;
    read.push_back({std::string(more, moreLength), run.lineBreak});
    run.joined += lineBreak;
    run.joined.append(more, moreLength);
    // A line without a quote leaves the value as open as it was.
    if (std::memchr(more, run.quote, moreLength))
      open = endsInsideQuote(run.joined.data(), run.joined.size(), run.separator, run.quote);
  }
  if (!open && openQuoteCloses(run.joined.data(), run.joined.size(), firstLength, run.separator, run.quote)) {
    data = run.joined.data();
    length = run.joined.size();
    return true;
  }
  run.lineBreak = firstBreak;
  run.ahead.insert(run.ahead.begin(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
  run.joined.resize(firstLength);
  data = run.joined.data();
  length = firstLength;
  return true;
}

ImportField numberedColumn(size_t index) {
  ImportField c;
  c.name = "F" + std::to_string(index + 1);
  c.type = TYPE_INT;
  return c;
}

void stripQuotes(char quote, const char*& data, size_t& length) {
  if (length > 0 && data[0] == quote) {
    ++data;
    --length;
  }
  if (length > 0 && data[length - 1] == quote) --length;
}

// A header cell as a field name: its quotes dropped as a text value's are
// (the header row of a writer that quotes texts names its columns too),
// "_" before a leading digit, F and the column number when it is still no
// name.
std::string columnName(char quote, TextPiece piece, size_t index) {
  if (quote) stripQuotes(quote, piece.data, piece.length);
  std::string name(piece.data, std::min(piece.length, static_cast<size_t>(kImportNameMax)));
  if (!name.empty() && isDigit(name[0])) name.insert(0, "_");
  if (name.size() > static_cast<size_t>(kImportNameMax) || !qoIsValidIdentifier(name.c_str(), 1)) {
    qoErrorClear();
    return numberedColumn(index).name;
  }
  return name;
}

// A header name that an earlier column already has would leave its
// column out of reach by name: it becomes the column's numbered name,
// with a count after it while that is taken too.
std::string uniqueName(const std::vector<ImportField>& earlier, std::string name, size_t index) {
  auto taken = [&](const std::string& n) {
    return std::any_of(earlier.begin(), earlier.end(), [&](const ImportField& c) { return c.name == n; });
  };
  if (!taken(name)) return name;
  std::string numbered = numberedColumn(index).name;
  name = numbered;
  for (int k = 2; taken(name); ++k) name = numbered + "_" + std::to_string(k);
  return name;
}

void widenColumn(ImportField& c, char quote, TextPiece piece) {
  const char* p = piece.data;
  size_t n = piece.length;
  size_t dots = static_cast<size_t>(std::count(p, p + n, '.'));
  bool numeric = std::all_of(p, p + n, [](char ch) { return isDigit(ch) || ch == '.'; });
  bool quoted = quote && n > 0 && p[0] == quote;
  if (c.type == TYPE_INT && dots > 0) {
    c.type = dots > 1 ? TYPE_STR : TYPE_DOUBLE;
    c.decimals = dots > 1 ? 0 : 2;
  }
  // A second point, a sign, a blank or a letter: the column is text, so
  // that no value of it is read as another number or as 0.
  if (c.type != TYPE_STR && n > 0 && (quoted || !numeric || (c.type == TYPE_DOUBLE && dots > 1))) {
    c.type = TYPE_STR;
    c.decimals = 0;
  }
  if (c.type == TYPE_BIGINT && dots == 1) {
    c.type = TYPE_DOUBLE;
    c.decimals = 2;
  }
  if (c.type == TYPE_STR && quote) stripQuotes(quote, p, n);
  if (c.type == TYPE_INT && n > 9) c.type = TYPE_BIGINT;
  if (c.type == TYPE_BIGINT && n > kMaxBigIntDigits) c.type = TYPE_STR;
  c.length = std::max(c.length, static_cast<int>(n));
}

int scanColumns(cImportLines& lines, DelimitedRun& run, bool headerRow, int64_t total, cImportProgress& progress) {
  const char* data;
  size_t length;
  if (!nextRecord(lines, run, data, length)) return qoErrorSetMsg(kMsgImportNoData), 0;
  if (headerRow) {
    run.split(data, length);
    for (size_t i = 0; i < run.pieces.size() && i < kTextImportMaxFields; ++i) {
      ImportField c = numberedColumn(i);
      c.name = uniqueName(run.columns, columnName(run.quote, run.pieces[i], i), i);
      run.columns.push_back(c);
    }
    if (!nextRecord(lines, run, data, length)) return qoErrorSetMsg(kMsgImportNoData), 0;
  }
  cUserCancelTest cancel;
  do {
    run.split(data, length);
    for (size_t i = 0; i < run.pieces.size() && i < kTextImportMaxFields; ++i) {
      if (i >= run.columns.size()) run.columns.push_back(numberedColumn(i));
      widenColumn(run.columns[i], run.quote, run.pieces[i]);
    }
    progress.show(2 * total, lines.position());
    if (cancel.asked()) return 0;
  } while (nextRecord(lines, run, data, length));
  // A column of empty quotes still holds one byte.
  for (ImportField& c : run.columns)
    if (c.type == TYPE_STR && c.length == 0) c.length = 1;
  return 1;
}

void storeNumber(const ImportField& c, const char* p, size_t n, unsigned char* to) {
  if (c.type == TYPE_STR) return;
  if (c.type == TYPE_DOUBLE) {
    // Every digit counts, however many the piece holds.
    double value = std::strtod(std::string(p, n).c_str(), nullptr);
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    qole::putU32(to, static_cast<uint32_t>(bits));
    qole::putU32(to + 4, static_cast<uint32_t>(bits >> 32));
    return;
  }
  int64_t value = 0;
  for (size_t i = 0; i < n && isDigit(p[i]); ++i) value = value * 10 + (p[i] - '0');
  if (c.type == TYPE_INT) {
    qole::putI32(to, static_cast<int32_t>(value));
  } else {
    qole::putU32(to, static_cast<uint32_t>(value));
    qole::putU32(to + 4, static_cast<uint32_t>(static_cast<uint64_t>(value) >> 32));
  }
}

int writeRecords(cImportLines& lines, DelimitedRun& run, bool headerRow, int recordSize, cImportTarget& target,
                 int64_t total, cImportProgress& progress) {
  run.rewind(lines);
  const char* data;
  size_t length;
  if (headerRow) nextRecord(lines, run, data, length);
  std::vector<unsigned char> record(static_cast<size_t>(recordSize));
  int32_t count = 0;
  cUserCancelTest cancel;
  while (nextRecord(lines, run, data, length)) {
    std::fill(record.begin(), record.end(), 0);
    run.split(data, length);
    size_t used = std::min(run.pieces.size(), run.columns.size());
    for (size_t i = 0; i < used; ++i) {
      const ImportField& c = run.columns[i];
      const char* p = run.pieces[i].data;
      size_t n = run.pieces[i].length;
      unsigned char* to = record.data() + c.offset;
      if (c.type == TYPE_STR) {
        if (run.quote) stripQuotes(run.quote, p, n);
        std::memcpy(to, p, std::min(n, static_cast<size_t>(c.length)));
      } else {
        storeNumber(c, p, n, to);
      }
    }
    target.write(record.data(), record.size());
    if (target.failed() || count == INT32_MAX) return 0;
    ++count;
    progress.show(2 * total, total + lines.position());
    if (cancel.asked()) return 0;
  }
  return finishImportTable(target, count);
}

}  // namespace

int dbConvDEL_YB(const char* sourcePath, const char* targetPath, int quote, int separator, int headerRow) {
  cImportProgress progress;
  HFILE source = qoOpenFileReadNoShare(sourcePath);
  if (!source) return 0;
  cImportTarget target;
  DelimitedRun run{static_cast<char>(quote), static_cast<char>(separator), {}, {}, {}, {}, {}, {}, {}};
  int64_t total = qoGetFileLength(source);
  int ok = target.create(targetPath) && target.hasRoomFor(total);
  cImportLines lines(source, run.separator);
  if (ok && !scanColumns(lines, run, headerRow != 0, total, progress)) {
    qoErrorSetFile(sourcePath);
    ok = 0;
  }
  int recordSize = ok ? layoutImportFields(run.columns) : 0;
  if (recordSize) {
    writeImportTable(target, run.columns, recordSize);
    ok = writeRecords(lines, run, headerRow != 0, recordSize, target, total, progress) && target.commit();
  } else {
    ok = 0;
  }
  qoCloseFile(source);
  return ok;
}
