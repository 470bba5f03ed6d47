// Exercised by tests/platform/printed_page_test.cpp.
#include "platform/print/page_text.h"

#include <map>
#include <unordered_map>
#include <utility>

namespace qoplat::print {
namespace {

// Outlines as drawn, unhinted: made once for the process.
const cairo_font_options_t* outlineOptions() {
  // Shared by flush and outlineAdvance, so glyphs are measured under the same options they are
  // drawn with.
  static cairo_font_options_t* const options = [] {
    cairo_font_options_t* made = cairo_font_options_create();
    cairo_font_options_set_hint_style(made, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(made, CAIRO_HINT_METRICS_OFF);
    return made;
  }();
  return options;
}

}  // namespace

void PageText::add(cairo_t* cr, const Run& run) {
  if (run.glyphs.empty()) return;
  // Flush draws with the stored font and colour, so it must run before these are overwritten
  // below. With nothing gathered they are left over from an earlier batch and are not compared.
  if (!glyphs_.empty() && (run.face != face_ || run.em != em_ || run.rgb != rgb_)) flush(cr);
  face_ = run.face;
  em_ = run.em;
  rgb_ = run.rgb;
  // The three lists grow together. Clusters hold counts, not positions, so appended ones need no
  // shift as long as each run's clusters cover all its bytes and glyphs.
  utf8_ += run.utf8;
  glyphs_.insert(glyphs_.end(), run.glyphs.begin(), run.glyphs.end());
  clusters_.insert(clusters_.end(), run.clusters.begin(), run.clusters.end());
}

void PageText::flush(cairo_t* cr) {
  if (glyphs_.empty()) return;
  cairo_set_font_options(cr, outlineOptions());
  cairo_set_font_face(cr, face_);
  cairo_set_font_size(cr, em_);
  // Red is the high byte: 0xFF8000 gives 1.0, about 0.502 and 0.
  cairo_set_source_rgb(cr, ((rgb_ >> 16) & 0xFF) / 255.0, ((rgb_ >> 8) & 0xFF) / 255.0, (rgb_ & 0xFF) / 255.0);
  cairo_show_text_glyphs(cr, utf8_.data(), static_cast<int>(utf8_.size()), glyphs_.data(),
                         static_cast<int>(glyphs_.size()), clusters_.data(), static_cast<int>(clusters_.size()),
                         cairo_text_cluster_flags_t(0));
  clear();
}

// Font and colour stay set, which add allows for by comparing them only while glyphs are held.
void PageText::clear() {
  utf8_.clear();
  glyphs_.clear();
  clusters_.clear();
}

double outlineAdvance(cairo_font_face_t* face, int em, unsigned long glyph) {
  struct Sized {
    cairo_scaled_font_t* font = nullptr;
    std::unordered_map<unsigned long, double> advances;
  };
  // Faces live as long as the process; so do their sizes here. A page
  // mostly asks for the size it asked for last.
  static std::map<std::pair<cairo_font_face_t*, int>, Sized> sizes;
  // Points into a map node, which later insertions do not move.
  static std::pair<const std::pair<cairo_font_face_t*, int>, Sized>* last = nullptr;
  if (!last || last->first != std::make_pair(face, em)) {
    last = &*sizes.try_emplace(std::make_pair(face, em)).first;
    if (!last->second.font) {
      cairo_matrix_t size, device;
      // Scaling by em over an identity device matrix gives advances in the units of em, free of
      // the page's own scale.
      cairo_matrix_init_scale(&size, em, em);
      cairo_matrix_init_identity(&device);
      last->second.font = cairo_scaled_font_create(face, &size, &device, outlineOptions());
    }
  }
  Sized& sized = last->second;
  auto found = sized.advances.find(glyph);
  if (found != sized.advances.end()) return found->second;
  cairo_glyph_t g{glyph, 0, 0};
  cairo_text_extents_t extents;
  cairo_scaled_font_glyph_extents(sized.font, &g, 1, &extents);
  return sized.advances.emplace(glyph, extents.x_advance).first->second;
}

}  // namespace qoplat::print
