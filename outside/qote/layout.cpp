// Exercised by tests/qote/editor_window_test.cpp.
#include "outside/qote/layout.h"

#include <algorithm>

#include "outside/qote/picture_draw.h"

namespace qote {

// A resolution of zero or less falls back to 96. The memory context exists for measuring: GDI
// gives text sizes for the font selected into a context.
FontCache::FontCache(int dpi) : dpi_(dpi > 0 ? dpi : 96), dc_(CreateCompatibleDC(nullptr)) {}

FontCache::~FontCache() {
  reset();
  if (dc_) DeleteDC(dc_);
}

// byStyle_ holds bare pointers into faces_, so the two are emptied together, and a Face reference
// obtained earlier from face() dangles afterwards. Clearing styleOwner_ makes the next face() call
// start a new table.
void FontCache::reset() {
  for (auto& [key, face] : faces_)
    if (face->font) DeleteObject(face->font);
  faces_.clear();
  byStyle_.clear();
  styleOwner_ = nullptr;
}

FontCache::Face& FontCache::face(const RichDocument& doc, uint16_t style) {
  // The table belongs to one document, recognised by its address. New styles in that document
  // lengthen it and keep the faces already found; another document empties it first. The fonts in
  // faces_ survive both cases.
  if (styleOwner_ != &doc || byStyle_.size() != doc.styles.size()) {
    if (styleOwner_ != &doc) byStyle_.clear();
    styleOwner_ = &doc;
    byStyle_.resize(doc.styles.size(), nullptr);
  }
  if (style >= doc.styles.size()) style = 0;
  // Styles are only ever added, and an index keeps its looks.
  if (byStyle_[style]) return *byStyle_[style];
  const CharStyle& s = doc.styles[style];
  const std::string& faceName = s.font < doc.fonts.size() ? doc.fonts[s.font].face : doc.fonts[0].face;
  // A half-point is 1/144 inch, so 24 half-points at 96 dpi give 24 * 96 / 144 = 16 pixels. The
  // minimum of 1 matters because CreateFontA reads a height of 0 as a request for a default size.
  int height = std::max(1, static_cast<int>(static_cast<int64_t>(s.halfPoints) * dpi_ / 144));
  uint8_t bits = s.bits;
  auto key = std::make_tuple(faceName, height, bits);
  std::unique_ptr<Face>& slot = faces_[key];
  if (!slot) {
    slot = std::make_unique<Face>();
    slot->narrow.fill(-1);
    slot->font = CreateFontA(-height, 0, 0, 0, (bits & kStyleBold) ? FW_BOLD : FW_NORMAL, (bits & kStyleItalic) ? 1 : 0,
                             (bits & kStyleUnderline) ? 1 : 0, (bits & kStyleStrike) ? 1 : 0, HANGUL_CHARSET, 0, 0, 0, 0,
                             faceName.c_str());
    HGDIOBJ old = SelectObject(dc_, slot->font);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc_, &metrics);
    SelectObject(dc_, old);
    slot->ascent = metrics.tmAscent > 0 ? metrics.tmAscent : height;
    slot->descent = std::max<LONG>(0, metrics.tmDescent);
  }
  byStyle_[style] = slot.get();
  return *slot;
}

// Looks the width up before asking GDI. Two-byte characters are keyed by lead and trail byte: 0xB1
// 0xBC becomes 0xB1BC. A lead byte with nothing after it counts as one byte and lands in `narrow`.
// `at` must be a character's first byte.
int FontCache::width(Face& face, std::string_view text, size_t at) {
  unsigned char lead = static_cast<unsigned char>(text[at]);
  size_t length = charLength(text, at);
  int* slot;
  if (length == 1) {
    slot = &face.narrow[lead];
    if (*slot >= 0) return *slot;
  } else {
    uint16_t code = static_cast<uint16_t>(lead << 8 | static_cast<unsigned char>(text[at + 1]));
    auto found = face.wide.find(code);
    if (found != face.wide.end()) return found->second;
    slot = &face.wide[code];
  }
  HGDIOBJ old = SelectObject(dc_, face.font);
  SIZE size{};
  GetTextExtentPoint32A(dc_, text.data() + at, static_cast<int>(length), &size);
  SelectObject(dc_, old);
  *slot = std::max<LONG>(0, size.cx);
  return *slot;
}

