// The file, text-file, settings and registry built-ins from procedure
// source, on real files in a temporary folder: documents as files, the
// file-name and open-file values, text files that end the procedure when
// refused and close with the run, the settings file read whole, the
// registry in read-only and writing modes.
#include <gtest/gtest.h>

#include <ctime>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/files.h"
#include "core/notification.h"
#include "core/value_type.h"
#include "platform/files/write_faults.h"
#include "platform/testkit/common_dialogs.h"
#include "platform/testkit/message_boxes.h"
#include "platform/testkit/temp_folder.h"
#include "platform/window/window.h"
#include "services/app_info.h"
#include "services/environment.h"
#include "storage/tables/field.h"
#include "storage/tables/table_name.h"
#include "storage/tables/table_users.h"
#include "tests/language/builtin_fixtures.h"
#include "tests/storage/folder_flushes.h"

namespace {

class FileBuiltins : public BuiltinRun {
 protected:
  qoplat::testkit::TempFolder dir;

  void SetUp() override {
    BuiltinRun::SetUp();
    dir.holdUserFolders();
  }
  // A text literal of a path: the language's escape character is "/", so
  // each "/" of the path is written twice.
  std::string at(const std::string& name) const {
    std::string out = "\"";
    for (char c : dir / name) out += c == '/' ? std::string("//") : std::string(1, c);
    return out + "\"";
  }
};

TEST_F(FileBuiltins, DocumentsAsFiles) {
  dir.write("a.txt", "hello");
  const struct {
    std::string source;
    int32_t expected;
  } cases[] = {
      {"값 = dbIsFile(" + at("a.txt") + ") * 10 + dbIsFile(" + at("none.txt") + ");", 10},
      {"값 = dbFileSize(" + at("a.txt") + ") * 10 + dbFileSize(" + at("none.txt") + ");", 50},
      {"값 = dbRenameFile(" + at("a.txt") + ", " + at("b.txt") + ");", 1},
      {"값 = dbDeleteFile(" + at("b.txt") + ") * 10 + dbDeleteFile(" + at("none.txt") + ");", 11},
  };
  for (const auto& c : cases) EXPECT_EQ(intIn(run(c.source)), c.expected) << c.source;
  EXPECT_FALSE(dir.exists("a.txt"));
  EXPECT_FALSE(dir.exists("b.txt"));
}

// Tables (and forms and reports) go only when the current user is their
// supervisor, with the right password; anyone else is refused and the file
// stays.
TEST_F(FileBuiltins, TablesAreDeletedByTheirSupervisorOnly) {
  cFldList list;
  cFld* field = list.append();
  field->setName("A");
  field->type = TYPE_INT;
  const std::string table = dir / "t.yb";
  ASSERT_TRUE(cTableName(table.c_str()).createTable(list, nullptr));
  ASSERT_EQ(dbxSetSupervisorInfo(table.c_str(), "관리자", "암호"), 1);
  const struct {
    const char* id;
    const char* password;
    int32_t deleted;
  } users[] = {{"", "", 0}, {"관리자", "틀림", 0}, {"손님", "암호", 0}, {"관리자", "암호", 1}};
  for (const auto& u : users) {
    qoApp()->setUser(u.id, u.password);
    qoErrorClear();
    EXPECT_EQ(intOf("dbDeleteFile(" + at("t.yb") + ")"), u.deleted) << u.id << " " << u.password;
    EXPECT_EQ(errorMessage(), u.deleted ? "" : "관리자가 아닙니다.") << u.id << " " << u.password;
    EXPECT_EQ(dir.exists("t.yb"), !u.deleted) << u.id << " " << u.password;
  }
  qoApp()->setUser("", "");
  qoErrorClear();
}

// A procedure that renames a table takes its forms and reports along to
// the new name; deleting it deletes them. A document that cannot be
// rewritten keeps the table where it was.
TEST_F(FileBuiltins, TablesTakeTheirFormsAndReportsAlong) {
  cFldList list;
  cFld* field = list.append();
  field->setName("A");
  field->type = TYPE_INT;
  ASSERT_TRUE(cTableName((dir / "t.yb").c_str()).createTable(list, nullptr));
  // A form names its base table in 80 bytes at 24, a report in 128 at 32.
  auto document = [](const char* magic, size_t at, const std::string& base) {
    std::string b(600, '\x11');
    b.replace(0, 2, magic);
    size_t width = at == 24 ? 80 : 128;
    b.replace(at, width, std::string(width, '\0'));
    b.replace(at, base.size(), base);
    return b;
  };
  dir.write("f.fd", document("FD", 24, "T.YB"));
  dir.write("r.rd", document("RD", 32, "t.yb"));
  dir.write("g.fd", document("FD", 24, "other.yb"));
  chmod((dir / "r.rd").c_str(), 0444);
  qoErrorClear();
  EXPECT_EQ(intOf("dbRenameFile(" + at("t.yb") + ", " + at("u.yb") + ")"), 0);
  EXPECT_EQ(errorMessage().rfind("지정한 파일은 읽기 전용입니다.", 0), 0u) << errorMessage();
  EXPECT_TRUE(dir.exists("t.yb"));
  EXPECT_EQ(dir.read("f.fd"), document("FD", 24, "T.YB"));
  chmod((dir / "r.rd").c_str(), 0644);
  qoErrorClear();
  EXPECT_EQ(intOf("dbRenameFile(" + at("t.yb") + ", " + at("u.yb") + ")"), 1) << errorMessage();
  EXPECT_EQ(dir.read("f.fd"), document("FD", 24, "u.yb"));
  EXPECT_EQ(dir.read("r.rd"), document("RD", 32, "u.yb"));
  EXPECT_EQ(intOf("dbDeleteFile(" + at("u.yb") + ")"), 1) << errorMessage();
  EXPECT_FALSE(dir.exists("u.yb"));
  EXPECT_FALSE(dir.exists("f.fd"));
  EXPECT_FALSE(dir.exists("r.rd"));
  EXPECT_EQ(dir.read("g.fd"), document("FD", 24, "other.yb"));
}

// The file's times as local date and time, through the global function and
// the file-name value alike; a missing file gives the empty stamp.
TEST_F(FileBuiltins, FileTimes) {
  dir.write("a.txt", "x");
  std::tm local{};
  local.tm_year = 2020 - 1900;
  local.tm_mon = 4;
  local.tm_mday = 17;
  local.tm_hour = 13;
  local.tm_min = 45;
  local.tm_sec = 30;
  local.tm_isdst = -1;
  const timespec times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, (dir / "a.txt").c_str(), times, 0), 0);
  const std::string file = "cFile f; f.set(" + at("a.txt") + "); ";
  const struct {
    std::string source;
    int32_t date, time;
  } cases[] = {
      {"날 = dbFileTime(" + at("a.txt") + ", 2); 때 = dbFileTime(" + at("a.txt") + ", 2);", 20200517, 134530},
      {"날 = dbFileTime(" + at("a.txt") + ", 1); 때 = dbFileTime(" + at("a.txt") + ", 1);", 20200517, 134530},
      {file + "날 = f.time(2); 때 = f.time(1);", 20200517, 134530},
  };
  for (const auto& c : cases) {
    std::vector<char> buffer = run(c.source);
    EXPECT_EQ(fieldIn(buffer, date), c.date) << c.source;
    EXPECT_EQ(fieldIn(buffer, time), c.time) << c.source;
  }
  // Creation is told apart from the last write: the file was made now, not
  // in 2020.
  const int32_t created = dateOf("dbFileTime(" + at("a.txt") + ", 0)");
  EXPECT_GT(created, 20200517);
  EXPECT_NE(created, QO_EMPTY_INT);
  EXPECT_EQ(dateOf("dbFileTime(" + at("none.txt") + ", 2)"), QO_EMPTY_INT);
  EXPECT_EQ(timeOf("dbFileTime(" + at("none.txt") + ", 0)"), QO_EMPTY_INT);
}

