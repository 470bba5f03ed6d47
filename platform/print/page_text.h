// Texts bound for a printed page, gathered while they share a font and a
// colour and handed to cairo as one text operation when something else is
// drawn, the font or the colour changes, or the page ends. Cairo measures,
// records and replays every operation when it finishes a page, and a page of
// a report holds hundreds of texts. Internal to platform/.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace qoplat::print {

class PageText {
 public:
  // Glyphs in an outline face at an em size (the page's device units) and a
  // colour (0xRRGGBB), with the characters they show; the clusters count
  // bytes of utf8 and glyphs.
  struct Run {
    cairo_font_face_t* face = nullptr;
    int em = 0;
    uint32_t rgb = 0;
    const std::string& utf8;
    const std::vector<cairo_glyph_t>& glyphs;
    const std::vector<cairo_text_cluster_t>& clusters;
  };
  // Gathers a run, first showing what is gathered in another font or colour.
  void add(cairo_t* cr, const Run& run);
  // Shows what is gathered onto the page in its present state.
  void flush(cairo_t* cr);
  // Forgets what is gathered (a page given up).
  void clear();

 private:
  cairo_font_face_t* face_ = nullptr;
  int em_ = 0;
  uint32_t rgb_ = 0;
  std::string utf8_;
  std::vector<cairo_glyph_t> glyphs_;
  std::vector<cairo_text_cluster_t> clusters_;
};

// A glyph's advance in an outline face at an em size as a page sets it
// (unhinted), in the same units: glyphs placed by these follow one another
// in the PDF's text without a correction between every two.
double outlineAdvance(cairo_font_face_t* face, int em, unsigned long glyph);

}  // namespace qoplat::print
