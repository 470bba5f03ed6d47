// The main window's modeless tool dialogs (find, quick select, calculator):
// opening and closing them, the place each reopens at, and keeping the find
// and quick-select dialogs on the document they serve.
#pragma once

#include "platform/wintypes.h"

// Command 32790 (find) or 32793 (calculator): a closed dialog opens where it
// last stood (the find dialog for the current document) and shows; an open
// one remembers where it stands and closes. Other commands do nothing.
void toggleModeless(HWND owner, int command);
// When the document and the dialog exist: a document that offers finding
// (DOC_QUERYAVAIL 32) or quick selection (17) shows the dialog and gets it
// bound (DOC_TOOLUPDATE posted); one that does not hides it.
void syncFindDialog(HWND document);
void syncQuickSelect(HWND document);
// The calculator gets the focus, or opens.
void focusOrOpenCalculator(HWND owner);
// The find dialog gets the focus, or opens, and follows the document;
// answers the dialog (null when it could not open).
HWND focusOrOpenFind(HWND owner, HWND document);
// An open quick-select dialog gets the focus and follows the document; a
// closed one opens for it. Answers the dialog (null when it could not open).
HWND focusOrOpenQuickSelect(HWND owner, HWND document);
// A closing dialog (NOTI_MODELESSCLOSING): when it is one of the three, its
// place is remembered and it is forgotten.
void forgetClosingToolDialog(HWND dialog);
// While a modal dialog runs the open tool dialogs take no input.
void enableToolDialogs(bool enable);
