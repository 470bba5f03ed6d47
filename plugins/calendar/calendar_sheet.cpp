// The calendar's settings sheet: three pages (mode, colours, fonts) that
// edit a settings block held in global memory. Each page writes its values
// into the block when the person confirms the sheet and whenever the person
// leaves it for another page, so a page left before a cancel stays written.
// Exercised by tests/calendar/property_sheet_test.cpp.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/controls/button.h"
#include "platform/controls/combobox.h"
#include "platform/controls/dialog.h"
#include "platform/controls/property_sheet.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/system/global_memory.h"
#include "platform/system/modules.h"
#include "platform/ui/message_box.h"
#include "platform/window/paint.h"
#include "platform/window/window_styles.h"
#include "plugins/calendar/calendar.h"
#include "plugins/calendar/calendar_settings.h"
#include "plugins/calendar/calendar_texts.h"
#include "plugins/calendar/color_picker.h"

namespace qocal {

namespace {

// Some numbers must stay consecutive: CheckRadioButton treats IDC_KOREAN to IDC_ENGLISH as a
// range, and FontPageProc subtracts IDC_FONT_DAY to get a font's index.
enum : int {
  IDC_MODE = 1025,
  IDC_CELLMODE = 1026,
  IDC_KOREAN = 1038,
  IDC_ENGLISH = 1039,
  IDC_MONTHONLY = 1041,
  IDC_RIGHTKEEPS = 1042,
  IDC_POINTER = 1043,
  IDC_FONT_DAY = 1034,
  IDC_FONT_TEXT = 1035,
  IDC_FONT_WEEK = 1036,
};

// The buttons of the colour page in the order of their samples (1012 to
// 1020), which numbers the colours 0 to 8.
constexpr int kColourButtons[9] = {1003, 1004, 1006, 1007, 1011, 1005, 1010, 1008, 1009};
// A colour's sample is this plus its number: colour 4 has button 1011 and sample 1016.
constexpr int kFirstSample = 1012;

// What the pages work on; one sheet is open at a time.
struct SheetState {
  // Filled by openModePage and changed by the page's commands; the block itself is not touched
  // until writeModePage.
  int32_t mode = 0, style3D = 1, englishWeekdays = 0, monthOnly = 0, rightKeepsDate = 0;
  COLORREF colours[9] = {};
  // Made by sampleBrush when a sample first paints, and dropped when its colour changes or the
  // page is destroyed.
  HBRUSH samples[9] = {};
  // Owned by the colour page, from its opening to its WM_DESTROY.
  cColor* picker = nullptr;
  // In the order day, text, week, which is also the order of the font buttons.
  CalFont fonts[3];
  // The GDI fonts made from the entries above for drawing the samples; remakeFont keeps the two in
  // step.
  HFONT made[3] = {};
};
SheetState gSheet;

// The page writes the block's address into its hidden text and reads it
// back from there whenever it needs the block.
void keepBlockAddress(HWND page, unsigned char* block) {
  // A 64-bit address has at most 20 decimal digits, so 32 bytes hold it with its terminator.
  char text[32];
  std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(block)));
  SetDlgItemTextA(page, IDC_POINTER, text);
  // Reading the text back catches a control that is absent or cut the number short, before a page
  // relies on it.
  char back[32] = {};
  GetDlgItemTextA(page, IDC_POINTER, back, sizeof back);
  if (std::strcmp(text, back) != 0) MessageBoxA(page, kAddressError, "", MB_OK);
}

// The address stays usable while CreatePropertySheet holds the lock on the memory, which it does
// for as long as the sheet is open.
unsigned char* blockOf(HWND page) {
  char text[32] = {};
  GetDlgItemTextA(page, IDC_POINTER, text, sizeof text);
  return reinterpret_cast<unsigned char*>(static_cast<uintptr_t>(std::strtoull(text, nullptr, 10)));
}

// A property page gets its PROPSHEETPAGEA as the lParam of WM_INITDIALOG. The block's address is
// in that structure's own lParam, put there by CreatePropertySheet.
unsigned char* blockOfInit(HWND page, LPARAM lParam) {
  auto* sheetPage = reinterpret_cast<const PROPSHEETPAGEA*>(lParam);
  unsigned char* block = sheetPage ? reinterpret_cast<unsigned char*>(sheetPage->lParam) : nullptr;
  keepBlockAddress(page, block);
  return blockOf(page);
}

