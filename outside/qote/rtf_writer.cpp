// Exercised by tests/qote/rtf_test.cpp.
#include <cstdio>
#include <vector>

#include "outside/qote/rtf.h"
#include "platform/text/cp949.h"

namespace qote {
namespace {

// The code point of one UTF-8 character (of a converted CP949 character).
uint32_t firstCodePoint(const std::string& utf8) {
  // A character the conversion gives nothing for is written as a question mark.
  if (utf8.empty()) return '?';
  auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(utf8[i])); };
  uint32_t lead = b(0);
  if (lead < 0x80) return lead;
  if (lead < 0xE0 && utf8.size() >= 2) return ((lead & 0x1F) << 6) | (b(1) & 0x3F);
  if (lead < 0xF0 && utf8.size() >= 3) return ((lead & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
  return '?';
}

class RtfWriter {
 public:
  explicit RtfWriter(const RichDocument& doc) : doc_(doc) {}

  std::string run() {
    // The colour table stands ahead of the text that refers to it by number, so the colours of all
    // styles are gathered before anything is written.
    collectColors();
    out_ += "{\\rtf1\\ansi\\ansicpg949\\deff0\\uc1\\deftab720\n{\\fonttbl";
    for (size_t i = 0; i < doc_.fonts.size(); ++i) {
      out_ += "{\\f" + std::to_string(i) + "\\fnil\\fcharset" + std::to_string(doc_.fonts[i].charset) + ' ';
      text(doc_.fonts[i].face, false);
      out_ += ";}";
    }
    // The lone ';' is entry 0, the automatic colour. The colours in colors_ therefore count from
    // 1, as colorIndex() returns them.
    out_ += "}\n{\\colortbl;";
    for (uint32_t c : colors_) {
      out_ += "\\red" + std::to_string(c & 0xFF) + "\\green" + std::to_string((c >> 8) & 0xFF) + "\\blue" +
              std::to_string((c >> 16) & 0xFF) + ';';
    }
    out_ += "}\n\\viewkind4";
    for (const Paragraph& para : doc_.paragraphs) paragraph(para);
    out_ += "}\n";
    // The buffer is moved out, so a writer serves for one run.
    return std::move(out_);
  }

 private:
  void collectColors() {
    for (const CharStyle& s : doc_.styles) {
      for (uint32_t c : {s.color, s.background}) {
        // The automatic colour is tested before masking, because its low 24 bits alone would look
        // like white. A nonzero index means the colour is already listed.
        if (c == kAutoColor || colorIndex(c) > 0) continue;
        colors_.push_back(c & 0xFFFFFF);
      }
    }
  }

  size_t colorIndex(uint32_t color) const {
    if (color == kAutoColor) return 0;
    for (size_t i = 0; i < colors_.size(); ++i)
      if (colors_[i] == (color & 0xFFFFFF)) return i + 1;
    return 0;
  }

  void paragraph(const Paragraph& para) {
    const ParaFormat& f = para.format;
    // \pard clears the previous paragraph's format, which is why number() can leave out zero
    // values.
    out_ += "\\pard";
    static const char* const kAlign[] = {"\\ql", "\\qc", "\\qr", "\\qj"};
    out_ += kAlign[static_cast<int>(f.align) & 3];
    number("\\li", f.leftIndent);
    number("\\ri", f.rightIndent);
    number("\\fi", f.firstIndent);
    number("\\sb", f.spaceBefore);
    number("\\sa", f.spaceAfter);
    if (f.lineSpacing != 0) out_ += "\\sl" + std::to_string(f.lineSpacing) + "\\slmult0";
    for (int32_t tab : f.tabs) out_ += "\\tx" + std::to_string(tab);
    out_ += ' ';
    size_t at = 0;
    // No style index equals -1, so the first run writes its style.
    int current = -1;
    while (at < para.text.size()) {
      // Bytes without a style entry, or with an index outside the table, are written in style 0.
      uint16_t styleIndex = at < para.style.size() ? para.style[at] : 0;
      const CharStyle& style = doc_.styles[styleIndex < doc_.styles.size() ? styleIndex : 0];
      char c = para.text[at];
      if (c == kPictureChar) {
        // The picture takes the looks of the text around it.
        runStyle(style);
        // The looks just written belong to the picture's style, so the text after it must state
        // its own again.
        current = -1;
        picture(style);
        ++at;
        continue;
      }
      if (styleIndex != current) {
        runStyle(style);
        current = styleIndex;
      }
      size_t stop = at;
      while (stop < para.text.size() && para.text[stop] != kPictureChar &&
             (stop < para.style.size() ? para.style[stop] : 0) == styleIndex)
        ++stop;
      text(std::string_view(para.text).substr(at, stop - at), true);
      at = stop;
    }
    // The last paragraph gets a \par too. The reader's endDocument() removes the empty paragraph
    // that this opens.
    out_ += "\\par\n";
  }

  void number(const char* word, int32_t value) {
    if (value != 0) out_ += word + std::to_string(value);
  }

  void runStyle(const CharStyle& s) {
    // \plain switches off whatever the previous run set, so just the attributes in use need to be
    // written. Automatic colours have index 0 and are left out.
    out_ += "\\plain\\f" + std::to_string(s.font < doc_.fonts.size() ? s.font : 0);
    out_ += "\\fs" + std::to_string(s.halfPoints);
    if (s.bits & kStyleBold) out_ += "\\b";
    if (s.bits & kStyleItalic) out_ += "\\i";
    if (s.bits & kStyleUnderline) out_ += "\\ul";
    if (s.bits & kStyleStrike) out_ += "\\strike";
    if (size_t c = colorIndex(s.color)) out_ += "\\cf" + std::to_string(c);
    if (size_t c = colorIndex(s.background)) out_ += "\\highlight" + std::to_string(c);
    // This space ends the last control word. Without it, text starting with a digit would be read
    // as part of that word's number.
    out_ += ' ';
  }

  void picture(const CharStyle& s) {
    // A style that names no existing picture writes nothing for its marker byte.
    if (s.picture < 0 || static_cast<size_t>(s.picture) >= doc_.pictures.size()) return;
    const Picture& p = doc_.pictures[static_cast<size_t>(s.picture)];
    out_ += "{\\pict";
    out_ += p.kind == Picture::Kind::kPng ? "\\pngblip" : "\\dibitmap0";
    // The pixel size is the twips divided by 15, so 1500 twips become 100. The goal words carry
    // the exact size, which the reader prefers.
    out_ += "\\picw" + std::to_string(p.widthTwips / 15) + "\\pich" + std::to_string(p.heightTwips / 15);
    out_ += "\\picwgoal" + std::to_string(p.widthTwips) + "\\pichgoal" + std::to_string(p.heightTwips) + '\n';
    static const char kHex[] = "0123456789abcdef";
    for (size_t i = 0; i < p.bytes.size(); ++i) {
      unsigned char b = static_cast<unsigned char>(p.bytes[i]);
      out_ += kHex[b >> 4];
      out_ += kHex[b & 15];
      // A line break after each 64 bytes, or 128 digits, keeps lines short. Readers pass over it
      // between digits.
      if (i % 64 == 63) out_ += '\n';
    }
    out_ += "}";
  }

  // Text of one style: ASCII as it is, Korean characters as \u escapes
  // (with one "?" for readers without Unicode, as \uc1 above announces;
  // written as \'3f, which every reader counts as the one byte to skip).
  void text(std::string_view s, bool body) {
    for (size_t i = 0; i < s.size();) {
      unsigned char c = static_cast<unsigned char>(s[i]);
      size_t length = charLength(s, i);
      if (length == 2) {
        std::string bytes(s.substr(i, 2));
        uint32_t code = firstCodePoint(qoplat::cp949ToUtf8(bytes));
        char escape[24];
        std::snprintf(escape, sizeof escape, "\\u%d\\'3f", code >= 0x8000 ? static_cast<int>(code) - 65536 : static_cast<int>(code));
        out_ += escape;
      } else if (c == '\\' || c == '{' || c == '}') {
        out_ += '\\';
        out_ += static_cast<char>(c);
      } else if (body && c == static_cast<unsigned char>(kTabChar)) {
        // The space ends the control word and is not text. Font names are written with body false,
        // so a tab in one is dropped.
        out_ += "\\tab ";
      } else if (body && c == static_cast<unsigned char>(kLineBreakChar)) {
        out_ += "\\line ";
      } else if (c >= 0x20 && c < 0x80) {
        out_ += static_cast<char>(c);
      } else if (c >= 0x80) {
        // A high byte that forms no pair becomes '?'. Control bytes below 0x20 not handled above
        // match no branch and are left out.
        out_ += '?';
      }
      i += length;
    }
  }

  // Held by reference, so the document must outlive the writer and stay unchanged while run()
  // works.
  const RichDocument& doc_;
  std::vector<uint32_t> colors_;
  std::string out_;
};

}  // namespace

std::string writeRtf(const RichDocument& doc) { return RtfWriter(doc).run(); }

}  // namespace qote
