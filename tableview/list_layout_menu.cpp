// The right-click menu of the list preview's layout window and what its
// entries change in the print format: texts, fonts and colours of the
// printed parts and columns, the subtitle's place, a column's alignment,
// the printed fields, the page set-up, printing and another format.
// Exercised by tests/tableview/list_preview_test.cpp.
#include <algorithm>
#include <cstring>
#include <string>

#include "core/cstring.h"
#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "core/notification.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/window/menus.h"
#include "platform/window/window.h"
#include "services/app_info.h"
#include "shell/font_dialog.h"
#include "storage/tables/table.h"
#include "tableview/column_layout.h"
#include "tableview/designer_module.h"
#include "tableview/list_preview.h"
#include "tableview/print_sheet.h"
#include "tableview/table_view.h"

namespace {

// Parts of the format as the menu names them.
enum : int {
  // Builds the layout window's context menu from the code of a hit test and carries out the entry
  // chosen. layoutContextMenu packs the part, column or group level into each menu id; the choice
  // comes back through the window procedure to layoutCommand, which unpacks it and calls a pvSet
  // method. Those methods write into the view's print sheet and return 1 when something was
  // changed, 0 when there is no sheet or a dialog was cancelled. Changes of looks alone end in
  // layoutRepaint, while those that can move the paging end in previewChanged.
  PART_TITLE = 101,
  PART_SUBTITLE = 102,
  PART_FIELD_NAMES = 103,
  PART_GROUP_LEVEL = 105,
  PART_TOTAL = 106,
  // Has no case of its own in partStyle and reaches the base font through the default branch.
  PART_BASE = 0,
};

// Counts the terminator, so a title or subtitle passes through the dialog with at most 199
// characters.
constexpr int kTextBufferSize = 200;

UINT checkedIf(bool on) { return MF_STRING | (on ? MF_CHECKED : 0); }

HMENU fontAndColourMenu(int fontId, int colourId) {
  HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, fontId, kMsgLayoutMenuFont);
  AppendMenuA(menu, MF_STRING, colourId, kMsgLayoutMenuBkColor);
  return menu;
}

// Left has no flag of its own: it is checked when neither of the other two is set.
HMENU alignmentMenu(int leftId, int rightId, int centreId, bool right, bool centre) {
  HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, checkedIf(!right && !centre), leftId, kMsgLayoutMenuLeft);
  AppendMenuA(menu, checkedIf(right), rightId, kMsgLayoutMenuRight);
  AppendMenuA(menu, checkedIf(centre), centreId, kMsgLayoutMenuCentre);
  return menu;
}

// With MF_POPUP the id parameter carries the submenu's handle, widened here without sign
// extension. Once attached, the submenu belongs to its parent and must not be destroyed
// separately.
void appendSubmenu(HMENU menu, HMENU sub, const char* text) {
  AppendMenuA(menu, MF_POPUP | MF_STRING, static_cast<UINT_PTR>(static_cast<uint32_t>(sub)), text);
}

// The strip's first column of the page shown.
int stripFirstColumn(const cPrintSheet& sheet) {
  // A strip count of zero is taken as one, which keeps the modulo defined. With three strips, page
  // 4 shows strip 1 (4 % 3), so its columns begin at stripStart[1].
  const int strips = sheet.stripCount > 0 ? sheet.stripCount : 1;
  return sheet.stripStart[sheet.curPage % strips];
}

}  // namespace