TEST_F(FileBuiltins, TheFileNameValue) {
  dir.write("data/x.txt", "12345");
  const std::string file = "cFile f; f.set(" + at("data/x.txt") + "); ";
  const struct {
    std::string source;
    std::string expected;
  } texts[] = {
      {file + "글자 = f.getFileName();", "x.txt"},
      {file + "글자 = f.getFileNameOnly();", "x"},
      {file + "글자 = f.getExtension();", ".txt"},
      {file + "글자 = f.getDirectory();", dir / "data/"},
      {file + "글자 = f.makeSubFolder(\"a\");", dir / "data/a/"},
  };
  for (const auto& c : texts) EXPECT_EQ(textIn(run(c.source)), c.expected) << c.source;
  EXPECT_TRUE(dir.exists("data/a"));
  const struct {
    std::string source;
    int32_t expected;
  } values[] = {
      {file + "값 = f.exists() * 100 + f.isFile() * 10 + f.isDirectory();", 110},
      {"cFile f; f.set(" + at("data") + "); 값 = f.exists() * 100 + f.isFile() * 10 + f.isDirectory();", 101},
      {file + "값 = f.size();", 5},
      {file + "값 = f.copyTo(" + at("data/y.txt") + ") * 10 + f.copyTo(" + at("data/y.txt") + ");", 10},
      {file + "값 = f.renameTo(" + at("data/z.txt") + ");", 1},
      {"cFile f; f.set(" + at("data/z.txt") + "); 값 = f.delete() * 10 + f.exists();", 10},
  };
  for (const auto& c : values) EXPECT_EQ(intIn(run(c.source)), c.expected) << c.source;
  EXPECT_EQ(dir.read("data/y.txt"), "12345");
}

