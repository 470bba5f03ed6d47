/*
 * Checks how declared library functions are stored, listed and bound. bindDllFunctions goes
 * through a list in order, looks for each library by its name and fills in module and address,
 * which unbindDllFunctions sets back to null. A relative library name is resolved from the folder
 * of the application's file name, which is shared through qoApp, so tests that depend on that
 * folder set the name first.
 */
#include "language/variables/dll_functions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/error_state.h"
#include "platform/files/host_path.h"
#include "platform/testkit/temp_folder.h"
#include "services/app_info.h"

namespace {

// Module and address stay null until the list is bound. The tests don't delete what they append to
// a list; only an entry taken out by change is left to them.
cDllFunc* declareDllFunction(const char* alias, const char* library, const char* function) {
  cDllFunc* f = new cDllFunc;
  f->alias = alias;
  f->library = library;
  f->function = function;
  return f;
}

TEST(DllFunctions, ArgumentListsEndAtTheFirstZero) {
  cDllFunc f;
  EXPECT_EQ(f.argCount(), 0);
  EXPECT_EQ(f.module, nullptr);
  EXPECT_EQ(f.address, nullptr);
  // With no zero in the array the count ends at its last slot, the twentieth.
  for (int i = 0; i < kDllMaxArgs; ++i) f.argTypes[i] = 2;
  EXPECT_EQ(f.argCount(), 20);
  // The zero at index 3 hides the sixteen types still set after it.
  f.argTypes[3] = 0;
  EXPECT_EQ(f.argCount(), 3);
}

TEST(DllFunctions, NamesAsStored) {
  cDllFunc f;
  f.setNamesText("Beep;user.dll;MessageBeep");
  EXPECT_STREQ(f.alias.data(), "Beep");
  EXPECT_STREQ(f.library.data(), "user.dll");
  EXPECT_STREQ(f.function.data(), "MessageBeep");
  EXPECT_STREQ(f.namesText().data(), "Beep;user.dll;MessageBeep");
  // Parts that the text lacks become null, not empty, and the names from the earlier call do not
  // survive.
  f.setNamesText("only");
  EXPECT_STREQ(f.alias.data(), "only");
  EXPECT_EQ(f.library.data(), nullptr);
  EXPECT_EQ(f.function.data(), nullptr);
  // Only the first two semicolons separate; the rest of the text, semicolons included, is the
  // function name.
  f.setNamesText("a;b;c;d");
  EXPECT_STREQ(f.function.data(), "c;d");
}

TEST(DllFunctions, CopiesKeepTheBinding) {
  cDllFuncList list;
  cDllFunc* f = declareDllFunction("Beep", "user.dll", "beep");
  f->returnType = 2;
  f->argTypes[0] = 16;
  f->module = HMODULE(7u);
  // Any function's address will do here, since it is only compared and never called.
  f->address = reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&declareDllFunction));
  list.append(f);
  cDllFuncList copy(list);
  ASSERT_EQ(copy.count(), 1);
  // The copy holds an entry of its own, with the same names, types, module and address as the
  // first.
  EXPECT_NE(copy.item(0), f);
  EXPECT_EQ(copy.item(0)->address, f->address);
  EXPECT_EQ(copy.item(0)->module, f->module);
  EXPECT_STREQ(copy.item(0)->function.data(), "beep");
  EXPECT_EQ(copy.item(0)->argTypes[0], 16);
  cDllFuncList assigned;
  // This entry must be gone after the assignment, which replaces the contents and does not add to
  // them.
  assigned.append(declareDllFunction("x", "y", "z"));
  assigned = list;
  EXPECT_EQ(assigned.count(), 1);
  EXPECT_STREQ(assigned.item(0)->alias.data(), "Beep");
}

