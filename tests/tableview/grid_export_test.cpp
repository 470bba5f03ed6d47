// Exporting the grid's records as a person does it through the copy
// dialog: the kind chosen in its list, the target typed, the delimiters
// and the line of names for text, the marked rows or all of them; each
// file read back by the program its users have (xlrd, dbfread, Python's
// csv). A file replaced stays whole until its replacement is, a full disk
// leaves nothing behind, and "복사후 서류보기" opens the file with the
// desktop's program for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/document_messages.h"
#include "core/messages.h"
#include "platform/controls/listbox.h"
#include "platform/files/write_faults.h"
#include "platform/shell_open/shell_execute.h"
#include "platform/text/cp949.h"
#include "platform/ui/message_box.h"
#include "platform/window/keys.h"
#include "shell/copy_to_file_dialogs.h"
#include "shell/resources/dialog_ids.h"
#include "tests/shell/scripted_windows.h"
#include "tests/support/dialog_typing.h"
#include "tests/storage/folder_flushes.h"
#include "tests/support/pdf_text.h"
#include "tests/tableview/grid_alone_fixture.h"

namespace gridtest {
namespace {

using namespace qo::dlg;

// Prints each row's values separated by "|" and each row on a line.
const char* const kEmitRows =
    "import sys\n"
    "def emit(rows):\n"
    "    for r in rows:\n"
    "        print('|'.join('' if v is None else str(v) for v in r))\n";

const char* const kReadXls =
    "import xlrd\n"
    "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
    "emit([[c.value if c.ctype != xlrd.XL_CELL_NUMBER else int(c.value) for c in s.row(i)] for i in range(s.nrows)])\n";
const char* const kReadDbf =
    "import dbfread\n"
    "t = dbfread.DBF(sys.argv[1], encoding='cp949')\n"
    "emit([t.field_names] + [list(r.values()) for r in t])\n";
const char* const kReadCsv =
    "import csv\n"
    "emit(csv.reader(open(sys.argv[1], encoding='cp949', newline='')))\n";
const char* const kReadSemicolons =
    "import csv\n"
    "emit(csv.reader(open(sys.argv[1], encoding='cp949', newline=''), delimiter=';', quotechar=\"'\"))\n";
const char* const kReadLines =
    "emit([[l.rstrip('\\r\\n')] for l in open(sys.argv[1], encoding='cp949', newline='')])\n";

// The people the grid shows: a Korean name among them.
const std::vector<formtest::Person> kExported = {{"Kim", 31}, {"이순신", 42}, {"Park", 27}};

class GridExport : public GridAlone {
 protected:
  // A choice in one of the dialog's drop-down lists, made with the mouse
  // and the arrow keys: the list opens, Down moves `downs` items, Enter
  // takes it.
  void choose(HWND dialog, int id, int downs) {
    qotest::clickItem(ui, dialog, id);
    ui.runUntilIdle();
    for (int i = 0; i < downs; ++i) ui.pressKey(VK_DOWN);
    ui.pressKey(VK_RETURN);
    ui.runUntilIdle();
  }

  struct Request {
    int kind;
    const char* target;
    int delimiterDowns = -1;  // -1: left as it is
    int quoteDowns = -1;
    bool names = false;
    int button = IDOK;
    std::vector<int> fields = {};  // the list's items clicked (Ctrl held after the first); empty: all fields
  };
  // The copy dialog filled in as a person does it; what DOC_COPYRECORDS
  // answers.
  int exportAs(const Request& r) {
    shelltest::inSteps(ui, {[this, r] {
                              HWND dialog = GetActiveWindow();
                              choose(dialog, kCopyKind, r.kind);
                              qotest::typeOverItem(ui, dialog, kCopyTarget, r.target);
                              if (r.delimiterDowns >= 0) choose(dialog, kCopyDelimiter, r.delimiterDowns);
                              if (r.quoteDowns >= 0) choose(dialog, kCopyQuote, r.quoteDowns);
                              if (r.names) qotest::clickItem(ui, dialog, kCopyHeader);
                              if (!r.fields.empty()) {
                                qotest::clickItem(ui, dialog, kCopySomeFields);
                                ui.runUntilIdle();
                                HWND list = GetDlgItem(dialog, kCopyFields);
                                for (size_t i = 0; i < r.fields.size(); ++i) {
                                  RECT item{};
                                  SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(r.fields[i]),
                                               reinterpret_cast<LPARAM>(&item));
                                  if (i) ui.keyDown(VK_CONTROL);
                                  ui.click(list, item.left + 5, (item.top + item.bottom) / 2);
                                  if (i) ui.keyUp(VK_CONTROL);
                                }
                              }
                              ui.runUntilIdle();
                              qotest::clickItem(ui, dialog, r.button);
                            }});
    return static_cast<int>(send(DOC_COPYRECORDS));
  }

