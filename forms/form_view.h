// cFormView: a designed form running over the records of its base table,
// the window of class "qoFORMVIEW". As a document it is the view inside a
// frame; as a modal dialog (runFormDialog) it is a popup with its own
// message loop that ends when the form accepts FORM_ENDDIALOG.
//
// The view owns the loaded form (cFormHeader) with its item tree, gives
// every item the user works with a live control (form_controls*.cpp),
// shows the current record in the items and writes it back
// (form_binding*.cpp), turns window and control messages into item events
// (form_view_*.cpp) and runs their actions (form_events*.cpp,
// form_actions*.cpp). Everything here runs on the GUI thread.
#pragma once

#include <cstdint>

#include "core/cstring.h"
#include "forms/form_actions.h"
#include "forms/form_binding.h"
#include "forms/form_controls.h"
#include "forms/form_definitions.h"
#include "forms/form_focus.h"
#include "forms/form_input.h"
#include "forms/form_named_objects.h"
#include "forms/form_preview.h"
#include "forms/form_surface.h"
#include "forms/record_base.h"
#include "platform/wintypes.h"
#include "shell/font_functions.h"
#include "shell/view_menus.h"

class cAction;
class cActionParams;
class cArrayStr;
class cBuffer;
class cEvent;
class cFormHeader;
struct FormPrintBlock;
class cFrame;
class cImage;
class cMacro;
class cMenu;
class cNewDesign;
class cNoti;
class cOpen;
class cSort;
class cTable;
class cUserItem;
class cVar;
class cVarList;

// Focus request modes.
enum : int {
  FOCUS_TAB = 0,
  FOCUS_ASKED = 1,
  FOCUS_ASKED_TEXT = 2,
};

// Item-menu command ids (WM_COMMAND to the view).
enum : int {
  FORMCMD_UNDO = 11,
  FORMCMD_COPY = 12,
  FORMCMD_CUT = 13,
  FORMCMD_PASTE = 14,
  FORMCMD_DELETE = 15,
  FORMCMD_SELECT_ALL = 16,
  FORMCMD_EDITOR = 17,
  FORMCMD_LOAD_FILE = 18,
  FORMCMD_LINK_FILE = 19,
  FORMCMD_PLAY = 20,
  FORMCMD_OPEN = 21,
  FORMCMD_PRINT = 22,
  FORMCMD_FULL_PICTURE = 23,
  FORMCMD_FULL_TEXT = 24,
  FORMCMD_FIND_NAME = 25,
  FORMCMD_DELETE_RECORD = 26,
  FORMCMD_UNDELETE_RECORD = 27,
};

// What DOC_OBJECTCALL carries: the embedded grid item's name, the
// procedure or macro name, and the flag word.
struct cObjectCall {
  const char* item;
  const char* text;
  int32_t flag;
};

class cFormView : public cFR {
  friend class cFormSurface;

  friend class cFormBinding;

  friend class cFormActions;

  friend class cFormControls;

  friend class cFormFocus;

  friend class cFormInput;

  friend class cFormNamedObjects;

  friend class cFormPreview;

 public:
  cFormView();
  // Deletes the form and what the view owns.
  ~cFormView() override;
  cFormView(const cFormView&) = delete;
  cFormView& operator=(const cFormView&) = delete;

