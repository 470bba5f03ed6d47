/*
 * Runs the system font dialog on the caller's LOGFONT, which both seeds the choice and receives
 * it; a colour is written back only after confirmation.
 */
#include "shell/font_dialog.h"

#include "platform/dialogs/common_dialogs.h"

extern "C" BOOL qoChooseFont(HWND owner, LOGFONTA* font, COLORREF* colour, int mode) {
  CHOOSEFONTA choice{};
  choice.lStructSize = sizeof choice;
  choice.hwndOwner = owner;
  choice.lpLogFont = font;
  choice.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | (mode == 1 ? CF_EFFECTS : 0);
  if (colour) choice.rgbColors = *colour;
  BOOL chosen = ChooseFontA(&choice);
  if (chosen && colour) *colour = choice.rgbColors;
  return chosen;
}
