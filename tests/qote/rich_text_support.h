// Helpers of the rich-text editor's tests: documents built in a few lines
// and compared by what a reader sees (text, resolved styles, formats).
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "outside/qote/rich_document.h"

namespace qotest {

// One character style as seen on the page: the font by its face.
struct SeenStyle {
  std::string face;
  int halfPoints = 0;
  int bits = 0;
  uint32_t color = 0;
  uint32_t background = 0;
  bool operator==(const SeenStyle&) const = default;
};

struct SeenParagraph {
  std::string text;
  std::vector<SeenStyle> styles;  // one per byte
  qote::ParaFormat format;
  bool operator==(const SeenParagraph&) const = default;
};

// Shown in failures as the text and the styles' runs.
inline void PrintTo(const SeenParagraph& p, std::ostream* os) {
  *os << "\n  \"" << p.text << "\" align " << static_cast<int>(p.format.align) << " li " << p.format.leftIndent
      << " fi " << p.format.firstIndent << " tabs " << p.format.tabs.size() << " runs:";
  for (size_t i = 0; i < p.styles.size(); ++i) {
    if (i > 0 && p.styles[i] == p.styles[i - 1]) continue;
    const SeenStyle& s = p.styles[i];
    *os << " [" << i << " " << s.face << " " << s.halfPoints << " b" << s.bits << " c" << s.color << " bg"
        << s.background << "]";
  }
}

inline std::vector<SeenParagraph> seen(const qote::RichDocument& doc) {
  std::vector<SeenParagraph> out;
  for (const qote::Paragraph& para : doc.paragraphs) {
    SeenParagraph p{para.text, {}, para.format};
    for (uint16_t index : para.style) {
      const qote::CharStyle& s = doc.styles[index];
      p.styles.push_back({doc.fonts[s.font].face, s.halfPoints, s.bits, s.color, s.background});
    }
    out.push_back(std::move(p));
  }
  return out;
}

// A style of the document with the given looks.
inline uint16_t styleOf(qote::RichDocument& doc, const std::string& face, int halfPoints, int bits,
                        uint32_t color = qote::kAutoColor, uint32_t background = qote::kAutoColor) {
  qote::CharStyle style;
  style.font = doc.fontIndex(face);
  style.halfPoints = static_cast<uint16_t>(halfPoints);
  style.bits = static_cast<uint8_t>(bits);
  style.color = color;
  style.background = background;
  return doc.styleIndex(style);
}

// The style of the first byte of `needle` in the document.
inline const qote::CharStyle* styleAt(const qote::RichDocument& doc, const std::string& needle) {
  for (const qote::Paragraph& para : doc.paragraphs) {
    size_t at = para.text.find(needle);
    if (at != std::string::npos) return &doc.styles[para.style[at]];
  }
  return nullptr;
}

}  // namespace qotest
