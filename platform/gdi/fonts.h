// Realised fonts: the face map from Windows names to installed fonts,
// FreeType faces at pixel sizes, monochrome glyphs and metrics, and CP949
// characters as Unicode. Internal to platform/.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/text.h"

namespace qoplat::gdi {

struct Glyph {
  int advance = 0;
  int left = 0;  // bitmap's left edge from the pen position
  int top = 0;   // bitmap's top row above the baseline
  int width = 0;
  int rows = 0;
  std::vector<unsigned char> pixels;  // one byte per pixel, 1 = ink
};

// Where a character's outline comes from, for devices that draw outlines
// (printers) rather than the glyph's pixels.
struct GlyphOutline {
  std::string_view file;  // the font file, its name held by the font as long as it lives
  int faceIndex = 0;
  unsigned int index = 0;  // the glyph in that face
  bool embolden = false;   // bold made from a regular face
  bool slant = false;      // italic made from an upright face
};

class FontInstance {
 public:
  virtual ~FontInstance() = default;
  virtual const Glyph& glyph(unsigned int codepoint) = 0;
  // The pen's advance after the character, as its glyph has it.
  virtual int advance(unsigned int codepoint) = 0;
  virtual GlyphOutline outline(unsigned int codepoint) = 0;
  // The em square in pixels, the size outlines are drawn at.
  virtual int emPixels() const = 0;
  const TEXTMETRICA& metrics() const { return metrics_; }
  int underlinePosition() const { return underlinePos_; }  // rows below the baseline
  int lineThickness() const { return thickness_; }
  // Rows of a capital letter's ink at and below the baseline: some bitmap
  // strikes set their letters on the baseline row itself, so a line drawn
  // just under it would touch them.
  int capitalInkBelowBaseline() {
    const Glyph& h = glyph('H');
    return std::max(0, h.rows - h.top);
  }
  const std::string& faceName() const { return face_; }

 protected:
  TEXTMETRICA metrics_{};
  int underlinePos_ = 1;
  int thickness_ = 1;
  std::string face_;  // the Windows name asked for (CP949)
};

struct DcObj;
// The font selected into a device context, realised at its device size.
FontInstance* dcFont(DcObj* d);

// The font for a LOGFONT at a character height in device pixels (cached).
FontInstance* realizeFont(const LOGFONTA& logFont, int devicePixelHeight);
// The same font made anew, outside that cache: its measurements recalled
// from earlier runs where there are any (tests compare it with the glyphs).
std::unique_ptr<FontInstance> makeFont(const LOGFONTA& logFont, int devicePixelHeight);

// Keeps the glyphs fonts drew since the last call (not those recalled from
// earlier runs) for the next processes, which draw them without loading
// the fonts' files: called as a window goes up, so that what a start draws
// before its windows are on the screen is drawn from there the next time.
void keepGlyphsDrawnSoFar();

// The width of a CP949 text drawn in the DC's font, in logical units.
int textWidth(HDC dc, const char* text, int count);

// The next character of a CP949 text: its Unicode value and byte count.
unsigned int decodeCp949(const unsigned char* text, int remaining, int* bytes);

// The installed font file serving a Windows face name, and the families to list.
struct FaceChoice {
  std::string file;
  int index = 0;
  bool bold = false;    // the file itself is bold
  bool italic = false;  // the file itself is italic
};
FaceChoice chooseFace(const char* windowsFace, bool bold, bool italic);
// The user's file of the choices earlier runs made (see FontChoiceMemory);
// "" when the user has no private cache folder.
const std::string& fontChoiceFile();
// The families to list: the Windows names the face map serves, then the
// installed families by the name Windows would give them (a weight or width
// outside regular and bold makes a family of its own), CP949.
std::vector<std::string> fontFamilies();
// The styles a family has, as its font files name them ("Regular", "Bold",
// "Italic", "Bold Italic"...), upright before italic, lighter before bolder.
struct FontStyle {
  std::string style;     // CP949
  std::string fullName;  // the family and the style ("Regular" left out)
  int weight = FW_NORMAL;
  bool italic = false;
};
std::vector<FontStyle> familyStyles(const char* family);
// Face names compare with ASCII letters folded.
bool sameFaceName(const char* a, const char* b);  // CP949 names: the mapped Windows names, then installed families

}  // namespace qoplat::gdi