TEST(DllFunctions, ListOperations) {
  cDllFuncList list;
  EXPECT_EQ(list.append(declareDllFunction("a", "", "")), 0);
  EXPECT_EQ(list.append(declareDllFunction("b", "", "")), 1);
  EXPECT_EQ(list.insert(0, declareDllFunction("c", "", "")), 0);
  // An index past the end appends: with three entries in the list, 9 becomes 3. The order is now
  // c, a, b, d.
  EXPECT_EQ(list.insert(9, declareDllFunction("d", "", "")), 3);
  EXPECT_STREQ(list.item(0)->alias.data(), "c");
  EXPECT_STREQ(list.item(3)->alias.data(), "d");
  EXPECT_EQ(list.item(4), nullptr);
  // The pointer has to be taken before change, since afterwards the list no longer leads to the
  // old entry.
  cDllFunc* replaced = list.item(1);
  list.change(1, declareDllFunction("e", "", ""));
  EXPECT_STREQ(list.item(1)->alias.data(), "e");
  delete replaced;  // change does not delete it
  int index = -1;
  list.append(declareDllFunction("e", "", ""));
  // The alias "e" is now at 1 and at 4, and the later one is found. Case counts, so "E" finds
  // nothing.
  EXPECT_EQ(list.findByAlias("e", &index), list.item(4));
  EXPECT_EQ(index, 4);
  EXPECT_EQ(list.findByAlias("E", &index), nullptr);
  list.remove(4);
  EXPECT_EQ(list.count(), 4);
  list.removeAll();
  EXPECT_EQ(list.count(), 0);
}

TEST(DllFunctions, LibrariesAreTakenInTheApplicationFolder) {
  qoApp()->setAppFileName(QO_BIN_DIR "/app.exe");
  EXPECT_STREQ(userLibraryPath("user.dll").data(), QO_BIN_DIR "/user.dll");
  // Both kinds of slash separate folders, but the name is joined to the folder as written, without
  // turning backslashes round.
  EXPECT_STREQ(userLibraryPath("sub\\user.dll").data(), QO_BIN_DIR "/sub\\user.dll");
  EXPECT_STREQ(userLibraryPath("/opt/lib/user.so").data(), "/opt/lib/user.so");
  EXPECT_STREQ(userLibraryPath("C:\\APP\\USER.DLL").data(), "C:\\APP\\USER.DLL");
  // Goes one folder down and one up again, so it never leaves the application folder.
  EXPECT_STREQ(userLibraryPath("sub\\..\\.\\user.dll").data(), QO_BIN_DIR "/sub\\..\\.\\user.dll");
  // Relative names that climb out of the application folder stand for nothing.
  for (const char* outside : {"..\\outside\\evil.so", "../evil.so", "sub\\..\\..\\evil.so", "a/./../b/../../evil.so",
                              ".\\..\\evil.so"}) {
    // What matters is the depth along the way. For "a/./../b/../../evil.so" it runs 1, 1, 0, 1, 0,
    // -1, and the last step is outside.
    EXPECT_EQ(userLibraryPath(outside).data(), nullptr) << outside;
  }
}

// A library beside the application folder is loaded only by its absolute
// name; a relative name climbing out to it is refused with the loader's message.
TEST(DllFunctions, ARelativeNameNeverLoadsALibraryFromOutsideTheApplicationFolder) {
  qoplat::testkit::TempFolder dir;
  dir.write("app/app.exe", "");
  // The sub folder has to exist, or a name going through it could fail merely because the path is
  // broken.
  dir.write("app/sub/.keep", "");
  std::filesystem::create_directories(dir / "outside");
  // The link leads to a library that does load, so a failure below comes from the name and not
  // from the file.
  std::filesystem::create_symlink(QO_BIN_DIR "/libqoplatform.so", dir / "outside/evil.so");
  qoApp()->setAppFileName((dir / "app/app.exe").c_str());
  for (const char* name : {"..\\outside\\evil.so", "sub\\..\\..\\outside\\evil.so", "../outside/evil.so"}) {
    SCOPED_TRACE(name);
    cDllFuncList list;
    list.append(declareDllFunction("Ticks", name, "GetTickCount"));
    qoErrorClear();
    EXPECT_EQ(bindDllFunctions(&list), 0);
    EXPECT_EQ(list.item(0)->module, nullptr);
    EXPECT_EQ(list.item(0)->address, nullptr);
    std::string shown = qoErrorGetMsg().data();
    // rfind from position 0 tests whether the message starts with this text.
    EXPECT_EQ(shown.rfind("Library를 꺼낼 수 없습니다.", 0), 0u) << shown;
    EXPECT_NE(shown.find(name), std::string::npos) << shown;
  }
  cDllFuncList absolute;
  // The same link given by its absolute name binds, which shows that the file was loadable all
  // along.
  absolute.append(declareDllFunction("Ticks", (dir / "outside/evil.so").c_str(), "GetTickCount"));
  ASSERT_EQ(bindDllFunctions(&absolute), 1) << qoErrorGetMsg().data();
  EXPECT_NE(absolute.item(0)->address, nullptr);
  unbindDllFunctions(&absolute);
  // The name is shared with the other tests and the temporary folder is about to go, so the usual
  // one is put back.
  qoApp()->setAppFileName(QO_BIN_DIR "/app.exe");
}

