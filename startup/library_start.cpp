// The library's start and end, run by the loader when qo.11 is mapped into
// the process and unmapped again (the moments a Windows library gets its
// process-attach and process-detach calls). Each floor that hands something
// to the floor below it does so here, in this order, and nowhere else; then
// the library makes what its windows share.
#include <cstdlib>

#include "controls/cell_grid.h"
#include "controls/rich_text_library.h"
#include "controls/sound_family.h"
#include "controls/view_makers.h"
#include "controls/word_view.h"
#include "exchange/exchange_builtins.h"
#include "exchange/postal_builtins.h"
#include "shell/run_dialog_builtins.h"
#include "exchange/import_builtins.h"
#include "forms/form_dialog_host.h"
#include "forms/form_file_documents.h"
#include "forms/form_table_documents.h"
#include "forms/form_view_maker.h"
#include "language/actions/server_family.h"
#include "language/start/language_start.h"
#include "platform/system/modules.h"
#include "shell/library_objects.h"
#include "storage/files/form_documents.h"
#include "storage/files/table_documents.h"
#include "storage/relations/table_relations.h"
#include "storage/server/bridge_server_tables.h"
#include "storage/tables/field_values.h"
#include "tableview/grid_view_maker.h"

namespace {

constexpr const char* kLibraryName = "QO.11.DLL";

void endLibrary() { qolFreeLibraryObjects(); }

__attribute__((constructor)) void startLibrary() {
  // Tables keep their links to each other through the relations recorded
  // in their dictionaries.
  setRelations(&tableRelations());
  // Rich-text fields read as plain text through the rich-text editor.
  setRichTextToPlain(&richTextPlain);
  // The full-screen text shows a rich-text view.
  installRichTextViews(&wordViews());
  languageStart();
  // The built-ins that export the run's table to other programs' files.
  installExchangeBuiltins();
  // The postal-code search and the parts of a found address.
  installPostalBuiltins();
  // The file and picture choosers and the keyboard's input mode.
  installRunDialogBuiltins();
  // Deleting, renaming and stamping a form document go through the forms,
  // which take its side file along and refuse a form that is none.
  setFormDocuments(&formFileDocuments());
  // Deleting or renaming a table finds the forms and reports based on it
  // through the forms, which rewrite a form's base table.
  setTableDocuments(&formTableDocuments());
  // The language reaches views and the global variables through the shell,
  // and runs form documents as dialogs through the forms.
  setLanguageHost(&formDialogHost());
  // Sound files, the audio CD, media files and the telephone for the
  // actions and built-ins.
  registerSoundFunctions(&builtSoundFunctions());
  // Server-linked tables and the SQL actions reach database servers
  // through the ODBC bridge.
  setServerTables(&bridgeServerTables());
  registerServerFunctions(&builtServerFunctions());
  // The built-ins that import other programs' files into tables.
  installImportBuiltins();
  // Documents open into frames with the view of their kind: tables in
  // grids; forms make their own views and copies.
  static cGridViewMakers gridMakers(&formViewMakers());
  installViewMakers(&gridMakers);
  // The library's own module, for its classes and resources; loading it
  // while it is being loaded only counts one more use.
  qolInitLibrary(LoadLibraryA(kLibraryName));
  // A grid window made by its class name works before any grid object
  // exists.
  useCellGridClass();
  // Registered after everything it frees was made, so it runs before the
  // window system's own objects go away at exit.
  std::atexit(endLibrary);
}

}  // namespace