// Reads four bytes, so the caller must have checked the size of the memory first.
bool markedAsRecord(const unsigned char* b) {
  return (uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24) == uint32_t(kPropsSize);
}

// Leaving the page or confirming the sheet.
bool writesNow(LPARAM lParam) {
  // Valid for WM_NOTIFY alone, whose lParam points to an NMHDR.
  const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
  return header->code == PSN_KILLACTIVE || header->code == PSN_APPLY;
}

// ---- Mode page ----

void readModeLists(HWND page) {
  // The list positions double as the stored values: FULL is entry 0 and HORIZONTAL entry 1, as in
  // CalMode, and 2D and 3D are 0 and 1 for style3D. Entries must therefore be added in that order.
  gSheet.mode = static_cast<int32_t>(SendDlgItemMessageA(page, IDC_MODE, CB_GETCURSEL, 0, 0));
  gSheet.style3D = static_cast<int32_t>(SendDlgItemMessageA(page, IDC_CELLMODE, CB_GETCURSEL, 0, 0));
  EnableWindow(GetDlgItem(page, IDC_MONTHONLY), gSheet.mode == MODE_FULL);
}

void openModePage(HWND page, LPARAM lParam) {
  const CalSettings s = readBlock(blockOfInit(page, lParam));
  HWND sheet = GetParent(page);
  // Takes the question mark button out of the sheet's title bar. The style belongs to the sheet,
  // the page's parent.
  SetWindowLongA(sheet, GWL_EXSTYLE, GetWindowLongA(sheet, GWL_EXSTYLE) & ~WS_EX_CONTEXTHELP);
  for (const char* mode : {"FULL", "HORIZONTAL"}) SendDlgItemMessageA(page, IDC_MODE, CB_ADDSTRING, 0, LPARAM(mode));
  for (const char* look : {"2D", "3D"}) SendDlgItemMessageA(page, IDC_CELLMODE, CB_ADDSTRING, 0, LPARAM(look));
  // The vertical mode has no entry, so -1 leaves the list without a selection, while gSheet.mode
  // below still takes the block's value.
  SendDlgItemMessageA(page, IDC_MODE, CB_SETCURSEL, WPARAM(s.mode == MODE_FULL || s.mode == MODE_HORIZONTAL ? s.mode : -1), 0);
  SendDlgItemMessageA(page, IDC_CELLMODE, CB_SETCURSEL, WPARAM(s.style3D), 0);
  CheckRadioButton(page, IDC_KOREAN, IDC_ENGLISH, s.englishWeekdays ? IDC_ENGLISH : IDC_KOREAN);
  // A strip has no neighbouring months to show, so the box appears checked and disabled there.
  CheckDlgButton(page, IDC_MONTHONLY, s.monthOnly || s.mode != MODE_FULL ? BST_CHECKED : BST_UNCHECKED);
  EnableWindow(GetDlgItem(page, IDC_MONTHONLY), s.mode == MODE_FULL);
  CheckDlgButton(page, IDC_RIGHTKEEPS, s.rightKeepsDate ? BST_CHECKED : BST_UNCHECKED);
  gSheet.mode = s.mode;
  gSheet.style3D = s.style3D;
  gSheet.englishWeekdays = s.englishWeekdays;
  // Keeps the state equal to the box: a horizontal block with monthOnly 0 opens as 1, and 1 is
  // what gets written back.
  gSheet.monthOnly = s.mode != MODE_FULL ? 1 : s.monthOnly;
  gSheet.rightKeepsDate = s.rightKeepsDate;
}

void writeModePage(HWND page) {
  unsigned char* block = blockOf(page);
  // Reads the block afresh, so that the colours and fonts other pages have written meanwhile
  // survive the rewrite.
  CalSettings s = readBlock(block);
  s.style3D = gSheet.style3D;
  s.mode = gSheet.mode;
  s.englishWeekdays = gSheet.englishWeekdays;
  s.monthOnly = gSheet.monthOnly;
  s.rightKeepsDate = gSheet.rightKeepsDate;
  writeBlock(s, block);
}

