#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "platform/gdi/fonts.h"
#include "platform/testkit/ui_driver.h"
#include "tests/platform/text_canvas.h"
#include "tests/platform/window_test_support.h"

using qotest::TextCanvas;

TEST(Fonts, KoreanFacesMapToBaekmukAndTheRestToNanumGothic) {
  struct Case {
    const char* face;
    const char* file;
  } cases[] = {{"굴림", "baekmuk/gulim"}, {"굴림체", "baekmuk/gulim"}, {"돋움", "baekmuk/dotum"},
               {"바탕", "baekmuk/batang"}, {"궁서", "baekmuk/hline"},  {"Arial", "nanum/NanumGothic"},
               {"", "baekmuk/gulim"}};
  for (const Case& c : cases) {
    qoplat::gdi::FaceChoice f = qoplat::gdi::chooseFace(c.face, false, false);
    EXPECT_NE(f.file.find(c.file), std::string::npos) << c.face << " -> " << f.file;
  }
}

// The Korean faces have no bold of their own: a bold one is drawn
// emboldened, with more ink than the regular one.
TEST(Fonts, AKoreanFaceWithoutABoldOfItsOwnIsDrawnEmboldened) {
  EXPECT_FALSE(qoplat::gdi::chooseFace("굴림", true, false).bold);
  TextCanvas regular(120, 24), bold(120, 24);
  LOGFONTA lf{};
  GetObjectA(bold.font, sizeof lf, &lf);
  lf.lfWeight = FW_BOLD;
  HFONT heavy = CreateFontIndirectA(&lf);
  SelectObject(bold.dc, heavy);
  const char* text = "주소록 번호";
  for (TextCanvas* c : {&regular, &bold}) {
    SetBkMode(c->dc, TRANSPARENT);
    TextOutA(c->dc, 2, 4, text, static_cast<int>(std::strlen(text)));
  }
  SelectObject(bold.dc, bold.font);
  DeleteObject(heavy);
  const int thin = regular.inked({0, 0, 120, 24}), thick = bold.inked({0, 0, 120, 24});
  EXPECT_GT(thin, 40);
  EXPECT_GT(thick, thin + thin / 4) << thin << " " << thick;
}

TEST(Fonts, MetricsAndExtents) {
  TextCanvas c(10, 10);
  TEXTMETRICA tm;
  ASSERT_TRUE(GetTextMetricsA(c.dc, &tm));
  EXPECT_GE(tm.tmHeight, 12);
  EXPECT_LE(tm.tmHeight, 16);
  EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
  EXPECT_EQ(tm.tmCharSet, HANGUL_CHARSET);
  SIZE latin, korean;
  ASSERT_TRUE(GetTextExtentPoint32A(c.dc, "ab", 2, &latin));
  ASSERT_TRUE(GetTextExtentPoint32A(c.dc, "가나", static_cast<int>(std::strlen("가나")), &korean));
  EXPECT_EQ(korean.cy, tm.tmHeight);
  EXPECT_GT(korean.cx, latin.cx);
  EXPECT_EQ(korean.cx % 2, 0);  // two full-width characters of one width
  char face[32];
  GetTextFaceA(c.dc, sizeof face, face);
  EXPECT_STREQ(face, "굴림");
  // A bigger font is bigger; a positive height is the cell height.
  TextCanvas big(10, 10, "바탕", 24);
  TEXTMETRICA tb;
  GetTextMetricsA(big.dc, &tb);
  EXPECT_EQ(tb.tmHeight, 24);
}

TEST(Text, TextOutDrawsInkWithoutAntialiasing) {
  TextCanvas c(80, 20);
  SetTextColor(c.dc, RGB(0, 0, 0));
  SetBkMode(c.dc, TRANSPARENT);
  ASSERT_TRUE(TextOutA(c.dc, 2, 2, "한글 Ab", static_cast<int>(std::strlen("한글 Ab"))));
  int ink = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 80; ++x) {
      COLORREF p = GetPixel(c.dc, x, y);
      EXPECT_TRUE(p == RGB(0, 0, 0) || p == RGB(255, 255, 255)) << "grey pixel at " << x << "," << y;
      ink += p == RGB(0, 0, 0);
    }
  EXPECT_GT(ink, 40);
  // Opaque background fills the text cell.
  SetBkMode(c.dc, OPAQUE);
  SetBkColor(c.dc, RGB(0, 0, 255));
  TextOutA(c.dc, 40, 2, "i", 1);
  EXPECT_EQ(GetPixel(c.dc, 40, 3), RGB(0, 0, 255));
}

