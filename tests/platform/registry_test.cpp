/*
 * Checks the registry functions against the files that hold their data: persistence, visibility
 * from another process, durability, access rights, damaged input and the associations under
 * HKEY_CLASSES_ROOT. The fixture gives each test its own temporary configuration folder, where
 * tests can plant a store file before the first read or look at what was written. Most reads go
 * through one helper that opens the key afresh, so they don't depend on a handle the test still
 * holds.
 */
#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/write_faults.h"
#include "platform/testkit/child_process.h"
#include "platform/testkit/temp_folder.h"

namespace {

using qoplat::testkit::ChildProcess;
using qoplat::testkit::TempFolder;

class Registry : public testing::Test {
 protected:
  void SetUp() override {
    config.holdUserFolders();
  }

  // Opens, reads and closes the key on each call, and returns a marker text for a missing key or
  // value, so one comparison covers both the outcome and the content. The buffer is zeroed and
  // offered one byte short, so the text ends even if the stored value has no terminator. A value
  // longer than 299 bytes comes back as "<no value>".
  static std::string text(HKEY root, const char* path, const char* name) {
    HKEY key;
    if (RegOpenKeyExA(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return "<no key>";
    char buffer[300] = {};
    DWORD size = sizeof buffer - 1;
    DWORD type = 0;
    LONG rc = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS) return "<no value>";
    return buffer;
  }

  TempFolder config;
};

TEST_F(Registry, ValuesPersistInTheRootsFileAndAnotherProcessSeesThem) {
  HKEY key;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Calendar", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  const char value[] = "빨강 = red\n";
  // sizeof counts the terminating null, which belongs to the stored bytes of a REG_SZ value.
  ASSERT_EQ(RegSetValueExA(key, "Back Color", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), sizeof value),
            ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_TRUE(config.exists("qo/HKEY_CURRENT_USER.reg"));
  // The child looks the value up with different letter case in both the path and the name, so this
  // also checks that case is ignored. Its exit code carries the result back.
  ChildProcess child([](ChildProcess&) {
    return text(HKEY_CURRENT_USER, "SOFTWARE\\calendar", "back color") == "빨강 = red\n" ? 0 : 1;
  });
  EXPECT_EQ(child.finish(), 0);
  EXPECT_EQ(text(HKEY_LOCAL_MACHINE, "Software\\Calendar", "Back Color"), "<no key>");
}

// A change reported done is on the disk: the root's file is written anew
// beside itself, flushed, renamed into place and its folder flushed. A
// change whose bytes or name cannot reach the disk fails, and one whose
// bytes cannot leaves the values as they were.
TEST_F(Registry, AChangeIsOnTheDiskWhenItSucceedsAndAFailedOneKeepsTheOldValues) {
  HKEY key;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Durable", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr),
            ERROR_SUCCESS);
  auto set = [&](const char* value) {
    return RegSetValueExA(key, "v", 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                          static_cast<DWORD>(std::strlen(value) + 1));
  };
  // A count this high is not reached here, so no flush fails and the call serves only to start
  // counting. One change must cost exactly one flush of the file.
  qoplat::armFlushFault(1000);
  EXPECT_EQ(set("first"), ERROR_SUCCESS);
  EXPECT_EQ(qoplat::flushesSinceArmed(), 1);
  // With 1 the very next flush fails; 0 switches the fault off again before the value is read
  // back.
  qoplat::armFlushFault(1);
  EXPECT_NE(set("second"), ERROR_SUCCESS);
  qoplat::armFlushFault(0);
  EXPECT_EQ(text(HKEY_CURRENT_USER, "Software\\Durable", "v"), "first");
  // Only the returned error is checked after this fault, not the value: the folder is flushed
  // after the rename, so the new file may already be in place.
  qoplat::armFolderSyncFault(1);
  EXPECT_NE(set("third"), ERROR_SUCCESS);
  qoplat::armFolderSyncFault(0);
  RegCloseKey(key);
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(config / "qo")) names.push_back(e.path().filename());
  // The failed attempts must not leave their half-written file beside the real one.
  EXPECT_EQ(names, std::vector<std::string>{"HKEY_CURRENT_USER.reg"});
}

