// Property sheets: a dialog of pages behind a tab control, with OK, Cancel
// and Apply, each page a dialog of its own made from a template when it is
// first shown. The structures, flags, messages, notifications and the
// PropSheet_ macros with their Windows numbers.
#pragma once

#include "platform/controls/dialog.h"
#include "platform/controls/notify.h"

struct PSP;
typedef PSP* HPROPSHEETPAGE;
struct PROPSHEETPAGEA;
typedef UINT(CALLBACK* LPFNPSPCALLBACKA)(HWND, UINT, PROPSHEETPAGEA*);
typedef int(CALLBACK* PFNPROPSHEETCALLBACK)(HWND, UINT, LPARAM);

struct PROPSHEETPAGEA {
  DWORD dwSize;
  DWORD dwFlags;
  HINSTANCE hInstance;
  union {
    LPCSTR pszTemplate;
    const void* pResource;  // PSP_DLGINDIRECT: a template in memory
  };
  union {
    HICON hIcon;
    LPCSTR pszIcon;
  };
  LPCSTR pszTitle;
  DLGPROC pfnDlgProc;
  LPARAM lParam;
  LPFNPSPCALLBACKA pfnCallback;
  UINT* pcRefParent;
};
typedef const PROPSHEETPAGEA* LPCPROPSHEETPAGEA;

struct PROPSHEETHEADERA {
  DWORD dwSize;
  DWORD dwFlags;
  HWND hwndParent;
  HINSTANCE hInstance;
  union {
    HICON hIcon;
    LPCSTR pszIcon;
  };
  LPCSTR pszCaption;
  UINT nPages;
  union {
    UINT nStartPage;
    LPCSTR pStartPage;
  };
  union {
    LPCPROPSHEETPAGEA ppsp;
    HPROPSHEETPAGE* phpage;
  };
  PFNPROPSHEETCALLBACK pfnCallback;
};
typedef const PROPSHEETHEADERA* LPCPROPSHEETHEADERA;

#define PSP_DEFAULT 0x0000
#define PSP_DLGINDIRECT 0x0001
#define PSP_USEHICON 0x0002
#define PSP_USEICONID 0x0004
#define PSP_USETITLE 0x0008
#define PSP_RTLREADING 0x0010
#define PSP_HASHELP 0x0020
#define PSP_USEREFPARENT 0x0040
#define PSP_USECALLBACK 0x0080
#define PSP_PREMATURE 0x0400

#define PSPCB_ADDREF 0
#define PSPCB_RELEASE 1
#define PSPCB_CREATE 2

#define PSH_DEFAULT 0x0000
#define PSH_PROPTITLE 0x0001
#define PSH_USEHICON 0x0002
#define PSH_USEICONID 0x0004
#define PSH_PROPSHEETPAGE 0x0008
#define PSH_WIZARD 0x0020
#define PSH_USEPSTARTPAGE 0x0040
#define PSH_NOAPPLYNOW 0x0080
#define PSH_USECALLBACK 0x0100
#define PSH_HASHELP 0x0200
#define PSH_MODELESS 0x0400

#define PSCB_INITIALIZED 1
#define PSCB_PRECREATE 2

#define PSN_FIRST (0U - 200U)
#define PSN_SETACTIVE (PSN_FIRST - 0)
#define PSN_KILLACTIVE (PSN_FIRST - 1)
#define PSN_APPLY (PSN_FIRST - 2)
#define PSN_RESET (PSN_FIRST - 3)
#define PSN_HELP (PSN_FIRST - 5)
#define PSN_QUERYCANCEL (PSN_FIRST - 9)

#define PSNRET_NOERROR 0
#define PSNRET_INVALID 1
#define PSNRET_INVALID_NOCHANGEPAGE 2

struct PSHNOTIFY {
  NMHDR hdr;
  LPARAM lParam;  // PSN_APPLY: TRUE when OK closes the sheet
};

#define PSM_SETCURSEL (WM_USER + 101)
#define PSM_REMOVEPAGE (WM_USER + 102)
#define PSM_ADDPAGE (WM_USER + 103)
#define PSM_CHANGED (WM_USER + 104)
#define PSM_RESTARTWINDOWS (WM_USER + 105)
#define PSM_REBOOTSYSTEM (WM_USER + 106)
#define PSM_CANCELTOCLOSE (WM_USER + 107)
#define PSM_QUERYSIBLINGS (WM_USER + 108)
#define PSM_UNCHANGED (WM_USER + 109)
#define PSM_APPLY (WM_USER + 110)
#define PSM_SETTITLEA (WM_USER + 111)
#define PSM_PRESSBUTTON (WM_USER + 113)
#define PSM_GETTABCONTROL (WM_USER + 116)
#define PSM_ISDIALOGMESSAGE (WM_USER + 117)
#define PSM_GETCURRENTPAGEHWND (WM_USER + 118)
#define PSM_SETTITLE PSM_SETTITLEA

#define PSBTN_OK 3
#define PSBTN_APPLYNOW 4
#define PSBTN_CANCEL 5

#define ID_PSRESTARTWINDOWS 0x2
#define ID_PSREBOOTSYSTEM (ID_PSRESTARTWINDOWS | 0x1)

// The ids of the sheet's own controls.
#define IDC_PROPSHEET_TAB 0x3020
#define IDC_PROPSHEET_APPLY 0x3021

#define PropSheet_SetCurSel(d, hpage, index) SendMessageA(d, PSM_SETCURSEL, (WPARAM)(index), (LPARAM)(hpage))
#define PropSheet_Changed(d, page) SendMessageA(d, PSM_CHANGED, (WPARAM)(page).id, 0)
#define PropSheet_UnChanged(d, page) SendMessageA(d, PSM_UNCHANGED, (WPARAM)(page).id, 0)
#define PropSheet_RestartWindows(d) SendMessageA(d, PSM_RESTARTWINDOWS, 0, 0)
#define PropSheet_RebootSystem(d) SendMessageA(d, PSM_REBOOTSYSTEM, 0, 0)
#define PropSheet_CancelToClose(d) PostMessageA(d, PSM_CANCELTOCLOSE, 0, 0)
#define PropSheet_QuerySiblings(d, w, l) SendMessageA(d, PSM_QUERYSIBLINGS, w, l)
#define PropSheet_Apply(d) SendMessageA(d, PSM_APPLY, 0, 0)
#define PropSheet_SetTitle(d, flags, text) SendMessageA(d, PSM_SETTITLEA, flags, (LPARAM)(text))
#define PropSheet_PressButton(d, button) PostMessageA(d, PSM_PRESSBUTTON, button, 0)
#define PropSheet_GetTabControl(d) HWND((uint32_t)SendMessageA(d, PSM_GETTABCONTROL, 0, 0))
#define PropSheet_IsDialogMessage(d, msg) (BOOL) SendMessageA(d, PSM_ISDIALOGMESSAGE, 0, (LPARAM)(msg))
#define PropSheet_GetCurrentPageHwnd(d) HWND((uint32_t)SendMessageA(d, PSM_GETCURRENTPAGEHWND, 0, 0))

extern "C" {

// Modal: answers 1 when changes were applied, 0 when none were, -1 when the
// sheet cannot be made; ID_PSRESTARTWINDOWS / ID_PSREBOOTSYSTEM when a page
// asked for it. PSH_MODELESS: answers the sheet's window (as a number).
INT_PTR PropertySheetA(LPCPROPSHEETHEADERA header);
HPROPSHEETPAGE CreatePropertySheetPageA(LPCPROPSHEETPAGEA page);
BOOL DestroyPropertySheetPage(HPROPSHEETPAGE page);
}
