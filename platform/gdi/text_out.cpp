// Logical fonts, text metrics and extents, TextOut and ExtTextOut, and the
// list of installed font families.
// Exercised by tests/platform/text_test.cpp.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/gdi/fonts.h"
#include "platform/gdi/printer_draw.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/system_colors.h"

namespace qoplat::gdi {
namespace {

const LOGFONTA& logFontOf(DcObj* d) {
  FontObj* f = fontOf(d->st.font);
  if (!f) f = fontOf(HFONT(GetStockObject(SYSTEM_FONT)));
  return f->logFont;
}

int scaleY(const DcObj* d, int length) {
  const long long span = static_cast<long long>(d->toDevice(0, length).y) - d->toDevice(0, 0).y;
  return static_cast<int>(std::min<long long>(std::llabs(span), INT_MAX));
}

// Device lengths back to logical ones along x and y.
int logicalX(const DcObj* d, int device) {
  int unit = d->scaleX(1000);
  return unit ? static_cast<int>(static_cast<long long>(device) * 1000 / unit) : device;
}
int logicalY(const DcObj* d, int device) {
  int unit = scaleY(d, 1000);
  return unit ? static_cast<int>(static_cast<long long>(device) * 1000 / unit) : device;
}

// The tallest glyph drawn, in device pixels (a 16 MB glyph picture at
// most); a taller font draws at this size.
constexpr int kMaxFontPixels = 4096;
// Logical heights beyond this are taken as this before scaling: no mapping
// mode makes a sane font of them, and the scaling stays within int.
constexpr long long kMaxLogicalFontHeight = 1 << 24;

HFONT makeFont(const char* face, int height, int weight) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfCharSet = HANGUL_CHARSET;
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirectA(&lf);
}

// A glyph's inked pixels at x, y (its top left corner on the surface). The
// part of it within the clip's bounds, when the clip holds that part whole
// (nearly every glyph, and the cut ones of a row partly in sight), is
// written a row at a time without asking the clip of each pixel.
void drawGlyph(DcObj* d, const ClipTest& clip, const Glyph& g, int x, int y, uint32_t ink) {
  const RECT whole{x, y, x + g.width, y + g.rows};
  const bool wholeHeld = clip.holds(whole);
  const RECT part = wholeHeld ? whole : rectIntersect(whole, clip.box());
  if (rectEmpty(part)) return;
  if (wholeHeld || clip.holds(part)) {
    const uint32_t pixel = 0xFF000000u | ink;
    const int span = part.right - part.left;
    for (int sy = part.top; sy < part.bottom; ++sy) {
      uint32_t* row = d->surface->row(sy) + part.left;
      const unsigned char* inked = g.pixels.data() + static_cast<size_t>(sy - y) * g.width + (part.left - x);
      for (int i = 0; i < span; ++i)
        if (inked[i]) row[i] = pixel;
    }
    return;
  }
  for (int sy = part.top; sy < part.bottom; ++sy)
    for (int sx = part.left; sx < part.right; ++sx)
      if (g.pixels[static_cast<size_t>(sy - y) * g.width + (sx - x)]) plot(d, clip, sx, sy, ink, R2_COPYPEN);
}

}  // namespace

FontInstance* dcFont(DcObj* d) {
  const LOGFONTA& lf = logFontOf(d);
  int height = 12;
  if (lf.lfHeight) {
    // Fonts come from files made elsewhere: any height, INT_MIN included,
    // must give a glyph size that can be drawn. The logical size is bounded
    // before the mapping mode scales it, the device size after.
    const long long logical = std::min(std::llabs(static_cast<long long>(lf.lfHeight)), kMaxLogicalFontHeight);
    height = std::clamp(scaleY(d, static_cast<int>(logical)), 1, kMaxFontPixels);
  }
  return realizeFont(lf, height);
}

// The characters of the text and the pen's advance after each, in device
// units, into the caller's lists (emptied first: they are kept between
// calls, as a fresh list for every piece of text drawn costs more than
// drawing it).
void charAdvances(DcObj* d, FontInstance* font, const unsigned char* text, int count, std::vector<int>* advances,
                  std::vector<unsigned int>* codes) {
  advances->clear();
  codes->clear();
  int extra = d->scaleX(d->st.charExtra);
  for (int i = 0; i < count;) {
    int bytes;
    unsigned int cp = decodeCp949(text + i, count - i, &bytes);
    advances->push_back(font->advance(cp) + extra);
    codes->push_back(cp);
    i += bytes;
  }
}