  // ---- the view's operations ----
  void setFocus() override;
  uint16_t viewType() override;
  const char* filename() const override;
  void runProc(const char* text, int mode) override;
  // Definitions by where they live (the "F:" or "T:" place of a name): 0
  // the form's own document, 1 the base table's dictionary as every view;
  // any other place is shown at once as an internal-code mismatch and
  // answers 0. Changes to the form's own are written into its document
  // file at once (form_definitions.h).
  int proc(int where, uint16_t procKind, const char* name, cString& out) override;
  int procCompiled(int where, uint16_t procKind, const char* name, cBuffer& out) override;
  int procSet(int where, uint16_t procKind, const char* name, const char* text) override;
  int procRemove(int where, uint16_t procKind, const char* name) override;
  int sortData(int where, const char* name, cSort& sort, int op) override;
  int macroData(int where, const char* name, cMacro& macro, int op) override;
  int menuData(int where, const char* name, cMenu& menu, int op) override;
  using cFR::macroData;
  using cFR::menuData;
  using cFR::sortData;
  // The names of definitions of a kind: 0 the form's own in list order, 1
  // the table dictionary's, 2 both, the form's last first and then the
  // table's last first.
  int dicNameList(int where, cArrayStr& out, uint16_t itemKind, int prefix) override;
  // Drops the top selection level of the table, or all of them; a grid
  // form hands it to its grid. 1, or 0 with the reason in the error state
  // (a failing table shown).
  int unselect(int all) override;
  // Puts the records in random order and shows the first; 1 also without
  // a table, 0 while busy or when the record cannot be saved.
  int shuffle() override;
  // After the table's selections changed: the form shows the record of
  // that number, and its parent hears of the new entries and selection.
  void selectionChanged(long record);
  // Where the form's document stands for names relative to it: the base
  // table's path; without a base table the frame's temporary copy of a
  // new document, else the frame's document file ("" without a frame).
  cString docPath() const;
  // The form's objects as variables (cUserItem::GetVarList of the root); a
  // new list the caller frees, null without a form.
  cVarList* varList() const override;
  cUserItem* uiTop() const override { return root; }
  // Printing: one copy of the form per record of the print range, laid
  // out across and down each sheet; in the preview the preview prints.
  // how: nonzero shows the print dialog first. The print result.
  int print(int how) override;
  // The form's print set-up dialog; 1 when confirmed.
  int printSetup() override;
  // The preview page between fitted into the window and full size.
  void zoom() override;
  // The records of the table; in the preview, its pages.
  long entries() const override;
  // Marks the current record deleted (1) or takes the mark away (0) after
  // committing it, and shows it again; a focused grid object deletes or
  // undeletes in its own grid instead. Failures are shown over the view.
  void deleteRow(int deleteFlag) override;
  // Whether deleteRow would change something: a focused grid object
  // answers for its own rows, else the form's record.
  bool rowChangeable(int deleteFlag) const override;
  // A stored record the user may change that is (to undelete) or is not
  // (to delete) marked deleted.
  bool formRecordChangeable(int deleteFlag) const;
  // A command of the form's own menus (the bar the main window shows,
  // ids from 50000, or the last popup, ids from 1000): the entry's action
  // runs, or an entry with only a text sends that text to the form as a
  // command event. Failures are shown over the view.
  void menuCommand(uint16_t command, int flag) override;
  // The bar of the form's menu set, or null while it has none.
  HMENU menuHandle() const override;

  // ---- creation and window ----
  // (Re)builds the live state: items prepared (first start only),
  // controls, menus, the record shown, the focus; on first start the
  // start macro runs.
  void initView(int firstStart, const char* macroName);
  LRESULT wndProc(UINT message, WPARAM wParam, LPARAM lParam);
  // Keeps the current error to be shown once after the message being
  // handled; a second one while one is pending is dropped.
  void deferError();
  void onShowError();
  LRESULT onDocMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT setFieldValue(int fieldNo, const void* value);
  LRESULT objectCall(WPARAM how, void* request);

  // ---- the document's state: edits available, closing, saving ----
  int editQueryAvail(cUserItem* item, int code);
  LRESULT onDocQueryAvail(int code);
  LRESULT onQueryClose();
  int saveToTemp();
  int embeddedMayClose();

  void onDestroy();

  // ---- object operations the runner uses ----
  void markModified();
  // The form's file lost objects in reading: no record is changed or
  // added through it and the form itself is never saved.
  void keepReadOnly();
  int objIsChecked(const char* name) override;
  int objSetCheck(const char* name, int state) override;
  // Posts the form's parent a text command.
  void postCommand(const char* text) override;

  // ---- state others read ----
  cFormHeader* formHeader() const { return form; }
  cUserItem* rootItem() const { return root; }
  cUserItem* focusedItem() const { return focused; }
  uint16_t userRights() const { return rights; }
  int isModal() const { return modal; }
  int isClosing() const { return closing; }
  int isPreview() const { return preview; }
  int scrollOriginX() const { return scrollX; }
  int scrollOriginY() const { return scrollY; }
  uint16_t formStyle() const;

  // ---- set up by the creators (form_view_create.cpp) ----
  void attach(HWND window) { hwnd = window; }
  void setTable(cTable* base) { table = base; }
  void setFrame(cFrame* owner) { frame = owner; }
  void setRecordSize(int size) { record.alloc(size); }