namespace {

// The clip of the two tests below: 70 by 20 pixels with a hole in the text.
HRGN clipWithAHole() {
  HRGN clip = CreateRectRgn(0, 0, 70, 20);
  HRGN hole = CreateRectRgn(13, 5, 31, 11);
  CombineRgn(clip, clip, hole, RGN_DIFF);
  DeleteObject(hole);
  return clip;
}

// Expects the clipped canvas, read back whole, to hold the other's pixels
// inside the clip and white outside; answers how many inked ones are inside.
int inkedOnlyInside(const TextCanvas& clipped, const TextCanvas& whole, HRGN clip) {
  int inked = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 90; ++x) {
      const bool in = PtInRegion(clip, x, y);
      const COLORREF want = in ? GetPixel(whole.dc, x, y) : RGB(255, 255, 255);
      EXPECT_EQ(GetPixel(clipped.dc, x, y), want) << x << "," << y;
      inked += in && want == RGB(0, 0, 0);
    }
  return inked;
}

}  // namespace

// Text drawn through a clip of several pieces inks exactly the pixels of the
// same text drawn unclipped that lie inside the clip: the glyphs wholly
// inside a piece, those cut by the hole between the pieces and those
// outside it alike.
TEST(Text, TextThroughAClipWithAHoleInksWhatLiesInside) {
  const char* text = "WWW 한글 Ab";
  const int length = static_cast<int>(std::strlen(text));
  TextCanvas whole(90, 20), clipped(90, 20);
  for (TextCanvas* c : {&whole, &clipped}) {
    SetTextColor(c->dc, RGB(0, 0, 0));
    SetBkMode(c->dc, TRANSPARENT);
  }
  HRGN clip = clipWithAHole();
  SelectClipRgn(clipped.dc, clip);
  ASSERT_TRUE(TextOutA(whole.dc, 2, 2, text, length));
  ASSERT_TRUE(TextOutA(clipped.dc, 2, 2, text, length));
  SelectClipRgn(clipped.dc, nullptr);  // read back every pixel
  EXPECT_GT(inkedOnlyInside(clipped, whole, clip), 40);
  DeleteObject(clip);
}

// Text drawn through a clip of one rectangle that cuts its glyphs (a grid's
// row partly in sight at the bottom of its window, a column cut at the
// right) inks exactly the pixels of the same text drawn unclipped that lie
// inside, the cut glyphs' rows written whole within the rectangle.
TEST(Text, TextThroughARectangleCuttingItsGlyphsInksWhatLiesInside) {
  const char* text = "WWW 한글 Ab";
  const int length = static_cast<int>(std::strlen(text));
  const RECT cuts[] = {{0, 0, 90, 9}, {0, 7, 90, 20}, {0, 0, 37, 20}, {9, 4, 52, 12}};
  for (const RECT& cut : cuts) {
    TextCanvas whole(90, 20), clipped(90, 20);
    for (TextCanvas* c : {&whole, &clipped}) {
      SetTextColor(c->dc, RGB(0, 0, 0));
      SetBkMode(c->dc, TRANSPARENT);
    }
    HRGN clip = CreateRectRgnIndirect(&cut);
    SelectClipRgn(clipped.dc, clip);
    ASSERT_TRUE(TextOutA(whole.dc, 2, 2, text, length));
    ASSERT_TRUE(TextOutA(clipped.dc, 2, 2, text, length));
    SelectClipRgn(clipped.dc, nullptr);
    EXPECT_GT(inkedOnlyInside(clipped, whole, clip), 15) << cut.left << "," << cut.top << "," << cut.right << ","
                                                          << cut.bottom;
    DeleteObject(clip);
  }
}

