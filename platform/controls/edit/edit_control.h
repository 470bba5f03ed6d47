// The state of one edit control, kept in its window's extra bytes, and the
// steps the edit's files share.
// Exercised by tests/platform/edit_single_line_test.cpp.
// Exercised by tests/platform/edit_multiline_test.cpp.
#pragma once

#include <string>

#include "platform/controls/control_common.h"
#include "platform/controls/edit.h"
#include "platform/controls/edit/edit_layout.h"
#include "platform/controls/edit/edit_undo.h"
#include "platform/system/global_memory.h"

namespace qoplat::controls::edit {

struct EditControl;
EditControl* editOf(HWND window);

struct EditControl {
  explicit EditControl(HWND window) : hwnd(window) {}

  HWND hwnd;
  std::string text;
  size_t anchor = 0;  // the fixed end of the selection
  size_t caret = 0;   // the moving end, where the caret stands
  int wantedX = -1;   // Up and Down keep the caret near this column
  // End took the caret to the end of a wrapped line, which is also where
  // the next line starts: it is shown there, at the end.
  bool caretAtWrap = false;

  Measure measure;
  Layout layout;
  HFONT font;  // null: the system font
  RECT format{};
  int leftMargin = 0;
  int rightMargin = 0;
  size_t topLine = 0;  // first visible line (multi-line)
  int xOffset = 0;     // pixels scrolled to the left

  size_t limit = 0x7FFF;
  bool modified = false;
  Undo undo;
  char passwordChar = '*';
  bool focused = false;
  bool fmtLines = false;
  EDITWORDBREAKPROCA wordBreak = nullptr;
  std::vector<int> tabStops;  // dialog units, as the program gave them

  bool selecting = false;  // the mouse is selecting (captured)
  char pendingLead = 0;    // a lead byte whose trail byte comes in the next WM_CHAR
  bool composing = false;  // an input-method composition is shown in the text
  size_t compStart = 0;
  size_t compLength = 0;
  HGLOBAL handle;  // the text block EM_GETHANDLE gave out

  DWORD style() const { return styleOf(hwnd); }
  bool multiline() const { return style() & ES_MULTILINE; }
  bool password() const { return !multiline() && (style() & ES_PASSWORD); }
  bool readOnly() const { return style() & ES_READONLY; }
  size_t selStart() const { return std::min(anchor, caret); }
  size_t selEnd() const { return std::max(anchor, caret); }
};

// Notifies the parent; answers whether the edit is still there afterwards
// (the parent may destroy it while it is told).
inline bool notify(EditControl& e, WORD code) {
  HWND self = e.hwnd;
  notifyParent(self, code);
  return editOf(self) != nullptr;
}

// --- edit_change.cpp: changing the text
enum class Source {
  Typed,    // keys: case, limit and width apply; typing on joins the undo record
  Pasted,   // clipboard and EM_REPLACESEL: case and limit apply
  Program,  // undo and the input method's own steps: as given
};
// Replaces the selection; answers false when nothing could go in (the limit
// or the space is full; EN_MAXTEXT or EN_ERRSPACE went to the parent).
bool replaceSelection(EditControl& e, std::string_view text, Source source, bool undoable);
// The bare change: text[start, end) becomes `inserted`, laid out and
// redrawn; no limit, undo or notification.
LayoutChange spliceText(EditControl& e, size_t start, size_t end, std::string_view inserted);
// Deletes the selection, or the character before / after the caret.
void deleteBackward(EditControl& e);
void deleteForward(EditControl& e);
// The whole text, as WM_SETTEXT sets it.
bool setText(EditControl& e, std::string_view text);
bool undoLast(EditControl& e);
// Case of typed and pasted text by ES_UPPERCASE / ES_LOWERCASE.
std::string convertCase(const EditControl& e, std::string_view text);
// The text WM_GETTEXT gives: with soft line breaks as CR CR LF under EM_FMTLINES.
std::string visibleText(const EditControl& e);

// --- edit_view.cpp: where things are on the screen
void resetFormatRect(EditControl& e);
void setFormatRect(EditControl& e, const RECT& r, bool redraw);
void relayout(EditControl& e);  // after the font, the rectangle or the wrap changed
int visibleLines(const EditControl& e);
int lineIndent(const EditControl& e, size_t line);
POINT pointOf(EditControl& e, size_t pos);  // client coordinates of the character's top left
// The line the caret shows on.
size_t caretLine(const EditControl& e);
// The caret was put at the end of `line`: when that line wraps, it shows
// there rather than at the start of the next.
void caretOnLine(EditControl& e, size_t line);
// The boundary nearest the point, and the line it was taken from.
size_t charAt(EditControl& e, POINT p, size_t* line = nullptr);
void invalidateLines(EditControl& e, size_t first, size_t end, bool toBottom);
void invalidateText(EditControl& e);
// Moves the selection: anchor and caret, redrawing only what changed.
void setSelection(EditControl& e, size_t anchor, size_t caret);
void placeCaret(EditControl& e);
// Scrolls so the caret shows; answers whether it scrolled.
bool scrollToCaret(EditControl& e);
// Scrolling by lines (multi-line) and by pixels; clamped, redrawn.
void scrollToLine(EditControl& e, long line);
void scrollToX(EditControl& e, int x);
void updateScrollBars(EditControl& e);
// The word-break procedure (the program's, or the default) asked about a
// position of a line: WB_LEFT / WB_RIGHT answer a position in the text,
// WB_ISDELIMITER 1 or 0.
size_t wordBreak(EditControl& e, size_t line, size_t pos, int action);
// Word steps, across line ends.
size_t wordLeft(EditControl& e, size_t pos);
size_t wordRight(EditControl& e, size_t pos);

// --- edit_paint.cpp
void paint(EditControl& e, HDC dc, const RECT& area);

// --- edit_keys.cpp
void keyDown(EditControl& e, int key);
void charTyped(EditControl& e, unsigned char c);

// --- edit_mouse.cpp
void buttonDown(EditControl& e, POINT p, WPARAM keys);
void mouseMoved(EditControl& e, POINT p);
void buttonUp(EditControl& e);
void doubleClicked(EditControl& e, POINT p);
void selectTimer(EditControl& e);
constexpr UINT_PTR kSelectTimer = 1;

// --- edit_clipboard.cpp
void copySelection(EditControl& e);
void cutSelection(EditControl& e);
void paste(EditControl& e);
// The selection offered to other programs' middle button (never a password);
// a middle click pastes what a program offers there at the pointer.
void offerSelection(const EditControl& e);
void pasteSelectionAt(EditControl& e, POINT p);
void clearSelection(EditControl& e);

// --- edit_ime.cpp
// WM_IME_COMPOSITION; answers whether it was handled here (else
// DefWindowProc turns the committed character into WM_CHAR).
bool compositionChanged(EditControl& e, WPARAM character, LPARAM what);
// The composition shown leaves the text (cancelled, or about to be
// committed), or goes in as typed (the edit loses the focus).
void dropComposition(EditControl& e);
void commitComposition(EditControl& e);

// --- edit_handle.cpp
HGLOBAL textHandle(EditControl& e);
void takeHandle(EditControl& e, HGLOBAL block);

}  // namespace qoplat::controls::edit
