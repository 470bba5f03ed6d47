// The ".xls" reader over FreeXL: one worksheet found by name, every cell
// as CP949 text. FreeXL reads past its buffers on some damaged files, so
// it runs in a child process of its own that hands the rows back through
// a pipe: a file that makes it crash or hang only reads as damaged. Once
// FreeXL has opened the file the child may do nothing but read it and
// write its answer: a file crafted to take the reader over gains nothing.
// Exercised by tests/platform/xls_workbook_test.cpp.
#include <dlfcn.h>
#include <fcntl.h>
#include <freexl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/files/host_path.h"
#include "platform/files/xls_workbook.h"
#include "platform/system/child_confinement.h"
#include "platform/system/library_functions.h"
#include "platform/text/charcase.h"
#include "platform/text/cp949.h"

namespace qoplat {
namespace {

// FreeXL, loaded by the first workbook read (before the reading process
// is forked off) rather than with every process of the run time.
struct FreeXl {
  decltype(&freexl_open) open = nullptr;
  decltype(&freexl_close) close = nullptr;
  decltype(&freexl_get_info) info = nullptr;
  decltype(&freexl_get_worksheet_name) sheetName = nullptr;
  decltype(&freexl_select_active_worksheet) selectSheet = nullptr;
  decltype(&freexl_worksheet_dimensions) dimensions = nullptr;
  decltype(&freexl_get_cell_value) cellValue = nullptr;
};

// The library's functions; null when it is not installed.
const FreeXl* freeXl() {
  static const FreeXl* loaded = [] () -> const FreeXl* {
    // The soname the development package links against; never unloaded.
    void* library = dlopen("libfreexl.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    static FreeXl functions;
    bool all = resolveFunction(library, "freexl_open", functions.open) &&
               resolveFunction(library, "freexl_close", functions.close) &&
               resolveFunction(library, "freexl_get_info", functions.info) &&
               resolveFunction(library, "freexl_get_worksheet_name", functions.sheetName) &&
               resolveFunction(library, "freexl_select_active_worksheet", functions.selectSheet) &&
               resolveFunction(library, "freexl_worksheet_dimensions", functions.dimensions) &&
               resolveFunction(library, "freexl_get_cell_value", functions.cellValue);
    return all ? &functions : nullptr;
  }();
  return loaded;
}

// Closes the handle however the reading ends (FreeXL wants it closed even
// when opening failed).
struct FreeXlHandle {
  const FreeXl& xl;
  const void* handle = nullptr;
  ~FreeXlHandle() {
    if (handle) xl.close(handle);
  }
};

bool sameSheetName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (asciiLower(static_cast<unsigned char>(a[i])) != asciiLower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::string cellText(const FreeXL_CellValue& cell) {
  switch (cell.type) {
    case FREEXL_CELL_INT:
      return std::to_string(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
      return xlsNumberText(cell.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
      return cell.value.text_value ? utf8ToCp949(cell.value.text_value) : std::string();
    default:
      return std::string();
  }
}

// The child's answer: the outcome, the column and row counts, then every
// cell as its length and bytes.
void putWord(std::string& out, uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }

bool getWord(const std::string& in, size_t& at, uint32_t& v) {
  if (in.size() - at < 4) return false;
  std::memcpy(&v, in.data() + at, 4);
  at += 4;
  return true;
}

// The longest a damaged file may keep the reader busy.
constexpr unsigned kReadSeconds = 20;

XlsRead readInThisProcess(const FreeXl& xl, const std::string& path, std::string_view sheetName, int maxRows,
                          int maxColumns, std::vector<std::vector<std::string>>& rows, int& columns, int answerFd);

void (*gChildProbe)() = nullptr;

std::string answerOf(XlsRead read, const std::vector<std::vector<std::string>>& rows, int columns) {
  std::string out;
  putWord(out, static_cast<uint32_t>(read));
  putWord(out, static_cast<uint32_t>(columns));
  putWord(out, static_cast<uint32_t>(rows.size()));
  for (const auto& row : rows)
    for (const std::string& cell : row) {
      putWord(out, static_cast<uint32_t>(cell.size()));
      out += cell;
    }
  return out;
}

bool parseAnswer(const std::string& in, XlsRead& read, std::vector<std::vector<std::string>>& rows, int& columns) {
  size_t at = 0;
  uint32_t outcome = 0, width = 0, height = 0;
  if (!getWord(in, at, outcome) || !getWord(in, at, width) || !getWord(in, at, height)) return false;
  if (outcome > static_cast<uint32_t>(XlsRead::Damaged) || width > kXlsMaxColumns || height > kXlsMaxRows) return false;
  rows.assign(height, std::vector<std::string>(width));
  for (auto& row : rows)
    for (std::string& cell : row) {
      uint32_t n = 0;
      if (!getWord(in, at, n) || in.size() - at < n) return false;
      cell.assign(in, at, n);
      at += n;
    }
  read = static_cast<XlsRead>(outcome);
  columns = static_cast<int>(width);
  return at == in.size();
}

void writeAll(int fd, const std::string& bytes) {
  for (size_t at = 0; at < bytes.size();) {
    ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    at += static_cast<size_t>(n);
  }
}

}  // namespace

std::string xlsNumberText(double value) {
  if (!std::isfinite(value)) return std::string();
  char buffer[64];
  std::to_chars_result r{};
  if (value == std::trunc(value) && std::fabs(value) < 1e15)
    r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value));
  else
    r = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, r.ptr);
}

namespace {

XlsRead readInThisProcess(const FreeXl& xl, const std::string& path, std::string_view sheetName, int maxRows,
                          int maxColumns, std::vector<std::vector<std::string>>& rows, int& columns, int answerFd) {
  FreeXlHandle xls{xl};
  int opened = xl.open(path.c_str(), &xls.handle);
  // The file is open (and parsed): nothing more is to be opened, the
  // converter of the sheet names and texts included.
  loadCp949Converters();
  confineToReadingAndAnswering(answerFd);
  if (gChildProbe) gChildProbe();
  if (opened == FREEXL_FILE_NOT_FOUND) return XlsRead::CannotOpen;
  if (opened != FREEXL_OK) return XlsRead::Damaged;
  unsigned int sheets = 0;
  if (xl.info(xls.handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK) return XlsRead::Damaged;
  int found = -1;
  for (unsigned int i = 0; i < sheets && i < 0xFFFF && found < 0; ++i) {
    const char* utf8 = nullptr;
    if (xl.sheetName(xls.handle, static_cast<unsigned short>(i), &utf8) != FREEXL_OK || !utf8) continue;
    if (sameSheetName(utf8ToCp949(utf8), sheetName)) found = static_cast<int>(i);
  }
  if (found < 0) return XlsRead::NoSuchSheet;
  if (xl.selectSheet(xls.handle, static_cast<unsigned short>(found)) != FREEXL_OK)
    return XlsRead::Damaged;
  unsigned int rowCount = 0;
  unsigned short columnCount = 0;
  if (xl.dimensions(xls.handle, &rowCount, &columnCount) != FREEXL_OK) return XlsRead::Damaged;
  rowCount = std::min<unsigned int>(rowCount, static_cast<unsigned int>(maxRows));
  columns = std::min<int>(columnCount, maxColumns);
  rows.reserve(rowCount);
  for (unsigned int r = 0; r < rowCount; ++r) {
    std::vector<std::string> row(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c) {
      FreeXL_CellValue cell{};
      if (xl.cellValue(xls.handle, r, static_cast<unsigned short>(c), &cell) != FREEXL_OK) {
        rows.clear();
        columns = 0;
        return XlsRead::Damaged;
      }
      row[static_cast<size_t>(c)] = cellText(cell);
    }
    rows.push_back(std::move(row));
  }
  return XlsRead::Read;
}

}  // namespace

void setXlsReaderChildProbe(void (*probe)()) { gChildProbe = probe; }

XlsRead xlsReadSheet(const char* name, std::string_view sheetName, int maxRows, int maxColumns,
                     std::vector<std::vector<std::string>>& rows, int& columns) {
  rows.clear();
  columns = 0;
  std::string path;
  if (!name || !hostPathOf(name, path)) return XlsRead::CannotOpen;
  if (::access(path.c_str(), R_OK) != 0) return XlsRead::CannotOpen;
  const FreeXl* xl = freeXl();
  if (!xl) return XlsRead::CannotOpen;
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return XlsRead::Damaged;
  pid_t child = ::fork();
  if (child < 0) {
    ::close(ends[0]);
    ::close(ends[1]);
    return XlsRead::Damaged;
  }
  if (child == 0) {
    // What a crash would say is no news to the user; the files and
    // sockets the run time holds are none of the reader's business.
    int answer = keepOnlyAnswerDescriptor(ends[1]);
    if (answer < 0) ::_exit(1);
    ::alarm(kReadSeconds);
    std::vector<std::vector<std::string>> found;
    int width = 0;
    XlsRead read = readInThisProcess(*xl, path, sheetName, maxRows, maxColumns, found, width, answer);
    writeAll(answer, answerOf(read, found, width));
    ::_exit(0);
  }
  ::close(ends[1]);
  std::string answer;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(ends[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    answer.append(buffer, static_cast<size_t>(n));
  }
  ::close(ends[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  XlsRead read = XlsRead::Damaged;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !parseAnswer(answer, read, rows, columns)) {
    rows.clear();
    columns = 0;
    return XlsRead::Damaged;
  }
  return read;
}

}  // namespace qoplat
