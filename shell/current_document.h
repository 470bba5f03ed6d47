// The main window's documents: the current one shown in it and the hidden
// ones stacked under it; how one becomes current, how one is closed with its
// table, and how all of them are asked and closed when the run ends.
#pragma once

#include "platform/wintypes.h"

void setCurrentDocument(HWND document);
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