TEST_F(Registry, ReadOnlyKeysRefuseChangesAndSizesAreTold) {
  HKEY key;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "A\\B", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // A null name means the key's default value. The 8 bytes are the seven letters and the
  // terminating null.
  RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>("default"), 8);
  RegCloseKey(key);
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "a\\b", 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueExA(key, "x", 0, REG_SZ, reinterpret_cast<const BYTE*>("1"), 2), ERROR_ACCESS_DENIED);
  DWORD size = 0;
  // An empty name reaches the same default value as a null one. Without a data buffer the call
  // only reports the size needed.
  EXPECT_EQ(RegQueryValueExA(key, "", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 8u);
  char small[4];
  size = sizeof small;
  EXPECT_EQ(RegQueryValueExA(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(small), &size),
            ERROR_MORE_DATA);
  EXPECT_EQ(RegQueryValueExA(key, "missing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, nullptr, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyA(key, "A"), ERROR_ACCESS_DENIED);  // it has a subkey
  // The subkey has to go first; after that, A has no children left and can be deleted as well.
  EXPECT_EQ(RegDeleteKeyA(key, "A\\B"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyA(key, "A"), ERROR_SUCCESS);
  EXPECT_EQ(RegOpenKeyExA(key, "A", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

TEST_F(Registry, ADamagedStoreLosesOnlyItsDamagedLines) {
  // The first line opens the key Software, and the second holds type 1 (REG_SZ), the data "ok"
  // with its null written as %00, and the name. The remaining lines are damaged in different ways:
  // no usable fields, control bytes, a value without data or name, and a key line without a path.
  config.write("qo/HKEY_CURRENT_USER.reg", "K Software\nV 1 ok%00 Name\nV garbage\n\x01\x02\nV 1\nK\n");
  EXPECT_EQ(text(HKEY_CURRENT_USER, "Software", "name"), "ok");
  HKEY key;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  // A change rewrites the whole file, so this checks that the good value read from the damaged
  // store is carried over into the new one.
  ASSERT_EQ(RegSetValueExA(key, "more", 0, REG_SZ, reinterpret_cast<const BYTE*>("x"), 2), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(text(HKEY_CURRENT_USER, "Software", "name"), "ok");
  EXPECT_EQ(text(HKEY_CURRENT_USER, "Software", "more"), "x");
}

TEST_F(Registry, TheClassesRootKnowsTheHostsAssociations) {
  // Each line of globs2 holds a weight, a MIME type and a file name pattern. The type becomes the
  // default value of the extension's key and also the name of the key that holds the commands.
  config.write("mime/globs2", "50:application/pdf:*.pdf\n50:text/plain:*.txt\n50:audio/x-wav:*.wav\n");
  EXPECT_EQ(text(HKEY_CLASSES_ROOT, ".PDF", nullptr), "application/pdf");
  EXPECT_EQ(text(HKEY_CLASSES_ROOT, "application/pdf\\shell\\open\\command", nullptr), "xdg-open \"%1\"");
  EXPECT_EQ(text(HKEY_CLASSES_ROOT, "application/pdf\\shell\\print\\command", nullptr), "lp \"%1\"");
  // A play command exists for the audio type but not for the PDF type.
  EXPECT_EQ(text(HKEY_CLASSES_ROOT, "application/pdf\\shell\\play\\command", nullptr), "<no key>");
  EXPECT_EQ(text(HKEY_CLASSES_ROOT, "audio/x-wav\\shell\\play\\command", nullptr), "xdg-open \"%1\"");
  EXPECT_EQ(text(HKEY_CLASSES_ROOT, "mailto\\shell\\open\\command", nullptr), "xdg-open \"%1\"");
  EXPECT_EQ(text(HKEY_CLASSES_ROOT, ".unknownext", nullptr), "<no key>");
}

}  // namespace
