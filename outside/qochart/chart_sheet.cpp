/*
 * Shows a modal dialog for a chart's kind, titles and display switches. runSettingsSheet hands
 * sheetProc a copy of the chart and takes the copy back only if the dialog ends with 1. sheetProc
 * keeps the pointer to that copy in the dialog's DWLP_USER slot, fills the controls from it at the
 * start and reads them back on OK. The same small tables feed both the in-memory template and the
 * message handling, so the control ids tie the two together.
 */
#include "outside/qochart/chart_sheet.h"

#include <string>

#include "platform/controls/button.h"
#include "platform/controls/combobox.h"
#include "platform/controls/dialog.h"
#include "platform/controls/dialog_template.h"
#include "platform/window/window.h"

namespace qochart {
namespace {

using qoplat::controls::dialogItem;

enum Control : DWORD {
  kKindList = 101,
  kTitle = 102,
  kXTitle = 103,
  kYTitle = 104,
  kLegend = 105,
  kGrid = 106,
  kValues = 107,
  kFrameBox = 108,
};

// The list index is cast to Kind and back, so the names must stay in the order of that enum: index
// 2 is Pie.
constexpr const char* kKindNames[kKindCount] = {"막대", "꺾은선", "원", "영역", "점", "가로 막대", "누적 막대", "도넛"};
constexpr struct {
  Control id;
  uint32_t flag;
  const char* text;
} kSwitches[] = {
    {kLegend, kShowLegend, "범례"},
    {kGrid, kGridLines, "눈금선"},
    {kValues, kValueLabels, "값 표시"},
    {kFrameBox, kFrame, "테두리"},
};
// sheetTemplate pairs these by index with its captions, so both lists must keep the same order.
constexpr Control kTitles[] = {kTitle, kXTitle, kYTitle};

// Returns a reference so that the same lookup serves filling the edit boxes and storing their
// text. Any id other than the first two means the Y title.
std::string& titleOf(Chart& c, Control id) { return id == kTitle ? c.title : id == kXTitle ? c.xTitle : c.yTitle; }

std::string itemText(HWND dialog, int id) {
  // Text beyond 511 bytes is cut to fit the buffer with its terminator.
  char text[512] = "";
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

INT_PTR CALLBACK sheetProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null until WM_INITDIALOG has stored the pointer, and some messages arrive before that; hence
  // the check of chart on OK.
  auto* chart = reinterpret_cast<Chart*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      chart = reinterpret_cast<Chart*>(lParam);
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      HWND list = GetDlgItem(dialog, kKindList);
      for (const char* name : kKindNames) SendMessageA(list, CB_ADDSTRING, 0, LPARAM(name));
      SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(chart->kind), 0);
      for (Control id : kTitles) SetDlgItemTextA(dialog, id, titleOf(*chart, id).c_str());
      for (const auto& s : kSwitches) CheckDlgButton(dialog, s.id, (chart->flags & s.flag) ? BST_CHECKED : 0);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK && chart) {
        LRESULT kind = SendMessageA(GetDlgItem(dialog, kKindList), CB_GETCURSEL, 0, 0);
        // With nothing selected the list answers -1, and the chart keeps its kind.
        if (kind >= 0 && kind < kKindCount) chart->kind = static_cast<Kind>(kind);
        for (Control id : kTitles) titleOf(*chart, id) = itemText(dialog, id);
        // Each switch sets or clears its own bit alone, so other bits in the flags survive an
        // edit.
        for (const auto& s : kSwitches)
          chart->flags = IsDlgButtonChecked(dialog, s.id) ? (chart->flags | s.flag) : (chart->flags & ~s.flag);
        EndDialog(dialog, 1);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      break;
    default:
      break;
  }
  return FALSE;
}

std::vector<unsigned char> sheetTemplate() {
  qoplat::controls::DialogTemplate d;
  d.style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  d.cx = 220;
  d.cy = 150;
  d.caption = "차트 설정";
  d.pointSize = 9;
  d.face = "굴림";
  qoplat::controls::DialogTemplateWriter w(d);
  w.add(dialogItem(nullptr, 0x82, "종류", 0xFFFF, 0, 8, 10, 50, 10));
  // The height of 120 includes the opened list, not just the closed box.
  w.add(dialogItem(nullptr, 0x85, "", kKindList, CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL, 60, 8, 150, 120));
  const char* titleNames[] = {"제목", "X축 제목", "Y축 제목"};
  for (int i = 0; i < 3; ++i) {
    // Rows lie 18 dialog units apart, at 28, 46 and 64, with each caption 2 lower to line up with
    // the text in its box.
    short y = static_cast<short>(28 + 18 * i);
    w.add(dialogItem(nullptr, 0x82, titleNames[i], 0xFFFF, 0, 8, static_cast<short>(y + 2), 50, 10));
    w.add(dialogItem(nullptr, 0x81, "", kTitles[i], WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 60, y, 150, 13));
  }
  // Boxes 50 wide start at 8, 60, 112 and 164; the last ends at 214, inside the dialog's width of
  // 220.
  for (int i = 0; i < 4; ++i)
    w.add(dialogItem(nullptr, 0x80, kSwitches[i].text, kSwitches[i].id, BS_AUTOCHECKBOX | WS_TABSTOP,
                     static_cast<short>(8 + 52 * i), 88, 50, 12));
  w.add(dialogItem(nullptr, 0x80, "확인", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 106, 126, 50, 16));
  w.add(dialogItem(nullptr, 0x80, "취소", IDCANCEL, WS_TABSTOP, 162, 126, 50, 16));
  return w.bytes();
}

}  // namespace

intptr_t runSettingsSheet(HWND owner, Chart& chart) {
  // Built on the first call and kept for later ones, as the template doesn't depend on the chart.
  static const std::vector<unsigned char> bytes = sheetTemplate();
  // Edits go to a copy, so cancelling leaves the caller's chart untouched.
  Chart edited = chart;
  INT_PTR answer = DialogBoxIndirectParamA(HINSTANCE(), bytes.data(), owner, sheetProc, LPARAM(&edited));
  // Only OK ends the dialog with 1; Cancel gives 0, and a dialog that couldn't be created gives 0
  // or -1, so all of these count as no change.
  if (answer != 1) return 0;
  chart = std::move(edited);
  return 1;
}

}  // namespace qochart
