// cNoti: the notification record a window sends up to the windows above it
// (control, view, frame, main window) in DOC_NOTIFY, or straight to the
// application's top window. Each window acts on the codes it owns and hands
// every other code, with the same record, to its parent; the top window
// ends the chain. A record that was posted lives on the heap (needDelete 1)
// and the window where its way ends frees it.
#pragma once

#include "core/cstring.h"
#include "core/memory.h"
#include "platform/wintypes.h"

// Notification codes (wParam of DOC_NOTIFY).
enum : WORD {
  NOTI_ACTIVATED = 0,
  NOTI_IMAGEKILLFOCUS = 1,
  NOTI_QUERYENV = 2,
  NOTI_QUERYFONT = 3,
  NOTI_FILEOPENCOUNT = 4,
  NOTI_ENTRIES = 5,
  NOTI_SELECTED = 6,
  NOTI_FLDFOCUS = 7,
  NOTI_LEAVERECORD = 8,
  NOTI_RECNO = 9,
  NOTI_RENAMED = 10,
  NOTI_TOOLBARSIZED = 12,
  NOTI_GLOBALVAR = 14,
  NOTI_FLDCHANGED = 15,
  NOTI_BEFOREUPDATE = 16,
  NOTI_UPDATED = 17,
  NOTI_BEFOREAPPEND = 18,
  NOTI_APPENDED = 19,
  NOTI_DELETED = 20,
  NOTI_UNDELETED = 21,
  NOTI_RECORDSCOPIED = 22,
  NOTI_OPENDOC = 24,
  NOTI_OPENFORM = 26,
  NOTI_OPENREPORT = 27,
  NOTI_OPENDOCSTACKED = 28,
  NOTI_CLOSEDOC = 29,
  NOTI_SHOWPANEL = 30,
  NOTI_QUERYSWITCH = 31,
  NOTI_SAVEPROJECT = 32,
  NOTI_HELP = 33,
  NOTI_PRODUCTHELP = 34,
  NOTI_WORDREQUEST = 35,
  NOTI_KEYEVENT = 37,
  NOTI_SYNCDIALOGS = 38,
  NOTI_MODALEND = 39,
  NOTI_MODALBEGIN = 40,
  NOTI_CALCULATOR = 41,
  NOTI_CONFIG = 42,
  NOTI_FINDDIALOG = 44,
  NOTI_LOGIN = 45,
  NOTI_QUICKSELECT = 48,
  NOTI_INITCHILDDIALOG = 49,
  NOTI_DESTROYCHILDDIALOG = 50,
  NOTI_MODELESSCLOSING = 51,
  NOTI_KEYDOWN = 52,
  NOTI_KEYUP = 53,
  NOTI_IMAGEBUTTONUP = 54,
  NOTI_DBLCLK = 55,
  NOTI_MOUSEMOVE = 56,
  NOTI_MOUSEDOWN = 57,
  NOTI_COMMENT = 58,
  NOTI_COMMENTFREE = 59,
  NOTI_WORKSET = 60,
  NOTI_WORKFREE = 61,
  NOTI_SPLITMOVED = 63,
  NOTI_MENUS = 64,
  NOTI_SOUNDDEVICE = 300,
  NOTI_SPIN = 301,
  NOTI_MEDIAOPENED = 350,
  NOTI_CALENDAR = 370,
  NOTI_IMAGECLEARED = 390,
  // The user pasted a picture into a picture window (its owner stores it).
  NOTI_IMAGEPASTED = 391,
  NOTI_MESSAGEBOX = 400,
  NOTI_DIALOG = 401,
  NOTI_TEXTCOMMAND = 1000,
};

// The grid control's notifications to its owner.
enum : WORD {
  CELLN_ROWCOUNT = 200,
  CELLN_CELLTYPE,
  CELLN_GETDISPINFO,
  CELLN_BUTTON,
  CELLN_CHANGED,
  CELLN_FILLCOMBO,
  CELLN_CANEDIT,
  CELLN_MENUCOMMAND,
  CELLN_DITTO,
  CELLN_OPENCELL,
  CELLN_ROWCHANGED,
  CELLN_ROWCHANGING,
  CELLN_INSERTROW,
  CELLN_DELETEROWS,
  CELLN_CANOPEN,
  CELLN_DROPPED,
  CELLN_POPUPMENU,
  CELLN_DRAGQUERY,
  CELLN_DRAGEND,
  CELLN_DROPOTHERS,
};

class cNoti : public cBase {
 public:
  cNoti();
  cNoti(const cNoti& other);
  cNoti& operator=(const cNoti& other);
  ~cNoti();

  // Sends the record to the window's parent and answers the parent's
  // answer; nothing and 0 for a null window. hwndFrom becomes the window
  // unless it is already set.
  LRESULT send(HWND window, WORD code);
  // Posts a heap copy (needDelete 1) to the window's parent; the receiver
  // frees it.
  void post(HWND window, WORD code);
  // The same, addressed to the application's top window; 0 and nothing
  // when there is none.
  LRESULT sendTop(WORD code);
  void postTop(WORD code);

  LRESULT keyDown(HWND window, int virtualKey);
  void keyUp(HWND window, int virtualKey);
  LRESULT doubleClick(HWND window, int atX, int atY);
  LRESULT mouseMove(HWND window, int atX, int atY);
  LRESULT mouseDown(HWND window, int atX, int atY);
  LRESULT initChildDialog(HWND dialog);
  LRESULT destroyChildDialog(HWND dialog);
  LRESULT globalVarChanged();
  LRESULT saveProject();
  // How many windows hold the sender's document open.
  LRESULT queryFileOpenCount(HWND window);
  LRESULT modelessClosing(HWND dialog);
  LRESULT showPanel(HWND window, long panelValue, void* panelData);

  HWND hwndFrom;
  int32_t value;
  int32_t key;
  int32_t x;
  int32_t y;
  RECT rect;
  void* data;
  int32_t col;
  int32_t row;
  cString text;
  cString text2;
  int32_t needDelete;
  cString docName;
  cString docParam;
  int32_t docValue;
  int32_t docFlag1;
  int32_t docFlag2;
};

// Bubbling, for window procedures: hands a code the window does not own,
// with the same record, to the window's parent and answers the parent's
// answer (0 when there is no parent).
LRESULT passNotiToParent(HWND window, WPARAM code, cNoti* noti);
// Where a record's way ends (the window acts on it or ignores it and does
// not pass it on): a posted heap record is freed here, a sent one is left
// to its sender.
void endNotiWay(cNoti* noti);

// An empty record (or a copy) in the library's allocation; null when
// memory is short. deleteNoti ignores null.
cNoti* newNoti();
cNoti* newNoti(const cNoti& other);
void deleteNoti(cNoti* noti);

extern "C" {

// The status bar shows the text on behalf of the window, or clears what
// it shows for it.
void qoNotifyComment(HWND window, const char* text);
void qoNotifyCommentFree(HWND window);
// Tells the window's parent that the window took the focus.
void qoNotifyActivated(HWND window);
// Sends the message to every descendant of the window, a child's own
// descendants before the child, skipping windows that have an owner
// (pop-ups and dialogs).
void sendMessageToDescendants(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
}