// The text's width in device units.
int textAdvance(DcObj* d, FontInstance* font, const unsigned char* text, int count) {
  const int extra = d->scaleX(d->st.charExtra);
  int width = 0;
  for (int i = 0; i < count;) {
    int bytes;
    width += font->advance(decodeCp949(text + i, count - i, &bytes)) + extra;
    i += bytes;
  }
  return width;
}

int textWidth(HDC dc, const char* text, int count) {
  SIZE s{0, 0};
  GetTextExtentPoint32A(dc, text, count, &s);
  return s.cx;
}

}  // namespace qoplat::gdi

using namespace qoplat::gdi;

extern "C" {

HFONT CreateFontIndirectA(const LOGFONTA* font) {
  if (!font) return nullptr;
  FontObj* f = new FontObj;
  f->type = OBJ_FONT;
  f->logFont = *font;
  f->logFont.lfFaceName[LF_FACESIZE - 1] = 0;
  return HFONT(addObject(f));
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCSTR face) {
  LOGFONTA lf{height, width, escapement, orientation, weight, static_cast<BYTE>(italic), static_cast<BYTE>(underline),
              static_cast<BYTE>(strikeOut), static_cast<BYTE>(charSet), static_cast<BYTE>(outPrecision),
              static_cast<BYTE>(clipPrecision), static_cast<BYTE>(quality), static_cast<BYTE>(pitchAndFamily), {}};
  if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirectA(&lf);
}

BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* out) {
  DcObj* d = dcOf(dc);
  if (!d || !out) return FALSE;
  *out = dcFont(d)->metrics();
  out->tmHeight = logicalY(d, out->tmHeight);
  out->tmAscent = logicalY(d, out->tmAscent);
  out->tmDescent = logicalY(d, out->tmDescent);
  out->tmInternalLeading = logicalY(d, out->tmInternalLeading);
  out->tmAveCharWidth = logicalX(d, out->tmAveCharWidth);
  out->tmMaxCharWidth = logicalX(d, out->tmMaxCharWidth);
  return TRUE;
}

int GetTextFaceA(HDC dc, int size, LPSTR out) {
  DcObj* d = dcOf(dc);
  if (!d) return 0;
  const std::string& face = dcFont(d)->faceName();
  if (!out) return static_cast<int>(face.size()) + 1;
  if (size <= 0) return 0;
  int n = std::min<int>(static_cast<int>(face.size()), size - 1);
  std::memcpy(out, face.data(), n);
  out[n] = 0;
  return n;
}

BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, SIZE* size) {
  DcObj* d = dcOf(dc);
  if (!d || !size || count < 0 || (count && !text)) return FALSE;
  FontInstance* font = dcFont(d);
  const int width = textAdvance(d, font, reinterpret_cast<const unsigned char*>(text), count);
  size->cx = logicalX(d, width);
  size->cy = logicalY(d, font->metrics().tmHeight);
  return TRUE;
}

BOOL GetTextExtentPointA(HDC dc, LPCSTR text, int count, SIZE* size) {
  return GetTextExtentPoint32A(dc, text, count, size);
}

BOOL GetTextExtentExPointA(HDC dc, LPCSTR text, int count, int maxExtent, int* fit, int* dx, SIZE* size) {
  DcObj* d = dcOf(dc);
  if (!d || count < 0 || (count && !text)) return FALSE;
  FontInstance* font = dcFont(d);
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  int total = 0, fitted = 0;
  bool stillFits = true;
  for (int i = 0; i < count;) {
    int bytes;
    unsigned int cp = decodeCp949(p + i, count - i, &bytes);
    total += logicalX(d, font->advance(cp) + d->scaleX(d->st.charExtra));
    if (stillFits && (maxExtent < 0 || total <= maxExtent)) fitted = i + bytes;
    else stillFits = false;
    for (int b = 0; b < bytes; ++b)
      if (dx) dx[i + b] = total;
    i += bytes;
  }
  if (fit) *fit = fitted;
  if (size) {
    size->cx = total;
    size->cy = logicalY(d, font->metrics().tmHeight);
  }
  return TRUE;
}

