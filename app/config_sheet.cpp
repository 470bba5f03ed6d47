/*
 * Lets the user edit the settings on a property sheet and puts them into effect on OK.
 * applySettings copies the record into a local Working, points the shared working pointer at it
 * and runs the sheet modally. The page procedures fill their controls from that copy; the file and
 * outside-line pages write back on PSN_APPLY, while the alias page changes its list as the grid is
 * edited. A confirmed copy goes to the record, then to the settings file, then to the running
 * application. The pages use working unchecked, so they can run only inside applySettings.
 */
#include "app/config_sheet.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/main_state.h"
#include "app/settings_file.h"
#include "controls/cell_grid.h"
#include "core/alias_list.h"
#include "core/cstring.h"
#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "core/notification.h"
#include "platform/controls/dialog.h"
#include "platform/controls/edit.h"
#include "platform/controls/property_sheet.h"
#include "platform/window/window.h"
#include "services/app_info.h"
#include "shell/dialog_runners.h"
#include "shell/file_dialogs.h"
#include "shell/library_objects.h"
#include "shell/resources/dialog_ids.h"
#include "shell/window_placement.h"

namespace {

using namespace qo::dlg;

// Longest texts the pages take: folders and files, the outside line.
constexpr int kPathLimit = 259;
// With nine characters the largest entry, 999999999, still fits the int that atoi returns.
constexpr int kLineOutLimit = 9;

// The values the pages show and change; they live only while the sheet
// runs and reach the settings record only when the user confirms.
struct Working {
  cString workFolder;
  cString zipFile;
  cAliasList aliases;
  // -1 stands for no number and is shown as an empty box.
  int lineOut = -1;
  bool confirmed = false;
  bool centred = false;
};

Working* working = nullptr;
int lastPage = CONFIG_PAGE_FILE;

// A blank string reads as "", so two blank values count as equal in differs.
const char* textOf(const cString& text) { return text.isBlank() ? "" : static_cast<const char*>(text); }

std::string itemText(HWND page, int id, int limit) {
  std::string text(static_cast<size_t>(limit) + 1, '\0');
  // The size passed includes the terminator, hence limit + 1. The buffer starts as zeros, so an
  // item that cannot be read gives an empty string.
  GetDlgItemTextA(page, id, text.data(), limit + 1);
  text.resize(std::strlen(text.c_str()));
  return text;
}

void showLineOut(HWND page, int number) {
  char text[16] = {};
  // Zero is a number and is shown; only a negative value leaves the box empty, which
  // applyOthersPage turns back into -1.
  if (number >= 0) std::snprintf(text, sizeof text, "%d", number);
  SetDlgItemTextA(page, kLineOut, text);
}

void browseWorkFolder(HWND page) {
  char folder[MAX_PATH] = {};
  GetDlgItemTextA(page, kWorkDir, folder, sizeof folder);
  // The chosen folder goes only into the box; it reaches working with the rest of the page in
  // applyFilePage, so Cancel still discards it.
  if (DlgGetDir(GetParent(page), folder, kMsgConfigWorkDirTitle)) SetDlgItemTextA(page, kWorkDir, folder);
}

void browsePostFile(HWND page) {
  char file[MAX_PATH] = {};
  if (DlgOpenFile(GetParent(page), kMsgConfigPostFileTitle, file, sizeof file, "YB", extYb(), 0)) SetDlgItemTextA(page, kPostFile, file);
}

void applyFilePage(HWND page) {
  working->workFolder = itemText(page, kWorkDir, kPathLimit).c_str();
  working->zipFile = itemText(page, kPostFile, kPathLimit).c_str();
}

void applyOthersPage(HWND page) {
  std::string number = itemText(page, kLineOut, kLineOutLimit);
  working->lineOut = number.empty() ? -1 : std::atoi(number.c_str());
}

// The sheet's notifications to a page: the page shown is remembered for the
// next showing (the first one shown centres the sheet), and OK takes the
// page's values.
INT_PTR pageNotify(HWND page, int index, LPARAM lParam, void (*apply)(HWND)) {
  const auto* note = reinterpret_cast<const PSHNOTIFY*>(lParam);
  switch (note->hdr.code) {
    case PSN_SETACTIVE:
      lastPage = index;
      if (!working->centred) {
        working->centred = true;
        qoCenterWindow(GetParent(page));
      }
      break;
    case PSN_APPLY:
      // The sheet sends PSN_APPLY only to pages that have been created, so a page never opened
      // keeps the values copied from the record. Cancel sends none, and confirmed stays false.
      if (apply) apply(page);
      working->confirmed = true;
      break;
    default: return FALSE;
  }
  // A dialog procedure gives its answer through DWLP_MSGRESULT and returns TRUE to say that it has
  // done so.
  SetWindowLongPtrA(page, DWLP_MSGRESULT, PSNRET_NOERROR);
  return TRUE;
}

INT_PTR CALLBACK filePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      SendDlgItemMessageA(page, kWorkDir, EM_LIMITTEXT, kPathLimit, 0);
      SendDlgItemMessageA(page, kPostFile, EM_LIMITTEXT, kPathLimit, 0);
      SetDlgItemTextA(page, kWorkDir, textOf(working->workFolder));
      SetDlgItemTextA(page, kPostFile, textOf(working->zipFile));
      return TRUE;
    case WM_COMMAND:
      if (HIWORD(wParam) != BN_CLICKED) return FALSE;
      if (LOWORD(wParam) == kWorkDirBrowse) browseWorkFolder(page);
      else if (LOWORD(wParam) == kPostFileBrowse) browsePostFile(page);
      else return FALSE;
      return TRUE;
    case WM_NOTIFY: return pageNotify(page, CONFIG_PAGE_FILE, lParam, applyFilePage);
    default: return FALSE;
  }
}