// Takes the code from layoutHitTest. Codes 101 to 103 and the column areas from 107 on put entries
// of their own at the top; a guide line, the footer (104) or a miss (-1) gives just the general
// entries.
void cListPreview::layoutContextMenu(int code, int screenX, int screenY) {
  cPrintSheet* s = view_.printSheet;
  if (!s || !layoutWindow) return;
  HMENU menu = CreatePopupMenu();
  bool areaEntries = true;
  if (code == 101) {
    HMENU sub = CreatePopupMenu();
    AppendMenuA(sub, MF_STRING, 107, kMsgLayoutMenuText);
    AppendMenuA(sub, MF_STRING, 108, kMsgLayoutMenuFont);
    appendSubmenu(menu, sub, kMsgPrintListTitle);
  } else if (code == 102) {
    HMENU sub = CreatePopupMenu();
    AppendMenuA(sub, MF_STRING, 109, kMsgLayoutMenuText);
    AppendMenuA(sub, MF_STRING, 110, kMsgLayoutMenuFont);
    appendSubmenu(sub,
                  alignmentMenu(111, 112, 113, (s->flags & PL_SUBTITLE_RIGHT) != 0, (s->flags & PL_SUBTITLE_CENTER) != 0),
                  kMsgLayoutMenuPosition);
    appendSubmenu(menu, sub, kMsgPrintListSubTitle);
  } else if (code == 103) {
    appendSubmenu(menu, fontAndColourMenu(114, 115), kMsgLabelFieldName);
  } else if (code >= 107 && s->fids) {
    // c counts from the strip's first column, and the menu ids carry c, not the column's number.
    // Code 109 gives c = 2; in a strip starting at column 5 that is column 7, with font id 202.
    // layoutHitTest yields at most 197, so c stays at 90 or below and the id blocks of 100 don't
    // overlap.
    const int c = code - 107;
    const int column = stripFirstColumn(*s) + c;
    cString name;
    if (s->viewTable) s->viewTable->fldName(s->fids->fldNo(column), name);
    HMENU sub = fontAndColourMenu(200 + c, 300 + c);
    appendSubmenu(sub,
                  alignmentMenu(400 + c, 500 + c, 600 + c, s->fids->hasFlag(column, FID_RIGHT) != 0,
                                s->fids->hasFlag(column, FID_CENTER) != 0),
                  kMsgLayoutMenuAlign);
    appendSubmenu(menu, sub, name.hasContent() ? static_cast<const char*>(name) : "");
    if (!s->sumFids.empty()) {
      const int groups = s->ctGroup();
      // Without groups the page sum borrows the ids, and so the style, of level 0.
      if (groups == 0) {
        appendSubmenu(menu, fontAndColourMenu(160, 180), kMsgLayoutMenuPageSum);
      } else if (c < groups && c < kPrintLevels) {
        std::string level = std::to_string(c + 1) + kMsgLayoutMenuGroupSum;
        appendSubmenu(menu, fontAndColourMenu(160 + c, 180 + c), level.c_str());
      }
      appendSubmenu(menu, fontAndColourMenu(116, 117), kMsgListTotalLabel);
    }
  } else {
    areaEntries = false;
  }
  if (areaEntries) AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING, 102, kMsgLayoutMenuFields);
  AppendMenuA(menu, MF_STRING, 103, kMsgLayoutMenuPrintSetup);
  AppendMenuA(menu, MF_STRING, 105, kMsgLayoutMenuBaseFont);
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING, 100, kMsgLayoutMenuZoom);
  AppendMenuA(menu, checkedIf(layoutGuides != 0), 101, kMsgLayoutMenuGuides);
  AppendMenuA(menu, MF_STRING, 104, kMsgLayoutMenuPrint);
  AppendMenuA(menu, MF_STRING, 106, kMsgLayoutMenuOtherFormat);
  // Without TPM_RETURNCMD the choice reaches the layout window as a WM_COMMAND message, so nothing
  // is read from the return value and the menu can be destroyed at once.
  TrackPopupMenu(menu, TPM_RIGHTBUTTON, screenX, screenY, 0, layoutWindow, nullptr);
  // Destroys the attached submenus too.
  DestroyMenu(menu);
}

// These ids are a different set of numbers from the hit codes: id 101 toggles the guides, while
// hit code 101 is the title area. An id added to the menu needs its counterpart here; unknown ids
// are ignored.
void cListPreview::layoutCommand(int id) {
  switch (id) {
    case 100: view_.zoom(); return;
    case 101: toggleGuides(); return;
    case 102: pvSetFlds(); return;
    case 103: view_.printSetup(); return;
    case 104: view_.print(1); return;
    case 105: pvSetDefFont(PART_BASE, 0); return;
    case 106: SendMessageA(view_.hwnd, DOC_LISTLAYOUTCHANGED, 0, 0); return;
    case 107: pvSetText(PART_TITLE); return;
    case 109: pvSetText(PART_SUBTITLE); return;
    case 108: pvSetDefFont(PART_TITLE, 0); return;
    case 110: pvSetDefFont(PART_SUBTITLE, 0); return;
    case 114: pvSetDefFont(PART_FIELD_NAMES, 0); return;
    case 116: pvSetDefFont(PART_TOTAL, 0); return;
    case 111: pvSetSubTitlePos(0); return;
    case 112: pvSetSubTitlePos(1); return;
    case 113: pvSetSubTitlePos(2); return;
    case 115: pvSetBkColor(PART_FIELD_NAMES, 0); return;
    case 117: pvSetBkColor(PART_TOTAL, 0); return;
    default: break;
  }
  // The offset in each block is the group level or the column within the strip: 183 is the
  // background of level 3, and 502 aligns the strip's column 2 to the right.
  if (id >= 160 && id < 180) pvSetDefFont(PART_GROUP_LEVEL, id - 160);
  else if (id >= 180 && id < 200) pvSetBkColor(PART_GROUP_LEVEL, id - 180);
  else if (id >= 200 && id < 300) pvSetFldFont(id - 200);
  else if (id >= 300 && id < 400) pvSetFldBkColor(id - 300);
  else if (id >= 400 && id < 500) pvSetFldAlign(id - 400, 0);
  else if (id >= 500 && id < 600) pvSetFldAlign(id - 500, FID_RIGHT);
  else if (id >= 600 && id < 700) pvSetFldAlign(id - 600, FID_CENTER);
}