  // ---- fields, in this order ----
  cFormHeader* form = nullptr;  // owned
  int32_t readOnlyMedium = 0;   // the document lies on a CD-ROM drive
  int32_t closing = 0;          // the close event has run: no more events
  int32_t layoutReady = 0;      // the items are prepared: anchoring works
  int32_t modal = 0;            // runs as a modal dialog
  int32_t refusalSaid = 0;      // a refused value was said; cleared once the event is over
  int32_t ownsTable = 0;        // the modal view opened its table itself
  cFontList fonts;              // fonts of the items
  cViewMenus menus;             // the form's menu set
  uint16_t rights = 0;          // user rights of the base table; all without one
  int32_t errorPending = 0;     // a deferred error is posted, not yet shown
  int32_t savesRefused = 0;     // records a grid's readiness could not write (told each time)
  cString errorText;            // its text
  cUserItem* root = nullptr;    // borrowed from the form
  cUserItem* focused = nullptr;
  // The field whose typing is taking the record for editing, while it does:
  // a refusal's box takes the focus, and that typing is no edit to commit.
  cUserItem* typingTakesRecord = nullptr;
  cUserItem* pressed = nullptr;  // label or picture box pressed; the full-screen item
  int32_t scrollX = 0;           // form coordinate = client coordinate + origin
  int32_t scrollY = 0;
  int32_t preview = 0;  // the print preview is shown (view type 11)
  // noAppend and noModify are kept by cFR, which tests them.
  int32_t dataChanged = 0;   // a definition of the form changed
  int32_t eventRunning = 0;  // a timer event's action runs
  int32_t actionsRunning = 0;  // depth of the actions under way
  // Objects of the form's file could not be read: the form shows what was
  // read before them, read-only, and is never written back without them.
  int32_t damagedObjects = 0;

  // The definitions kept in the form's own document.
  cFormDefinitions definitions{*this};

  // ---- what the modal run keeps ----
  cFrame* detachedFrame = nullptr;  // owned while modal
  long dialogResult = 0;            // wParam of the accepted FORM_ENDDIALOG

  // The print preview and the print set-up block.
  cFormPreview previewer{*this};

  // The form's objects as the running code names them.
  cFormNamedObjects objects{*this};

  // The mouse, the controls' notifications and the item menu.
  cFormInput input{*this};

  // Which object has the keys, and the order they go round in.
  cFormFocus focusOrder{*this};

  // The live controls of the items.
  cFormControls itemControls{*this};

  // Item events and the actions and macros they run.
  cFormActions actionRunner{*this};

  // The current record shown in the items and written back.
  cFormBinding binding{*this};

  // The form's client area: size, anchors, scrolling and painting.
  cFormSurface surface{*this};
};

// Bounds of the items' control ids.
inline constexpr int kFormControlIdFirst = 100;
inline constexpr int kFormControlIdLast = 999;

extern "C" {
// The form view inside the frame for the open request (a new form from the
// design block when the request's mode is new); null, the reason shown
// over the frame's parent.
HWND createFormView(HWND frame, int id, cOpen* request, cNewDesign* design);
// Runs a form document as a modal dialog over the table (null: the form's
// own base table, if it names one) until the form accepts FORM_ENDDIALOG;
// *result receives that message's wParam. 1 when the form ran, 0 with the
// error set when it did not start.
int runFormDialog(HWND caller, const char* path, cTable* table, const char* title, long* result);
LRESULT CALLBACK FormViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The preview's page window; its creation parameter is the form view.
LRESULT CALLBACK FormPreviewChildProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
}

// The view of a form already in memory, inside the frame: the rest of
// createFormView once the form is loaded or made. The view takes the form
// (and ownTable, when given) only when its window comes up; a form whose
// objects were damaged in reading runs read-only.
HWND createFormViewOf(HWND frame, int id, cOpen* request, cFormHeader* form, cTable* ownTable,
                      bool objectsDamaged = false);
// A new form laid out from a design block (its table may be null).
cFormHeader* newFormFromTable(const cNewDesign* design, cTable* table);
// The text limit of an edit bound to a field of that value type.
int fieldTextLimit(int fieldType, int fieldWidth);
// The variable of exactly that name in the list (may be null), its index
// in *index.
cVar* findVarByName(cVarList* variables, const char* name, int* index);
