// The main window's documents: the current one shown in it and the hidden
// ones stacked under it; how one becomes current, how one is closed with its
// table, and how all of them are asked and closed when the run ends.
#pragma once

#include "platform/wintypes.h"

#include "core/file_name.h"

class cView;

// A document's full name: a name without a folder lies in the settings'
// work folder (the application's work folder when the settings name none).
cFileName workFolderPath(const char* name);

// The document becomes current (null: none); its view's own menu bar, or
// none, becomes the view menu.
void setCurrentDocument(HWND document);
// The current document's view, null without one.
cView* currentView();
// The current view's type (cView::viewType), 0 without a view.
int currentViewType();
// Whether the current document may close (DOC_QUERYCLOSE); 1 without one.
int queryCurrentClose();
// Lays the main window out, gives the current document the focus and
// refreshes the menus and toolbar.
void afterDocumentSwitch();
// Destroys the document window; with `withTable` its table (DOC_TABLE) is
// deleted too, which closes it.
void closeDocumentWindow(HWND document, bool withTable);
// The last stacked document becomes current again and the one that was
// current is closed with its table; nothing when none is stacked.
void popDocument();
// The toolbar at the top, the status bar at the bottom and the current
// document between them.
void layoutMainWindow();

// Asks the current document, then the stacked ones from the last, whether
// they may close (DOC_QUERYCLOSE); false at the first that refuses.
bool everyDocumentAgreesToClose();
// Closes the current and every stacked document with their tables.
void closeAllDocuments();
