// cFormControls: the live control of every item the person works with:
// made by the item's kind (edits, buttons, lists, calendars, media, embedded
// views), placed, and destroyed; picture fields and rich-text fields with
// their pop-up editor and full-screen views.
#pragma once

#include <cstdint>

#include "platform/wintypes.h"

class cFormView;
class cUserItem;

class cFormControls {
 public:
  explicit cFormControls(cFormView& view) : view_(view) {}
  cFormControls(const cFormControls&) = delete;
  cFormControls& operator=(const cFormControls&) = delete;

  int createControls(int firstStart);
  int createEdit(cUserItem* item, int id);
  int createWord(cUserItem* item, int id);
  int createImageWnd(cUserItem* item, int id);
  int createButton(cUserItem* item, int id);
  int createUpdown(cUserItem* item, int id);
  int createSplitter(cUserItem* item, int id);
  int createCheckbox(cUserItem* item, int id);
  int createRadio(cUserItem* item, int id);
  int createComboEdit(cUserItem* item, int id);
  int createCombo(cUserItem* item, int id);
  int createListbox(cUserItem* item, int id);
  int createCalendar(cUserItem* item, int id);
  int createMedia(cUserItem* item, int id);
  int createEmbeddedView(cUserItem* item, int id);
  // A field item's control by the bound field's type.
  void createFieldControl(cUserItem* item, int id);
  // Destroys the live control of one item; its kind becomes none.
  void destroyItemControl(cUserItem* item);
  // An embedded view's window goes, then the table it showed unless that
  // is the form's own.
  void destroyEmbeddedView(cUserItem* item);
  // The embedded grid of a disabled item takes neither new rows nor changes.
  void lockEmbeddedGrid(cUserItem* item, bool locked);
  void destroyControls();
  // The controls go but the embedded grids, check boxes and radio buttons,
  // which are hidden: they follow the records a preview shows (the grids'
  // rows, the state the record's scripts set) onto its sheets.
  void destroyControlsForSheets();
  void freeChildTables();
  int clearImage(cUserItem* item);
  int copyImage(cUserItem* item);
  // The item's picture into its picture window (kept unmodified).
  void showItemPicture(cUserItem* item);
  // The availability of an edit command (DOC_QUERYAVAIL codes 0 to 5) on a
  // picture field's window.
  int pictureQueryAvail(cUserItem* item, int code);
  // The pressed item's picture over the whole screen.
  void showFullPicture();
  int loadImage(cUserItem* item, int fromFile, int link);
  int loadWordFile(cUserItem* item, int link);
  // The pop-up editor over a long-text field's text (item menu "편집창"):
  // its changes go into the field's control; it ends on its own or when
  // the field is committed.
  void openPopupEditor(cUserItem* item);
  void closePopupEditor();
  void onPopupTextChanged(HWND editor);
  void onPopupEditEnd(HWND editor);
  // The pressed item's rich text over the whole screen; an edited text
  // comes back into its control.
  void showFullText();

  HWND popupEditor = nullptr;
  cUserItem* popupItem = nullptr;

 private:
  cFormView& view_;
};
