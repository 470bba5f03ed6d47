// The print dialog: the printer records and device context it hands back,
// answered by the test kit and driven as a person would.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/controls/dialog.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/testkit/common_dialogs.h"
#include "platform/testkit/ui_driver.h"
#include "tests/platform/dialog_labels.h"

using qoplat::testkit::CommonDialogRecorder;
using qoplat::testkit::UiDriver;

namespace {

// A names record for the printer "PDF" that prints into files.
HGLOBAL printFileNames() {
  const char texts[] = "winspool\0PDF\0FILE:\0";
  // GHND zeroes the block, so the default flag stays 0 and the texts follow the four offsets
  // directly. The caller owns the handle and must free it with GlobalFree.
  HGLOBAL h = GlobalAlloc(GHND, sizeof(DEVNAMES) + sizeof texts);
  auto* n = static_cast<DEVNAMES*>(GlobalLock(h));
  n->wDriverOffset = sizeof(DEVNAMES);
  // Offsets count from the start of the record: "winspool" and its NUL take 9 bytes, "PDF" and its
  // NUL 4 more, so the port begins at 13. A change to the texts must change these numbers too.
  n->wDeviceOffset = sizeof(DEVNAMES) + 9;
  n->wOutputOffset = sizeof(DEVNAMES) + 13;
  std::memcpy(reinterpret_cast<char*>(n) + sizeof(DEVNAMES), texts, sizeof texts);
  GlobalUnlock(h);
  return h;
}

// The member pointer picks which offset to follow. The text is copied out before the unlock, since
// the address holds only while the block is locked.
std::string namesText(HGLOBAL names, WORD DEVNAMES::*field) {
  auto* n = static_cast<DEVNAMES*>(GlobalLock(names));
  std::string text = reinterpret_cast<const char*>(n) + n->*field;
  GlobalUnlock(names);
  return text;
}

struct PrintRecord {
  PRINTDLGA pd{};
  PrintRecord() {
    pd.lStructSize = sizeof pd;
    pd.hDevNames = printFileNames();
    pd.Flags = PD_RETURNDC | PD_NOSELECTION;
    pd.nFromPage = 1;
    pd.nToPage = 1;
    pd.nMinPage = 0;
    pd.nMaxPage = 65534;
    pd.nCopies = 1;
  }
  // Frees whatever handles the record holds at the end, so those the dialog put there go too.
  // hDevMode starts null and is the dialog's to fill.
  ~PrintRecord() {
    if (pd.hDC) DeleteDC(pd.hDC);
    GlobalFree(pd.hDevNames);
    GlobalFree(pd.hDevMode);
  }
};

}  // namespace

TEST(PrintDialog, AConfirmedChoiceGivesTheRecordsAndAPrinterDc) {
  CommonDialogRecorder dialogs;
  PrintRecord r;
  // The callback stands in for the person and edits the caller's record before PrintDlgA returns.
  dialogs.confirm([](void* record) {
    auto* pd = static_cast<PRINTDLGA*>(record);
    pd->Flags |= PD_PAGENUMS;
    pd->nFromPage = 2;
    pd->nToPage = 3;
    pd->nCopies = 2;
  });
  ASSERT_TRUE(PrintDlgA(&r.pd));
  ASSERT_TRUE(r.pd.hDC);
  EXPECT_EQ(GetDeviceCaps(r.pd.hDC, LOGPIXELSX), 600);
  EXPECT_EQ(namesText(r.pd.hDevNames, &DEVNAMES::wDeviceOffset), "PDF");
  EXPECT_EQ(namesText(r.pd.hDevNames, &DEVNAMES::wOutputOffset), "FILE:");
  auto* mode = static_cast<DEVMODEA*>(GlobalLock(r.pd.hDevMode));
  ASSERT_TRUE(mode);
  EXPECT_EQ(mode->dmPaperSize, DMPAPER_A4);
  // The copies chosen in the record must reach the printer settings as well.
  EXPECT_EQ(mode->dmCopies, 2);
  GlobalUnlock(r.pd.hDevMode);
  EXPECT_EQ(r.pd.nFromPage, 2);
  ASSERT_EQ(dialogs.asked().size(), 1u);
  EXPECT_EQ(dialogs.asked()[0].kind, qoplat::CommonDialog::Print);
  // These are the flags as the caller passed them, without the PD_PAGENUMS the callback added.
  EXPECT_EQ(dialogs.asked()[0].flags, static_cast<DWORD>(PD_RETURNDC | PD_NOSELECTION));
  dialogs.cancel();
  EXPECT_FALSE(PrintDlgA(&r.pd));
  // Zero tells a cancelled dialog from one that failed, as both return FALSE.
  EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST(PrintDialog, WithoutAnyPrinterThereIsNoDefaultPrinter) {
  PRINTDLGA pd{};
  pd.lStructSize = sizeof pd;
  // PD_RETURNDEFAULT asks for the default printer without showing a dialog; both handles must be
  // null for it.
  pd.Flags = PD_RETURNDEFAULT;
  EXPECT_FALSE(PrintDlgA(&pd));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(PDERR_NODEFAULTPRN));
}

TEST(PrintDialog, APersonChoosesAPageRangeAndCopies) {
  UiDriver ui;
  CommonDialogRecorder dialogs;
  dialogs.show();
  PrintRecord r;
  r.pd.nMaxPage = 9;
  // Starts as true so that the check below fails if the callback never runs.
  bool selectionEnabled = true;
  // Set before PrintDlgA, which does not return until the dialog closes; the keys have to come
  // from inside its wait.
  ui.whenWaiting([&] {
    HWND d = GetActiveWindow();
    selectionEnabled = IsWindowEnabled(GetDlgItem(d, 0x0421));
    HWND range = GetDlgItem(d, 0x0422);
    ui.click(range, 5, 5);
    // Into each box as a person goes: a click, then the keys.
    ui.click(GetDlgItem(d, 0x0481), 5, 5);
    // The box holds "1" from the record: End and Backspace empty it, then "4" is typed. Without
    // the Backspace it would read "14", beyond the last page of 9.
    ui.pressKey(VK_END);
    ui.pressKey(VK_BACK);
    ui.typeText("4");
    ui.click(GetDlgItem(d, 0x0482), 5, 5);
    ui.pressKey(VK_END);
    ui.pressKey(VK_BACK);
    ui.typeText("3");
    ui.writePng(d, std::string(QO_TEST_BINARY_DIR) + "/print_dialog.png");
    ui.pressKey(VK_RETURN);
  });
  ASSERT_TRUE(PrintDlgA(&r.pd));
  EXPECT_FALSE(selectionEnabled);
  EXPECT_TRUE(r.pd.Flags & PD_PAGENUMS);
  EXPECT_EQ(r.pd.nFromPage, 1);
  EXPECT_EQ(r.pd.nToPage, 4);
  EXPECT_EQ(r.pd.nCopies, 3);
}

// Each label of the dialog shows its whole text in its own font: a clipped
// "끝(&T):" read as "끝." beside the last page's box.
TEST(PrintDialog, EveryLabelShowsItsWholeText) {
  UiDriver ui;
  CommonDialogRecorder dialogs;
  dialogs.show();
  PrintRecord r;
  // The filler entry makes the test fail if the labels were never examined, as an empty list means
  // success.
  std::vector<std::string> clipped{"not looked at"};
  ui.whenWaiting([&] {
    clipped = qotest::clippedLabels(GetActiveWindow());
    ui.pressKey(VK_ESCAPE);
  });
  EXPECT_FALSE(PrintDlgA(&r.pd));
  EXPECT_EQ(clipped, std::vector<std::string>{});
}
