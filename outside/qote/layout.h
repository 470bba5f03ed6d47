// Lines of a rich-text document at a width and a resolution: where each
// line starts, its height and baseline, and the places under a point.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "outside/qote/rich_document.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"

namespace qote {

// The fonts of a document's styles at one resolution, with the widths of
// the characters measured once each.
class FontCache {
 public:
  explicit FontCache(int dpi);
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  struct Face {
    HFONT font = nullptr;
    int ascent = 0;
    int descent = 0;
    std::array<int, 256> narrow;  // -1 until measured
    std::unordered_map<uint16_t, int> wide;
  };

  int dpi() const { return dpi_; }
  // Forgets every font (the looks behind a style index changed).
  void reset();
  Face& face(const RichDocument& doc, uint16_t style);
  // The width of the character at text[at] (one or two bytes) in a face.
  int width(Face& face, std::string_view text, size_t at);
  // Pixels of a length in twips at this resolution.
  int pixels(int32_t twips) const { return static_cast<int>(static_cast<int64_t>(twips) * dpi_ / 1440); }

 private:
  int dpi_;
  HDC dc_;
  std::map<std::tuple<std::string, int, uint8_t>, std::unique_ptr<Face>> faces_;
  // The face of each style of the document last asked about.
  const RichDocument* styleOwner_ = nullptr;
  std::vector<Face*> byStyle_;
};

struct Line {
  size_t para = 0;
  size_t start = 0;  // bytes of the paragraph's text on this line
  size_t end = 0;
  int top = 0;
  int height = 0;
  int baseline = 0;  // from the top
  int left = 0;      // x of the first character
  int spaceExtra = 0;  // added to each space of a justified line
};

class Layout {
 public:
  // Lays the whole document out at a width (pixels) with the cache's fonts.
  void build(const RichDocument& doc, int width, FontCache& fonts);

  const std::vector<Line>& lines() const { return lines_; }
  int height() const { return height_; }
  int width() const { return width_; }

  // The line holding a place (the last line of its paragraph for its end).
  size_t lineOf(Position at) const;
  // The x of a place on its line.
  int xOf(const RichDocument& doc, FontCache& fonts, Position at) const;
  // The place nearest to a point.
  Position hit(const RichDocument& doc, FontCache& fonts, int x, int y) const;
  // The x where the character at `at` of a line ends, walking from `x`.
  int advance(const RichDocument& doc, FontCache& fonts, const Line& line, size_t at, int x) const;

 private:
  void layParagraph(const RichDocument& doc, size_t p, FontCache& fonts);

  std::vector<Line> lines_;
  std::vector<size_t> firstLine_;  // per paragraph
  int width_ = 0;
  int height_ = 0;
};

// Draws the lines of a layout that meet `clip` with the page's top-left at
// `origin`; the text between `from` and `to` shows selected.
void drawDocument(HDC dc, const RichDocument& doc, const Layout& layout, FontCache& fonts, POINT origin,
                  const RECT& clip, Position from, Position to);

}  // namespace qote
