// The record navigator of a document frame: five small buttons (first,
// previous, next, last, new record), the record-number box and the entry
// box that shows how many records there are. The buttons act on press,
// repeat while held (previous and next), show a tooltip and status comment,
// and hand the focus back after use; a click is WM_COMMAND with code 0
// posted to the frame, which moves the record.
#pragma once

#include "platform/wintypes.h"

enum RecordButtonKind { kRecordFirst, kRecordPrevious, kRecordNext, kRecordLast, kRecordNew, kRecordKindCount };

// The navigator's timers: the hover check, the start of repeating and the
// repeat.
enum : UINT_PTR { kRecordHoverTimer = 100, kRecordRepeatTimer = 101, kRecordStartTimer = 102 };

// A button of the given kind (visible) at the given place; null when the
// window cannot be made.
HWND CreateRecordButton(int kind, int x, int y, int width, int height, HWND parent, int id);
// The record-number box: the record-number edit, placed later by the frame.
HWND CreateRecordNo(HWND parent, int id);
// The entry box: a static of the library's static class.
HWND CreateRecordEntry(HWND parent, int id);

// The tooltip and status comment of a kind, null for an unknown kind.
const char* recordButtonCaption(int kind);
// Sets the kind of a navigator button: its caption, glyph and whether it
// repeats.
void setRecordButtonKind(HWND button, int kind);
// Whether a navigator button is pressed in (for tests and the painter).
int recordButtonPressed(HWND button);

LRESULT CALLBACK qoRecordButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