// A folder makeSubFolder made is on the disk before its path is given: the
// folder that holds it is flushed once, with it. One whose name cannot
// reach the disk gives empty text and is not left behind.
TEST_F(FileBuiltins, AMadeSubFolderIsOnTheDiskWhenItsPathIsGiven) {
  dir.write("data/x.txt", "12345");
  const std::string file = "cFile f; f.set(" + at("data/x.txt") + "); ";
  {
    storage_test::FolderFlushes flushes(dir / "data");
    EXPECT_EQ(textIn(run(file + "글자 = f.makeSubFolder(\"a\");")), dir / "data/a/");
    ASSERT_EQ(flushes.names().size(), 1u);
    EXPECT_EQ(flushes.names()[0], (std::set<std::string>{"a", "x.txt"}));
  }
  qoplat::armFolderSyncFault(1);
  std::string given = textIn(run(file + "글자 = f.makeSubFolder(\"b\");"));
  qoplat::armFolderSyncFault(0);
  EXPECT_EQ(given, "");
  EXPECT_FALSE(dir.exists("data/b"));
  qoErrorClear();
}

// A copy, rename or delete of the file-name value that gives true is on
// the disk: the folder is flushed once after its names changed. One whose
// names cannot reach the disk gives false: a copy leaves no file, a
// rename keeps the old name, a deleted file stays gone.
TEST_F(FileBuiltins, TheFileNameValuesCopiesRenamesAndDeletesAreOnTheDisk) {
  dir.write("x.txt", "12345");
  const std::string file = "cFile f; f.set(" + at("x.txt") + "); ";
  const struct {
    std::string source;
    std::set<std::string> after;
  } steps[] = {
      {file + "값 = f.copyTo(" + at("y.txt") + ");", {"x.txt", "y.txt"}},
      {file + "값 = f.renameTo(" + at("z.txt") + ");", {"y.txt", "z.txt"}},
      {"cFile f; f.set(" + at("z.txt") + "); 값 = f.delete();", {"y.txt"}},
  };
  for (const auto& step : steps) {
    storage_test::FolderFlushes flushes(dir.path());
    EXPECT_EQ(intIn(run(step.source)), 1) << step.source;
    ASSERT_EQ(flushes.names().size(), 1u) << step.source;
    EXPECT_EQ(flushes.names()[0], step.after) << step.source;
  }
  const std::string kept = "cFile f; f.set(" + at("y.txt") + "); ";
  const struct {
    std::string source;
    std::vector<std::string> after;
  } failing[] = {
      {kept + "값 = f.copyTo(" + at("w.txt") + ");", {"y.txt"}},
      {kept + "값 = f.renameTo(" + at("w.txt") + ");", {"y.txt"}},
      {kept + "값 = f.delete();", {}},
  };
  for (const auto& step : failing) {
    qoplat::armFolderSyncFault(1);
    int32_t done = intIn(run(step.source));
    qoplat::armFolderSyncFault(0);
    EXPECT_EQ(done, 0) << step.source;
    std::vector<std::string> names;
    for (const char* name : {"w.txt", "y.txt"})
      if (dir.exists(name)) names.push_back(name);
    EXPECT_EQ(names, step.after) << step.source;
  }
}