// Text clipped to its rectangle through a clip with a hole: the
// rectangle's background and ink land where both let them, and the DC's
// clip is as it was afterwards (a fill reaches all of it again).
TEST(Text, ClippedTextThroughAClipWithAHoleKeepsTheClip) {
  const char* text = "WWW 한글 Ab";
  const int length = static_cast<int>(std::strlen(text));
  const RECT box{6, 3, 60, 16};
  TextCanvas whole(90, 20), clipped(90, 20);
  for (TextCanvas* c : {&whole, &clipped}) {
    SetTextColor(c->dc, RGB(0, 0, 0));
    SetBkColor(c->dc, RGB(0, 0, 255));
  }
  HRGN clip = clipWithAHole();
  SelectClipRgn(clipped.dc, clip);
  ASSERT_TRUE(ExtTextOutA(whole.dc, 2, 2, ETO_CLIPPED | ETO_OPAQUE, &box, text, length, nullptr));
  ASSERT_TRUE(ExtTextOutA(clipped.dc, 2, 2, ETO_CLIPPED | ETO_OPAQUE, &box, text, length, nullptr));
  RECT seen{};
  EXPECT_EQ(GetClipBox(clipped.dc, &seen), COMPLEXREGION);
  EXPECT_EQ(seen.right, 70);  // the text's rectangle left no mark on it
  EXPECT_EQ(seen.bottom, 20);
  SelectClipRgn(clipped.dc, nullptr);
  EXPECT_GT(inkedOnlyInside(clipped, whole, clip), 30);
  SelectClipRgn(clipped.dc, clip);
  RECT all{0, 0, 90, 20};
  FillRect(clipped.dc, &all, HBRUSH(GetStockObject(BLACK_BRUSH)));
  SelectClipRgn(clipped.dc, nullptr);
  EXPECT_EQ(GetPixel(clipped.dc, 65, 18), RGB(0, 0, 0));  // outside the text's rectangle
  EXPECT_EQ(GetPixel(clipped.dc, 20, 8), RGB(255, 255, 255));  // the hole, never drawn
  DeleteObject(clip);
}

// A character the Korean face lacks ("€") comes from the fallback face:
// it is drawn and measured, and a printer is handed the fallback's outline,
// from the first use of a font on.
TEST(Fonts, CharactersMissingFromTheFaceComeFromTheFallback) {
  for (int height : {-13, -17}) {
    TextCanvas c(40, 30, "굴림", height);
    SetTextColor(c.dc, RGB(0, 0, 0));
    SetBkMode(c.dc, TRANSPARENT);
    const char* euro = "\xA2\xE6";
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32A(c.dc, euro, 2, &size));
    EXPECT_GT(size.cx, 3) << height;
    ASSERT_TRUE(TextOutA(c.dc, 2, 2, euro, 2));
    int ink = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) ink += GetPixel(c.dc, x, y) == RGB(0, 0, 0);
    EXPECT_GT(ink, 10) << height;
  }
  LOGFONTA lf{};
  lf.lfHeight = -19;
  std::strcpy(lf.lfFaceName, "굴림");
  qoplat::gdi::FontInstance* font = qoplat::gdi::realizeFont(lf, 19);
  ASSERT_NE(font, nullptr);
  qoplat::gdi::GlyphOutline fromFallback = font->outline(0x20AC);
  EXPECT_NE(fromFallback.file.find("nanum/NanumGothic"), std::string::npos) << fromFallback.file;
  EXPECT_NE(fromFallback.index, 0u);
  EXPECT_NE(font->outline('A').file.find("baekmuk/gulim"), std::string::npos);
}

