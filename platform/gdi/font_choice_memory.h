// The font files chosen for face names in earlier runs, kept in a small
// file of the user's so that a new process draws its first text without
// setting fontconfig up (reading its whole configuration and every font
// folder's cache costs more than the rest of a start). The choices are
// used only while everything they were made from is as it was: the same
// settings, and each configuration file and font folder with the time,
// size and identity it had; anything changed, the file is made again.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gdi/fonts.h"

namespace qoplat::gdi {

class FontChoiceMemory {
 public:
  // The file (host path) and what the choices depend on besides files
  // (the versions and settings in force), one line of text.
  FontChoiceMemory(std::string file, std::string settings);

  // The choice remembered under the key, when still valid.
  bool recall(const std::string& key, FaceChoice* choice);
  // Keeps a choice made now with the state of the paths it depends on
  // (files or folders, missing ones too) and writes the file anew.
  void remember(const std::string& key, const FaceChoice& choice, const std::vector<std::string>& watched);

 private:
  void load();
  bool save() const;

  std::string file_;
  std::string settings_;
  bool loaded_ = false;
  std::vector<std::pair<std::string, std::string>> watched_;  // path, state
  std::map<std::string, FaceChoice> choices_;
};

// What a font measures of its faces at one size, the same in every process
// that draws with the same files: kept in the user's file of measurements.
struct FontMeasures {
  static constexpr unsigned kWidths = 128;  // the advances of the first code points
  int em = 12;
  int ascent = 0;
  int descent = 0;
  int averageWidth = 0;
  int maxWidth = 0;
  bool fixed = false;
  int underline = 1;
  std::array<int, kWidths> widths{};

  // One line of numbers.
  std::string text() const;
  // False (and nothing to rely on) unless the text is one text() made.
  bool read(const std::string& text);
};

// Texts kept under keys (one line each) in a small file of the user's,
// read whole at the first use and written anew, whole, when something is
// kept. The key names everything a text depends on (the font files as they
// are on the disk among it), so nothing else invalidates it; a file that
// is not one the memory wrote under its heading counts as empty.
class FontKeyedMemory {
 public:
  // The file (host path), its first line, and the word each of its lines
  // starts with.
  FontKeyedMemory(std::string file, std::string heading, std::string tag, size_t most);

  bool recall(const std::string& key, std::string* text);
  // Keeps a text made now and writes the file anew.
  void remember(const std::string& key, const std::string& text);
  // Keeps several at once and writes the file once.
  void remember(const std::vector<std::pair<std::string, std::string>>& texts);

 private:
  void load();

  std::string file_;
  std::string heading_;
  std::string tag_;
  size_t most_;  // beyond this many keys, those of files long replaced are dropped all at once
  bool loaded_ = false;
  std::map<std::string, std::string> texts_;
};

// The measurements of fonts (their metrics and widths, one line of text
// each) made in earlier runs, in a small file of the user's beside the
// choices, so that a new process lays text out without opening faces it
// never draws with.
class FontMeasureMemory : public FontKeyedMemory {
 public:
  explicit FontMeasureMemory(std::string file);
};

// The glyphs fonts drew in earlier runs before their windows went up (one
// line of text for each font, glyphsText's), beside the measurements and
// under the same keys, so that a new process draws its first windows
// without loading the faces' files and hinting their glyphs.
class FontGlyphMemory : public FontKeyedMemory {
 public:
  explicit FontGlyphMemory(std::string file);
};

// The glyphs of a font as one line of text, and back: false (and nothing
// to rely on) unless the text is one glyphsText made.
std::string glyphsText(const std::vector<std::pair<unsigned int, const Glyph*>>& glyphs);
bool readGlyphs(std::string_view text, std::vector<std::pair<unsigned int, Glyph>>* glyphs);

// A path's state as the memory compares it: its modification time, size
// and inode, or "-" when it is missing.
std::string pathState(const std::string& path);

}  // namespace qoplat::gdi