TEST_F(FileBuiltins, TextFilesAreWrittenAndRefusalsEndTheProcedure) {
  EXPECT_EQ(intIn(run("정수 h; h = tfCreate(" + at("t.txt") + "); 값 = tfWrite(h, \"가나 ab\"); tfWrite(h, \"!\"); "
                      "값 = 값 * 10 + tfClose(h);")),
            71);
  EXPECT_EQ(dir.read("t.txt"), "\xB0\xA1\xB3\xAA ab!");
  EXPECT_EQ(intIn(run("정수 h; h = tfOpen(" + at("t.txt") + "); 값 = tfWrite(h, \"x\"); tfClose(h);")), 1);
  EXPECT_EQ(dir.read("t.txt"), "x\xA1\xB3\xAA ab!");
  EXPECT_EQ(failure("정수 h; h = tfOpen(" + at("none.txt") + "); 값 = 5;"), "서류를 꺼낼 수 없습니다.");
  qoErrorClear();
  EXPECT_EQ(failure("값 = tfWrite(12345, \"x\");"), "서류에 쓸 수 없습니다.");
  qoErrorClear();
  EXPECT_EQ(failure("값 = tfClose(0);"), "서류를 닫지 못했습니다.");
  qoErrorClear();
}

// A text file the procedure made is on the disk under its name once it is
// closed: its folder is flushed once then; what it wrote to a file it
// opened is on the disk too. A close whose bytes or name cannot reach the
// disk ends the procedure with the file layer's message.
TEST_F(FileBuiltins, AMadeTextFileIsOnTheDiskOnceClosed) {
  const std::string made = "정수 h; h = tfCreate(" + at("t.txt") + "); tfWrite(h, \"ab\"); ";
  {
    storage_test::FolderFlushes flushes(dir.path());
    EXPECT_EQ(intIn(run(made + "값 = tfClose(h);")), 1);
    ASSERT_EQ(flushes.names().size(), 1u);
    EXPECT_EQ(flushes.names()[0], std::set<std::string>{"t.txt"});
  }
  storage_test::FolderFlushes flushes(dir.path());
  EXPECT_EQ(intIn(run("정수 h; h = tfOpen(" + at("t.txt") + "); tfWrite(h, \"x\"); 값 = tfClose(h);")), 1);
  EXPECT_TRUE(flushes.names().empty()) << "a file opened makes no new name";
  for (void (*arm)(int) : {qoplat::armFolderSyncFault, qoplat::armFlushFault}) {
    arm(1);
    std::string said = failure(made + "tfClose(h); 값 = 5;");
    arm(0);
    EXPECT_EQ(said, "서류에 쓸 수 없습니다.");
    qoErrorClear();
  }
  qoplat::armFlushFault(1);
  std::string said = failure("정수 h; h = tfOpen(" + at("t.txt") + "); tfWrite(h, \"y\"); tfClose(h); 값 = 5;");
  qoplat::armFlushFault(0);
  EXPECT_EQ(said, "서류에 쓸 수 없습니다.");
  qoErrorClear();
  EXPECT_EQ(dir.read("t.txt"), "yb");
}

TEST_F(FileBuiltins, TextFilesCloseWithTheRun) {
  run("정수 h; h = tfCreate(" + at("open.txt") + "); tfWrite(h, \"kept\");");
  // Nobody holds it any more: it opens without sharing.
  HFILE file = qoOpenFileNoShare((dir / "open.txt").c_str());
  ASSERT_NE(file, HFILE());
  qoCloseFile(file);
  EXPECT_EQ(dir.read("open.txt"), "kept");
}

TEST_F(FileBuiltins, TheOpenFileValue) {
  dir.write("old.bin", "exists");
  const std::string f = "cFileio f; ";
  const struct {
    std::string source;
    std::string expected;
  } texts[] = {
      {f + "f.createOver(" + at("io.bin") + "); f.writeString(\"abcdef\"); f.setPosition(2); 글자 = f.readString(3);",
       "cde"},
      {f + "f.open(" + at("io.bin") + "); f.setPosition(6); 글자 = f.readString(10) + \"|\" + f.readString(0);", "|"},
      {f + "f.openReadOnly(" + at("io.bin") + "); 글자 = f.readString(9223372036854775807);", "abcdef"},
  };
  for (const auto& c : texts) EXPECT_EQ(textIn(run(c.source)), c.expected) << c.source;
  const struct {
    std::string source;
    int32_t expected;
  } values[] = {
      {f + "값 = f.create(" + at("old.bin") + ") * 10 + f.create(" + at("new.bin") + ");", 1},
      {f + "f.open(" + at("io.bin") + "); 값 = f.writeString(\"\") * 100 + f.getLength();", 6},
      {f + "f.open(" + at("io.bin") + "); f.setLength(3); 값 = f.getLength() * 10 + f.getPosition();", 30},
      {f + "값 = f.open(" + at("none.bin") + ");", 0},
  };
  for (const auto& c : values) EXPECT_EQ(intIn(run(c.source)), c.expected) << c.source;
}