namespace {

// The font and colour slots of a part of the format.
struct PartStyle {
  // Both point into the print sheet itself, so writing through them changes the format. They must
  // not outlive the sheet.
  HFONT* font;
  COLORREF* color;
};

PartStyle partStyle(cPrintSheet& s, int part, int level) {
  switch (part) {
    case PART_TITLE: return {&s.titleFont, &s.titleColor};
    case PART_SUBTITLE: return {&s.subTitleFont, &s.subTitleColor};
    case PART_FIELD_NAMES: return {&s.fieldNameFont, &s.fieldNameColor};
    case PART_GROUP_LEVEL: {
      // The menu has 20 ids for the levels, so a level outside the array is brought to the nearest
      // one that exists.
      PrintStyle& style = s.levelStyle[std::clamp(level, 0, kPrintLevels - 1)];
      return {&style.font, &style.color};
    }
    case PART_TOTAL: return {&s.totalFont, &s.totalColor};
    default: return {&s.baseFont, &s.baseColor};
  }
}

// The font dialog over the font given (the program's default when none):
// a new font and its colour, or null when cancelled.
HFONT chooseLayoutFont(HWND owner, HFONT current, COLORREF* colour) {
  // Stays zeroed when there is no font to start from. GetObjectA copies the description of the
  // current font, which itself is left alone; the font returned is a new GDI object that the
  // caller has to keep or delete.
  LOGFONTA font{};
  HFONT start = current ? current : qoApp()->fontDef();
  if (start) GetObjectA(start, sizeof font, &font);
  if (!qoChooseFont(owner, &font, colour, 1)) return nullptr;
  return CreateFontIndirectA(&font);
}

}  // namespace

void cListPreview::layoutRepaint() {
  if (layoutWindow) InvalidateRect(layoutWindow, nullptr, TRUE);
}

// Any part other than PART_TITLE edits the subtitle.
int cListPreview::pvSetText(int part) {
  if (!view_.printSheet) return 0;
  cString& text = part == PART_TITLE ? view_.printSheet->title : view_.printSheet->subTitle;
  char buffer[kTextBufferSize] = {};
  // strncpy adds no terminator when the text fills its limit; the zeroed buffer's last byte, left
  // out of the copy, provides it.
  if (text.hasContent()) std::strncpy(buffer, text, sizeof buffer - 1);
  const char* caption = part == PART_TITLE ? kMsgPrintListTitle : kMsgPrintListSubTitle;
  if (!designerSetText(view_.hwnd, caption, buffer, sizeof buffer)) return 0;
  // Ends the text within the buffer whatever the dialog wrote there.
  buffer[sizeof buffer - 1] = 0;
  text = buffer;
  view_.printSheet->modified = 1;
  layoutRepaint();
  return 1;
}

// Tries the new font on the sheet first and keeps it if the metrics can be calculated. Until then
// the old font is not deleted and the colour is not stored, so a failure can put the sheet back as
// it was.
int cListPreview::pvSetDefFont(int part, int level) {
  if (!view_.printSheet) return 0;
  PartStyle style = partStyle(*view_.printSheet, part, level);
  COLORREF colour = *style.color;
  HFONT chosen = chooseLayoutFont(view_.hwnd, *style.font, &colour);
  if (!chosen) return 0;
  HFONT previous = *style.font;
  *style.font = chosen;
  // Read before calcMetrics, which can change the page count; previewChanged gets the old count.
  const int pagesBefore = view_.printSheet->lastPage;
  if (!view_.printSheet->calcMetrics()) {
    qoErrorShow(view_.hwnd);
    *style.font = previous;
    DeleteObject(chosen);
    // Brings the metrics back in line with the restored font. The error is cleared after this, so
    // one raised by the second calculation does not linger either.
    view_.printSheet->calcMetrics();
    qoErrorClear();
    previewChanged(pagesBefore);
    return 0;
  }
  if (previous) DeleteObject(previous);
  *style.color = colour;
  view_.printSheet->modified = 1;
  previewChanged(pagesBefore);
  return 1;
}

// Positions are 0 for left, 1 for right and 2 for centre, in the order of menu ids 111 to 113.
// Both flags are cleared first, so at most one is set afterwards.
int cListPreview::pvSetSubTitlePos(int position) {
  if (!view_.printSheet) return 0;
  view_.printSheet->flags &= ~(PL_SUBTITLE_CENTER | PL_SUBTITLE_RIGHT);
  if (position == 1) view_.printSheet->flags |= PL_SUBTITLE_RIGHT;
  else if (position == 2) view_.printSheet->flags |= PL_SUBTITLE_CENTER;
  view_.printSheet->modified = 1;
  layoutRepaint();
  return 1;
}