// The alias page: a grid of alias names and folders over the working list.
// Rows typed past the end append an alias; the grid's row menu inserts
// and deletes them.
cCell* aliasGrid = nullptr;

void makeAliasGrid(HWND page) {
  // The column order fixes the numbers that aliasAnswer tests: 0 is the alias, 1 its folder.
  static const FLDATTR kAliasColumns[] = {{kMsgConfigAliasColumn, 110, 40, 0}, {kMsgConfigPathColumn, 220, 260, 0}};
  aliasGrid = newCell(page, kAliasGrid, 0);
  RECT client;
  GetClientRect(page, &client);
  aliasGrid->movesize(10, 10, client.right - 20, client.bottom - 20);
  aliasGrid->SetFldAttr(2, kAliasColumns);
}

// Answers the grid's questions and takes its edits straight into working->aliases. Whenever
// entries are added or removed, EntryChanged is called after the list has changed.
LRESULT aliasAnswer(WORD code, const cNoti& noti) {
  cAliasList& aliases = working->aliases;
  switch (code) {
    case CELLN_ROWCOUNT: return aliases.count();
    case CELLN_GETDISPINFO: {
      auto* info = static_cast<cCellDispInfo*>(noti.data);
      info->text = noti.col == 0 ? aliases.alias(noti.row) : aliases.path(noti.row);
      return 0;
    }
    case CELLN_CHANGED: {
      const auto* value = static_cast<const CELLVALUE*>(noti.data);
      const char* text = value->text ? value->text : "";
      // With 3 aliases, text typed into column 1 of row 3 appends a fourth entry with that path
      // and an empty alias.
      if (value->row >= aliases.count()) {
        aliases.append(value->column == 0 ? text : "", value->column == 0 ? "" : text);
        aliasGrid->EntryChanged();
      } else if (value->column == 0) {
        aliases.setAlias(value->row, text);
      } else {
        aliases.setPath(value->row, text);
      }
      return 1;
    }
    case CELLN_CANEDIT:
    case CELLN_CANOPEN: return 1;
    case CELLN_INSERTROW:
      aliases.insert(noti.row, "", "");
      aliasGrid->EntryChanged();
      return 1;
    case CELLN_DELETEROWS: {
      // The low word is the first row and the high word the last: 0x00040002 means rows 2 to 4.
      int first = noti.value & 0xFFFF, last = (noti.value >> 16) & 0xFFFF;
      if (last < first) return 0;
      // Working from the last row back keeps the lower indexes valid as entries drop out; rows
      // past the end of the list are skipped.
      for (int row = last; row >= first; --row)
        if (row < aliases.count()) aliases.remove(row);
      aliasGrid->EntryChanged();
      return 1;
    }
    default: return 0;
  }
}

INT_PTR CALLBACK aliasPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: makeAliasGrid(page); return TRUE;
    case WM_DESTROY:
      deleteCell(aliasGrid);
      // Nulled so that the checks below turn away later notifications instead of using a deleted
      // grid.
      aliasGrid = nullptr;
      return FALSE;
    case DOC_NOTIFY: {
      auto* noti = reinterpret_cast<cNoti*>(lParam);
      if (!noti || !aliasGrid || noti->hwndFrom != aliasGrid->wnd()) return FALSE;
      SetWindowLongPtrA(page, DWLP_MSGRESULT, aliasAnswer(static_cast<WORD>(wParam), *noti));
      return TRUE;
    }
    case WM_NOTIFY:
      // A cell edit still open is closed before the page counts as applied. pageNotify gets no
      // apply function, since aliasAnswer has already put the changes into the working list.
      if (reinterpret_cast<const NMHDR*>(lParam)->code == PSN_APPLY && aliasGrid) aliasGrid->CloseEdit();
      return pageNotify(page, CONFIG_PAGE_ALIAS, lParam, nullptr);
    default: return FALSE;
  }
}

