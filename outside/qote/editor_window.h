// The editor's window: a child window that shows one Editor, takes keys,
// mouse, the input method and the clipboard, and scrolls.
#pragma once

#include <string>

#include "outside/qote/editor.h"
#include "platform/window/window.h"

namespace qote {

// Messages the editor sends its parent.
constexpr UINT kNotifyKeyDown = 2736;   // lParam: the virtual key
constexpr UINT kNotifyWordRequest = 2729;
constexpr UINT kNotifyState = 2732;     // wParam 12: the editor was activated
constexpr WPARAM kStateActivated = 12;
constexpr UINT kNotifyEditEnd = 0x0AA4;      // wParam: the editor, going away
constexpr UINT kNotifyTextChanged = 0x0AB1;  // wParam: the editor, after a person's change
// Asked of the editor: the next place of a text (lParam, CP949) after the
// caret, wrapping round, selected; wParam nonzero matches case. 1 found.
constexpr UINT kFindText = 0x0AC0;

// The settings record of GetTerFields/SetTerFields.
constexpr size_t kSettingsSize = 924;
constexpr size_t kSettingsBackground = 28;

struct EditorWindow {
  HWND hwnd{};
  HWND parent{};
  Editor editor;
  int scrollY = 0;
  bool dragging = false;
  char pendingLead = 0;
  std::string settings = std::string(kSettingsSize, '\0');
  uint32_t background = 0xFFFFFF;
};

// Creates an editor window (class registered on first use); null on failure.
EditorWindow* createEditorWindow(HINSTANCE instance, HWND parent, DWORD style, RECT box, bool readOnly);
// The editor of a window made by createEditorWindow, or null.
EditorWindow* editorOf(HWND window);
// After a change made from outside the window: relays, scrolls the caret
// into view and repaints.
void refresh(EditorWindow& w);

// The clipboard commands.
bool copySelection(EditorWindow& w);
bool cutSelection(EditorWindow& w);
bool pasteClipboard(EditorWindow& w);
bool clipboardHasText();

// Pixels between the window's edge and the page.
constexpr int kMargin = 4;

}  // namespace qote