namespace {

constexpr int32_t kDefaultTabTwips = 720;

// The width of the character at `at` when it starts at `x` (pixels from
// the page's left edge): tabs reach the next stop.
int characterWidth(const RichDocument& doc, FontCache& fonts, const Paragraph& para, size_t at, int x) {
  char c = para.text[at];
  uint16_t style = at < para.style.size() ? para.style[at] : 0;
  if (c == kTabChar) {
    for (int32_t stop : para.format.tabs) {
      int px = fonts.pixels(stop);
      if (px > x) return px - x;
    }
    // Past the listed stops, tabs fall on multiples of 720 twips, 48 pixels at 96 dpi: from x =
    // 100 the width is 48 - 4 = 44, reaching 144. At x = 96 the tab is a full 48 wide, not 0.
    int step = std::max(1, fonts.pixels(kDefaultTabTwips));
    return step - x % step;
  }
  if (c == kLineBreakChar) return 0;
  if (c == kPictureChar) {
    const CharStyle& s = doc.styles[style < doc.styles.size() ? style : 0];
    if (s.picture >= 0 && static_cast<size_t>(s.picture) < doc.pictures.size())
      return fonts.pixels(doc.pictures[static_cast<size_t>(s.picture)].widthTwips);
    return 0;
  }
  return fonts.width(fonts.face(doc, style), para.text, at);
}

int pictureHeight(const RichDocument& doc, FontCache& fonts, const Paragraph& para, size_t at) {
  uint16_t style = at < para.style.size() ? para.style[at] : 0;
  const CharStyle& s = doc.styles[style < doc.styles.size() ? style : 0];
  if (s.picture < 0 || static_cast<size_t>(s.picture) >= doc.pictures.size()) return 0;
  return fonts.pixels(doc.pictures[static_cast<size_t>(s.picture)].heightTwips);
}

}  // namespace

// Paragraphs go in order, because layParagraph takes its top from height_ and leaves the next one
// there. The lines keep paragraph indexes and byte offsets, so an edit to the document calls for a
// new build.
void Layout::build(const RichDocument& doc, int width, FontCache& fonts) {
  lines_.clear();
  firstLine_.assign(doc.paragraphs.size(), 0);
  width_ = std::max(1, width);
  height_ = 0;
  for (size_t p = 0; p < doc.paragraphs.size(); ++p) layParagraph(doc, p, fonts);
}

// Fills lines greedily: the inner loop takes characters until one does not fit or a line break
// comes, and the next line starts at the byte where this one stopped.
void Layout::layParagraph(const RichDocument& doc, size_t p, FontCache& fonts) {
  const Paragraph& para = doc.paragraphs[p];
  const ParaFormat& f = para.format;
  firstLine_[p] = lines_.size();
  // Whatever the indents ask, at least one pixel remains between left and right. At 96 dpi and
  // width 600, indents of 1440 twips on both sides give 96 and 504.
  int left = std::clamp(fonts.pixels(f.leftIndent), 0, width_ - 1);
  int right = std::clamp(width_ - fonts.pixels(f.rightIndent), left + 1, width_);
  int y = height_ + std::max(0, fonts.pixels(f.spaceBefore));
  const std::string& text = para.text;
  size_t at = 0;
  bool first = true;
  // `first` lets an empty paragraph through once, so it still gets a line and firstLine_ points at
  // one of its own.
  while (first || at < text.size()) {
    int lineLeft = std::clamp(first ? left + fonts.pixels(f.firstIndent) : left, 0, right - 1);
    int avail = right - lineLeft;
    int x = 0;
    int ascent = 0;
    int descent = 0;
    size_t breakAt = std::string::npos;  // just after the last space
    int widthAtBreak = 0;                // before that space
    size_t i = at;
    bool hardBreak = false;
    while (i < text.size()) {
      char c = text[i];
      if (c == kLineBreakChar) {
        ++i;
        hardBreak = true;
        break;
      }
      int w = characterWidth(doc, fonts, para, i, lineLeft + x);
      // `i > at` puts at least one character on a line however narrow it is; without it the outer
      // loop would not move on. A space may run past the edge instead of starting the next line.
      if (x + w > avail && i > at && c != ' ') {
        if (breakAt != std::string::npos && breakAt > at) {
          i = breakAt;
          x = widthAtBreak;
        }
        break;
      }
      if (c == kPictureChar) {
        ascent = std::max(ascent, pictureHeight(doc, fonts, para, i));
      } else {
        FontCache::Face& face = fonts.face(doc, i < para.style.size() ? para.style[i] : 0);
        ascent = std::max(ascent, face.ascent);
        descent = std::max(descent, face.descent);
      }
      if (c == ' ') {
        widthAtBreak = x;
        breakAt = i + 1;
      }
      x += w;
      i += charLength(text, i);
    }
    if (ascent == 0 && descent == 0) {
      // An empty line is as high as the style of the text around it.
      uint16_t style = !para.style.empty() ? para.style[std::min(at, para.style.size() - 1)] : 0;
      FontCache::Face& face = fonts.face(doc, style);
      ascent = face.ascent;
      descent = face.descent;
    }
    // Spaces at the end of a line take no room in its alignment.
    int used = x;
    size_t visibleEnd = hardBreak ? i - 1 : i;
    for (size_t k = visibleEnd; k > at && text[k - 1] == ' ';) {
      --k;
      used -= characterWidth(doc, fonts, para, k, lineLeft);
    }
    Line line;
    line.para = p;
    line.start = at;
    // Within a paragraph the end is the next line's start: the lines cover the text without gaps.
    line.end = i;
    line.top = y;
    line.height = ascent + descent;
    line.baseline = ascent;
    line.left = lineLeft;
    int slack = std::max(0, avail - used);
    bool lastLine = i >= text.size();
    if (f.align == Align::kCenter) {
      line.left += slack / 2;
    } else if (f.align == Align::kRight) {
      line.left += slack;
    } else if (f.align == Align::kJustify && !lastLine && !hardBreak) {
      int spaces = 0;
      size_t k = visibleEnd;
      while (k > at && text[k - 1] == ' ') --k;
      for (size_t j = at; j < k; ++j) spaces += text[j] == ' ';
      if (spaces > 0) line.spaceExtra = slack / spaces;
    }
    // Positive spacing is a minimum height, negative an exact one, and 0 leaves the natural
    // height. With -240 twips at 96 dpi the line is 16 pixels high even if its text needs more,
    // and a descent of 4 puts the baseline at 12.
    if (f.lineSpacing > 0) {
      line.height = std::max(line.height, fonts.pixels(f.lineSpacing));
    } else if (f.lineSpacing < 0) {
      line.height = std::max(1, fonts.pixels(-f.lineSpacing));
      line.baseline = std::max(0, line.height - descent);
    }
    y += line.height;
    lines_.push_back(line);
    at = i;
    first = false;
  }
  height_ = y + std::max(0, fonts.pixels(f.spaceAfter));
}