BOOL GetCharWidth32A(HDC dc, UINT first, UINT last, int* widths) {
  DcObj* d = dcOf(dc);
  if (!d || !widths || last < first) return FALSE;
  FontInstance* font = dcFont(d);
  for (UINT c = first; c <= last; ++c) {
    unsigned char bytes[2] = {static_cast<unsigned char>(c > 0xFF ? c >> 8 : c), static_cast<unsigned char>(c & 0xFF)};
    int n;
    unsigned int cp = decodeCp949(bytes, c > 0xFF ? 2 : 1, &n);
    widths[c - first] = logicalX(d, font->advance(cp));
  }
  return TRUE;
}

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count) {
  return ExtTextOutA(dc, x, y, 0, nullptr, text, count < 0 ? 0 : static_cast<UINT>(count), nullptr);
}

BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const INT* dx) {
  DcObj* d = dcOf(dc);
  if (!d || (count && !text)) return FALSE;
  DrawScope scope(d);
  if (!scope.ok() && !isPrinter(d)) return TRUE;
  FontInstance* font = dcFont(d);
  const TEXTMETRICA& m = font->metrics();
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  // Kept between calls (a piece of text is drawn to its end before the next).
  thread_local std::vector<unsigned int> codes;
  thread_local std::vector<int> advances;
  charAdvances(d, font, p, static_cast<int>(count), &advances, &codes);
  if (dx) {
    // One entry per byte: a double-byte character advances by both of its entries.
    size_t byte = 0;
    for (size_t i = 0; i < codes.size(); ++i) {
      int bytes;
      decodeCp949(p + byte, static_cast<int>(count - byte), &bytes);
      int a = 0;
      for (int b = 0; b < bytes; ++b) a += dx[byte + b];
      advances[i] = d->scaleX(a);
      byte += bytes;
    }
  }
  int width = 0;
  for (int a : advances) width += a;
  POINT ref = (d->st.textAlign & TA_UPDATECP) ? d->st.position : POINT{x, y};
  POINT o = d->toSurface(ref.x, ref.y);
  UINT h = d->st.textAlign & TA_CENTER;
  int left = h == TA_CENTER ? o.x - width / 2 : h == TA_RIGHT ? o.x - width : o.x;
  UINT v = d->st.textAlign & TA_BASELINE;
  int baseline = v == TA_BASELINE ? o.y : v == TA_BOTTOM ? o.y - m.tmDescent : o.y + m.tmAscent;
  if (isPrinter(d)) {
    RECT r = rect ? d->toSurfaceRect(rect->left, rect->top, rect->right, rect->bottom) : RECT{};
    printText(d, PrintedText{font, codes, advances, left, baseline, rect && (options & ETO_OPAQUE) ? &r : nullptr,
                             rect && (options & ETO_CLIPPED) ? &r : nullptr, dx != nullptr,
                             d->scaleX(d->st.charExtra)});
    if (d->st.textAlign & TA_UPDATECP) d->st.position.x += logicalX(d, width);
    return TRUE;
  }
  // Clipped to the rectangle without the DC's clip touched: the fills below
  // are rectangles cut to it alike, the glyphs are tested against both.
  RECT box{};
  const RECT* limit = nullptr;
  if (rect) {
    box = d->toSurfaceRect(rect->left, rect->top, rect->right, rect->bottom);
    if (options & ETO_OPAQUE) fillSurfaceRect(d, box, BrushPaint::solidColor(d->pixelOf(d->st.bkColor)), R2_COPYPEN);
    if (options & ETO_CLIPPED) limit = &box;
  }
  auto cut = [limit](const RECT& r) { return limit ? qoplat::rectIntersect(r, *limit) : r; };
  RECT cell{left, baseline - m.tmAscent, left + width, baseline + m.tmDescent};
  if (d->st.bkMode == OPAQUE)
    fillSurfaceRect(d, cut(cell), BrushPaint::solidColor(d->pixelOf(d->st.bkColor)), R2_COPYPEN);
  uint32_t ink = d->pixelOf(d->st.textColor);
  const ClipTest clip(d->clip, limit);
  int pen = left;
  for (size_t i = 0; i < codes.size(); ++i) {
    const Glyph& g = font->glyph(codes[i]);
    drawGlyph(d, clip, g, pen + g.left, baseline - g.top, ink);
    pen += advances[i];
  }
  BrushPaint line = BrushPaint::solidColor(ink);
  if (m.tmUnderlined) {
    int uy = std::min<int>(baseline + font->underlinePosition(), baseline + m.tmDescent - font->lineThickness());
    fillSurfaceRect(d, cut(RECT{left, uy, left + width, uy + font->lineThickness()}), line, R2_COPYPEN);
  }
  if (m.tmStruckOut) {
    int sy = baseline - (m.tmAscent - m.tmInternalLeading) / 3;
    fillSurfaceRect(d, cut(RECT{left, sy, left + width, sy + font->lineThickness()}), line, R2_COPYPEN);
  }
  d->painted(cell);
  if (d->st.textAlign & TA_UPDATECP) d->st.position.x += logicalX(d, width);
  return TRUE;
}

