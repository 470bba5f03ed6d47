// cEdit: the run time's one-line and multi-line text box, a window of the
// class "qoEDITCLASS" built on the system edit. On top of the system edit
// it filters what is typed by its data type (digits for numbers, masked
// digits for dates and times, a toggle for yes/no), hands the keys that
// would leave its text to the parent as key-down notifications (and every
// key it is told to), has a navigation mode in which the arrow and paging
// keys go to the parent (a grid cell), a read-only state that still copies,
// control of the Korean input method, its own border, and notifications
// for double clicks and mouse moves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "controls/edit_masks.h"
#include "shell/wnd.h"

// Style flags given at construction.
enum : uint32_t {
  EDIT_PASSWORD = 0x0001,   // also forces English input while focused
  EDIT_RIGHT = 0x0002,
  EDIT_CENTER = 0x0004,     // only without EDIT_RIGHT
  EDIT_VCENTER = 0x0008,    // the line stands in the middle of the window's height
  EDIT_MULTILINE = 0x0010,  // only without EDIT_PASSWORD
  EDIT_VSCROLL = 0x0020,
  EDIT_HSCROLL = 0x0040,
  EDIT_AUTOVSCROLL = 0x0080,
  EDIT_AUTOHSCROLL = 0x0100,
  EDIT_WANTRETURN = 0x0200,
  EDIT_READONLYEX = 0x0400,  // refuses changes, still copies; English input
};

// A notify key that stands for every key.
inline constexpr uint16_t kEditEveryKey = 255;

struct EditRange {
  int32_t start;
  int32_t end;
};

class cEdit : public cWnd {
 public:
  cEdit(HWND parent, uint16_t id, int borderKind, uint32_t styleFlags);
  ~cEdit() override;
  cEdit(const cEdit&) = delete;
  cEdit& operator=(const cEdit&) = delete;

  void drawBorder() override;
  cString text() const override;
  // Sets the window text only when it differs from what is shown, so an
  // unchanged text raises no change notification.
  void setText(const char* newText) override;

  void setIme(int allowed) { imeAllowed = allowed; }
  int isSelected() const;
  void selectAll();
  void selectedRange(EditRange& out) const;
  void setPos(int position);
  void copyToClipboard();
  void clear();
  void pasteFromClipboard();
  void cutToClipboard();
  int undo();
  int modified() const;
  void setModify(int flag);
  void setReadOnly(int flag);
  void setReadOnlyEx(int flag);
  int readOnly() const { return (styleFlags & EDIT_READONLYEX) != 0; }
  int textLimit() const { return limit; }
  void setTextLimit(int newLimit);
  int length() const;
  void setDataType(uint16_t type);
  uint16_t dataType() const { return type; }
  uint16_t dataFormat() const { return format; }
  void setDataFormat(uint16_t bits);
  const std::string& inputMask() const { return mask; }
  void setReady(int flag) { navigation = flag; }
  int ready() const { return navigation; }
  void toggleBool();
  int isMultiline() const { return !isNotifyKey(0x0D); }
  // Key 0 empties the list.
  void setNotifyKey(uint16_t key);
  // Moves the caret as the system text box does for a key the edit handed
  // to its parent (Home, End, Left, Right) when the parent keeps it in the
  // text.
  void stepCaret(int key);

  // The window procedure of the class.
  static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  friend cEdit* editOf(HWND window);
  // The window word that holds the object: the first after the system
  // edit's own bytes.
  static int objectWord();
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT systemHandling(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT keyDown(WPARAM key, LPARAM lParam);
  LRESULT keyUp(WPARAM key, LPARAM lParam);
  LRESULT character(WPARAM c, LPARAM lParam);
  LRESULT leftButtonDown(WPARAM wParam, LPARAM lParam);
  bool isNotifyKey(uint16_t key) const;
  bool everyKeyNotified() const { return isNotifyKey(kEditEveryKey); }
  bool forcesEnglish() const;
  LRESULT notifyKey(WPARAM key);
  std::string windowText() const;
  void reformatMasked(bool afterBackspace);
  void centreLine();
  int caretAtEdge(bool atEnd) const;
  bool holdsOneLine() const;
  std::string clipboardText() const;
  void pasteFirstLine(std::string text);
  void pasteSelectionAt(LPARAM point);

  uint32_t styleFlags;
  int32_t navigation = 0;
  std::vector<uint16_t> notifyKeys;
  int32_t limit = 0;
  uint16_t type = EDIT_TYPE_TEXT;
  uint16_t format = 0;
  int savedInputMode = 0;
  std::string mask;
  int32_t imeAllowed = 1;
  int32_t controlHeld = 0;
};

// The typed edit of a window, or null for a window of another class.
cEdit* editOf(HWND window);