INT_PTR CALLBACK ModePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: openModePage(page, lParam); return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_KOREAN: gSheet.englishWeekdays = 0; break;
        case IDC_ENGLISH: gSheet.englishWeekdays = 1; break;
        // Asks the control for its new state, whereas the next case flips the stored flag and
        // depends on openModePage having set the box and the flag alike.
        case IDC_MONTHONLY: gSheet.monthOnly = IsDlgButtonChecked(page, IDC_MONTHONLY) == BST_CHECKED; break;
        case IDC_RIGHTKEEPS: gSheet.rightKeepsDate = !gSheet.rightKeepsDate; break;
        case IDC_MODE:
        case IDC_CELLMODE:
          // A combo box also sends WM_COMMAND for focus changes and for opening its list; those
          // leave the state alone.
          if (HIWORD(wParam) == CBN_SELCHANGE) readModeLists(page);
          break;
        default: break;
      }
      return TRUE;
    case WM_NOTIFY:
      if (writesNow(lParam)) writeModePage(page);
      // FALSE lets the sheet go on with the page change or the confirmation.
      return FALSE;
    default: return FALSE;
  }
}

// ---- Colour page ----

void openColourPage(HWND page, LPARAM lParam) {
  const CalSettings s = readBlock(blockOfInit(page, lParam));
  // The position in this array is the colour's number, shared with kColourButtons, the samples and
  // writeColourPage. Numbers 0 to 4 serve all modes; 5 to 8 concern the weekday header and the
  // neighbouring months, which the full month alone has.
  const COLORREF colours[9] = {s.backColor, s.dayFont.color,  s.checkColor,     s.selectColor,   s.textColor,
                               s.weekFont.color, s.weekBackColor, s.prevMonthColor, s.nextMonthColor};
  std::memcpy(gSheet.colours, colours, sizeof colours);
  // Frees a picker left from an earlier opening; deleting null does nothing.
  delete gSheet.picker;
  gSheet.picker = new cColor;
}

// The inverse of the array in openColourPage, and the two must change together. The custom colours
// are not set here: they come in with readBlock, since the picker was handed the block's own
// array.
void writeColourPage(HWND page) {
  unsigned char* block = blockOf(page);
  CalSettings s = readBlock(block);
  const COLORREF* c = gSheet.colours;
  s.backColor = c[0];
  s.dayFont.color = c[1];
  s.checkColor = c[2];
  s.selectColor = c[3];
  s.textColor = c[4];
  s.weekFont.color = c[5];
  s.weekBackColor = c[6];
  s.prevMonthColor = c[7];
  s.nextMonthColor = c[8];
  writeBlock(s, block);
}

// The samples are filled with their colours as they paint themselves
// (only the first five when the mode is not the full month).
LRESULT sampleBrush(HWND page, HWND sample) {
  const int number = GetDlgCtrlID(sample) - kFirstSample;
  // Other static controls on the page get 0, which leaves them to the default painting.
  if (number < 0 || number >= 9) return 0;
  if (number >= 5 && readBlock(blockOf(page)).mode != MODE_FULL) return 0;
  // The brush is kept between paints because the system does not free one returned for
  // WM_CTLCOLORSTATIC; a new one each time would leak.
  if (!gSheet.samples[number]) gSheet.samples[number] = CreateSolidBrush(gSheet.colours[number]);
  return static_cast<LRESULT>(static_cast<uint32_t>(gSheet.samples[number]));
}

void dropSampleBrush(int number) {
  if (gSheet.samples[number]) DeleteObject(gSheet.samples[number]);
  // Clearing the entry prevents a second delete and makes sampleBrush build a new brush at the
  // next paint.
  gSheet.samples[number] = HBRUSH();
}

// Runs each time the page becomes active. The mode page has written its values on being left, so
// the block already has the mode just chosen there.
void showWeekColours(HWND page) {
  const bool full = readBlock(blockOf(page)).mode == MODE_FULL;
  for (int n = 5; n < 9; ++n) {
    ShowWindow(GetDlgItem(page, kColourButtons[n]), full ? SW_SHOW : SW_HIDE);
    ShowWindow(GetDlgItem(page, kFirstSample + n), full ? SW_SHOW : SW_HIDE);
  }
}

// Places the picker at the button's top right corner, measured from the page's own corner: a
// button ending at 340 on a page starting at 300 gives x = 40.
void pickColour(HWND page, int number) {
  RECT button{}, place{};
  GetWindowRect(GetDlgItem(page, kColourButtons[number]), &button);
  GetWindowRect(page, &place);
  // Points straight into the block, so a change to a custom colour lands there without waiting for
  // writeColourPage. Offset 32 keeps the colours on a four-byte boundary.
  COLORREF* custom = reinterpret_cast<COLORREF*>(blockOf(page) + PROP_CUSTOMCOLORS);
  gSheet.picker->ShowColor(button.right - place.left, button.top - place.top, page, gSheet.colours[number],
                           static_cast<unsigned>(number), custom);
}

