// Exercised by tests/qote/rtf_test.cpp.
#include "outside/qote/rich_document.h"

#include <algorithm>
#include <utility>

namespace qote {

// A byte from 0x81 to 0xFE takes the next byte with it, whatever that byte is; at the end of the
// text it stands alone. A trail byte can look like a lead byte, so `at` must be a character's
// first byte.
size_t charLength(std::string_view text, size_t at) {
  unsigned char lead = static_cast<unsigned char>(text[at]);
  if (lead >= 0x81 && lead <= 0xFE && at + 1 < text.size()) return 2;
  return 1;
}

RichDocument::RichDocument() { clear(); }

// Leaves one empty paragraph, one font and one style, so index 0 is valid in each of these tables.
// The first font and the looks of style 0 outlive the clearing, and the two document colours are
// not touched.
void RichDocument::clear() {
  paragraphs.assign(1, Paragraph());
  if (fonts.empty()) fonts.push_back({"\xB1\xBC\xB8\xB2", 129});  // the Korean system face "Gulim"
  fonts.resize(1);
  CharStyle base = styles.empty() ? CharStyle() : styles[0];
  // The pictures go away below, so the surviving style must not point at one.
  base.picture = -1;
  styles.assign(1, base);
  pictures.clear();
}

// Returns the index of an equal style or adds it at the end; existing indexes do not move, which
// the paragraphs and FontCache depend on. When the table is full the text falls back to style 0.
uint16_t RichDocument::styleIndex(const CharStyle& style) {
  // Pictures each own a style; text styles are few, so a scan from the
  // end (where the latest ones are) is quick enough.
  for (size_t i = styles.size(); i-- > 0;)
    if (styles[i] == style) return static_cast<uint16_t>(i);
  if (styles.size() >= 0xFFFF) return 0;
  styles.push_back(style);
  return static_cast<uint16_t>(styles.size() - 1);
}

// Fonts are matched by face name alone, so a known face keeps the charset it was first added with.
uint16_t RichDocument::fontIndex(const std::string& face, uint8_t charset) {
  for (size_t i = 0; i < fonts.size(); ++i)
    if (fonts[i].face == face) return static_cast<uint16_t>(i);
  if (fonts.size() >= 0xFFFF) return 0;
  fonts.push_back({face, charset});
  return static_cast<uint16_t>(fonts.size() - 1);
}

void RichDocument::append(std::string_view text, uint16_t style) { insert(end(), text, style); }

// Splits the text at CR, LF or CRLF and returns the place after it. Inserting "ab\r\ncd" into "xy"
// at offset 1 gives "xab" and "cdy", and the result is offset 2 of the second paragraph. The style
// vector gets one entry per byte, in step with the text.
Position RichDocument::insert(Position at, std::string_view text, uint16_t style) {
  at = clamp(at);
  size_t from = 0;
  // `<=` allows a last pass with an empty piece when the text ends in a line end.
  while (from <= text.size()) {
    size_t stop = text.find_first_of("\r\n", from);
    std::string_view piece = text.substr(from, stop == std::string_view::npos ? std::string_view::npos : stop - from);
    Paragraph& para = paragraphs[at.para];
    para.text.insert(at.offset, piece);
    para.style.insert(para.style.begin() + static_cast<std::ptrdiff_t>(at.offset), piece.size(), style);
    at.offset += piece.size();
    if (stop == std::string_view::npos) break;
    from = stop + 1;
    if (text[stop] == '\r' && from < text.size() && text[from] == '\n') ++from;
    Paragraph tail;
    tail.format = para.format;
    tail.text = para.text.substr(at.offset);
    tail.style.assign(para.style.begin() + static_cast<std::ptrdiff_t>(at.offset), para.style.end());
    para.text.resize(at.offset);
    para.style.resize(at.offset);
    // This may move the paragraphs in memory, so `para` is not used afterwards and the next pass
    // fetches it anew.
    paragraphs.insert(paragraphs.begin() + static_cast<std::ptrdiff_t>(at.para) + 1, std::move(tail));
    at = {at.para + 1, 0};
  }
  return at;
}

void RichDocument::erase(Position from, Position to) {
  from = clamp(from);
  to = clamp(to);
  if (to < from) std::swap(from, to);
  if (from == to) return;
  Paragraph& first = paragraphs[from.para];
  const Paragraph& last = paragraphs[to.para];
  // The tail is copied before anything is cut, because `first` and `last` can be the same
  // paragraph.
  std::string tailText = last.text.substr(to.offset);
  std::vector<uint16_t> tailStyle(last.style.begin() + static_cast<std::ptrdiff_t>(to.offset), last.style.end());
  first.text.resize(from.offset);
  first.style.resize(from.offset);
  first.text += tailText;
  first.style.insert(first.style.end(), tailStyle.begin(), tailStyle.end());
  // Removes the paragraphs after the first up to and including the last; within one paragraph the
  // range is empty. The joined paragraph keeps the first one's format.
  paragraphs.erase(paragraphs.begin() + static_cast<std::ptrdiff_t>(from.para) + 1,
                   paragraphs.begin() + static_cast<std::ptrdiff_t>(to.para) + 1);
}

std::string RichDocument::plainText(Position from, Position to) const {
  from = clamp(from);
  to = clamp(to);
  if (to < from) std::swap(from, to);
  std::string out;
  for (size_t p = from.para; p <= to.para; ++p) {
    const std::string& text = paragraphs[p].text;
    size_t begin = p == from.para ? from.offset : 0;
    size_t stop = p == to.para ? to.offset : text.size();
    for (size_t i = begin; i < stop; ++i) {
      if (text[i] == kPictureChar) continue;
      if (text[i] == kLineBreakChar) out += "\r\n";
      else out += text[i];
    }
    if (p != to.para) out += "\r\n";
  }
  return out;
}

std::string RichDocument::plainText() const { return plainText(start(), end()); }

RichDocument RichDocument::slice(Position from, Position to) const {
  from = clamp(from);
  to = clamp(to);
  if (to < from) std::swap(from, to);
  RichDocument out;
  // The tables are copied whole, so the style numbers in the copied text stay valid without
  // mapping.
  out.fonts = fonts;
  out.styles = styles;
  out.pictures = pictures;
  out.defaultColor = defaultColor;
  out.backgroundColor = backgroundColor;
  out.paragraphs.clear();
  for (size_t p = from.para; p <= to.para; ++p) {
    const Paragraph& source = paragraphs[p];
    size_t begin = p == from.para ? from.offset : 0;
    size_t stop = p == to.para ? to.offset : source.text.size();
    Paragraph para;
    para.format = source.format;
    para.text = source.text.substr(begin, stop - begin);
    para.style.assign(source.style.begin() + static_cast<std::ptrdiff_t>(begin),
                      source.style.begin() + static_cast<std::ptrdiff_t>(stop));
    out.paragraphs.push_back(std::move(para));
  }
  return out;
}

// Builds maps from the other document's font and style numbers to ours, then copies the paragraphs
// through them. Text that stood after `at` ends up behind the last inserted paragraph.
Position RichDocument::insertDocument(Position at, const RichDocument& other) {
  at = clamp(at);
  // The other document's styles, fonts and pictures join ours.
  std::vector<uint16_t> fontMap(other.fonts.size());
  for (size_t i = 0; i < other.fonts.size(); ++i) fontMap[i] = fontIndex(other.fonts[i].face, other.fonts[i].charset);
  std::vector<uint16_t> styleMap(other.styles.size());
  for (size_t i = 0; i < other.styles.size(); ++i) {
    CharStyle style = other.styles[i];
    style.font = style.font < fontMap.size() ? fontMap[style.font] : 0;
    if (style.picture >= 0 && static_cast<size_t>(style.picture) < other.pictures.size()) {
      pictures.push_back(other.pictures[static_cast<size_t>(style.picture)]);
      style.picture = static_cast<int32_t>(pictures.size() - 1);
    } else {
      style.picture = -1;
    }
    styleMap[i] = styleIndex(style);
  }
  for (size_t p = 0; p < other.paragraphs.size(); ++p) {
    const Paragraph& source = other.paragraphs[p];
    if (p > 0) {
      // Splitting at `at` carries the text behind it into the new paragraph, which then takes the
      // source's format.
      at = insert(at, "\n", 0);
      paragraphs[at.para].format = source.format;
    }
    Paragraph& para = paragraphs[at.para];
    // A paragraph that already has text keeps its own format.
    if (p == 0 && para.text.empty()) para.format = source.format;
    para.text.insert(at.offset, source.text);
    std::vector<uint16_t> mapped(source.style.size());
    for (size_t i = 0; i < mapped.size(); ++i)
      mapped[i] = source.style[i] < styleMap.size() ? styleMap[source.style[i]] : 0;
    para.style.insert(para.style.begin() + static_cast<std::ptrdiff_t>(at.offset), mapped.begin(), mapped.end());
    at.offset += source.text.size();
  }
  return at;
}

// Counts a two-byte character once and each paragraph boundary as two, like the CRLF that
// plainText writes there.
size_t RichDocument::characterCount() const {
  size_t count = 0;
  for (const Paragraph& para : paragraphs)
    for (size_t i = 0; i < para.text.size(); i += charLength(para.text, i)) ++count;
  return count + 2 * (paragraphs.size() - 1);
}

Position RichDocument::next(Position at) const {
  at = clamp(at);
  const std::string& text = paragraphs[at.para].text;
  if (at.offset < text.size()) return {at.para, at.offset + charLength(text, at.offset)};
  if (at.para + 1 < paragraphs.size()) return {at.para + 1, 0};
  return at;
}

Position RichDocument::previous(Position at) const {
  at = clamp(at);
  if (at.offset == 0) {
    if (at.para == 0) return at;
    return {at.para - 1, paragraphs[at.para - 1].text.size()};
  }
  const std::string& text = paragraphs[at.para].text;
  size_t last = 0;
  // Characters can be told apart only from the start of the text, so this walks forward and
  // remembers the last start before the offset. With a one-byte and a two-byte character, offset 3
  // gives 1.
  for (size_t i = 0; i < at.offset; i += charLength(text, i)) last = i;
  return {at.para, last};
}

// A paragraph index past the end gives the document's end. An offset inside a two-byte character
// moves back to its first byte: with a pair at bytes 1 and 2, offset 2 becomes 1. Edits start with
// this, so they do not split a pair.
Position RichDocument::clamp(Position at) const {
  if (at.para >= paragraphs.size()) return end();
  const std::string& text = paragraphs[at.para].text;
  if (at.offset >= text.size()) return {at.para, text.size()};
  size_t i = 0;
  while (i < at.offset) {
    size_t length = charLength(text, i);
    if (i + length > at.offset) break;
    i += length;
  }
  return {at.para, i};
}

}  // namespace qote
