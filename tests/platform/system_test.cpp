/*
 * Checks three platform services through their public calls: errno turned into Windows error codes
 * and Korean message texts, ids that go stale when their entry is removed, and library names
 * resolved to files and loaded. Failures are read back through GetLastError, which a later call
 * may overwrite, so those checks stand right behind the call they are about. The loading tests
 * need the libraries in QO_BIN_DIR, while the name lookup works on temporary folders.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/handles/handle_table.h"
#include "platform/system/last_error.h"
#include "platform/system/modules.h"
#include "platform/testkit/temp_folder.h"

namespace {

TEST(LastError, KeepsWindowsCodesAndTexts) {
  errno = EACCES;
  EXPECT_EQ(qoplat::setLastErrorFromErrno(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  char buf[260];
  DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, ERROR_ACCESS_DENIED,
                           0, buf, sizeof buf, nullptr);
  EXPECT_EQ(std::string(buf, n), "액세스가 거부되었습니다.\r\n");
  // An unknown code answers a length of 0.
  EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 123456, 0, buf, sizeof buf, nullptr), 0u);
  // A small buffer gets a cut that never splits a character.
  n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_ACCESS_DENIED, 0, buf, 4, nullptr);
  // One of the 4 bytes goes to the terminator; the 3 left hold the first character but not the
  // whole second.
  EXPECT_EQ(std::string(buf, n), "액");
}

TEST(HandleTable, StaleIdsDoNotResolve) {
  qoplat::HandleTable<int> table;
  int a = 1, b = 2;
  uint32_t ida = table.add(&a);
  EXPECT_NE(ida, 0u);
  EXPECT_EQ(table.get(ida), &a);
  EXPECT_EQ(table.remove(ida), &a);
  EXPECT_EQ(table.get(ida), nullptr);
  uint32_t idb = table.add(&b);  // reuses the slot with a new generation
  EXPECT_NE(idb, ida);
  EXPECT_EQ(table.get(idb), &b);
  // The slot holds b again, so only the generation in the id tells the two apart: the old id may
  // neither reach nor remove the new entry.
  EXPECT_EQ(table.get(ida), nullptr);
  EXPECT_EQ(table.remove(ida), nullptr);
  EXPECT_EQ(table.get(0), nullptr);
}

TEST(Modules, ProgramModuleAndMissingLibraries) {
  HMODULE self = GetModuleHandleA(nullptr);
  EXPECT_TRUE(self);
  char path[4096];
  EXPECT_GT(GetModuleFileNameA(self, path, sizeof path), 0u);
  EXPECT_NE(std::string(path).find("test_platform"), std::string::npos);
  EXPECT_FALSE(LoadLibraryA("NOSUCH.11.DLL"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  EXPECT_EQ(qoplat::runtimeLibraryFolder(), std::string(QO_BIN_DIR) + "/");
}

TEST(Modules, WindowsNamesMapToTheLibraryFileBesideThePlatform) {
  HMODULE qo = LoadLibraryA("QO.11.DLL");
  ASSERT_TRUE(qo);
  EXPECT_EQ(LoadLibraryA("qo.11"), qo);  // the same file, already loaded
  char path[4096];
  GetModuleFileNameA(qo, path, sizeof path);
  EXPECT_EQ(std::string(path), std::string(QO_BIN_DIR) + "/qo.11");
  EXPECT_NE(GetProcAddress(qo, "strCompare"), nullptr);
  EXPECT_EQ(GetProcAddress(qo, "noSuchEntry"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  // One free for each of the two loads above.
  EXPECT_TRUE(FreeLibrary(qo));
  EXPECT_TRUE(FreeLibrary(qo));
  // The main library's start holds a use of its own module: it stays.
  EXPECT_EQ(GetModuleHandleA("qo.11"), qo);
  HMODULE calendar = LoadLibraryA("QOCAL.11.DLL");
  EXPECT_TRUE(calendar);
  EXPECT_TRUE(FreeLibrary(calendar));
  // The one load was already given back, so another free fails.
  EXPECT_FALSE(FreeLibrary(calendar));
  EXPECT_TRUE(LoadLibraryA("QOCAL.11.DLL"));
  EXPECT_TRUE(LoadLibraryA("qobar.11.dll"));
}

// A name ending in ".DLL" is first the file of that very name, in any
// case, and only then the file without the ending, as written before any
// other case.
TEST(Modules, ALibraryNameEndingInDllPrefersTheFileOfThatName) {
  // Each case asks for LIB.DLL; an empty found means no file matches. With Lib and LIB neither
  // file has the ending, so LIB wins by its exact spelling. That case needs a file system that
  // tells the two names apart.
  struct Case {
    std::vector<const char*> files;
    const char* found;
  } cases[] = {
      {{"lib", "Lib.dll"}, "Lib.dll"},
      {{"LIB.DLL", "lib"}, "LIB.DLL"},
      {{"Lib", "LIB"}, "LIB"},
      {{"lib"}, "lib"},
      {{"other"}, ""},
  };
  for (const Case& c : cases) {
    qoplat::testkit::TempFolder folder;
    for (const char* name : c.files) folder.write(name, "x");
    // Joining an empty name to the folder would not give the empty answer expected for no match.
    std::string expected = *c.found ? folder / c.found : std::string();
    EXPECT_EQ(qoplat::resolveLibraryPath((folder / "LIB.DLL").c_str()), expected) << c.files[0];
  }
  qoplat::testkit::TempFolder folder;
  folder.write("plain", "x");
  EXPECT_EQ(qoplat::resolveLibraryPath((folder / "PLAIN").c_str()), folder / "plain");
  EXPECT_EQ(qoplat::resolveLibraryPath((folder / "PLAIN.DLL").c_str()), folder / "plain");
}

}  // namespace
