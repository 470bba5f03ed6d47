// What the library's windows and controls share, made once when the library
// is loaded and freed when it is unloaded: cursors, bitmaps, the three UI
// fonts and the grey colour table.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"
#include "shell/bitmap_holder.h"

enum class LibraryCursor { Arrow, Wait, VSplit, HSplit, Move, Invalid, Push, Zoom, Count };

enum class LibraryBitmap {
  Check, CheckFocused, Mask, CheckBox, CheckBoxChecked, CheckBoxPressed, CheckBoxCheckedPressed,
  Popup, DotDot, Down, RecordCurrent, RecordOccupied, RecordWriting,
  MediaPlay, MediaPause, MediaStop, MediaHome, MediaBack, MediaStep, MediaEnd, MediaRecord, MediaEject,
  Count
};

struct cLibraryObjects {
  // The one set owns its handles: a copy would be a second owner.
  cLibraryObjects() = default;
  cLibraryObjects(const cLibraryObjects&) = delete;
  cLibraryObjects& operator=(const cLibraryObjects&) = delete;

  HINSTANCE instance = nullptr;
  HCURSOR cursors[int(LibraryCursor::Count)] = {};
  HBITMAP bitmaps[int(LibraryBitmap::Count)] = {};
  // "DOWN" made transparent: its picture and mask.
  HBITMAP downMasked = nullptr;
  HBITMAP downMask = nullptr;
  // The record marks of row headers, each with its size.
  cBitmap recordCurrent, recordOccupied, recordWriting;
  HFONT fontQOL = nullptr;      // the default GUI face, 9 points
  HFONT fontQOL7 = nullptr;     // 7 points
  HFONT fontQOLBOLD = nullptr;  // 9 points bold
  // 256 entries of blue, green, red, 0; entry i is grey level i.
  uint8_t (*greyColours)[4] = nullptr;
};

// The one set of the process.
cLibraryObjects& qolObjects();

// The resource name of a picture or cursor ("CHECK", "VSPLIT", ...); the
// system cursors (arrow, wait) have none.
const char* libraryBitmapName(LibraryBitmap which);
const char* libraryCursorName(LibraryCursor which);

extern "C" {
// Makes everything above and registers the library's window classes, in
// the order the controls rely on. The instance is the library's own module.
void qolInitLibrary(HINSTANCE instance);
// Deletes the UI fonts when they exist and makes them anew.
void qolCreateUIFonts(void);
// Frees the grey table, the fonts and the bitmaps.
void qolFreeLibraryObjects(void);
}
