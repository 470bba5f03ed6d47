// The dialog manager under its Windows names: dialogs made from templates
// (in memory or from a module's resources), the dialog class "#32770" and its
// default procedure, modal and modeless dialogs, keyboard navigation between
// controls (Tab, arrows inside groups, Enter, Escape, mnemonics), dialog
// units and the helpers that read and write a dialog's controls.
#pragma once

#include "platform/controls/button.h"
#include "platform/controls/dialog_codes.h"
#include "platform/controls/edit.h"
#include "platform/controls/dialog_template.h"
#include "platform/ui/message_box.h"
#include "platform/window/window.h"

typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);

// The dialog class, and the extra bytes every dialog window keeps (result,
// procedure, user word) ahead of a superclass's own.
#define WC_DIALOG "#32770"
#define DLGWINDOWEXTRA 30
#define DWLP_MSGRESULT 0
#define DWLP_DLGPROC 8
#define DWLP_USER 16
#define DWL_MSGRESULT DWLP_MSGRESULT
#define DWL_DLGPROC DWLP_DLGPROC
#define DWL_USER DWLP_USER

// Dialog styles
#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_LOCALEDIT 0x20L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L
#define DS_SETFOREGROUND 0x200L
#define DS_3DLOOK 0x0004L
#define DS_FIXEDSYS 0x0008L
#define DS_NOFAILCREATE 0x0010L
#define DS_CONTROL 0x0400L
#define DS_CENTER 0x0800L
#define DS_CENTERMOUSE 0x1000L
#define DS_CONTEXTHELP 0x2000L
#define DS_SHELLFONT (DS_SETFONT | DS_FIXEDSYS)

// Dialog messages
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DM_REPOSITION (WM_USER + 2)
#define DC_HASDEFID 0x534B

#define WM_NEXTDLGCTL 0x0028
// Messages a dialog procedure answers by its return value (with their
// Windows numbers, for the controls that send them).
#ifndef WM_VKEYTOITEM
#define WM_VKEYTOITEM 0x002E
#define WM_CHARTOITEM 0x002F
#endif
#ifndef WM_QUERYDRAGICON
#define WM_QUERYDRAGICON 0x0037
#endif
#ifndef WM_COMPAREITEM
#define WM_COMPAREITEM 0x0039
#endif
#define WM_CHANGEUISTATE 0x0127

// WM_ENTERIDLE's wParam while a dialog's modal loop waits
#ifndef MSGF_DIALOGBOX
#define MSGF_DIALOGBOX 0
#endif

extern "C" {

// Modeless dialogs. A template named by resource (name or MAKEINTRESOURCE)
// is looked up in the module; an indirect template is our byte form
// (dialog_template.h). Null when the template is bad, a control's class is
// missing (unless DS_NOFAILCREATE) or the procedure's WM_INITDIALOG ended it.
HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param);
HWND CreateDialogIndirectParamA(HINSTANCE instance, const void* dialogTemplate, HWND owner, DLGPROC proc,
                                LPARAM param);
HWND CreateDialogA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc);

// Modal dialogs: the owner is disabled while the dialog's own loop runs;
// answers what EndDialog gave, or -1 when the dialog cannot be made.
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param);
INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, const void* dialogTemplate, HWND owner, DLGPROC proc,
                                LPARAM param);
INT_PTR DialogBoxA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc);
BOOL EndDialog(HWND dialog, INT_PTR result);

LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL IsDialogMessageA(HWND dialog, MSG* msg);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

// Dialog units: horizontal units are a quarter, vertical an eighth of the
// dialog font's average character width and height.
BOOL MapDialogRect(HWND dialog, RECT* rect);
LONG GetDialogBaseUnits(void);

// A dialog's controls by id.
BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text);
UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
}


#ifndef ERROR_CONTROL_ID_NOT_FOUND
#define ERROR_CONTROL_ID_NOT_FOUND 1421
#endif
