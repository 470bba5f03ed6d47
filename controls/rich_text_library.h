// The rich-text editor library, loaded by name once for the life of the
// process, and the flat functions through which views, forms, tables and
// scripts reach its editor windows.
#pragma once

#include <cstdint>

#include "core/cstring.h"
#include "core/data_block.h"
#include "platform/system/global_memory.h"
#include "platform/wintypes.h"

// The library's file, as the run time names it.
inline constexpr char kRichTextLibraryName[] = "QOTE.11.DLL";

// Command ids of the editor's commands and menu questions.
enum : int {
  TER_CMD_TEXT_START = 612,
  TER_CMD_TEXT_END = 613,
  TER_CMD_SELECT_ALL = 625,
  TER_CMD_CUT = 628,
  TER_CMD_COPY = 629,
  TER_CMD_PASTE = 630,
  TER_CMD_UNDO = 638,
};

// What an editor window tells its parent: it is going away, and a person
// changed its text (wParam: the editor window).
inline constexpr UINT TER_NOTIFY_EDIT_END = 0x0AA4;
inline constexpr UINT TER_NOTIFY_TEXT_CHANGED = 0x0AB1;

// The editor window's own message for finding: wParam nonzero matches
// case, lParam the text; 1 when found (then selected).
inline constexpr UINT TER_MSG_FIND = 0x0AC0;

// Style bits of SetTerDefaultFont and of the style argument of teSetCharStyle.
enum : unsigned {
  TER_STYLE_UNDERLINE = 1,
  TER_STYLE_BOLD = 2,
  TER_STYLE_ITALIC = 4,
  TER_STYLE_STRIKE = 8,
};

// Creation parameters of an editor (the document view and form objects).
struct cWordCreate {
  HWND parent{};
  uint16_t id = 0;
  cString fileName;
  int32_t border = 0;
  int readOnly = 0;
  HFONT font{};
  int32_t option1 = 1, option2 = 0, option3 = 0, option4 = 0, option5 = 0;
};

// The entry points of the library, resolved by name after loading.
struct cWordEntries {
  HWND (*CreateTerWindow)(const unsigned char* record);
  BOOL (*CloseTer)(HWND, BOOL);
  BOOL (*TerInsertText)(HWND, const char*, int32_t, int32_t, BOOL);
  BOOL (*TerDeleteBlock)(HWND, BOOL);
  BOOL (*TerPrint)(HWND, BOOL);
  BOOL (*TerDisplay)(HDC, const RECT*, const char*, int32_t);
  BOOL (*TerCommand)(HWND, int);
  BOOL (*ReadTerFile)(HWND, const char*);
  BOOL (*SaveTerFile)(HWND, const char*, int);
  BOOL (*TerSetModify)(HWND, BOOL);
  BOOL (*TerGetModify)(HWND);
  BOOL (*GetTerFields)(HWND, unsigned char*);
  BOOL (*SetTerFields)(HWND, const unsigned char*);
  BOOL (*TerSetDefTextColor)(HWND, COLORREF, BOOL);
  BOOL (*TerBufferToStr)(const char*, int32_t, char*);
  BOOL (*ParaLeftIndent)(HWND, int, BOOL);
  BOOL (*ClearAllTabs)(HWND, BOOL);
  BOOL (*TerSetReadOnly)(HWND, BOOL);
  int32_t (*TerRowColToAbs)(HWND, int32_t, int);
  BOOL (*TerAbsToRowCol)(HWND, int32_t, int32_t*, int*);
  BOOL (*SetTerCursorPos)(HWND, int32_t, int, BOOL);
  BOOL (*GetTerCursorPos)(HWND, int32_t*, int*);
  BOOL (*SetTerDefaultFont)(HWND, const char*, int, UINT, COLORREF, BOOL);
  BOOL (*TerSetParaSpacing)(HWND, int, int, int, BOOL);
  UINT (*TerMenuEnable)(HWND, int);
  UINT (*TerMenuSelect)(HWND, int);
  BOOL (*SetTerCharStyle)(HWND, UINT, BOOL, BOOL);
  BOOL (*TerShrinkFontTable)();
  HGLOBAL (*GetTerBuffer)(HWND, int32_t*);
  BOOL (*SetTerBuffer)(HWND, HGLOBAL, int32_t, const char*, BOOL);
};

// The library's entry points (every one null until it is loaded; one that
// the library lacks stays null and its operation fails).
const cWordEntries& wordEntries();
HMODULE wordLibrary();

extern "C" {
// 1 when the library is (or was already) loaded; otherwise an error box
// "Can not load QOTE.11.DLL!" and 0, and the next call tries again.
int LoadWordLibrary(void);

int teAppendText(HWND editor, const char* text);
int teBuffer(HWND editor, cData* out);
int teSetBuffer(HWND editor, const cData* data);
int teNew(HWND editor);
int teReadFile(HWND editor, const char* name);
int teSetModify(HWND editor, int modified);
int teSetCharStyle(HWND editor, unsigned bits);
int teSelectAll(HWND editor);
int teIndent(HWND editor, int amount);
int teClearAllTabs(HWND editor);
int tePrint(HWND editor, int flag);
int teDisplay(HDC dc, const RECT* box, const char* bytes, int count);
// The plain text of stored rich text into `out`, which holds count + 1 bytes.
int teBufferToStr(const char* bytes, int count, char* out);
// An editor window for a form object (a file editor when `fromFile`).
HWND CreateWordWindow(const cWordCreate* params, int fromFile);
}

// The editor of a document view, inside the view's window (the document
// view's creation record, started from an empty buffer); null on failure.
HWND createViewEditor(const cWordCreate& params, HWND view);

// The plain text of stored rich text (a blob of kind 5), through the
// library; false when it cannot be loaded.
bool richTextPlain(const char* bytes, int count, cString* out);
