// Every dialog template of qo.11, made from its resource as the run time
// makes it: the controls its dialog procedure addresses, their classes and
// texts, the order Tab walks, and no text wider or taller than its control.
// A PNG of each goes into the build folder for a person to look at.
#include <gtest/gtest.h>

#include <strings.h>

#include <string>
#include <vector>

#include "platform/controls/button.h"
#include "platform/testkit/ui_driver.h"
#include "shell/resources/dialog_ids.h"
#include "tests/shell/resource_module.h"
#include "tests/shell/window_names.h"

namespace {

using shelltest::classOf;
using shelltest::textOf;

using namespace qo::dlg;

// One control a dialog procedure finds by id. An empty text is compared and must be empty; a null
// one is not compared, since the plain procedure used here fills in nothing.
struct Control {
  int id;
  const char* className;
  const char* text;  // nullptr: filled in by the dialog procedure
};

// What one template must produce, and the parameter of the test below. A null caption is not
// compared, whereas "" demands an empty one. Controls are looked up by id, labels by their text,
// and the tab order must match completely.
struct TemplateCase {
  const char* name;
  const char* caption;
  bool child;  // a page or a part of another dialog, shown inside a host window
  std::vector<Control> controls;
  std::vector<const char*> labels;  // texts of the labels nobody addresses
  std::vector<int> tabOrder;        // from the first tab stop, until Tab comes back to it
};

// These names are compared without regard to case, so the spelling under which a class was
// registered does not matter.
const char* const kButton = "button";
const char* const kEdit = "edit";
const char* const kStatic = "static";
const char* const kList = "listbox";
const char* const kCombo = "combobox";
const char* const kSpin = "msctls_updown32";

// A changed template needs its row here changed too. The tab order lists just the controls where
// Tab stops: PrintSetupForm has kPrintAll but not its partner kPrintSome, and none of its spins,
// although all of them appear among the controls. Spins are numbered upward from kPrintFirstSpin,
// and the two print setup dialogs share those ids.
const TemplateCase kCases[] = {
    {"GETUSERID", "사용자", false,
     {{kUserId, kEdit, ""}, {kUserPassword, kEdit, ""}, {kUnregisteredUser, kButton, "미등록 사용자"},
      {IDOK, kButton, "확인"}, {IDCANCEL, kButton, "취소"}},
     {"이름:", "암호:"},
     {kUserId, kUserPassword, kUnregisteredUser, IDOK, IDCANCEL}},
    {"NEWFILENAME", "보관할 서류", false,
     {{kNewName, kEdit, ""}, {kNewNameExtension, kStatic, nullptr}, {IDOK, kButton, "확인"},
      {IDCANCEL, kButton, "취소"}},
     {"새이름 :"},
     {kNewName, IDOK, IDCANCEL}},
    {"SAVEASBASE", nullptr, false,
     {{kBaseTable, kEdit, ""}, {kBaseBrowse, kButton, ".."}, {kBaseNewName, kEdit, ""},
      {kBaseExtension, kStatic, nullptr}, {IDOK, kButton, "확인"}, {IDCANCEL, kButton, "취소"}},
     {"바탕서류:", "새서류:"},
     {kBaseTable, kBaseBrowse, kBaseNewName, IDOK, IDCANCEL}},
    {"INSERTROW", "자료끼워넣기", false,
     {{kInsertRowCount, kEdit, ""}, {IDOK, kButton, "확인"}, {IDCANCEL, kButton, "취소"}},
     {"행수:", "줄"},
     {kInsertRowCount, IDOK, IDCANCEL}},
    {"GETRANGE", "레코드 범위", false,
     {{kRangeStart, kEdit, ""}, {kRangeEnd, kEdit, ""}, {IDOK, kButton, "확인"}, {IDCANCEL, kButton, "취소"}},
     {"시작:", "끝:"},
     {kRangeStart, kRangeEnd, IDOK, IDCANCEL}},
    {"SELECT_DIC", nullptr, false,
     {{kDicNames, kList, ""}, {IDOK, kButton, "선택"}, {kDicNew, kButton, "새로"}, {kDicDelete, kButton, "삭제"},
      {IDCANCEL, kButton, "취소"}},
     {"이름:"},
     {kDicNames, IDOK, kDicNew, kDicDelete, IDCANCEL}},
    {"SHOWFLDS", "항목 보기", false,
     {{kShownFields, kList, ""}, {IDOK, kButton, "확인"}, {IDCANCEL, kButton, "취소"},
      {kShowAllFields, kButton, "모두"}},
     {"항목:"},
     {kShownFields, IDOK, IDCANCEL, kShowAllFields}},
    {"CONFIG_FILE", "환경 설정", true,
     {{kWorkDirLabel, kStatic, "작업경로:"}, {kWorkDir, kEdit, ""}, {kWorkDirBrowse, kButton, ".."},
      {kPostFileLabel, kStatic, "우편번호:"}, {kPostFile, kEdit, ""}, {kPostFileBrowse, kButton, ".."}},
     {},
     {kWorkDir, kWorkDirBrowse, kPostFile, kPostFileBrowse}},
    {"CONFIG_ALIAS", "Path Alias", true, {}, {}, {}},
    {"CONFIG_OTHERS", "그밖에", true, {{kLineOut, kEdit, ""}}, {"국선 번호:"}, {kLineOut}},
    {"ASKDESIGN", nullptr, false,
     {{kAskDesignText, kStatic, nullptr}, {kAskDesignOpen, kButton, "꾸미기로"}, {IDCANCEL, kButton, "닫기"}},
     {},
     {kAskDesignOpen, IDCANCEL}},
    {"GROUPFLDS", "Selection with Group", false,
     {{kGroupBy, kEdit, ""}, {IDOK, kButton, "확인"}, {IDCANCEL, kButton, "취소"}},
     {"Group by:"},
     {kGroupBy, IDOK, IDCANCEL}},
    {"BLANK", "", false, {}, {}, {}},
    {"LINK_IMAGE_FILE", "외부 서류에 연결하기", false,
     {{kLinkName, kEdit, ""}, {kLinkBrowse, kButton, ".."}, {IDOK, kButton, "확인"}, {IDCANCEL, kButton, "취소"}},
     {"서류:"},
     {kLinkName, kLinkBrowse, IDOK, IDCANCEL}},
    {"DIAGFILE", "서류 진단", false,
     {{kDiagCheckTable, kButton, "YB 서류를 점검한다."}, {kDiagRebuildIndexes, kButton, "인덱스 서류를 다시 만든다."},
      {kDiagCompactDic, kButton, "DIC 서류를 최적화한다."}, {kDiagCompactBlobs, kButton, "ED 서류를 최적화한다."},
      {IDOK, kButton, "확인"}, {IDCANCEL, kButton, "취소"}},
     {},
     {kDiagCheckTable, kDiagRebuildIndexes, kDiagCompactDic, kDiagCompactBlobs, IDOK, IDCANCEL}},
    {"FINDPOST", "주소 찾기", false,
     {{kPostAddress, kStatic, nullptr}, {kPostMatches, kList, ""}, {IDOK, kButton, "확인"},
      {IDCANCEL, kButton, "취소"}},
     {"찾는주소:"},
     {kPostMatches, IDOK, IDCANCEL}},
    // The number edits show "0": each up-down sets its buddy's number as it attaches.
    {"PrintSetupForm", "인쇄설정", false,
     {{kPrintAll, kButton, "전체 자료"}, {kPrintSome, kButton, "일부 자료"}, {kPrintFirst, kEdit, ""},
      {kPrintLast, kEdit, ""}, {kPrintAcross, kEdit, "0"}, {kPrintFirstSpin, kSpin, ""},
      {kPrintDown, kEdit, "0"}, {kPrintFirstSpin + 1, kSpin, ""}, {kPrintGapAcross, kEdit, "0"},
      {kPrintFirstSpin + 2, kSpin, ""}, {kPrintGapDown, kEdit, "0"}, {kPrintFirstSpin + 3, kSpin, ""},
      {kPrintTop, kEdit, "0"}, {kPrintFirstSpin + 4, kSpin, ""}, {kPrintBottom, kEdit, "0"},
      {kPrintFirstSpin + 5, kSpin, ""}, {kPrintLeft, kEdit, "0"}, {kPrintFirstSpin + 6, kSpin, ""},
      {kPrintRight, kEdit, "0"}, {kPrintFirstSpin + 7, kSpin, ""}, {kPrintLandscape, kButton, "가로 인쇄"},
      {IDOK, kButton, "확인"}, {IDCANCEL, kButton, "취소"}},
     {"인쇄범위", "-", "매수", "가로:", "세로:", "자료간격(mm)", "용지여백(mm)", "상:", "하:", "좌:", "우:"},
     {kPrintAll, kPrintFirst, kPrintLast, kPrintAcross, kPrintDown, kPrintGapAcross, kPrintGapDown, kPrintTop,
      kPrintBottom, kPrintLeft, kPrintRight, kPrintLandscape, IDOK, IDCANCEL}},
    {"PRINTSETUPREPORT", "인쇄 설정", false,
     {{kReportTop, kEdit, "0"}, {kPrintFirstSpin, kSpin, ""}, {kReportBottom, kEdit, "0"},
      {kPrintFirstSpin + 1, kSpin, ""}, {kReportLeft, kEdit, "0"}, {kPrintFirstSpin + 2, kSpin, ""},
      {kReportRight, kEdit, "0"}, {kPrintFirstSpin + 3, kSpin, ""}, {kReportLandscape, kButton, "가로 인쇄"},
      {IDOK, kButton, "확인"}, {IDCANCEL, kButton, "취소"}},
     {"여백(mm)", "상:", "하:", "좌:", "우:"},
     {kReportTop, kReportBottom, kReportLeft, kReportRight, kReportLandscape, IDOK, IDCANCEL}},
    {"PRINTCANCEL", "인쇄", false,
     {{kPrintDocument, kStatic, nullptr}, {kPrintRange, kStatic, nullptr}, {kPrintPage, kStatic, nullptr},
      {IDCANCEL, kButton, "취소"}},
     {"서류:", "인쇄 범위:", "현재 쪽:"},
     {IDCANCEL}},
    {"FIND", "찾기", false,
     {{kFindText, kEdit, ""}, {kFieldLabel, kStatic, "항목:"}, {kFindFieldsToggle, kButton, "x"},
      {kFindFields, kCombo, ""}, {kFindCase, kButton, "영문 대소문자 구분"}, {kFindUpward, kButton, "위로 찾기"},
      {kFindInField, kButton, "현재 항목에서"}, {kFindMode, kCombo, ""}, {kFindFromStart, kButton, "처음부터"},
      {kFindNext, kButton, "다음찾기"}, {IDCANCEL, kButton, "닫기"}},
     {},
     {kFindText, kFindFieldsToggle, kFindFields, kFindCase, kFindUpward, kFindInField, kFindMode, kFindFromStart,
      kFindNext, IDCANCEL}},
    {"QSELECT", "모으기", false,
     {{kSelectText, kEdit, ""}, {kFieldLabel, kStatic, "항목:"}, {kSelectField, kCombo, ""},
      {kSelectCase, kButton, "영문 대소문자 구분"}, {kSelectMode, kCombo, ""}, {kSelectRun, kButton, "모으기"},
      {IDCANCEL, kButton, "닫기"}},
     {"내용:"},
     {kSelectText, kSelectField, kSelectCase, kSelectMode, kSelectRun, IDCANCEL}},
    {"SELFILE", "", true, {{kFileDialogArea, kStatic, ""}, {kSelFileDesign, kButton, "꾸미기"}}, {}, {kSelFileDesign}},
    {"GETDIR", "환경 설정", false,
     {{kCurrentDir, kStatic, nullptr}, {kBrowsedDir, kStatic, nullptr}, {kDirList, kList, ""},
      {kDriveList, kCombo, ""}, {IDOK, kButton, "확인"}, {IDCANCEL, kButton, "취소"}},
     {"현재작업경로", "새 작업경로:"},
     {kDirList, kDriveList, IDOK, IDCANCEL}},
    {"OPENFILEIMAGE", "", true,
     {{kFileDialogArea, kStatic, ""}, {kPreviewFrame, kStatic, ""}, {kShowPreview, kButton, "Shows Image"}},
     {},
     {kShowPreview}},
    {"COPYTOFILE", "자료 복사", false,
     {{kCopySource, kStatic, nullptr}, {kCopyTarget, kEdit, ""}, {kCopyBrowse, kButton, ".."},
      {kCopyKind, kCombo, ""}, {kCopyDelimiterLabel, kStatic, "항목 구분:"}, {kCopyDelimiter, kCombo, ""},
      {kCopyQuoteLabel, kStatic, "문자열 구분:"}, {kCopyQuote, kCombo, ""}, {kCopyHeader, kButton, "항목명 포함"},
      {kCopyAllFields, kButton, "모든 항목"}, {kCopySomeFields, kButton, "일부 항목"}, {kCopyFields, kList, ""},
      {kCopyAndOpen, kButton, "복사후 서류보기"}, {IDOK, kButton, "복사"}, {IDCANCEL, kButton, "취소"},
      {kHelp, kButton, "도움말"}},
     {"현재 서류:", "대상 서류:", "서류 형식:", "복사할 항목들"},
     {kCopyTarget, kCopyBrowse, kCopyKind, kCopyDelimiter, kCopyQuote, kCopyHeader, kCopyAllFields, kCopyFields,
      kCopyAndOpen, IDOK, IDCANCEL, kHelp}},
    {"COPYTOFILE2", "서류로 베껴두기", false,
     {{kCopyAppend, kButton, "기존의 자료에 추가합니다."}, {kCopyReplace, kButton, "기존의 자료를 삭제하고 추가합니다."},
      {kCopyNewTable, kButton, "새서류를 만듭니다."}, {kCopyRunAutoValues, kButton, "대상서류의 자동대입문 실행한다."},
      {IDOK, kButton, "확인"}, {IDCANCEL, kButton, "취소"}},
     {"지정한 서류가 이미 있습니다!!"},
     {kCopyAppend, kCopyRunAutoValues, IDOK, IDCANCEL}},
};

// GoogleTest finds this by its argument's type and prints the template's name in messages; without
// it the struct would appear as raw bytes.
void PrintTo(const TemplateCase& c, std::ostream* out) { *out << c.name; }

// Answers the init message and nothing else, so the controls stay as the template made them and
// the tests judge the resource alone.
INT_PTR CALLBACK plainProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// A template names a class either by number or by text; a number of 0 means the text counts. In
// that case the pointer leads into the item, so it is good only as long as the item is.
LPCSTR classOfItem(const qoplat::controls::DialogItemTemplate& item) {
  if (!item.className.number) return item.className.text.c_str();
  return qoplat::controls::systemClassOfNumber(item.className.number);
}

// Room a control leaves for its text beside its own drawing, in pixels.
int textRoom(HWND control, const RECT& client) {
  // Anything but a button may use the full client width.
  if (strcasecmp(classOf(control).c_str(), "button") != 0) return client.right;
  // The button kind is a number in the low bits of the style, not a set of flags, so it is masked
  // out and compared as a whole.
  switch (GetWindowLongPtrA(control, GWL_STYLE) & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
    case BS_3STATE:
    // The box or circle and a gap of 4 are taken off: a client width of 100 with a check mark 13
    // wide leaves 83 for the text.
    case BS_AUTO3STATE: return client.right - GetSystemMetrics(SM_CXMENUCHECK) - 4;
    case BS_GROUPBOX: return client.right - 16;
    default: return client.right - 6;
  }
}

// Measures the control's text as a single line in the dialog's font and compares it with the room
// inside the control. A label meant to wrap would therefore count as too wide.
void expectTextFits(HWND dialog, HWND control) {
  std::string text = textOf(control);
  // An edit scrolls its text, so a long one is no fault of the template.
  if (text.empty() || strcasecmp(classOf(control).c_str(), "edit") == 0) return;
  HDC dc = GetDC(control);
  // A fresh device context starts with the system font, whose widths would say nothing about the
  // dialog.
  HGDIOBJ old = SelectObject(dc, HGDIOBJ(SendMessageA(dialog, WM_GETFONT, 0, 0)));
  SIZE extent{};
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  // The old font is selected again before the context is given back, so the dialog's font is not
  // left in use there.
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  RECT client;
  GetClientRect(control, &client);
  // A client rectangle starts at (0, 0), so its right and bottom are the width and height.
  EXPECT_LE(extent.cx, textRoom(control, client)) << "\"" << text << "\" is clipped";
  EXPECT_LE(extent.cy, client.bottom) << "\"" << text << "\" is clipped";
}

// Collects the ids in the order Tab reaches them, beginning at the first tab stop. GETRANGE gives
// its two edits, OK and Cancel, and ends when the next step is the first edit again. A dialog
// without tab stops gives an empty list, as expected for BLANK.
std::vector<int> tabWalk(HWND dialog) {
  std::vector<int> ids;
  HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  // The limit of 64 ends a walk that circles without coming back to its first control; the longest
  // order in the table has 14 entries.
  for (HWND at = first; at && ids.size() < 64;) {
    ids.push_back(GetDlgCtrlID(at));
    at = GetNextDlgTabItem(dialog, at, FALSE);
    if (at == first) break;
  }
  return ids;
}

// The base class supplies the loaded resource module, the parameter the template to make from it.
class DialogTemplatesTest : public qotest::ResourceModuleTest,
                            public ::testing::WithParamInterface<TemplateCase> {};

// First reads the template itself, then creates the dialog and checks its caption, controls,
// labels, text sizes and tab order, and last shows it for the picture. The checks come before
// showing because they need the windows to exist, not to be visible.
TEST_P(DialogTemplatesTest, MadeWithItsControlsTabOrderAndUnclippedTexts) {
  const TemplateCase& c = GetParam();
  ASSERT_TRUE(module);
  qoplat::controls::DialogTemplate t = qotest::templateOf(module, c.name);
  EXPECT_EQ(t.face, "굴림");
  EXPECT_EQ(t.pointSize, 9);
  // Classes are checked before anything is created, since a dialog with an unregistered control
  // class cannot be made. Such a template is skipped with the name of the class instead of
  // failing.
  for (const auto& item : t.items) {
    WNDCLASSA info;
    if (!GetClassInfoA(nullptr, classOfItem(item), &info)) {
      GTEST_SKIP() << c.name << " uses the class " << classOfItem(item) << ", which is not built yet";
    }
  }
  qoplat::testkit::UiDriver ui;
  HWND host = nullptr;
  if (c.child) {
    // A page is a child window and needs a parent. BLANK serves as one, having no controls of its
    // own that could mix with the page's.
    host = CreateDialogParamA(module, "BLANK", nullptr, plainProc, 0);
    ASSERT_TRUE(host);
    // The frame has to be in the style before the host is sized below, where the same style is
    // read to work out the border.
    SetWindowLongPtrA(host, GWL_STYLE, GetWindowLongPtrA(host, GWL_STYLE) | WS_DLGFRAME);
  }
  // For a dialog that is not a page, host is still null, which makes it a window without an owner.
  HWND dialog = CreateDialogParamA(module, c.name, host, plainProc, 0);
  ASSERT_TRUE(dialog) << c.name;
  if (c.caption) {
    EXPECT_EQ(textOf(dialog), c.caption);
  }
  for (const Control& control : c.controls) {
    HWND item = GetDlgItem(dialog, control.id);
    // Stops the test here, because the class and text of a missing control cannot be read.
    ASSERT_TRUE(item) << c.name << " has no control " << control.id;
    EXPECT_EQ(strcasecmp(classOf(item).c_str(), control.className), 0) << control.id << " is a " << classOf(item);
    if (control.text) {
      EXPECT_EQ(textOf(item), control.text) << control.id;
    }
  }
  std::vector<std::string> labels;
  // Goes through the direct children in their stacking order. Addressed controls and labels alike
  // must have room for their texts.
  for (HWND item = GetWindow(dialog, GW_CHILD); item; item = GetWindow(item, GW_HWNDNEXT)) {
    // The id of an unaddressed label is -1, which as a 16-bit value reads 0xFFFF, so both forms
    // are accepted.
    if (GetDlgCtrlID(item) == -1 || GetDlgCtrlID(item) == 0xFFFF) labels.push_back(textOf(item));
    expectTextFits(dialog, item);
  }
  // Each listed label must be present; a further label in the template does not fail the test.
  for (const char* label : c.labels)
    EXPECT_NE(std::find(labels.begin(), labels.end(), std::string(label)), labels.end()) << "no label " << label;
  // The lists must be equal, so an extra tab stop fails as surely as a missing or misplaced one.
  EXPECT_EQ(tabWalk(dialog), c.tabOrder);

  // The window to show, picture and destroy: the host where there is one, as the page is drawn
  // inside it.
  HWND shown = host ? host : dialog;
  if (host) {
    RECT r;  // the host's client area just holds the page's
    GetClientRect(dialog, &r);
    // Grows the client rectangle by the frame, which moves left and top below 0. With a frame of
    // 3, a width of 200 becomes -3 to 203, hence the subtraction below giving 206.
    AdjustWindowRectEx(&r, GetWindowLongPtrA(host, GWL_STYLE), FALSE, 0);
    SetWindowPos(host, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
    // Showing the host does not set the visible style of its child, so the page is shown by
    // itself.
    ShowWindow(dialog, SW_SHOW);
  }
  ShowWindow(shown, SW_SHOW);
  // Lets the pending paint messages run; the picture would otherwise miss what is not yet drawn.
  ui.runUntilIdle();
  EXPECT_TRUE(ui.writePng(shown, std::string(QO_TEST_BINARY_DIR) + "/template_" + c.name + ".png"));
  DestroyWindow(shown);
  if (host) {
    // Destroying the host must have taken the page with it, which is why the page is not destroyed
    // separately.
    EXPECT_FALSE(IsWindow(dialog));
  }
}

// The template's name becomes the end of the test's name, so one template can be picked with a
// filter. The names must differ from each other and hold no characters GoogleTest refuses, such as
// spaces.
INSTANTIATE_TEST_SUITE_P(EveryTemplate, DialogTemplatesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TemplateCase>& info) { return std::string(info.param.name); });

}  // namespace
