/*
 * Draws a button face from a description of its look, without touching a window. paintButtonFace
 * works from back to front: fill, then picture and caption, then the frame, so that the frame lies
 * over content reaching the edge. Pictures come as a prepared set, which makePictureSet builds
 * before the painting and freePictureSet releases after it. Disabled content is embossed, a
 * highlight copy first and a shadow copy over it.
 */
#include "controls/button_face.h"

#include <algorithm>
#include <cstring>

#include "controls/button.h"
#include "platform/gdi/text.h"
#include "shell/drawing.h"
#include "shell/masked_bitmap.h"
#include "shell/text_draw.h"

namespace {

// Blits a monochrome source into a colour destination: 0 bits come in as
// `zeros`, 1 bits as `ones`.
void blitMono(HDC dest, int x, int y, int cx, int cy, HDC mono, COLORREF zeros, COLORREF ones, DWORD rop) {
  // GDI gives the 0 bits of a monochrome source the destination's text colour and the 1 bits its
  // background colour, so both are set for the blit and then put back.
  COLORREF oldText = SetTextColor(dest, zeros);
  COLORREF oldBack = SetBkColor(dest, ones);
  BitBlt(dest, x, y, cx, cy, mono, 0, 0, rop);
  SetTextColor(dest, oldText);
  SetBkColor(dest, oldBack);
}

// Paints the ink of the grey mask (its 1 bits) in a colour: the work bitmap
// is filled with the colour and cut to the ink, the destination is cut out
// black under the ink, and the colour is ORed in.
void paintInk(HDC dc, int x, int y, int cx, int cy, HBITMAP work, HBITMAP mask, COLORREF colour) {
  if (!work || !mask) return;
  constexpr COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255);
  HDC workDc = CreateCompatibleDC(dc);
  HDC maskDc = CreateCompatibleDC(dc);
  HGDIOBJ oldWork = SelectObject(workDc, work);
  HGDIOBJ oldMask = SelectObject(maskDc, mask);
  // The old contents of `work` are lost: it is only scratch space, so the same pair can be painted
  // again in another colour.
  HBRUSH brush = CreateSolidBrush(colour);
  RECT all{0, 0, cx, cy};
  FillRect(workDc, &all, brush);
  DeleteObject(brush);
  // Take an ink pixel in colour 0x808080: the work pixel is ANDed with white and stays 0x808080,
  // the destination pixel is ANDed with black and becomes 0, and the OR gives 0x808080. Off the
  // ink it is the other way round: the work pixel becomes 0 and the destination keeps its own
  // colour.
  blitMono(workDc, 0, 0, cx, cy, maskDc, kBlack, kWhite, SRCAND);
  blitMono(dc, x, y, cx, cy, maskDc, kWhite, kBlack, SRCAND);
  BitBlt(dc, x, y, cx, cy, workDc, 0, 0, SRCPAINT);
  // The bitmaps must leave the DCs here, or freePictureSet could not delete them later.
  SelectObject(maskDc, oldMask);
  SelectObject(workDc, oldWork);
  DeleteDC(maskDc);
  DeleteDC(workDc);
}

bool hasCaption(const cButtonLook& look) { return look.caption && look.caption[0]; }
bool hasPicture(const cButtonLook& look) { return look.picture && look.picture->masked; }

void fill(HDC dc, const RECT& r, COLORREF colour) { qoFillRect(dc, r.left, r.top, r.right, r.bottom, colour); }

// Where a picture of `size` stands in `room` starting at `start`, and how much
// of it is drawn.
void centre(int start, int room, int size, int* at, int* drawn) {
  *at = start + std::max(0, (room - size) / 2);
  *drawn = std::min(size, room);
}

void drawPicture(HDC dc, const cButtonLook& look, int x, int y, int cx, int cy, bool embossed) {
  const cPictureSet& set = *look.picture;
  if (embossed) drawEmbossed(dc, set.grey, set.greyMask, x, y, cx, cy, look.colours[kHighlight], look.colours[kShadow]);
  else drawMaskedPicture(dc, set.masked, set.mask, look.palette, x, y, cx, cy);
}

// The caption in `r`: one line centred at the top, or wrapped and centred
// both ways; embossed when disabled.
void drawCaption(HDC dc, const cButtonLook& look, RECT r, UINT format, bool embossed) {
  int oldMode = SetBkMode(dc, TRANSPARENT);
  COLORREF old = GetTextColor(dc);
  if (embossed) {
    SetTextColor(dc, look.colours[kHighlight]);
    qoDrawText(dc, look.caption, r.left + 1, r.top + 1, r.right + 1, r.bottom + 1, format);
    SetTextColor(dc, look.colours[kShadow]);
  } else {
    SetTextColor(dc, look.colours[kText]);
  }
  qoDrawText(dc, look.caption, r.left, r.top, r.right, r.bottom, format);
  SetTextColor(dc, old);
  SetBkMode(dc, oldMode);
}

