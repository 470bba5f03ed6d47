// Menus (menu bars and pop-ups) and accelerator tables, under their Windows
// names. Headless, a pop-up menu is answered by a chooser (the test kit's
// script, or a display backend); with none it is dismissed, as by Escape.
#pragma once

#include <functional>
#include <vector>

#include "platform/window/messages.h"
#include "platform/wintypes.h"

#define MF_INSERT 0x00000000L
#define MF_CHANGE 0x00000080L
#define MF_APPEND 0x00000100L
#define MF_DELETE 0x00000200L
#define MF_REMOVE 0x00001000L
#define MF_BYCOMMAND 0x00000000L
#define MF_BYPOSITION 0x00000400L
#define MF_SEPARATOR 0x00000800L
#define MF_ENABLED 0x00000000L
#define MF_GRAYED 0x00000001L
#define MF_DISABLED 0x00000002L
#define MF_UNCHECKED 0x00000000L
#define MF_CHECKED 0x00000008L
#define MF_STRING 0x00000000L
#define MF_BITMAP 0x00000004L
#define MF_OWNERDRAW 0x00000100L
#define MF_POPUP 0x00000010L
#define MF_MENUBARBREAK 0x00000020L
#define MF_MENUBREAK 0x00000040L
#define MF_HILITE 0x00000080L
#define MF_DEFAULT 0x00001000L
#define MF_RIGHTJUSTIFY 0x00004000L

#define TPM_LEFTBUTTON 0x0000L
#define TPM_RIGHTBUTTON 0x0002L
#define TPM_LEFTALIGN 0x0000L
#define TPM_CENTERALIGN 0x0004L
#define TPM_RIGHTALIGN 0x0008L
#define TPM_TOPALIGN 0x0000L
#define TPM_VCENTERALIGN 0x0010L
#define TPM_BOTTOMALIGN 0x0020L
#define TPM_NONOTIFY 0x0080L
#define TPM_RETURNCMD 0x0100L

// WM_MENUCHAR answers (high word) and the menu loop's WM_ENTERIDLE code
#define MNC_IGNORE 0
#define MNC_CLOSE 1
#define MNC_EXECUTE 2
#define MNC_SELECT 3
#define MF_SYSMENU 0x00002000L
#define MSGF_DIALOGBOX 0
#define MSGF_MENU 2

#define FVIRTKEY 0x01
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

struct ACCEL {
  BYTE fVirt;
  WORD key;
  WORD cmd;
};

extern "C" {

HMENU CreateMenu(void);
HMENU CreatePopupMenu(void);
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags);
BOOL SetMenu(HWND window, HMENU menu);
HMENU GetMenu(HWND window);
BOOL DrawMenuBar(HWND window);
HMENU GetSystemMenu(HWND window, BOOL revert);
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);

HACCEL CreateAcceleratorTableA(ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
int CopyAcceleratorTableA(HACCEL table, ACCEL* out, int count);
int TranslateAcceleratorA(HWND window, HACCEL table, MSG* msg);
}

namespace qoplat {

// What a person does with an open pop-up menu: answers the command id of the
// item chosen, 0 to dismiss it, or kMenuTrack to use the pop-up window itself
// (keys and mouse). Called with the menu and its owner; with no chooser the
// pop-up window is tracked.
constexpr UINT kMenuTrack = 0xFFFFFFFFu;
using MenuChooser = std::function<UINT(HMENU menu, HWND owner)>;
void setMenuChooser(MenuChooser chooser);

}  // namespace qoplat

namespace qoplat::win {

// Rectangles of the menu-bar items inside the bar (window coordinates).
std::vector<RECT> menuBarItemRects(HMENU menu, HWND owner, const RECT& bar);
void drawMenuBar(HWND window, HDC dc, HMENU menu, const RECT& bar);
// Opens the bar's item (by position) as a person clicking it would; without
// `dropDown` the item is only selected and the keys walk the bar (F10, or
// Alt pressed and let go alone).
void trackMenuBarItem(HWND window, int position, bool dropDown = true);
// The bar item whose "&" mnemonic is the character (ASCII letters folded), or -1.
int menuBarMnemonic(HMENU menu, unsigned char key);
// Where a pop-up menu opened at a point with TPM_ alignment flags goes.
POINT popupMenuOrigin(HMENU menu, HWND owner, UINT flags, POINT at);
// The pop-up menu windows open now, outermost first (empty when none).
std::vector<HWND> openPopupMenuWindows();
// True while a menu has the keys: a pop-up is tracked, or the keys walk
// the menu bar.
bool menuHasKeys();

}  // namespace qoplat::win

extern "C" {
// A menu bar (or pop-up) and an accelerator table from the module's
// resources; null with the last error set when missing or malformed.
HMENU LoadMenuA(HINSTANCE instance, LPCSTR name);
HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR name);
}
