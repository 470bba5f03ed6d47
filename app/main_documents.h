// What start-up, the main window and its commands need of the document
// layer: the menu bar and toolbar that follow the current view, opening the
// start document into a document frame, going back to the document before,
// and the top window's handling of notifications. The layer opens documents
// through frames and makes the toolbar from controls, which sit beside the
// shell, so the library start installs it here. The null object is the
// class itself: no menu bar, no toolbar, a start document that opens no
// window (the main window stays empty), no way back, and notifications
// answered with 0.
#pragma once

#include "platform/wintypes.h"

class cNoti;

class cMainDocuments {
 public:
  virtual ~cMainDocuments() = default;

  // The main window's menu bar (null for none); destroyed by destroyMenus.
  virtual HMENU buildMenus();
  virtual void destroyMenus();
  // WM_INITMENUPOPUP of a pop-up of the menu bar.
  virtual void initMenuPopup(HWND mainWindow, HMENU popup);

  virtual void createPreviewToolbar(HWND parent, int id);
  // Shows the toolbar at (0, y) at the size it asks for; answers its height
  // (0 without a toolbar).
  virtual int placeToolbar(int y);
  virtual bool hasToolbar();
  virtual void refreshToolbar();
  virtual void destroyToolbar();
  // The menu states and toolbar buttons for the current view.
  virtual void refreshMenusAndToolbar();

  // Opens a form or report as the current document, replacing the current
  // one; false (the user told why) when it cannot.
  virtual bool openStartDocument(const char* name);
  // The back command: the stacked document under the current one, out of a
  // print preview, or the document a replacement closed.
  virtual void goBack();

  // DOC_NOTIFY at the top window, for the codes start-up does not handle
  // itself; the main window frees a posted record afterwards.
  virtual LRESULT onTopNotify(HWND mainWindow, WPARAM code, cNoti* record);
};

// The installed document layer, or the null object.
cMainDocuments& mainDocuments();
// Installs a document layer (null puts the null object back); answers the
// one installed before.
cMainDocuments* installMainDocuments(cMainDocuments* documents);
