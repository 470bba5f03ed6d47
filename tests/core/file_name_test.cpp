/*
 * Checks how file names are resolved, completed, split, compared and given new extensions, and how
 * temporary names are chosen. Many cases sit in tables: a helper runs one call and returns its
 * result as a string, and the loop prints the name of a row that fails. Aliases, application name
 * and work folder live in the shared object behind qoApp(), so a test sets what it needs there
 * before its calls. The temporary names need only a controlled clock and a folder.
 */
#include "core/file_name.h"

#include <gtest/gtest.h>

#include <string>

#include "core/error_state.h"
#include "core/files.h"
#include "platform/clock/clock.h"
#include "platform/testkit/manual_clock.h"
#include "platform/testkit/temp_folder.h"
#include "services/app_info.h"

namespace {

using qoplat::testkit::TempFolder;

// SetUp gives each test the HOME folder and the DATA alias again, whatever the test before it set.
// TearDown empties only the alias list, so a test that completes relative names sets the work
// folder itself.
class FileNames : public testing::Test {
 protected:
  void SetUp() override {
    // HOME: stands for the folder of this name, so HOME:\pic\a.bmp becomes C:\app\pic\a.bmp.
    qoApp()->setAppFileName("C:\\app\\qolaunch");
    aliases("DATA", "D:\\work");
  }
  void TearDown() override { qoApp()->setAliasPath(cAliasList()); }

  // Replaces the whole list: a test that calls this loses DATA unless it names it again. The
  // arguments keep their order in the list, which matters once a path is empty.
  static void aliases(const char* alias, const char* path, const char* alias2 = nullptr, const char* path2 = nullptr) {
    cAliasList list;
    list.append(alias, path);
    if (alias2) list.append(alias2, path2);
    qoApp()->setAliasPath(list);
  }

  static std::string resolved(const char* name) {
    cFileName f(name);
    f.parseAlias();
    return f.isBlank() ? std::string() : std::string(static_cast<const char*>(f));
  }

  // The zeroed buffer lets a refused name read as an empty string.
  static std::string full(const char* name, const char* folder, const char* extension) {
    char out[QO_MAX_PATH] = {};
    qoMakeFullName(out, name, folder, extension);
    return out;
  }