// Walks on from the paragraph's first line while the next one begins at or before the offset. With
// lines starting at 0 and 3, offset 3 gives the second, so a wrap point counts as the start of the
// later line.
size_t Layout::lineOf(Position at) const {
  if (lines_.empty()) return 0;
  size_t p = std::min(at.para, firstLine_.size() - 1);
  size_t line = firstLine_[p];
  while (line + 1 < lines_.size() && lines_[line + 1].para == p && lines_[line + 1].start <= at.offset) ++line;
  return line;
}

// xOf, hit and drawDocument walk a line through here, so caret, mouse and drawing agree on tabs
// and on the extra width of justified spaces.
int Layout::advance(const RichDocument& doc, FontCache& fonts, const Line& line, size_t at, int x) const {
  const Paragraph& para = doc.paragraphs[line.para];
  int w = characterWidth(doc, fonts, para, at, x);
  if (para.text[at] == ' ') w += line.spaceExtra;
  return x + w;
}

int Layout::xOf(const RichDocument& doc, FontCache& fonts, Position at) const {
  if (lines_.empty()) return 0;
  const Line& line = lines_[lineOf(at)];
  const std::string& text = doc.paragraphs[line.para].text;
  int x = line.left;
  for (size_t i = line.start; i < at.offset && i < line.end; i += charLength(text, i)) {
    if (text[i] == kLineBreakChar) break;
    x = advance(doc, fonts, line, i, x);
  }
  return x;
}

Position Layout::hit(const RichDocument& doc, FontCache& fonts, int x, int y) const {
  if (lines_.empty()) return {};
  // Finds the first line whose top is below y and steps back one. With tops 0, 20 and 40, y = 25
  // gives the line at 20. A point above the first line takes the first.
  auto after = std::upper_bound(lines_.begin(), lines_.end(), y, [](int v, const Line& l) { return v < l.top; });
  size_t index = after == lines_.begin() ? 0 : static_cast<size_t>(after - lines_.begin()) - 1;
  const Line& line = lines_[index];
  const std::string& text = doc.paragraphs[line.para].text;
  int at = line.left;
  size_t i = line.start;
  while (i < line.end) {
    if (text[i] == kLineBreakChar) break;
    int next = advance(doc, fonts, line, i, at);
    // The middle of a character decides: for one from 10 to 20, x = 14 gives the place before it
    // and x = 15 goes on to the next.
    if (x < (at + next) / 2) return {line.para, i};
    at = next;
    i += charLength(text, i);
  }
  // Past the end of a wrapped line the caret stays before its last space.
  bool lastOfParagraph = index + 1 >= lines_.size() || lines_[index + 1].para != line.para;
  // line.end is also where the next line starts, and lineOf would put the caret there, hence the
  // step back by one whole character.
  if (!lastOfParagraph && i == line.end && i > line.start) return doc.previous({line.para, i});
  return {line.para, i};
}