  // What the program prints of the file, as lines (UTF-8).
  std::vector<std::string> readBack(const char* script, const std::string& file) {
    const std::string scriptPath = folder / "read_back.py";
    std::ofstream(scriptPath) << kEmitRows << script;
    std::string out = qotest::commandOutput("/usr/bin/python3 '" + scriptPath + "' '" + file + "' 2>&1");
    std::vector<std::string> lines;
    for (size_t from = 0, end; (end = out.find('\n', from)) != std::string::npos; from = end + 1)
      lines.push_back(out.substr(from, end - from));
    return lines;
  }

  std::string slurp(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void markRows(long first, long last) {
    ui.click(grid->wnd(), 5, grid->painter.rowTop(first) + 4);
    ui.keyDown(VK_SHIFT);
    ui.click(grid->wnd(), 5, grid->painter.rowTop(last) + 4);
    ui.keyUp(VK_SHIFT);
    ui.runUntilIdle();
  }
};

const std::string kLee = qoplat::cp949ToUtf8("이순신");

TEST_F(GridExport, EveryKindIsReadBackByItsProgramWithTheValuesTheGridShows) {
  ASSERT_NE(open(kExported), nullptr) << message();
  struct Case {
    Request request;
    const char* file;
    const char* reader;
    std::vector<std::string> rows;
  } cases[] = {
      {{COPYKIND_EXCEL, "people_sheet"}, "people_sheet.XLS", kReadXls,
       {"NAME|AGE|BORN", "Kim|31|", kLee + "|42|", "Park|27|"}},
      {{COPYKIND_DBASE, "people_dbf"}, "people_dbf.DBF", kReadDbf,
       {"NAME|AGE|BORN", "Kim|31|", kLee + "|42|", "Park|27|"}},
      // An empty date is 0 in the text forms.
      {{COPYKIND_CSV, "people_csv"}, "people_csv.CSV", kReadCsv, {"Kim|31|0", kLee + "|42|0", "Park|27|0"}},
      // Semicolons, single quotes and the line of names (always joined by
      // commas).
      {{COPYKIND_DELIMITED, "people_semi", 3, 1, true}, "people_semi.TXT", kReadSemicolons,
       {"NAME,AGE,BORN", "Kim|31|0", kLee + "|42|0", "Park|27|0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    boxes.clear();
    EXPECT_EQ(exportAs(c.request), 1) << message();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, kMsgGridExportMade);
    EXPECT_EQ(boxes.shown()[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
    EXPECT_EQ(readBack(c.reader, folder / c.file), c.rows);
  }
  // The delimited file as written: names unquoted on the first line, text
  // values between the chosen quotes.
  EXPECT_EQ(slurp(folder / "people_semi.TXT"), "NAME,AGE,BORN\r\n'Kim';31;0\r\n'이순신';42;0\r\n'Park';27;0\r\n");
  EXPECT_EQ(storedCount(), 3);
}

TEST_F(GridExport, MarkedRowsGoToFixedWidthTextInTheirColumns) {
  ASSERT_NE(open(kExported), nullptr) << message();
  markRows(1, 2);
  ASSERT_TRUE(grid->selection.isRecSelected());
  EXPECT_EQ(exportAs({COPYKIND_TEXT, "people_fixed"}), 1) << message();
  // Texts on the left of their columns, numbers on the right.
  const std::vector<std::string> lines = readBack(kReadLines, folder / "people_fixed.TXT");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind(kLee, 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("Park ", 0), 0u) << lines[1];
  EXPECT_NE(lines[0].find(" 42"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find(" 27"), std::string::npos) << lines[1];
  EXPECT_EQ(lines[0].find("Kim"), std::string::npos);
}

TEST_F(GridExport, OnlyTheChosenFieldsGoOut) {
  ASSERT_NE(open(kExported), nullptr) << message();
  Request r{COPYKIND_DBASE, "ages"};
  r.fields = {1, 0};  // AGE, then NAME: the table's order stands
  EXPECT_EQ(exportAs(r), 1) << message();
  EXPECT_EQ(readBack(kReadDbf, folder / "ages.DBF"),
            (std::vector<std::string>{"NAME|AGE", "Kim|31", kLee + "|42", "Park|27"}));
}

TEST_F(GridExport, AReplacedFileStaysWholeUntilItsReplacementIsAndAFullDiskKeepsIt) {
  ASSERT_NE(open(), nullptr) << message();
  const std::string target = folder / "old.CSV";
  std::ofstream(target) << "kept";
  // The person agrees to write over it; the disk fills on the first write.
  boxes.script({IDYES});
  qoplat::armWriteFault(1, qoplat::WriteFault::DiskFull);
  int written = exportAs({COPYKIND_CSV, "old"});
  qoplat::armWriteFault(0, qoplat::WriteFault::DiskFull);
  EXPECT_EQ(written, 0);
  EXPECT_EQ(slurp(target), "kept");
  ASSERT_EQ(boxes.shown().size(), 2u);  // the question, then the failure
  EXPECT_NE(boxes.shown()[1].text, kMsgGridExportMade);
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    EXPECT_EQ(entry.path().filename().string().find("~qo"), std::string::npos) << entry.path();

  // With room it takes the old file's place.
  boxes.clear();
  boxes.script({IDYES});
  EXPECT_EQ(exportAs({COPYKIND_CSV, "old"}), 1) << message();
  EXPECT_EQ(slurp(target), "Kim,31,0\r\nLee,42,0\r\nPark,27,0\r\n");
  ASSERT_EQ(boxes.shown().size(), 2u);
  EXPECT_EQ(boxes.shown()[1].text, kMsgGridExportMade);

  // Refused at the question: the file stays, the dialog stays open until
  // cancelled, and nothing is said.
  std::ofstream(target, std::ios::trunc) << "kept again";
  boxes.clear();
  boxes.script({IDNO});
  shelltest::inSteps(ui, {[this] {
                            HWND dialog = GetActiveWindow();
                            choose(dialog, kCopyKind, COPYKIND_CSV);
                            qotest::typeOverItem(ui, dialog, kCopyTarget, "old");
                            ui.runUntilIdle();
                            qotest::clickItem(ui, dialog, IDOK);
                          },
                          [this] { qotest::clickItem(ui, GetActiveWindow(), IDCANCEL); }});
  EXPECT_EQ(send(DOC_COPYRECORDS), 0);
  EXPECT_EQ(slurp(target), "kept again");
  ASSERT_EQ(boxes.shown().size(), 1u);  // the question only
  EXPECT_NE(boxes.shown()[0].text.find("old.CSV"), std::string::npos);
}

// A file written over is on the disk under its name once the export says
// so: the folder is flushed once, after the replacement took the old
// file's name, never under the name it was written beside it.
TEST_F(GridExport, AReplacedFilesFolderIsFlushedOnceAfterItsReplacementTookTheName) {
  ASSERT_NE(open(kExported), nullptr) << message();
  const struct {
    int kind;
    const char* file;
  } cases[] = {{COPYKIND_EXCEL, "old.XLS"}, {COPYKIND_DBASE, "old.DBF"}, {COPYKIND_CSV, "old.CSV"},
               {COPYKIND_TEXT, "old.TXT"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string target = folder / c.file;
    std::ofstream(target) << "kept";
    boxes.clear();
    boxes.script({IDYES});
    storage_test::FolderFlushes flushes(folder.path());
    EXPECT_EQ(exportAs({c.kind, "old"}), 1) << message();
    EXPECT_NE(slurp(target), "kept");
    ASSERT_EQ(flushes.names().size(), 1u);
    EXPECT_TRUE(flushes.names()[0].count(c.file));
    for (const std::string& name : flushes.names()[0]) EXPECT_EQ(name.find("~qo"), std::string::npos) << name;
  }
}

TEST_F(GridExport, CopyAndViewOpensTheFileWithTheDesktopsProgramInsteadOfTheReport) {
  desktopOpens("50:text/csv:*.csv\n");
  ASSERT_NE(open(), nullptr) << message();
  EXPECT_EQ(exportAs({COPYKIND_CSV, "viewed", -1, -1, false, kCopyAndOpen}), 1) << message();
  EXPECT_TRUE(boxes.shown().empty());
  ASSERT_EQ(started.size(), 1u);
  // The file's name is one argument of the opener, never a command line.
  EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", folder / "viewed.CSV"}));
  EXPECT_EQ(slurp(folder / "viewed.CSV"), "Kim,31,0\r\nLee,42,0\r\nPark,27,0\r\n");
}

}  // namespace
}  // namespace gridtest