TEST(DrawText, CalcRectSingleAndBrokenLines) {
  TextCanvas c(200, 200);
  TEXTMETRICA tm;
  GetTextMetricsA(c.dc, &tm);
  SIZE word;
  GetTextExtentPoint32A(c.dc, "word", 4, &word);
  RECT r{0, 0, 1000, 0};
  int h = DrawTextA(c.dc, "word word", -1, &r, DT_SINGLELINE | DT_CALCRECT);
  EXPECT_EQ(h, tm.tmHeight);
  SIZE both;
  GetTextExtentPoint32A(c.dc, "word word", 9, &both);
  EXPECT_EQ(r.right, both.cx);
  EXPECT_EQ(r.bottom, tm.tmHeight);
  // Word break: a rectangle just wider than one word gives two lines.
  r = RECT{0, 0, word.cx + 2, 0};
  h = DrawTextA(c.dc, "word word", -1, &r, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_EQ(h, 2 * tm.tmHeight);
  EXPECT_EQ(r.right, word.cx);
  // CR LF ends one line; two CRs give an empty line between.
  r = RECT{0, 0, 500, 0};
  EXPECT_EQ(DrawTextA(c.dc, "a\r\nb", -1, &r, DT_CALCRECT), 2 * tm.tmHeight);
  EXPECT_EQ(DrawTextA(c.dc, "a\r\rb", -1, &r, DT_CALCRECT), 3 * tm.tmHeight);
  // Korean text without blanks breaks between any two characters.
  SIZE one;
  GetTextExtentPoint32A(c.dc, "가", 2, &one);
  r = RECT{0, 0, one.cx * 3 + 1, 0};
  EXPECT_EQ(DrawTextA(c.dc, "가나다라마바", -1, &r, DT_WORDBREAK | DT_CALCRECT), 2 * tm.tmHeight);
  EXPECT_EQ(r.right, one.cx * 3);
  // A prefix is not drawn; "&&" is one ampersand.
  SIZE withAmp;
  GetTextExtentPoint32A(c.dc, "&File", 5, &withAmp);
  r = RECT{0, 0, 500, 0};
  DrawTextA(c.dc, "&File", -1, &r, DT_SINGLELINE | DT_CALCRECT);
  SIZE plain;
  GetTextExtentPoint32A(c.dc, "File", 4, &plain);
  EXPECT_EQ(r.right, plain.cx);
  r = RECT{0, 0, 500, 0};
  DrawTextA(c.dc, "&File", -1, &r, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
  EXPECT_EQ(r.right, withAmp.cx);
  r = RECT{0, 0, 500, 0};
  EXPECT_EQ(DrawTextA(c.dc, "", -1, &r, DT_SINGLELINE | DT_CALCRECT), tm.tmHeight);
  EXPECT_EQ(r.right, 0);
}

TEST(DrawText, AlignmentClippingAndPrefixUnderline) {
  TextCanvas c(100, 40);
  SetBkMode(c.dc, TRANSPARENT);
  RECT r{0, 0, 100, 40};
  DrawTextA(c.dc, "X", -1, &r, DT_SINGLELINE | DT_RIGHT | DT_BOTTOM);
  EXPECT_EQ(c.inked(RECT{0, 0, 80, 40}), 0);
  EXPECT_GT(c.inked(RECT{80, 20, 100, 40}), 0);
  PatBlt(c.dc, 0, 0, 100, 40, WHITENESS);
  RECT clip{10, 10, 14, 30};
  DrawTextA(c.dc, "WWWW", -1, &clip, DT_SINGLELINE);
  EXPECT_EQ(c.inked(RECT{14, 0, 100, 40}), 0);
  EXPECT_GT(c.inked(RECT{10, 10, 14, 30}), 0);
  PatBlt(c.dc, 0, 0, 100, 40, WHITENESS);
  TEXTMETRICA tm;
  GetTextMetricsA(c.dc, &tm);
  RECT u{0, 0, 100, 40};
  DrawTextA(c.dc, "&F", -1, &u, DT_SINGLELINE);
  SIZE f;
  GetTextExtentPoint32A(c.dc, "F", 1, &f);
  // The line runs under the whole letter, below the baseline and inside the
  // line's cell, with a blank row between it and the letter: an underlined
  // F must not read as an E.
  int line = -1;
  for (int y = 0; y < tm.tmHeight; ++y)
    if (c.inked(RECT{0, y, f.cx, y + 1}) == f.cx) line = y;
  EXPECT_GT(line, tm.tmAscent);
  EXPECT_LT(line, tm.tmHeight);
  EXPECT_EQ(c.inked(RECT{0, line - 1, f.cx, line}), 0);
  EXPECT_GT(c.inked(RECT{0, 0, f.cx, line - 1}), 0);
}

TEST(Fonts, EnumFontFamiliesListsTheKoreanNames) {
  std::vector<std::string> names;
  EnumFontFamiliesA(nullptr, nullptr,
                    [](const LOGFONTA* lf, const TEXTMETRICA*, DWORD type, LPARAM p) -> int {
                      EXPECT_EQ(type, static_cast<DWORD>(TRUETYPE_FONTTYPE));
                      reinterpret_cast<std::vector<std::string>*>(p)->push_back(lf->lfFaceName);
                      return 1;
                    },
                    reinterpret_cast<LPARAM>(&names));
  for (const char* face : {"굴림", "굴림체", "돋움", "바탕", "궁서"})
    EXPECT_NE(std::find(names.begin(), names.end(), face), names.end()) << face;
  int calls = 0;
  EnumFontFamiliesA(nullptr, "돋움",
                    [](const LOGFONTA* lf, const TEXTMETRICA*, DWORD, LPARAM p) -> int {
                      ++*reinterpret_cast<int*>(p);
                      EXPECT_STREQ(lf->lfFaceName, "돋움");
                      return 1;
                    },
                    reinterpret_cast<LPARAM>(&calls));
  EXPECT_EQ(calls, 1);
  calls = 0;
  EnumFontFamiliesA(nullptr, "없는 글꼴", [](const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM p) -> int {
    ++*reinterpret_cast<int*>(p);
    return 1;
  }, reinterpret_cast<LPARAM>(&calls));
  EXPECT_EQ(calls, 0);
}

TEST(DrawText, KoreanWordBreakRenderedToPng) {
  qotest::MessageLog log;
  qoplat::testkit::UiDriver ui;
  HWND w = qotest::makeTopLevel("QoTestRecorder", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 320, 200});
  SetWindowTextA(w, "한글 줄바꿈");
  static const char* kText =
      "다람쥐 헌 쳇바퀴에 타고파. 키스의 고유조건은 입술끼리 만나야 하고 특별한 기술은 필요치 않다. "
      "The quick brown fox jumps over the lazy dog.";
  log.handlers[WM_PAINT] = [&](HWND h, WPARAM, LPARAM) -> LRESULT {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT r;
    GetClientRect(h, &r);
    InflateRect(&r, -8, -8);
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    DrawTextA(dc, kText, -1, &r, DT_WORDBREAK);
    SelectObject(dc, old);
    EndPaint(h, &ps);
    return 0;
  };
  InvalidateRect(w, nullptr, TRUE);
  ui.runUntilIdle();
  std::string path = std::string(QO_TEST_BINARY_DIR) + "/korean_drawtext.png";
  ASSERT_TRUE(ui.writePng(w, path));
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  unsigned char sig[8];
  ASSERT_EQ(std::fread(sig, 1, 8, f), 8u);
  std::fclose(f);
  EXPECT_EQ(sig[1], 'P');
  EXPECT_EQ(sig[2], 'N');
  // Several lines of ink inside the client area, none past its right margin.
  RECT client;
  GetClientRect(w, &client);
  int rowsWithInk = 0;
  for (int y = 0; y < client.bottom; ++y) {
    bool ink = false;
    for (int x = 0; x < client.right; ++x) {
      if (ui.pixel(w, x, y) == RGB(0, 0, 0)) {
        ink = true;
        EXPECT_LT(x, client.right - 8 + 1);
      }
    }
    rowsWithInk += ink;
  }
  EXPECT_GT(rowsWithInk, 30);
}

// Asked by family name, every style the family's files have, as Windows
// lists them: upright before italic, each with its weight and full name.
TEST(Fonts, EnumFontFamiliesListsTheStylesOfAFamily) {
  struct Seen {
    std::string face, style, full;
    LONG weight;
    BYTE italic;
    DWORD flags;
  };
  auto list = [](const char* family) {
    std::vector<Seen> seen;
    EnumFontFamiliesA(nullptr, family,
                      [](const LOGFONTA* lf, const TEXTMETRICA* tm, DWORD, LPARAM p) -> int {
                        auto* elf = reinterpret_cast<const ENUMLOGFONTA*>(lf);
                        auto* ntm = static_cast<const NEWTEXTMETRICA*>(tm);
                        reinterpret_cast<std::vector<Seen>*>(p)->push_back(
                            Seen{lf->lfFaceName, reinterpret_cast<const char*>(elf->elfStyle),
                                 reinterpret_cast<const char*>(elf->elfFullName), lf->lfWeight, lf->lfItalic,
                                 ntm->ntmFlags});
                        return 1;
                      },
                      reinterpret_cast<LPARAM>(&seen));
    return seen;
  };
  std::vector<Seen> serif = list("DejaVu Serif");
  ASSERT_EQ(serif.size(), 4u);
  EXPECT_EQ(serif[0].style, "Book");
  EXPECT_EQ(serif[0].full, "DejaVu Serif");
  EXPECT_EQ(serif[0].weight, FW_NORMAL);
  EXPECT_EQ(serif[0].flags, static_cast<DWORD>(NTM_REGULAR));
  EXPECT_EQ(serif[1].style, "Bold");
  EXPECT_EQ(serif[1].full, "DejaVu Serif Bold");
  EXPECT_EQ(serif[1].weight, FW_BOLD);
  EXPECT_EQ(serif[1].flags, static_cast<DWORD>(NTM_BOLD));
  EXPECT_EQ(serif[2].style, "Italic");
  EXPECT_EQ(serif[2].italic, 255);
  EXPECT_EQ(serif[2].flags, static_cast<DWORD>(NTM_ITALIC));
  EXPECT_EQ(serif[3].style, "Bold Italic");
  EXPECT_EQ(serif[3].flags, static_cast<DWORD>(NTM_BOLD | NTM_ITALIC));
  for (const Seen& s : serif) EXPECT_EQ(s.face, "DejaVu Serif");
  std::vector<Seen> nanum = list("nanumgothic");  // any ASCII case
  ASSERT_EQ(nanum.size(), 2u);
  EXPECT_EQ(nanum[0].style, "Regular");
  EXPECT_EQ(nanum[1].style, "Bold");  // its full name is the file's own
  EXPECT_EQ(nanum[1].weight, FW_BOLD);
  // A Korean name of the face map has the styles of the font behind it.
  std::vector<Seen> gulim = list("굴림");
  ASSERT_EQ(gulim.size(), 1u);
  EXPECT_EQ(gulim[0].style, "Regular");
  EXPECT_EQ(gulim[0].full, "굴림");
  // Without a name: one font of each family, each family once.
  std::vector<Seen> all = list(nullptr);
  std::vector<std::string> faces;
  for (const Seen& s : all) faces.push_back(s.face);
  std::sort(faces.begin(), faces.end());
  EXPECT_EQ(std::adjacent_find(faces.begin(), faces.end()), faces.end());
  EXPECT_NE(std::find(faces.begin(), faces.end(), "DejaVu Serif"), faces.end());
  // The callback's zero ends the listing and is answered.
  LOGFONTA lf{};
  std::strcpy(lf.lfFaceName, "DejaVu Serif");
  int calls = 0;
  EXPECT_EQ(EnumFontFamiliesExA(nullptr, &lf,
                                [](const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM p) -> int {
                                  return ++*reinterpret_cast<int*>(p) == 2 ? 0 : 1;
                                },
                                reinterpret_cast<LPARAM>(&calls), 0),
            0);
  EXPECT_EQ(calls, 2);
}

// Fonts read from files may hold any height. The extreme ones draw at the
// tallest glyph size instead of overflowing, and a mapping mode that blows
// a sane height up is held to the same bound.
TEST(Fonts, ExtremeHeightsDrawAtTheTallestGlyphSize) {
  auto metricsOf = [](int height) {
    TextCanvas c(48, 48, "굴림", height);
    TEXTMETRICA tm{};
    EXPECT_TRUE(GetTextMetricsA(c.dc, &tm)) << height;
    SIZE extent{};
    EXPECT_TRUE(GetTextExtentPoint32A(c.dc, "가A", static_cast<int>(std::strlen("가A")), &extent)) << height;
    EXPECT_TRUE(TextOutA(c.dc, 0, 0, "가A", static_cast<int>(std::strlen("가A")))) << height;
    EXPECT_EQ(extent.cy, tm.tmHeight) << height;
    return tm;
  };
  const TEXTMETRICA tallestByCharacter = metricsOf(-4096);
  const TEXTMETRICA tallestByCell = metricsOf(4096);
  EXPECT_GE(tallestByCharacter.tmHeight, 4096);
  EXPECT_LT(tallestByCharacter.tmHeight, 4096 * 2);
  EXPECT_EQ(tallestByCell.tmHeight, 4096);
  const struct {
    int height;
    const TEXTMETRICA& same;
  } cases[] = {{INT_MIN, tallestByCharacter}, {INT_MIN + 1, tallestByCharacter}, {-100000000, tallestByCharacter},
               {-4097, tallestByCharacter},   {INT_MAX, tallestByCell},         {50000, tallestByCell}};
  for (const auto& c : cases) {
    const TEXTMETRICA tm = metricsOf(c.height);
    EXPECT_EQ(tm.tmHeight, c.same.tmHeight) << c.height;
    EXPECT_EQ(tm.tmAveCharWidth, c.same.tmAveCharWidth) << c.height;
  }
  // The smallest heights still draw one pixel high at least.
  for (int height : {1, -1}) EXPECT_GE(metricsOf(height).tmHeight, 1) << height;

  // A mapping mode that multiplies a sane height past the int range.
  TextCanvas scaled(48, 48, "굴림", -1000);
  SetMapMode(scaled.dc, MM_ANISOTROPIC);
  SetWindowExtEx(scaled.dc, 1, 1, nullptr);
  SetViewportExtEx(scaled.dc, INT_MAX, INT_MAX, nullptr);
  TEXTMETRICA tm{};
  EXPECT_TRUE(GetTextMetricsA(scaled.dc, &tm));
  EXPECT_TRUE(TextOutA(scaled.dc, 0, 0, "가", static_cast<int>(std::strlen("가"))));
}
