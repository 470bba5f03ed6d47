// The private messages of document windows (frames, views, the main window,
// the modeless tools), based at the application range. Requests go down to
// a document as these messages; reports come up as DOC_NOTIFY.
// Exercised by tests/shell/doc_functions_test.cpp.
#pragma once

#include <cstdint>

#include "platform/wintypes.h"

#ifndef WM_APP
#define WM_APP 0x8000
#endif

#define DOC_WNDCLASS (WM_APP + 0)
#define DOC_VIEWCLASS (WM_APP + 1)
#define DOC_TABLE (WM_APP + 2)
#define DOC_PATH (WM_APP + 5)
#define DOC_CURRNO (WM_APP + 7)
#define DOC_CURFLD (WM_APP + 8)
#define DOC_GETFLDVALUE (WM_APP + 9)
#define DOC_SETFLDVALUE (WM_APP + 10)
#define DOC_NOTIFY (WM_APP + 11)
#define DOC_RESET (WM_APP + 12)
#define DOC_SAVECURREC (WM_APP + 13)
#define DOC_QUERYCLOSE (WM_APP + 14)
#define DOC_QUERYAVAIL (WM_APP + 15)
#define DOC_QUERYSTATUS (WM_APP + 16)
#define DOC_MOVERECORD (WM_APP + 17)
#define DOC_MOVEFLD (WM_APP + 18)
#define DOC_PREVIEWINIT (WM_APP + 19)
#define DOC_PREVIEWCLOSE (WM_APP + 20)
#define DOC_APPENVCHANGED (WM_APP + 21)
#define DOC_FOCUSNEXT (WM_APP + 22)
#define DOC_FOCUSPREV (WM_APP + 23)
#define DOC_SELECTALL (WM_APP + 35)
#define DOC_INSERTROW (WM_APP + 37)
#define DOC_UNDORECORD (WM_APP + 38)
#define DOC_SAVE (WM_APP + 40)
#define DOC_SAVEAS (WM_APP + 41)
#define DOC_SAVEASOTHERBASE (WM_APP + 42)
#define DOC_COPYRECORDS (WM_APP + 43)
#define DOC_ADDRECORDS (WM_APP + 45)
#define DOC_GRIDRESERVED1 (WM_APP + 46)
#define DOC_FREETEMP (WM_APP + 47)
#define DOC_RUNACTION (WM_APP + 48)
#define DOC_RUNMACRO (WM_APP + 49)
#define DOC_EVENT (WM_APP + 50)
#define DOC_CHECKROW (WM_APP + 52)
#define DOC_CHECKALL (WM_APP + 53)
#define DOC_UNCHECKALL (WM_APP + 54)
#define DOC_DELETEALL (WM_APP + 57)
#define DOC_DELETEIF (WM_APP + 58)
#define DOC_SELECTQUICK (WM_APP + 61)
#define DOC_SELECTRANGE (WM_APP + 62)
#define DOC_SELECTGROUP (WM_APP + 63)
#define DOC_SELECTNULL (WM_APP + 64)
#define DOC_WINDOW (WM_APP + 65)
#define DOC_TABLE2 (WM_APP + 66)
#define DOC_BACKUP (WM_APP + 67)
// The grid takes a sort list (DOCSORTLIST) at the same number: with one it
// sorts (wParam 1 the file, 0 the order), without one it backs up.
#define DOC_SORTFIELDS DOC_BACKUP
#define DOC_SORTFLD (WM_APP + 68)
#define DOC_SHUFFLE (WM_APP + 69)
#define DOC_SORTRELEASE (WM_APP + 70)
#define DOC_FIND (WM_APP + 71)
#define DOC_FINDNEXT (WM_APP + 72)
#define DOC_DRAWIMAGE (WM_APP + 73)
#define DOC_GRIDRESERVED2 (WM_APP + 74)
#define DOC_HIDECOLUMNS (WM_APP + 75)
#define DOC_SHOWCOLUMNS (WM_APP + 76)
#define DOC_CLOSEEVENT (WM_APP + 78)
#define DOC_PREVIEWENTER (WM_APP + 82)
#define DOC_PREVIEWLEAVE (WM_APP + 83)
#define DOC_PRINTSETTING (WM_APP + 85)
#define DOC_PRINTMARGINS (WM_APP + 86)
#define DOC_TODESIGN (WM_APP + 90)
#define DOC_TORUN (WM_APP + 91)
#define DOC_ALIGN (WM_APP + 101)
#define DOC_PREFSIZE (WM_APP + 104)
#define DOC_FORMVALUE (WM_APP + 110)
#define DOC_UISETBORDERSTYLE (WM_APP + 119)
#define DOC_OBJECTCALL (WM_APP + 132)
#define DOC_TOOLUPDATE (WM_APP + 148)
#define DOC_MODELESSRECT (WM_APP + 150)
// The document file name of the frame a view sits in (const char*, owned
// by the frame); views ask their frame with it.
#define DOC_FRAMEFILE (WM_APP + 151)
#define DOC_SCALEISVERT (WM_APP + 153)
#define DOC_SCALEGETTOP (WM_APP + 154)
#define DOC_SCALESETTOP (WM_APP + 155)
#define DOC_REPORTVALUE (WM_APP + 173)
#define DOC_REPSHOWBANDDLG (WM_APP + 174)
#define DOC_QUERYAVAILREPPAGE (WM_APP + 180)
#define DOC_DROP (WM_APP + 190)
#define DOC_DROPQUERY (WM_APP + 191)
#define DOC_LISTLAYOUTCHANGED (WM_APP + 230)
#define DOC_QUERYCOUNT (WM_APP + 340)
#define DOC_QUERYPOSITION (WM_APP + 341)
#define DOC_QUERYTOTAL (WM_APP + 342)
#define DOC_QUERYFIRST (WM_APP + 343)
#define DOC_QUERYLAST (WM_APP + 344)
// The report view's names for the same numbers: the record count of the
// band range being filled, the data page in the page buffer (from 1; 0
// when none), the page count, the band range, its copies to print and the
// band of the current page.
#define DOC_BANDRECCOUNT DOC_QUERYCOUNT
#define DOC_CURPAGE DOC_QUERYPOSITION
#define DOC_PAGECOUNT DOC_QUERYTOTAL
#define DOC_BANDFIRSTREC DOC_QUERYFIRST
#define DOC_BANDLASTREC DOC_QUERYLAST
#define DOC_SETCOPIES DOC_PRINTSETTING
#define DOC_CURBAND DOC_REPORTVALUE

// The fields DOC_SORTFIELDS sorts by, in order, with their orders (1
// ascending, -1 descending; no orders: all ascending).
struct DOCSORTLIST {
  const int32_t* fields = nullptr;
  const int32_t* orders = nullptr;
  int32_t count = 0;
};

// The drag kind of DOC_DROP and DOC_DROPQUERY for a grid's columns.
#define DROP_GRID_COLUMNS 5

// What DOC_DROP and DOC_DROPQUERY carry: the window the drag came from,
// the window under the mouse when it ended, the drop point in screen
// coordinates and the source owner's drag data (0 until the owner sets it;
// a grid ignores a drop whose drag data is 0).
struct DROPINFO {
  HWND source{};
  HWND target{};
  int32_t x = 0;
  int32_t y = 0;
  int32_t dragData = 0;
};

// Posted by a form view to itself.
#define FORM_SHOWERROR (WM_APP + 600)
#define FORM_FOCUSITEM (WM_APP + 601)
#define FORM_ENDDIALOG (WM_APP + 602)
#define FORM_REFUSALSAID (WM_APP + 603)
// The report view shows its deferred error text at the same number.
#define DOC_SHOWDEFERREDERROR FORM_SHOWERROR