// What a procedure wrote through the open-file value is on the disk once
// it closes the file, and the name of a file it made with it; a file only
// read is not flushed. A close whose bytes or name cannot reach the disk
// does not stop the procedure (close gives nothing): the person is told at
// once, as of a write that fails (the disk full, the file named), and the
// file keeps what was written.
TEST_F(FileBuiltins, TheOpenFileValuesCloseFlushesWhatWasWritten) {
  dir.write("old.bin", "old bytes");
  const struct {
    std::string source;
    int fileFlushes;
    std::vector<std::set<std::string>> folderFlushes;
  } closes[] = {
      {"cFileio f; f.createOver(" + at("io.bin") + "); f.writeString(\"abc\"); f.close();", 1,
       {{"io.bin", "old.bin"}}},
      {"cFileio f; f.open(" + at("old.bin") + "); f.writeString(\"new\"); f.close();", 1, {}},
      {"cFileio f; f.open(" + at("old.bin") + "); f.setLength(3); f.close();", 1, {}},
      {"cFileio f; f.openReadOnly(" + at("old.bin") + "); 글자 = f.readString(3); f.close();", 0, {}},
      // Opening again closes the file it held first, durably too.
      {"cFileio f; f.create(" + at("new.bin") + "); f.writeString(\"x\"); f.openReadOnly(" + at("io.bin") + ");", 1,
       {{"io.bin", "new.bin", "old.bin"}}},
  };
  for (const auto& c : closes) {
    storage_test::FolderFlushes flushes(dir.path());
    qoplat::armFlushFault(1000);
    run(c.source);
    int fileFlushes = qoplat::flushesSinceArmed();
    qoplat::armFlushFault(0);
    EXPECT_EQ(fileFlushes, c.fileFlushes) << c.source;
    EXPECT_EQ(flushes.names(), c.folderFlushes) << c.source;
  }
  EXPECT_EQ(dir.read("io.bin"), "abc");
  EXPECT_EQ(dir.read("old.bin"), "new");
  EXPECT_EQ(dir.read("new.bin"), "x");

  const std::string written = "cFileio f; f.createOver(" + at("lost.bin") + "); f.writeString(\"kept\"); ";
  for (void (*arm)(int) : {qoplat::armFlushFault, qoplat::armFolderSyncFault}) {
    qoplat::testkit::MessageBoxRecorder boxes;
    arm(1);
    int32_t after = intIn(run(written + "f.close(); 값 = 5;"));
    arm(0);
    EXPECT_EQ(after, 5);
    ASSERT_EQ(boxes.shown().size(), 1u);
    // The system's words for the failed write, as a write that fails shows.
    EXPECT_EQ(boxes.shown()[0].text.rfind("디스크 공간이 부족합니다.", 0), 0u) << boxes.shown()[0].text;
    EXPECT_NE(boxes.shown()[0].text.find("lost.bin"), std::string::npos) << boxes.shown()[0].text;
    EXPECT_EQ(dir.read("lost.bin"), "kept");
  }
}