// `from` and `to` may come in either order, and equal ones select nothing. `clip` picks the lines
// to draw but is not set as a clip region, so a line partly inside it is drawn whole.
void drawDocument(HDC dc, const RichDocument& doc, const Layout& layout, FontCache& fonts, POINT origin,
                  const RECT& clip, Position from, Position to) {
  if (to < from) std::swap(from, to);
  const std::vector<Line>& lines = layout.lines();
  int top = clip.top - origin.y;
  auto first = std::upper_bound(lines.begin(), lines.end(), top,
                                [](int v, const Line& l) { return v < l.top + l.height; });
  int oldMode = SetBkMode(dc, TRANSPARENT);
  // Holds the font that was in the context before the first run. Putting it back at the end leaves
  // no cached font selected, so the cache can delete its fonts later.
  HGDIOBJ oldFont = nullptr;
  for (auto it = first; it != lines.end() && it->top + origin.y < clip.bottom; ++it) {
    const Line& line = *it;
    const Paragraph& para = doc.paragraphs[line.para];
    const std::string& text = para.text;
    int x = line.left;
    size_t i = line.start;
    while (i < line.end) {
      // One run: bytes of one style, one side of the selection, no tab,
      // picture or space of a justified line inside.
      char c = text[i];
      uint16_t style = i < para.style.size() ? para.style[i] : 0;
      bool selected = Position{line.para, i} >= from && Position{line.para, i} < to;
      size_t stop = i;
      int right = x;
      bool special = c == kTabChar || c == kPictureChar || c == kLineBreakChar || (c == ' ' && line.spaceExtra > 0);
      // Takes one character before testing, so a special one makes a run by itself and the outer
      // loop moves on. Justified spaces stand alone because TextOutA draws a run with the font's
      // own widths and would not add spaceExtra.
      do {
        right = layout.advance(doc, fonts, line, stop, right);
        stop += charLength(text, stop);
      } while (!special && stop < line.end && (stop < para.style.size() ? para.style[stop] : 0) == style &&
               text[stop] != kTabChar && text[stop] != kPictureChar && text[stop] != kLineBreakChar &&
               !(text[stop] == ' ' && line.spaceExtra > 0) &&
               (Position{line.para, stop} >= from && Position{line.para, stop} < to) == selected);
      const CharStyle& s = doc.styles[style < doc.styles.size() ? style : 0];
      RECT box{origin.x + x, origin.y + line.top, origin.x + right, origin.y + line.top + line.height};
      COLORREF ink = s.color == kAutoColor ? doc.defaultColor : s.color;
      if (selected) {
        HBRUSH brush = CreateSolidBrush(RGB(0, 0x78, 0xD7));
        FillRect(dc, &box, brush);
        DeleteObject(brush);
        ink = RGB(255, 255, 255);
      } else if (s.background != kAutoColor) {
        HBRUSH brush = CreateSolidBrush(s.background);
        FillRect(dc, &box, brush);
        DeleteObject(brush);
      }
      if (c == kPictureChar) {
        if (s.picture >= 0 && static_cast<size_t>(s.picture) < doc.pictures.size()) {
          const Picture& picture = doc.pictures[static_cast<size_t>(s.picture)];
          int h = fonts.pixels(picture.heightTwips);
          RECT place{box.left, origin.y + line.top + line.baseline - h, box.right, origin.y + line.top + line.baseline};
          drawPicture(dc, picture, place);
        }
      } else if (!special) {
        FontCache::Face& face = fonts.face(doc, style);
        HGDIOBJ was = SelectObject(dc, face.font);
        if (!oldFont) oldFont = was;
        SetTextColor(dc, ink);
        // TextOutA places the top of the character cell by default. Subtracting the face's ascent
        // brings runs of different sizes onto one baseline: with a baseline of 20, an ascent of 12
        // starts 8 pixels below the line's top.
        TextOutA(dc, box.left, origin.y + line.top + line.baseline - face.ascent, text.data() + i,
                 static_cast<int>(stop - i));
      }
      x = right;
      i = stop;
    }
    // A selected paragraph end shows as a small block after the line.
    if (line.end == text.size() && Position{line.para, text.size()} >= from && Position{line.para, text.size()} < to) {
      RECT mark{origin.x + x, origin.y + line.top, origin.x + x + 6, origin.y + line.top + line.height};
      HBRUSH brush = CreateSolidBrush(RGB(0, 0x78, 0xD7));
      FillRect(dc, &mark, brush);
      DeleteObject(brush);
    }
  }
  if (oldFont) SelectObject(dc, oldFont);
  SetBkMode(dc, oldMode);
}

}  // namespace qote