  static std::string part(const char* name, int which) {
    char out[QO_MAX_PATH] = {};
    qoSplitPath(out, name, which);
    return out;
  }
};

// Alias names match in either case and the backslash after the colon is optional; an unknown alias
// leaves the name alone.
TEST_F(FileNames, AliasesAndHomeResolve) {
  struct Case {
    const char* name;
    const char* expected;
  } cases[] = {
      {"data:cust.yb", "D:\\work\\cust.yb"},
      {"DATA:\\cust.yb", "D:\\work\\cust.yb"},
      {"HOME:\\pic\\a.bmp", "C:\\app\\pic\\a.bmp"},
      {"home:x.yb", "C:\\app\\x.yb"},
      {"HOME:DATA:x", "C:\\app\\DATA:x"},  // HOME: is never resolved again
      {"other:x.yb", "other:x.yb"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(resolved(c.name), c.expected) << c.name;
}

TEST_F(FileNames, AliasListOrderAndEmptyPaths) {
  aliases("EMPTY", "", "DATA", "D:\\work");
  EXPECT_EQ(resolved("DATA:x.yb"), "DATA:x.yb");  // an empty path first stops all lookup
  aliases("DATA", "D:\\work", "EMPTY", "");
  EXPECT_EQ(resolved("DATA:x.yb"), "D:\\work\\x.yb");
  // Aliases may lead to others, also to ones later in the list: pic:a.bmp becomes
  // DATA:\pictures\a.bmp, then HOME:data\pictures\a.bmp, then the path below.
  aliases("PIC", "DATA:\\pictures\\", "DATA", "HOME:data");
  EXPECT_EQ(resolved("pic:a.bmp"), "C:\\app\\data\\pictures\\a.bmp");
}

// A and B name each other and SELF names itself, so expansion has no end. parseAlias() then
// returns 0 and the name reads as it was given, not half expanded.
TEST_F(FileNames, AliasChainsThatLoopStopAfterABoundedDepth) {
  aliases("A", "B:\\x", "B", "A:\\y");
  cFileName f("A:z.yb");
  EXPECT_EQ(f.parseAlias(), 0);
  EXPECT_STREQ(f, "A:z.yb");
  aliases("SELF", "SELF:\\deeper");
  f = "self:x";
  EXPECT_EQ(f.parseAlias(), 0);
  EXPECT_STREQ(f, "self:x");
}

// A null or empty folder means the work folder. The extension, with or without its dot, goes only
// to a name that has none: cust.dat stays as it is. A name starting with a backslash takes just
// the drive of the folder, D: from D:\w, and nothing from \\srv\w. Mail and web addresses come
// back untouched.
TEST_F(FileNames, FullNames) {
  qoApp()->setWorkDir("/tmp");
  struct Case {
    const char* name;
    const char* folder;
    const char* extension;
    const char* expected;
  } cases[] = {
      {"cust", "C:\\data\\", "YB", "C:\\data\\cust.YB"},
      {"cust", "C:\\data\\", ".YB", "C:\\data\\cust.YB"},
      {"cust.dat", "C:\\data", "YB", "C:\\data\\cust.dat"},
      {"\\x\\cust.yb", "D:\\w", nullptr, "D:\\x\\cust.yb"},
      {"\\x\\cust.yb", "\\\\srv\\w", nullptr, "\\x\\cust.yb"},
      {"sub\\cust.yb", "C:\\data", nullptr, "C:\\data\\sub\\cust.yb"},
      {"sub\\cust.yb", nullptr, nullptr, "/tmp/sub/cust.yb"},
      {"kim@example.com", "C:\\data", "YB", "kim@example.com"},
      {"WWW.example.com", "C:\\data", "YB", "WWW.example.com"},
      {"HTTP://example.com/x", "C:\\data", "YB", "HTTP://example.com/x"},
      {"DATA:cust", nullptr, "yb", "D:\\work\\cust.yb"},
      {"/home/u/cust.yb", "C:\\data", nullptr, "/home/u/cust.yb"},
      {"cust", "", "", "/tmp/cust"},
  };
  for (const Case& c : cases) EXPECT_EQ(full(c.name, c.folder, c.extension), c.expected) << c.name;
  EXPECT_EQ(full(nullptr, "C:\\", "YB"), "");
  qoMakeFullName(nullptr, "x", nullptr, nullptr);
  EXPECT_STREQ(qoErrorGetMsg(), "NO buffer for destination in qoMakeFullName().");
}

// A Linux user's application lives under a host folder: a stored name,
// relative and written with backslashes, completed in it (as every message
// and print title shows it) reads with "/" throughout. Under a folder
// written the Windows way, or one that already mixes both, "\\" stays.
TEST_F(FileNames, NamesCompletedUnderAHostFolderReadWithSlashesThroughout) {
  qoApp()->setAppFileName("/home/u/app/addrbook");
  aliases("PICS", "/home/u/pics", "OLD", "D:\\pics");
  qoApp()->setWorkDir("/tmp");
  struct Case {
    const char* name;
    const char* folder;
    const char* expected;
  } cases[] = {
      {"주소록.xls", "/home/u/app", "/home/u/app/주소록.xls"},
      {"주소록.xls", "/home/u/app/", "/home/u/app/주소록.xls"},
      {"자료\\주소록.xls", "/home/u/app", "/home/u/app/자료/주소록.xls"},
      {"ADDRESS.FD", nullptr, "/tmp/ADDRESS.FD"},
      {"HOME:\\그림\\a.bmp", nullptr, "/home/u/app/그림/a.bmp"},
      {"PICS:a.bmp", nullptr, "/home/u/pics/a.bmp"},
      {"pics:\\여름\\a.bmp", nullptr, "/home/u/pics/여름/a.bmp"},
      {"OLD:여름\\a.bmp", nullptr, "D:\\pics\\여름\\a.bmp"},
      {"sub\\a.yb", "/srv/x\\y", "/srv/x\\y\\sub\\a.yb"},
      {"sub\\a.yb", "C:\\data", "C:\\data\\sub\\a.yb"},
  };
  // The folder that ends up in front decides, also when an alias supplies it: PICS: gives slashes,
  // OLD: keeps backslashes, and /srv/x\y, which mixes both, is joined with a backslash.
  for (const Case& c : cases) EXPECT_EQ(full(c.name, c.folder, nullptr), c.expected) << c.name;
  EXPECT_EQ(std::string(qoWithSeparator("/home/u/app")), "/home/u/app/");
  EXPECT_EQ(std::string(qoWithSeparator("C:\\app")), "C:\\app\\");
  EXPECT_TRUE(qoWithSeparator("").isBlank());
}

// An empty result cannot be taken for a file, while a shortened name could match a different one.
TEST_F(FileNames, ANameThatWouldBeTooLongIsRefusedNotCut) {
  std::string name(300, 'a');
  EXPECT_EQ(full(name.c_str(), "C:\\data", nullptr), "");
}

TEST_F(FileNames, SplitPathParts) {
  EXPECT_EQ(part("\\\\srv\\share\\d\\f.txt", QO_PATH_DRIVE), "\\\\srv");
  EXPECT_EQ(part("\\\\srv\\share\\d\\f.txt", QO_PATH_FOLDER), "\\share\\d\\");
  EXPECT_EQ(part("C:\\work\\cust.yb", QO_PATH_DRIVE_FOLDER), "C:\\work\\");
  EXPECT_EQ(part("DATA:cust.yb", QO_PATH_DRIVE_FOLDER), "DATA:");
  // Asked for alone, the drive is one letter and a colon; asked for with the folder, the alias
  // comes whole.
  EXPECT_EQ(part("DATA:cust.yb", QO_PATH_DRIVE), "D:");
  EXPECT_EQ(part("C:\\work\\cust.x.yb", QO_PATH_NAME), "cust.x");
  EXPECT_EQ(part("C:\\work\\cust.x.yb", QO_PATH_EXTENSION), ".yb");
  EXPECT_EQ(part("C:\\work\\cust.yb", 9), "");
  EXPECT_EQ(part("", QO_PATH_NAME), "");
  qoSplitPath(nullptr, "x", 0);
  EXPECT_STREQ(qoErrorGetMsg(), "NO buffer for destination in qoSplitPath().");
}

TEST_F(FileNames, SamePathsDifferOnlyInCaseOrSeparators) {
  EXPECT_TRUE(qoSamePath("/tmp/work\\Inner.FD", "/TMP/work/inner.fd"));
  EXPECT_TRUE(qoSamePath(nullptr, ""));
  EXPECT_FALSE(qoSamePath("/tmp/work/inner.fd", "/tmp/work/inner.fd2"));
  EXPECT_FALSE(qoSamePath("/tmp/a", "/tmp/b"));
  // Only ASCII letters fold: the bytes of Korean names compare as they are.
  EXPECT_FALSE(qoSamePath("/tmp/\xB0\xA1.yb", "/tmp/\xB0\xC1.yb"));
}

// The dots in ver1.2 and u.v belong to folders, so table and cust count as having no extension and
// get one added.
TEST_F(FileNames, ChangeExtensionTouchesOnlyTheLastComponent) {
  struct Case {
    const char* name;
    const char* extension;
    const char* expected;
  } cases[] = {
      {"C:\\ver1.2\\table", "ED", "C:\\ver1.2\\table.ED"},
      {"C:\\ver1.2\\table.yb", ".DIC", "C:\\ver1.2\\table.DIC"},
      {"cust.yb", "F1", "cust.F1"},
      {"/home/u.v/cust", "ED", "/home/u.v/cust.ED"},
  };
  for (const Case& c : cases) {
    char out[QO_MAX_PATH] = {};
    qoChangeExtension(out, c.name, c.extension);
    EXPECT_STREQ(out, c.expected) << c.name;
  }
  cFileName f("a.yb");
  f.changeExtension("ED");
  EXPECT_STREQ(f, "a.ED");
}

TEST_F(FileNames, ExtensionTestsAndPartGetters) {
  EXPECT_TRUE(cFileName("A").isExtension(""));
  EXPECT_TRUE(cFileName("A.").isExtension(nullptr));
  EXPECT_FALSE(cFileName("A.YB").isExtension(""));
  EXPECT_TRUE(cFileName("x\\A.YB").isExtension("yb"));
  EXPECT_TRUE(cFileName("A.yb").isExtension(".YB"));
  EXPECT_FALSE(cFileName("").isExtension("yb"));
  cFileName f("C:\\w\\cust.yb");
  EXPECT_STREQ(f.getDir(), "C:\\w\\");
  EXPECT_STREQ(f.getNameExt(), "cust.yb");
  EXPECT_STREQ(f.getNameOnly(), "cust");
  EXPECT_STREQ(f.getExtension(), ".yb");
  EXPECT_EQ(f[0], 'C');
  EXPECT_EQ(f[100], 0);
  EXPECT_EQ(qoHasNoDrvDir("C:\\w\\x"), 0);
  EXPECT_EQ(qoHasNoDrvDir("x.yb"), 1);
  // A leading backslash without a drive still counts as lacking one, while a host path starting
  // with a slash counts as complete.
  EXPECT_EQ(qoHasNoDrvDir("\\w\\x"), 1);
  EXPECT_EQ(qoHasNoDrvDir("DATA:x"), 0);
  EXPECT_EQ(qoHasNoDrvDir("/home/x"), 0);
  f.fullWithFriend("orders", "C:\\w\\cust.yb", "YB");
  EXPECT_STREQ(f, "C:\\w\\orders.YB");
}

// The manual clock moves only when the code under test takes a tick, so the expected names can be
// worked out from the count read before each call.
TEST(TempNames, AreUniqueAndTakeATickEach) {
  TempFolder dir;
  qoplat::testkit::ManualClock clock;
  char first[QO_MAX_PATH] = {};
  char second[QO_MAX_PATH] = {};
  DWORD before = GetTickCount();
  _GetTempFileName(first, dir.path().c_str(), "ED");
  EXPECT_GT(GetTickCount(), before);
  EXPECT_EQ(std::string(first), dir.path() + "/T" + std::to_string(before) + ".ED");
  // Nothing was created under the first name; the tick taken by the first call alone keeps the
  // second name different.
  _GetTempFileName(second, dir.path().c_str(), nullptr);
  EXPECT_EQ(std::string(second), dir.path() + "/T" + std::to_string(before + 1) + ".TMP");
  // A name already taken on disk is passed over.
  DWORD now = GetTickCount();
  // Takes the name the next call would try first, so that call has to go on to the following tick.
  dir.write("T" + std::to_string(now) + ".TMP", "");
  _GetTempFileName(second, dir.path().c_str(), ".TMP");
  EXPECT_EQ(std::string(second), dir.path() + "/T" + std::to_string(now + 1) + ".TMP");
  HFILE file = qoCreateFile(second);  // created exclusively by the caller
  ASSERT_TRUE(file);
  qoCloseFile(file);
  EXPECT_FALSE(qoCreateFile(second));
}

}  // namespace
