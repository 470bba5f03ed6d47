// A property sheet's state: its pages (each made into a dialog the first
// time it is shown), the page on show, which pages have unapplied changes,
// and how the sheet ended.
// Exercised by tests/platform/property_sheet_test.cpp.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/controls/dialog_template.h"
#include "platform/controls/property_sheet.h"

namespace qoplat::controls {

// A page as CreatePropertySheetPage keeps it: its record copied with the
// bytes a program put after it (dwSize says how many).
PROPSHEETPAGEA& pageRecord(HPROPSHEETPAGE page);

// The page's template made fit to stand inside a sheet: a child control
// parent at the origin. False when the template cannot be found or read.
bool loadPageTemplate(const PROPSHEETPAGEA& page, DialogTemplate* out);
// The page's dialog inside `sheet`, null when it cannot be made (or its
// callback refused it).
HWND createPageDialog(HPROPSHEETPAGE page, const DialogTemplate& dialog, HWND sheet);

// A text a program gives as such or as a string-table id of `module`.
std::string textOrString(HINSTANCE module, LPCSTR text);

struct SheetPage {
  HPROPSHEETPAGE handle{};
  DialogTemplate dialog;
  std::string title;
  HWND window{};
};

class PropertySheet {
 public:
  explicit PropertySheet(const PROPSHEETHEADERA& header);
  ~PropertySheet();
  bool ready() const { return !pages_.empty(); }

  // Building the window (property_sheet_build.cpp).
  std::vector<unsigned char> sheetTemplate() const;
  void build(HWND sheet);

  // The sheet at work (property_sheet_proc.cpp).
  INT_PTR dialogMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  bool translate(MSG* msg);  // Ctrl+Tab and the dialog keys
  bool ended() const { return ended_; }
  INT_PTR result() const;

 private:
  bool showPage(int index);
  bool leavePage();  // PSN_KILLACTIVE: false when the page keeps the focus
  bool changePage(int index);
  LRESULT tellPage(HWND page, UINT code, LPARAM lParam = 0);
  bool apply(bool closing);
  void ok();
  void cancel();
  void end();
  void pressButton(int button);
  void setTitle(DWORD flags, LPCSTR text);
  int indexOf(HWND page) const;
  void pageChanged(HWND page, bool changed);
  LRESULT notify(const NMHDR& hdr);
  RECT pageRect() const;

  PROPSHEETHEADERA header_;
  std::vector<SheetPage> pages_;
  bool ownsHandles_ = false;  // made from PROPSHEETPAGE records, not given handles
  HWND sheet_{};
  HWND tab_{};
  int current_ = -1;
  std::set<uint32_t> changed_;  // pages with changes not yet applied
  bool saved_ = false;
  bool ended_ = false;
  int restart_ = 0;  // ID_PSRESTARTWINDOWS / ID_PSREBOOTSYSTEM asked for
  POINT pageOrigin_{};
  SIZE pageSize_{};
};

}  // namespace qoplat::controls