TEST(DllFunctions, BindingByName) {
  qoApp()->setAppFileName(QO_BIN_DIR "/app.exe");
  cDllFuncList list;
  list.append(declareDllFunction("Ticks", "libqoplatform.so", "GetTickCount"));
  // Differs from the first only in case, and must still reach the same library on a file system
  // where case counts.
  list.append(declareDllFunction("Ticks2", "LIBQOPLATFORM.SO", "GetTickCount"));
  // An absolute Windows name goes through the drive mappings.
  qoplat::setDriveMapping('Q', QO_BIN_DIR);
  list.append(declareDllFunction("Ticks3", "Q:\\LibQoPlatform.so", "GetTickCount"));
  ASSERT_EQ(bindDllFunctions(&list), 1) << qoErrorGetMsg().data();
  // The mapping is needed only while binding. It is cleared at once so that drive Q does not
  // remain for other tests.
  qoplat::clearPathMappings();
  // Equal addresses show that the different spellings led to one and the same library.
  EXPECT_EQ(list.item(2)->address, list.item(0)->address);
  EXPECT_NE(list.item(0)->module, nullptr);
  EXPECT_NE(list.item(0)->address, nullptr);
  EXPECT_EQ(list.item(1)->address, list.item(0)->address);
  unbindDllFunctions(&list);
  EXPECT_EQ(list.item(0)->module, nullptr);
  EXPECT_EQ(list.item(0)->address, nullptr);
}

TEST(DllFunctions, BindingStopsAtTheFirstFailure) {
  qoApp()->setAppFileName(QO_BIN_DIR "/app.exe");
  cDllFuncList list;
  list.append(declareDllFunction("Ticks", "libqoplatform.so", "GetTickCount"));
  list.append(declareDllFunction("Gone", "libqoplatform.so", "noSuchFunction"));
  list.append(declareDllFunction("Later", "libqoplatform.so", "GetTickCount"));
  qoErrorClear();
  EXPECT_EQ(bindDllFunctions(&list), 0);
  // The entry before the failure stays bound, the failing one keeps neither module nor address
  // although its library can be loaded, and the one after it is never tried.
  EXPECT_NE(list.item(0)->address, nullptr);
  EXPECT_EQ(list.item(1)->module, nullptr);
  EXPECT_EQ(list.item(1)->address, nullptr);
  EXPECT_EQ(list.item(2)->module, nullptr);
  cString trail = qoErrorGetMsg();
  EXPECT_NE(std::string(trail.data()).find("noSuchFunction"), std::string::npos);
  // A failed bind does not undo the entries already bound, so the caller still has to unbind the
  // list.
  unbindDllFunctions(&list);

  cDllFuncList missing;
  missing.append(declareDllFunction("X", "nothere.dll", "x"));
  qoErrorClear();
  EXPECT_EQ(bindDllFunctions(&missing), 0);
  EXPECT_EQ(missing.item(0)->module, nullptr);
  cString msg = qoErrorGetMsg();
  // When the library itself is missing, the message names the library.
  EXPECT_NE(std::string(msg.data()).find("nothere.dll"), std::string::npos);
}

}  // namespace
