// The rich-text document the editor holds: paragraphs of CP949 text in
// which every byte carries the index of its character style, the tables of
// fonts and pictures those styles name, and each paragraph's format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qote {

// Bits of a character style, as the entry points number them.
enum : uint8_t {
  kStyleUnderline = 1,
  kStyleBold = 2,
  kStyleItalic = 4,
  kStyleStrike = 8,
};

// A colour that follows the default text colour (or the page's background).
constexpr uint32_t kAutoColor = 0xFFFFFFFFu;

// Special bytes inside a paragraph's text besides CP949 characters.
constexpr char kTabChar = '\t';
constexpr char kLineBreakChar = '\v';  // a new line inside the paragraph
constexpr char kPictureChar = '\x01';  // one picture, named by its style

struct CharStyle {
  uint16_t font = 0;        // index into the font table
  uint16_t halfPoints = 20;  // size in half points
  uint8_t bits = 0;          // kStyle* bits
  uint32_t color = kAutoColor;       // COLORREF of the text
  uint32_t background = kAutoColor;  // COLORREF behind the text
  int32_t picture = -1;              // index into the pictures for kPictureChar
  bool operator==(const CharStyle&) const = default;
};

struct FontEntry {
  std::string face;  // CP949
  uint8_t charset = 129;
  bool operator==(const FontEntry&) const = default;
};

enum class Align : uint8_t { kLeft, kCenter, kRight, kJustify };

struct ParaFormat {
  Align align = Align::kLeft;
  int32_t leftIndent = 0;  // twips
  int32_t rightIndent = 0;
  int32_t firstIndent = 0;  // relative to the left indent
  int32_t spaceBefore = 0;
  int32_t spaceAfter = 0;
  int32_t lineSpacing = 0;  // twips; 0 single, negative exact
  std::vector<int32_t> tabs;  // tab stops in twips from the left indent, ascending
  bool operator==(const ParaFormat&) const = default;
};

// A picture kept as the bytes of a PNG or a device-independent bitmap
// (a BMP file without its 14-byte file header), with its shown size.
struct Picture {
  enum class Kind : uint8_t { kPng, kDib } kind = Kind::kPng;
  std::string bytes;
  int32_t widthTwips = 0;
  int32_t heightTwips = 0;
  bool operator==(const Picture&) const = default;
};

struct Paragraph {
  std::string text;             // CP949 bytes and the special bytes above
  std::vector<uint16_t> style;  // one style index per byte of text
  ParaFormat format;
  bool operator==(const Paragraph&) const = default;
};

// A place in the document: paragraph and byte offset within it (always on
// the first byte of a character or at the paragraph's end).
struct Position {
  size_t para = 0;
  size_t offset = 0;
  auto operator<=>(const Position&) const = default;
};

class RichDocument {
 public:
  RichDocument();

  // The document holds at least one paragraph at all times.
  std::vector<Paragraph> paragraphs;
  std::vector<CharStyle> styles;  // entry 0 is the default style
  std::vector<FontEntry> fonts;   // entry 0 is the default font
  std::vector<Picture> pictures;
  uint32_t defaultColor = 0;          // text colour of kAutoColor
  uint32_t backgroundColor = 0xFFFFFF;

  // Empties the text, keeping the default font and style.
  void clear();
  // The index of a style equal to `style`, added when new.
  uint16_t styleIndex(const CharStyle& style);
  // The index of a font of this face, added when new.
  uint16_t fontIndex(const std::string& face, uint8_t charset = 129);

  // Appends text in one style to the last paragraph; "\r\n", "\n" and "\r"
  // start new paragraphs with the last one's format.
  void append(std::string_view text, uint16_t style);
  // Inserts text at a place, giving the place after it.
  Position insert(Position at, std::string_view text, uint16_t style);
  // Removes the text between two places (in any order).
  void erase(Position from, Position to);
  // The text between two places as plain text ("\r\n" between paragraphs).
  std::string plainText(Position from, Position to) const;
  std::string plainText() const;
  // A copy of the part between two places as a document of its own.
  RichDocument slice(Position from, Position to) const;
  // Inserts another document (a slice or a pasted file) at a place.
  Position insertDocument(Position at, const RichDocument& other);

  Position start() const { return {}; }
  Position end() const { return {paragraphs.size() - 1, paragraphs.back().text.size()}; }
  // Total characters, counting a paragraph end as two (CR LF).
  size_t characterCount() const;
  // Places one character on either side (a paragraph end counts as one step).
  Position next(Position at) const;
  Position previous(Position at) const;
  // A place moved onto a character boundary within the document.
  Position clamp(Position at) const;
};

// The length of the CP949 character starting at text[at] (1 or 2).
size_t charLength(std::string_view text, size_t at);

}  // namespace qote