void drawContent(HDC dc, RECT r, const cButtonLook& look) {
  bool disabled = look.state & kButtonDisabled;
  // A pressed button moves its content one pixel right and down; one that is only checked keeps it
  // in place.
  int shift = !disabled && (look.state & kButtonPressed) ? 1 : 0;
  int width = r.right - r.left;
  if (hasPicture(look) && hasCaption(look)) {
    // The caption takes a band one text height high at the bottom, and the picture is centred in
    // the rest. On a face 60 high with text 13 high the picture has rows 3 to 43, which is 41; a
    // picture 32 high starts at 3 + 4 = 7, and a higher one is cut to 41.
    int textCy = qoGetTextCy(look.font);
    r.top += 3;
    r.bottom -= 3;
    int x, y, cx, cy;
    centre(r.left, width, look.picture->cx, &x, &cx);
    centre(r.top, r.bottom - textCy - r.top, look.picture->cy, &y, &cy);
    drawPicture(dc, look, x + shift, y + shift, cx, cy, disabled);
    RECT band{r.left + shift, r.bottom - textCy + shift, r.right + shift, r.bottom + shift};
    // The highlight of an embossed picture as high as its room reaches one row into the band; the
    // fill clears that row before the caption.
    fill(dc, band, look.colours[kFill]);
    drawCaption(dc, look, band, DT_CENTER | DT_SINGLELINE, disabled);
  } else if (hasPicture(look)) {
    int x, y, cx, cy;
    centre(r.left, width, look.picture->cx, &x, &cx);
    centre(r.top, r.bottom - r.top, look.picture->cy, &y, &cy);
    drawPicture(dc, look, x + shift, y + shift, cx, cy, disabled);
  } else if (hasCaption(look)) {
    OffsetRect(&r, shift, shift);
    drawCaption(dc, look, r, DT_CENTER | DT_VCENTER, disabled);
  }
}

void drawFrame(HDC dc, const RECT& r, const cButtonLook& look) {
  const COLORREF* c = look.colours;
  int32_t s = look.state;
  bool disabled = s & kButtonDisabled;
  bool down = !disabled && (s & kButtonPressed);
  // A checked button counts as in even when disabled, but only the 3-D frame shows it, since the
  // flat look returns early for disabled.
  bool in = down || (s & kButtonChecked);
  // The rectangle excludes its right and bottom edges, the lines need the last pixel inside: 0 to
  // 20 gives 19.
  int left = r.left, top = r.top, right = r.right - 1, bottom = r.bottom - 1;
  auto topLeft = [&](int inset, COLORREF colour) {
    qoLine(dc, left + inset, bottom - inset, left + inset, top + inset, colour);
    qoLine(dc, left + inset, top + inset, right - inset + 1, top + inset, colour);
  };
  auto bottomRight = [&](int inset, COLORREF colour) {
    qoLine(dc, right - inset, top + inset, right - inset, bottom - inset, colour);
    qoLine(dc, right - inset, bottom - inset, left + inset - 1, bottom - inset, colour);
  };
  if (look.border == k3DBorder) {
    if (in) {
      topLeft(0, c[kDarkShadow]);
      topLeft(1, c[kShadow]);
      bottomRight(0, c[kHighlight]);
    } else {
      topLeft(0, c[kHighlight]);
      bottomRight(1, c[kShadow]);
      bottomRight(0, c[kDarkShadow]);
    }
    return;
  }
  // A flat button that is neither in nor hot gets no frame either.
  if (disabled) return;
  if (in) {
    topLeft(0, c[kShadow]);
    bottomRight(0, c[kHighlight]);
  } else if (s & kButtonHot) {
    topLeft(0, c[kHighlight]);
    bottomRight(0, c[kShadow]);
  }
}

}  // namespace

void drawMaskedPicture(HDC dc, HBITMAP masked, HBITMAP mask, HPALETTE palette, int x, int y, int cx, int cy) {
  RECT target{x, y, x + cx, y + cy};
  qoShowBitmapTransParent(dc, masked, mask, palette, 0, cx, cy, &target, 100, 0);
}

void drawEmbossed(HDC dc, HBITMAP grey, HBITMAP greyMask, int x, int y, int cx, int cy, COLORREF high,
                  COLORREF shadow) {
  paintInk(dc, x + 1, y + 1, cx, cy, grey, greyMask, high);
  paintInk(dc, x, y, cx, cy, grey, greyMask, shadow);
}

// Handles already in `set` are overwritten, not deleted, so a used set must be freed before it is
// filled again.
void makePictureSet(HBITMAP picture, HPALETTE palette, cPictureSet* set) {
  *set = cPictureSet{};
  if (!picture) return;
  qoCreateBitmapSet(picture, palette, &set->masked, &set->mask, &set->grey, &set->greyMask, &set->cx, &set->cy);
}

// The handles are nulled as they go, so a second call does nothing.
void freePictureSet(cPictureSet* set) {
  for (HBITMAP* made : {&set->masked, &set->mask, &set->grey, &set->greyMask}) {
    if (*made) DeleteObject(*made);
    *made = nullptr;
  }
}

void paintButtonFace(HDC dc, const RECT& rect, const cButtonLook& look) {
  HGDIOBJ oldFont = look.font ? SelectObject(dc, look.font) : HGDIOBJ();
  fill(dc, rect, look.colours[kFill]);
  drawContent(dc, rect, look);
  drawFrame(dc, rect, look);
  if (look.font) SelectObject(dc, oldFont);
}

void drawButtonFace(HDC dc, const RECT* rect, const char* caption, HBITMAP picture, HPALETTE palette, HFONT font,
                    int border, int enabled, const COLORREF colours[7]) {
  if (!dc || !rect || !colours) return;
  cPictureSet set;
  makePictureSet(picture, palette, &set);
  cButtonLook look;
  look.font = font;
  look.state = enabled ? 0 : kButtonDisabled;
  look.border = border;
  look.caption = caption;
  look.picture = &set;
  look.palette = palette;
  look.colours = colours;
  paintButtonFace(dc, *rect, look);
  freePictureSet(&set);
}