INT_PTR CALLBACK othersPageProc(HWND page, UINT message, WPARAM, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      SendDlgItemMessageA(page, kLineOut, EM_LIMITTEXT, kLineOutLimit, 0);
      showLineOut(page, working->lineOut);
      return TRUE;
    case WM_NOTIFY: return pageNotify(page, CONFIG_PAGE_OTHERS, lParam, applyOthersPage);
    default: return FALSE;
  }
}

void showConfigSheet(HWND owner) {
  HINSTANCE library = qolObjects().instance;
  struct PageKind {
    const char* name;
    DLGPROC proc;
  };
  // Must keep the order of the CONFIG_PAGE_ values, because lastPage holds one of those and is
  // used as the index of the start page.
  const PageKind kinds[CONFIG_PAGE_COUNT] = {
      {"CONFIG_FILE", filePageProc}, {"CONFIG_ALIAS", aliasPageProc}, {"CONFIG_OTHERS", othersPageProc}};
  // pszTemplate only points into these strings, so they must live until PropertySheetA returns.
  cString names[CONFIG_PAGE_COUNT];
  PROPSHEETPAGEA pages[CONFIG_PAGE_COUNT]{};
  for (int i = 0; i < CONFIG_PAGE_COUNT; ++i) {
    names[i] = qoGetDlgResourceName(library, kinds[i].name);
    pages[i].dwSize = sizeof pages[i];
    pages[i].dwFlags = PSP_DEFAULT;
    pages[i].hInstance = library;
    pages[i].pszTemplate = names[i];
    pages[i].pfnDlgProc = kinds[i].proc;
  }
  PROPSHEETHEADERA sheet{};
  sheet.dwSize = sizeof sheet;
  // Without an Apply button the values are taken only by OK, which also closes the sheet.
  sheet.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW;
  sheet.hwndParent = owner;
  sheet.hInstance = library;
  sheet.pszCaption = kMsgConfigSheetCaption;
  sheet.nPages = CONFIG_PAGE_COUNT;
  sheet.nStartPage = static_cast<UINT>(lastPage);
  sheet.ppsp = pages;
  // The tool dialogs stay disabled while the sheet runs.
  cNoti begin;
  begin.sendTop(NOTI_MODALBEGIN);
  // Returns only once the sheet has closed, so the two notifications bracket its whole run. The
  // outcome is read from working->confirmed, not from the return value.
  PropertySheetA(&sheet);
  cNoti end;
  end.sendTop(NOTI_MODALEND);
}

bool differs(const cString& a, const cString& b) { return std::strcmp(textOf(a), textOf(b)) != 0; }

}  // namespace

int lastConfigPage() { return lastPage; }

int applySettings(cSettingsRecord& record, HWND owner) {
  Working values;
  values.workFolder = record.workFolder;
  values.zipFile = record.zipFile;
  values.aliases = record.aliases;
  values.lineOut = record.lineOut;
  // Set before the sheet starts, as the pages read it from WM_INITDIALOG on, and cleared
  // afterwards so that it never points at a local that is gone.
  working = &values;
  showConfigSheet(owner);
  working = nullptr;
  if (!values.confirmed) return 0;

  if (differs(values.workFolder, record.workFolder)) record.workFolder = values.workFolder;
  // Worked out before the record takes the new name, since afterwards the two would always be
  // equal.
  bool zipChanged = differs(values.zipFile, record.zipFile);
  if (zipChanged) record.zipFile = values.zipFile;
  record.aliases = values.aliases;
  record.lineOut = values.lineOut;

  if (!writeSettingsFile(mainState().settingsFile, record)) qoErrorShow(owner);
  cAppInfo* app = qoApp();
  // setPostFile is called only for a changed file name; when it fails, the error is shown and the
  // remaining settings are still applied.
  if (zipChanged && !app->setPostFile(record.zipFile)) qoErrorShow(owner);
  app->setAliasPath(record.aliases);
  app->setLineOut(record.lineOut);
  // The folder is kept with its closing separator. An emptied work folder
  // means the application's own folder again, as at start-up, never the
  // root of the drive.
  app->setWorkDir(record.workFolder.isBlank() ? app->appFileName() : static_cast<const char*>(record.workFolder));
  return 1;
}
