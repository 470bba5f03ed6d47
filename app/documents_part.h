// The main window's document layer as the library installs it: the menu bar
// and toolbar following the current view, documents opened into frames, the
// back command and the top window's notifications for documents, tool
// dialogs, help, login and menus.
#pragma once

#include "app/main_documents.h"

class cDocumentsPart : public cMainDocuments {
 public:
  HMENU buildMenus() override;
  void destroyMenus() override;
  void initMenuPopup(HWND mainWindow, HMENU popup) override;
  void createPreviewToolbar(HWND parent, int id) override;
  int placeToolbar(int y) override;
  bool hasToolbar() override;
  void refreshToolbar() override;
  void destroyToolbar() override;
  void refreshMenusAndToolbar() override;
  bool openStartDocument(const char* name) override;
  void goBack() override;
  LRESULT onTopNotify(HWND mainWindow, WPARAM code, cNoti* record) override;
};

// The one the library installs.
cDocumentsPart& documentsPart();
