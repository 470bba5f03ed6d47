// Two dialogs over a document: the question whether to open in design a
// document that cannot be run, and a text shown over the whole screen in a
// rich-text view, which the rich-text library supplies.
#pragma once

#include "core/data_block.h"
#include "platform/wintypes.h"

// What the rich-text library offers the full-screen text. The library
// installs its own; without it nothing can be loaded.
class cRichTextViews {
 public:
  virtual ~cRichTextViews() = default;
  // False (the reason in the error state) when the library cannot be loaded.
  virtual bool load();
  // A view (child window, id 1) over the parent's client area holding the
  // text, not modified; null when it cannot be made.
  virtual HWND createView(HWND parent, const cData& text, HFONT font, int readOnly, int option);
  virtual bool modified(HWND view);
  // The view's text into the data block; false when it cannot be written.
  virtual bool saveText(HWND view, cData& text);
};

cRichTextViews& richTextViews();
// Installs the library's views (null: none); answers the ones before.
cRichTextViews* installRichTextViews(cRichTextViews* views);

extern "C" {
// The message with "꾸미기로" (1) and "닫기" (0), under the application's
// name, after the warning sound.
int DlgAskDesign(HWND owner, const char* message);
}

// The text over the whole screen; Escape or the menu's "Close" end it. 1
// when the text was changed (and written back into `text`), 0 otherwise or
// when the rich-text library cannot be loaded.
int DlgWordFull(HWND owner, cData& text, HFONT font, int readOnly, int option);
