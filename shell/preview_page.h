// What the print previews of forms and lists share: the sheet of paper in a
// child window of the view, fitted into the view or at actual size beside a
// margin, the view's grey background and the shadow under the sheet.
#pragma once

#include "platform/wintypes.h"

// The step of a scroll line and the margin round an actual-size sheet,
// in pixels.
inline constexpr int kPreviewLine = 32;
inline constexpr int kPreviewInset = 20;

// The sheet's place when the whole of it is fitted into the client area:
// as tall as 24/25 of it, or as wide when that is too wide, centred. An
// empty rectangle for a paper without a size.
RECT fittedPreviewPage(const RECT& client, int paperCx, int paperCy);
// How far an actual-size sheet scrolls: its size less the client's, with
// the margins at both ends; never below 0.
int previewScrollLimit(int paper, int client);
// The view's background behind the sheet.
void erasePreviewBack(HDC dc, HWND view);
// The two-pixel shadow right of and below the sheet's window.
void paintPreviewShadow(HDC dc, HWND view, HWND page);