int EnumFontFamiliesExA(HDC, LOGFONTA* font, FONTENUMPROCA proc, LPARAM lParam, DWORD) {
  if (!proc) return 0;
  // A family asked for by name: each of its styles; else one font of each family.
  const char* family = font && font->lfFaceName[0] ? font->lfFaceName : nullptr;
  int result = 1;
  for (const std::string& name : fontFamilies()) {
    if (family && !sameFaceName(family, name.c_str())) continue;
    std::vector<FontStyle> styles = familyStyles(name.c_str());
    if (styles.empty()) styles.push_back(FontStyle{"Regular", name, FW_NORMAL, false});
    if (!family) styles.resize(1);
    for (const FontStyle& style : styles) {
      ENUMLOGFONTA elf{};
      LOGFONTA& lf = elf.elfLogFont;
      lf.lfHeight = 16;
      lf.lfWeight = style.weight;
      lf.lfItalic = style.italic ? 255 : 0;
      lf.lfCharSet = HANGUL_CHARSET;
      lf.lfOutPrecision = 3;
      lf.lfClipPrecision = 2;
      lf.lfQuality = 1;
      std::strncpy(lf.lfFaceName, name.c_str(), LF_FACESIZE - 1);
      std::strncpy(reinterpret_cast<char*>(elf.elfFullName), style.fullName.c_str(), LF_FULLFACESIZE - 1);
      std::strncpy(reinterpret_cast<char*>(elf.elfStyle), style.style.c_str(), LF_FACESIZE - 1);
      NEWTEXTMETRICA ntm{};
      static_cast<TEXTMETRICA&>(ntm) = realizeFont(lf, 16)->metrics();
      ntm.tmWeight = style.weight;
      ntm.tmItalic = lf.lfItalic;
      lf.lfPitchAndFamily = static_cast<BYTE>(((ntm.tmPitchAndFamily & TMPF_FIXED_PITCH) ? VARIABLE_PITCH : FIXED_PITCH) |
                                              (ntm.tmPitchAndFamily & 0xF0));
      ntm.ntmFlags = (style.italic ? NTM_ITALIC : 0) | (style.weight >= FW_BOLD ? NTM_BOLD : 0) |
                     (!style.italic && style.weight < FW_BOLD ? NTM_REGULAR : 0);
      ntm.ntmSizeEM = 2048;
      ntm.ntmCellHeight = static_cast<UINT>(ntm.tmHeight);
      ntm.ntmAvgWidth = static_cast<UINT>(ntm.tmAveCharWidth);
      result = proc(&lf, &ntm, TRUETYPE_FONTTYPE, lParam);
      if (!result) return result;
    }
  }
  return result;
}

int EnumFontFamiliesA(HDC dc, LPCSTR family, FONTENUMPROCA proc, LPARAM lParam) {
  LOGFONTA lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  if (family) std::strncpy(lf.lfFaceName, family, LF_FACESIZE - 1);
  return EnumFontFamiliesExA(dc, &lf, proc, lParam, 0);
}

BOOL GrayStringA(HDC dc, HBRUSH, void*, LPARAM data, int count, int x, int y, int, int) {
  // Text given directly (no output procedure) is drawn in the grey text colour.
  const char* text = reinterpret_cast<const char*>(data);
  if (!text) return FALSE;
  COLORREF old = SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  BOOL ok = TextOutA(dc, x, y, text, count ? count : static_cast<int>(std::strlen(text)));
  SetTextColor(dc, old);
  return ok;
}
}

namespace qoplat::gdi {

HFONT captionFont() {
  static HFONT f = makeFont("굴림", -12, FW_BOLD);
  return f;
}

HFONT menuFont() {
  static HFONT f = makeFont("굴림", -12, FW_NORMAL);
  return f;
}

}  // namespace qoplat::gdi