INT_PTR CALLBACK ColourPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: openColourPage(page, lParam); return TRUE;
    case WM_CTLCOLORSTATIC: return static_cast<INT_PTR>(sampleBrush(page, HWND(static_cast<uint32_t>(lParam))));
    case WM_COMMAND:
      for (int n = 0; n < 9; ++n)
        if (LOWORD(wParam) == kColourButtons[n]) pickColour(page, n);
      return TRUE;
    case kColorChosen:
      // wParam is the number of the colour and indexes the arrays, so it is checked first. The old
      // brush must go before the sample repaints, or the sample would show the previous colour.
      if (wParam < 9) {
        gSheet.colours[wParam] = static_cast<COLORREF>(lParam);
        dropSampleBrush(static_cast<int>(wParam));
        InvalidateRect(GetDlgItem(page, kFirstSample + static_cast<int>(wParam)), nullptr, TRUE);
      }
      return TRUE;
    case WM_NOTIFY: {
      const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->code == PSN_SETACTIVE) showWeekColours(page);
      if (writesNow(lParam)) writeColourPage(page);
      return FALSE;
    }
    case WM_DESTROY:
      // The picker and brushes live in gSheet, which outlasts the page; resetting them here lets
      // the next sheet start with none.
      delete gSheet.picker;
      gSheet.picker = nullptr;
      for (int n = 0; n < 9; ++n) dropSampleBrush(n);
      return FALSE;
    default: return FALSE;
  }
}

// ---- Font page ----

void remakeFont(int n) {
  // Deletes the font it replaces, so repeated choices do not pile up GDI objects.
  if (gSheet.made[n]) DeleteObject(gSheet.made[n]);
  gSheet.made[n] = CreateFontIndirectA(&gSheet.fonts[n].font);
}

void openFontPage(HWND page, LPARAM lParam) {
  const CalSettings s = readBlock(blockOfInit(page, lParam));
  gSheet.fonts[0] = s.dayFont;
  gSheet.fonts[1] = s.textFont;
  gSheet.fonts[2] = s.weekFont;
  // readBlock passes sizes on unchecked, so the limit is applied here, before GDI is asked for a
  // font. The colour stays, as it lies outside the LOGFONTA.
  for (CalFont& f : gSheet.fonts)
    if (!plausibleSize(f.font)) f.font = defaultLogFont();
  for (int n = 0; n < 3; ++n) remakeFont(n);
}

void writeFontPage(HWND page) {
  unsigned char* block = blockOf(page);
  CalSettings s = readBlock(block);
  s.dayFont = gSheet.fonts[0];
  s.textFont = gSheet.fonts[1];
  s.weekFont = gSheet.fonts[2];
  writeBlock(s, block);
}

void chooseFont(HWND page, int n) {
  CHOOSEFONTA cf{};
  cf.lStructSize = sizeof cf;
  // The sheet, not the page, owns the dialog, so the whole sheet is disabled while a font is being
  // chosen.
  cf.hwndOwner = GetParent(page);
  cf.lpLogFont = &gSheet.fonts[n].font;
  // With CF_INITTOLOGFONTSTRUCT the dialog starts from the current font; the choice is written
  // into the same structure, which remakeFont then reads.
  cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
  if (!ChooseFontA(&cf)) return;
  remakeFont(n);
  InvalidateRect(page, nullptr, TRUE);
}

