/*
 * Runs the font chooser three times against scripted answers, queued as confirm, cancel, confirm
 * in the order the calls use them. The pick writes into the dialog's own record, so the checks
 * show whether its font and colour reach the caller's variables.
 */
#include "shell/font_dialog.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/testkit/common_dialogs.h"

namespace {

TEST(FontDialog, TheChosenFontAndColourComeBackAndACancelChangesNothing) {
  qoplat::testkit::CommonDialogRecorder dialogs;
  DWORD flagsAsked[2] = {};
  int asked = 0;
  // The person picks bold 돋움 in red (and, the second time, nothing new).
  auto pick = [&](void* record) {
    auto* choice = static_cast<CHOOSEFONTA*>(record);
    // Only the confirmed runs are given this callback, so slot 0 belongs to the first call and
    // slot 1 to the third; the cancelled call leaves no entry.
    flagsAsked[asked++] = choice->Flags;
    std::strcpy(choice->lpLogFont->lfFaceName, "돋움");
    choice->lpLogFont->lfHeight = -16;
    choice->lpLogFont->lfWeight = 700;
    choice->rgbColors = RGB(200, 0, 0);
  };
  dialogs.confirm(pick);
  dialogs.cancel();
  dialogs.confirm(pick);

  LOGFONTA font{};
  font.lfHeight = -12;
  std::strcpy(font.lfFaceName, "굴림");
  COLORREF colour = RGB(0, 0, 0);
  EXPECT_TRUE(qoChooseFont(nullptr, &font, &colour, 1));
  EXPECT_STREQ(font.lfFaceName, "돋움");
  EXPECT_EQ(font.lfHeight, -16);
  EXPECT_EQ(font.lfWeight, 700);
  EXPECT_EQ(colour, RGB(200, 0, 0));

  LOGFONTA before = font;
  colour = RGB(0, 0, 255);
  EXPECT_FALSE(qoChooseFont(nullptr, &font, &colour, 0));
  // Compares the whole structure, so a cancel may not alter even a field that is not checked by
  // name above.
  EXPECT_EQ(std::memcmp(&before, &font, sizeof font), 0);
  EXPECT_EQ(colour, RGB(0, 0, 255));

  // Without a colour to fill, only the font comes back.
  EXPECT_TRUE(qoChooseFont(nullptr, &font, nullptr, 0));

  const DWORD started = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
  EXPECT_EQ(flagsAsked[0] & (started | CF_EFFECTS), started | CF_EFFECTS);  // mode 1 offers the effects
  EXPECT_EQ(flagsAsked[1] & (started | CF_EFFECTS), started);
}

}  // namespace