int cListPreview::pvSetBkColor(int part, int level) {
  if (!view_.printSheet) return 0;
  // The field names' slot serves every part that is neither a group level nor the total.
  COLORREF* slot = &view_.printSheet->fieldNameBkColor;
  if (part == PART_GROUP_LEVEL) slot = &view_.printSheet->levelStyle[std::clamp(level, 0, kPrintLevels - 1)].bkColor;
  else if (part == PART_TOTAL) slot = &view_.printSheet->totalBkColor;
  if (!pvSetBkColor2(slot)) return 0;
  view_.printSheet->modified = 1;
  layoutRepaint();
  return 1;
}

// Writes to the colour given only when the dialog is confirmed. The custom colours start white on
// each call, and those mixed by the user are not kept.
int cListPreview::pvSetBkColor2(COLORREF* colour) {
  COLORREF custom[16];
  std::fill(std::begin(custom), std::end(custom), kPrintWhite);
  CHOOSECOLORA choice{};
  choice.lStructSize = sizeof choice;
  choice.hwndOwner = view_.hwnd;
  choice.rgbResult = *colour;
  choice.lpCustColors = custom;
  choice.Flags = CC_FULLOPEN | CC_RGBINIT;
  cNoti begin;
  begin.sendTop(NOTI_MODALBEGIN);
  BOOL chosen = ChooseColorA(&choice);
  cNoti end;
  // Sent before the result is looked at, so a cancelled dialog ends the modal state as well.
  end.sendTop(NOTI_MODALEND);
  if (!chosen) return 0;
  *colour = choice.rgbResult;
  return 1;
}

// The column counts from the first one of the strip shown, as in the menu ids, so the page must
// still be the one the menu was opened on.
int cListPreview::pvSetFldFont(int column) {
  if (!view_.printSheet || !view_.printSheet->fids) return 0;
  cFid* columns = view_.printSheet->fids;
  const int i = stripFirstColumn(*view_.printSheet) + column;
  if (!columns->isValidFid(i)) return 0;
  // A column without a font of its own starts the dialog with the sheet's base font and base
  // colour.
  COLORREF colour = columns->font(i) ? columns->color(i) : view_.printSheet->baseColor;
  HFONT chosen = chooseLayoutFont(view_.hwnd, columns->font(i) ? columns->font(i) : view_.printSheet->baseFont, &colour);
  if (!chosen) return 0;
  columns->setFont(i, chosen);
  columns->setColor(i, colour);
  view_.printSheet->modified = 1;
  layoutRepaint();
  return 1;
}

int cListPreview::pvSetFldBkColor(int column) {
  if (!view_.printSheet || !view_.printSheet->fids) return 0;
  const int i = stripFirstColumn(*view_.printSheet) + column;
  if (!view_.printSheet->fids->isValidFid(i)) return 0;
  // The dialog works on a copy, since the column's colour is stored through setBkColor.
  COLORREF colour = view_.printSheet->fids->bkcolor(i);
  if (!pvSetBkColor2(&colour)) return 0;
  view_.printSheet->fids->setBkColor(i, colour);
  view_.printSheet->modified = 1;
  layoutRepaint();
  return 1;
}

// An alignment other than FID_RIGHT or FID_CENTER means left, for which clearing both flags is
// enough.
int cListPreview::pvSetFldAlign(int column, int alignment) {
  if (!view_.printSheet || !view_.printSheet->fids) return 0;
  const int i = stripFirstColumn(*view_.printSheet) + column;
  if (!view_.printSheet->fids->isValidFid(i)) return 0;
  view_.printSheet->fids->removeFlag(i, FID_RIGHT | FID_CENTER);
  if (alignment == FID_RIGHT || alignment == FID_CENTER) view_.printSheet->fids->addFlag(i, static_cast<uint16_t>(alignment));
  view_.printSheet->modified = 1;
  // Nothing here recalculates the metrics, so the current page count also serves as the count
  // before.
  previewChanged(view_.printSheet->lastPage);
  return 1;
}

int cListPreview::pvSetFlds() {
  if (!view_.printSheet) return 0;
  const int pagesBefore = view_.printSheet->lastPage;
  int groupsChanged = 0;
  if (!designerListPrintFlds(&view_, &groupsChanged)) return 0;
  // The group table is made again before the preview is told, so that it does not show the new
  // fields with the old groups.
  if (groupsChanged) view_.makeGroupTable();
  previewChanged(pagesBefore);
  return 1;
}