// GetWindowRect answers in screen coordinates; both corners are converted so the result can be
// used for drawing on the page.
RECT clientRectOf(HWND page, int id) {
  RECT r{};
  GetWindowRect(GetDlgItem(page, id), &r);
  POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
  ScreenToClient(page, &corners[0]);
  ScreenToClient(page, &corners[1]);
  return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void paintFontPage(HWND page) {
  PaintScope painting(page);
  HDC dc = painting.dc();
  const RECT first = clientRectOf(page, IDC_FONT_DAY);
  // The distance between the first two buttons places all three samples, so the buttons must be
  // evenly spaced. With tops at 20 and 60, the boxes start at 20, 60 and 100 and are 30 high.
  const int spacing = clientRectOf(page, IDC_FONT_TEXT).top - first.top;
  RECT client{};
  GetClientRect(page, &client);
  const char* samples[3] = {kDaySample, kTextSample, kWeekSample};
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, RGB(192, 192, 192));
  for (int n = 0; n < 3; ++n) {
    RECT box{first.right + 10, first.top + n * spacing, client.right - 4, first.top + n * spacing + spacing - 10};
    HGDIOBJ old = SelectObject(dc, gSheet.made[n]);
    SetTextColor(dc, gSheet.fonts[n].color);
    DrawTextA(dc, samples[n], -1, &box, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
  }
}

INT_PTR CALLBACK FontPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: openFontPage(page, lParam); return TRUE;
    case WM_PAINT: paintFontPage(page); return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) >= IDC_FONT_DAY && LOWORD(wParam) <= IDC_FONT_WEEK) chooseFont(page, LOWORD(wParam) - IDC_FONT_DAY);
      return TRUE;
    case WM_NOTIFY:
      if (writesNow(lParam)) writeFontPage(page);
      return FALSE;
    case WM_DESTROY:
      for (HFONT& f : gSheet.made) {
        // Entries are reset after the delete, so that remakeFont does not delete them again when a
        // later sheet opens.
        if (f) DeleteObject(f);
        f = HFONT();
      }
      return FALSE;
    default: return FALSE;
  }
}

}  // namespace

}  // namespace qocal

using namespace qocal;

// Returns 0 when there is no handle or the memory cannot be resized or locked, and 1 once the
// sheet has been shown. PropertySheetA's answer is not passed on, so 1 does not tell a confirmed
// sheet from a cancelled one.
int CreatePropertySheet(HWND parent, HGLOBAL props) {
  if (!props) return 0;
  // A block not marked as the record (or too small to be one, which is
  // never read) is made the record, with every default.
  bool valid = false;
  // The size is tested before the lock, so a smaller block is not read at all.
  if (GlobalSize(props) >= static_cast<size_t>(kPropsSize)) {
    const unsigned char* bytes = static_cast<const unsigned char*>(GlobalLock(props));
    valid = bytes && markedAsRecord(bytes);
    GlobalUnlock(props);
  }
  if (!valid) {
    // Brings the memory to exactly 308 bytes, whether it was smaller or larger; writeDefaults then
    // fills them.
    if (!GlobalReAlloc(props, static_cast<size_t>(kPropsSize), GMEM_MOVEABLE | GMEM_ZEROINIT)) return 0;
    unsigned char* bytes = static_cast<unsigned char*>(GlobalLock(props));
    if (!bytes) return 0;
    writeDefaults(bytes);
    GlobalUnlock(props);
  }
  // This lock lasts until the sheet has closed. The pages keep the plain address, and moveable
  // memory could shift if it were unlocked.
  unsigned char* block = static_cast<unsigned char*>(GlobalLock(props));
  if (!block) return 0;
  // The dialog templates 102, 103 and 107 are looked up in this module, so it stays loaded until
  // PropertySheetA returns.
  HMODULE module = LoadLibraryA("QOCAL.11.DLL");
  const struct {
    int id;
    DLGPROC proc;
  } kinds[3] = {{102, ModePageProc}, {103, ColourPageProc}, {107, FontPageProc}};
  PROPSHEETPAGEA pages[3]{};
  for (int i = 0; i < 3; ++i) {
    pages[i].dwSize = sizeof pages[i];
    pages[i].dwFlags = PSP_DEFAULT;
    pages[i].hInstance = module;
    pages[i].pszTemplate = MAKEINTRESOURCEA(kinds[i].id);
    pages[i].pfnDlgProc = kinds[i].proc;
    pages[i].lParam = reinterpret_cast<LPARAM>(block);
  }
  PROPSHEETHEADERA sheet{};
  sheet.dwSize = sizeof sheet;
  // PSH_PROPSHEETPAGE says that ppsp points to an array of page structures rather than to page
  // handles. PSH_NOAPPLYNOW removes the Apply button.
  sheet.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW;
  sheet.hwndParent = parent;
  sheet.hInstance = module;
  sheet.pszCaption = kSheetCaption;
  sheet.nPages = 3;
  sheet.nStartPage = 0;
  sheet.ppsp = pages;
  // Modal: it returns after the sheet closes, by which time the pages have written to the block,
  // so the module and the lock can be released.
  PropertySheetA(&sheet);
  if (module) FreeLibrary(module);
  GlobalUnlock(props);
  return 1;
}
