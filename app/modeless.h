// cModeless: what the run time's modeless tool dialogs (find, quick select,
// calculator) share. It remembers where the dialog stood and how large it
// was, places it again when it reopens (never so far off the screen that it
// cannot be caught), lets the user roll it up to its caption bar and back,
// and tells the application's top window when the dialog closes so that
// the place is remembered for the next opening. The object outlives its
// dialog: one per tool, kept for the run. A dialog procedure hands every
// message it does not handle itself to mlDlgProc and returns its answer.
#pragma once

#include <cstdint>
#include <string>

#include "core/memory.h"
#include "platform/controls/dialog.h"
#include "platform/wintypes.h"

// The text of a tool dialog's edit, cut after at most `maxBytes` bytes of
// whole characters.
std::string toolDialogText(HWND dialog, int id, int maxBytes);

class cModeless : public cBase {
 public:
  cModeless() = default;
  cModeless(const cModeless&) = delete;
  cModeless& operator=(const cModeless&) = delete;

  // The rectangle to use at the next mlSetWnd; a size of 0 keeps the
  // dialog's own size, a place of 0,0 centres it.
  void mlSetPos(int x, int y, int cx, int cy);
  // The library's dialog of that template, to be placed at (x, y) (0, 0:
  // centred at its own size) once it takes itself (mlSetWnd); not yet
  // shown. Null when it cannot be made.
  HWND mlCreateDialog(const char* templateName, HWND owner, int x, int y, DLGPROC proc);
  // Takes the dialog and places it; the dialog is unrolled.
  void mlSetWnd(HWND dialog);
  // Remembers the dialog's top-left corner and, unless rolled up, its size.
  void SavePos();
  // The remembered rectangle; a null rect is ignored.
  void mlGetRect(RECT* rect) const;
  int mlIsSmall() const { return small; }
  HWND wnd() const { return window; }
  // The shared handling of a tool dialog's messages; 0 when not handled.
  int mlDlgProc(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  void toggleRollUp();
  void answerAsDialog(LRESULT answer);

  HWND window{};
  int32_t small = 0;
  int32_t x = 0, y = 0;
  int32_t cx = 0, cy = 0;
};
