// The library start as shipped: once qo.11 is loaded, every interface a
// higher floor hands a lower one holds its real implementation, and only
// the parts of the system not built yet keep their null objects. Those are
// listed here by name: whoever builds one replaces its entry with the
// implementation the start then installs. Nothing in this test program
// installs anything itself.
#include <gtest/gtest.h>

#include <typeinfo>

#include "app/start_libraries.h"
#include "controls/sound_family.h"
#include "controls/view_makers.h"
#include "controls/word_view.h"
#include "forms/form_dialog_host.h"
#include "forms/form_file_documents.h"
#include "forms/form_table_documents.h"
#include "language/actions/server_family.h"
#include "language/actions/service_families.h"
#include "language/executor/builtin_dispatch.h"
#include "language/host/language_host.h"
#include "language/start/language_start.h"
#include "shell/document_dialogs.h"
#include "storage/files/form_documents.h"
#include "storage/files/table_documents.h"
#include "storage/relations/table_relations.h"
#include "storage/server/bridge_server_tables.h"
#include "storage/tables/language_link.h"
#include "storage/tables/relations.h"
#include "storage/tables/server_tables.h"
#include "tableview/grid_view_maker.h"

namespace {

TEST(LibraryStart, EveryInstalledInterfaceHoldsItsImplementation) {
  // Storage reaches the relations its dictionaries record, the language
  // for field statements and triggers, and the forms for form documents
  // and for the forms and reports of a table.
  EXPECT_EQ(&relations(), static_cast<cRelations*>(&tableRelations()));
  EXPECT_EQ(&languageLink(), &storageLanguageLink());
  EXPECT_EQ(&formDocuments(), static_cast<cFormDocuments*>(&formFileDocuments()));
  EXPECT_EQ(&tableDocuments(), static_cast<cTableDocuments*>(&formTableDocuments()));
  // The language reaches views, globals and form dialogs.
  EXPECT_EQ(&languageHost(), static_cast<cLanguageHost*>(&formDialogHost()));
  // Actions and built-ins play sounds and dial through the sound family.
  EXPECT_EQ(&soundFunctions(), &builtSoundFunctions());
  // The full-screen text shows a rich-text view.
  EXPECT_EQ(&richTextViews(), static_cast<cRichTextViews*>(&wordViews()));
  // Frames make grid, form and report views.
  EXPECT_EQ(typeid(viewMakers()), typeid(cGridViewMakers));
  // The built-ins of the floors above the language: the postal-code
  // search, the file and picture choosers, the login and the input mode.
  for (int number : {31, 32, 33, 34, 38, 45, 46, 47, 48, 49, 50, 51, 112, 113})
    EXPECT_TRUE(builtinIsBuilt(number)) << number;
  // Server-linked tables and the SQL actions go through the ODBC bridge.
  EXPECT_EQ(&serverTables(), static_cast<cServerTables*>(&bridgeServerTables()));
  EXPECT_EQ(&serverFunctions(), &builtServerFunctions());
}

// The null object of an interface is its own class.
TEST(LibraryStart, OnlyThePartsNotBuiltKeepTheirNullObjects) {
  // The rich-text editor library, the ODBC bridge's loading and the login
  // dialog, which a program asks for at start-up by its flags.
  EXPECT_EQ(typeid(startLibraries()), typeid(cStartLibraries));
}

}  // namespace
