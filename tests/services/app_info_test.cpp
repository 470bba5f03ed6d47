/*
 * Checks what the application object holds for the rest of the program: fonts, declared functions
 * and the zip code table. Each test sets values through qoApp(), reads them back and clears them,
 * since the object outlives the test. The function list is also reached through
 * applicationDllFunctions(), which must lead to the same list.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/error_state.h"
#include "core/value_type.h"
#include "language/variables/dll_functions.h"
#include "language/compiler/compiler.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/testkit/temp_folder.h"
#include "services/app_info.h"
#include "storage/tables/field.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"

namespace {

using qoplat::testkit::TempFolder;

TEST(AppInfo, FontsFallBackToTheSharedNinePointFont) {
  HFONT normal = CreateFontA(-12, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "굴림");
  HFONT small = CreateFontA(-9, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "굴림");
  HFONT bold = CreateFontA(-12, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "굴림");
  HFONT own = CreateFontA(-16, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "바탕");
  cAppInfo* app = qoApp();
  app->setUIFonts(normal, small, bold);
  EXPECT_EQ(app->fontDef(), normal);
  EXPECT_EQ(app->fontProc(), normal);
  EXPECT_EQ(app->fontQOL7(), small);
  EXPECT_EQ(app->fontQOLBOLD(), bold);
  app->setFontDef(own);
  EXPECT_EQ(app->fontDef(), own);
  EXPECT_EQ(app->fontProc(), normal);
  // The handles are taken out of the shared object before they are deleted, so it is not left
  // holding dead fonts.
  app->setFontDef(nullptr);
  app->setUIFonts(nullptr, nullptr, nullptr);
  for (HFONT f : {normal, small, bold, own}) DeleteObject(f);
}

TEST(AppInfo, TheFunctionListIsACopyThatCompilationsRead) {
  cDllFuncList declared;
  cDllFunc* f = new cDllFunc;
  // The text is split at the semicolons; its third part, add, is the function name checked below.
  f->setNamesText("더하기;MATH.SO;add");
  declared.append(f);
  qoApp()->setDllFunc(declared);
  // Emptying the source list shows that the kept list has its own items.
  declared.removeAll();
  ASSERT_EQ(qoApp()->dllFunc().count(), 1);
  EXPECT_STREQ(qoApp()->dllFunc().item(0)->function, "add");
  // Compares addresses: a compilation reads the application's list itself, so a later setDllFunc
  // is seen without registering again.
  EXPECT_EQ(applicationDllFunctions(), &qoApp()->dllFunc());
  qoApp()->setDllFunc();
  EXPECT_EQ(qoApp()->dllFunc().count(), 0);
  setApplicationDllFunctions(nullptr);
}

TEST(AppInfo, TheZipCodeTableOpensClosesAndFailsWithoutATable) {
  TempFolder dir;
  qoApp()->setTempDir((dir.path() + "/").c_str());
  cFldList list;
  cFld* field = list.append();
  field->setName("ZIP");
  field->type = TYPE_STR;
  field->width = 7;
  std::string path = dir / "zip.yb";
  int bad = -1;
  ASSERT_TRUE(cTableName(path.c_str()).createTableEx(list, CREATE_NO_INDEX, 0, nullptr, &bad));

  EXPECT_EQ(qoApp()->setPostFile(path.c_str()), 1);
  ASSERT_NE(qoApp()->postTable(), nullptr);
  EXPECT_TRUE(qoApp()->postTable()->isOpen());
  // Starts from no error, so the one found after the next call comes from the failed open. That
  // failure also leaves the earlier table closed.
  qoErrorClear();
  EXPECT_EQ(qoApp()->setPostFile((dir / "none.yb").c_str()), 0);
  EXPECT_TRUE(qoErrorPending());
  EXPECT_EQ(qoApp()->postTable(), nullptr);
  qoErrorClear();
  EXPECT_EQ(qoApp()->setPostFile(path.c_str()), 1);
  // An empty name closes the table and counts as success.
  EXPECT_EQ(qoApp()->setPostFile(""), 1);
  EXPECT_EQ(qoApp()->postTable(), nullptr);
}

}  // namespace