// The application's top window, answering the settings file's name.
class SettingsTop {
 public:
  explicit SettingsTop(const std::string& file) {
    name() = file;
    WNDCLASSA wc{};
    wc.lpfnWndProc = &SettingsTop::proc;
    wc.lpszClassName = "QoSettingsTop";
    RegisterClassA(&wc);
    window_ = CreateWindowExA(0, "QoSettingsTop", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    qoApp()->setAppTopWindow(window_);
  }
  ~SettingsTop() {
    qoApp()->setAppTopWindow(HWND());
    DestroyWindow(window_);
  }

 private:
  static std::string& name() {
    static std::string file;
    return file;
  }
  static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == DOC_NOTIFY && wParam == NOTI_QUERYENV) {
      cEnvironmentValues values;
      values.iniFile = name().c_str();
      envRecordFill(reinterpret_cast<cNoti*>(lParam)->data, values);
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
  HWND window_;
};

TEST_F(FileBuiltins, TheSettingsFile) {
  SettingsTop top(dir / "APP.INI");
  // No settings file: nothing read, nothing written, nothing made.
  EXPECT_EQ(intIn(run("값 = iniSetString(\"s\", \"k\", \"v\") * 10 + iniGetValue(\"s\", \"k\");")), 0);
  EXPECT_FALSE(dir.exists("APP.INI"));
  std::string longValue(3000, 'x');
  dir.write("APP.INI", "[s]\nn=1234567890123\nlong=" + longValue + "\n");
  EXPECT_EQ(intOf("iniGetValue(\"s\", \"n\")"), 123456789);
  EXPECT_EQ(intOf("iniGetValue(\"s\", \"none\")"), 0);
  EXPECT_EQ(intOf("strSize(iniGetString(\"s\", \"long\"))"), 3000);
  EXPECT_EQ(intOf("iniSetValue(\"t\", \"v\", -42) * 10 + iniSetString(\"t\", \"w\", \"가\")"), 11);
  EXPECT_EQ(intOf("iniGetValue(\"t\", \"v\")"), -42);
  EXPECT_EQ(textOf("iniGetString(\"t\", \"w\") + iniGetString(\"t\", \"none\")"), "가");
  // A value written is on the disk when true is given: the file, renamed
  // into place, has its folder flushed once, with its name alone.
  {
    storage_test::FolderFlushes flushes(dir.path());
    EXPECT_EQ(intOf("iniSetString(\"t\", \"x\", \"y\")"), 1);
    ASSERT_EQ(flushes.names().size(), 1u);
    EXPECT_EQ(flushes.names()[0], std::set<std::string>{"APP.INI"});
  }
  qoplat::armFolderSyncFault(1);
  EXPECT_EQ(intOf("iniSetString(\"t\", \"x\", \"z\")"), 0);
  qoplat::armFolderSyncFault(0);
  qoErrorClear();
}

TEST_F(FileBuiltins, TheRegistryValue) {
  const std::string writer = "cRegistry r; r.open(HKEY_CURRENT_USER, 1); ";
  EXPECT_EQ(intIn(run(writer + "값 = r.createFolder(\"Software\\\\qo\"); r.setText(\"Software\\\\qo\", \"n\", \"가나\");")), 1);
  EXPECT_EQ(textIn(run("cRegistry r; r.open(HKEY_CURRENT_USER, 0); 글자 = r.text(\"Software\\\\qo\", \"n\");")), "가나");
  // Read-only: writing does nothing.
  run("cRegistry r; r.open(HKEY_CURRENT_USER, 0); r.setText(\"Software\\\\qo\", \"n\", \"x\");");
  EXPECT_EQ(textIn(run(writer + "글자 = r.text(\"Software\\\\qo\", \"n\");")), "가나");
  EXPECT_EQ(intIn(run(writer + "값 = r.deleteName(\"Software\\\\qo\", \"n\") * 10 + r.deleteFolder(\"Software\\\\qo\");")),
            11);
  EXPECT_EQ(textIn(run(writer + "글자 = r.text(\"Software\\\\qo\", \"n\");")), "");
}

TEST_F(FileBuiltins, TheFolderChooser) {
  qoplat::testkit::CommonDialogRecorder dialogs;
  dialogs.chooseFolder(dir / "data");
  dialogs.cancel();
  const std::string folder = "cFolderDlg d; d.setComment(\"고르세요\"); 값 = d.show(); ";
  std::vector<char> buffer = run(folder + "글자 = d.getPath();");
  EXPECT_EQ(intIn(buffer), 1);
  EXPECT_EQ(textIn(buffer), dir / "data");
  buffer = run(folder + "글자 = d.getPath() + d.getName();");
  EXPECT_EQ(intIn(buffer), 2);
  EXPECT_EQ(textIn(buffer), "");
  ASSERT_EQ(dialogs.asked().size(), 2u);
  EXPECT_EQ(dialogs.asked()[0].title, "고르세요");
}

}  // namespace
