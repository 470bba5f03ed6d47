// Exercised by tests/platform/text_test.cpp.
#include "platform/gdi/fonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_MODULE_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "platform/files/private_folder.h"
#include "platform/gdi/font_choice_memory.h"
#include "platform/gdi/font_file_reading.h"
#include "platform/text/charcase.h"
#include "platform/text/cp949.h"
#include "platform/text/cp949_table.h"

namespace qoplat::gdi {
namespace {

// Windows face names (CP949) and the installed families that stand for them.
struct FaceMapEntry {
  const char* windows;
  const char* family;  // fontconfig family, UTF-8
};
const FaceMapEntry kFaceMap[] = {
    {"굴림", "Baekmuk Gulim"},  {"굴림체", "Baekmuk Gulim"}, {"돋움", "Baekmuk Dotum"},
    {"돋움체", "Baekmuk Dotum"}, {"바탕", "Baekmuk Batang"}, {"바탕체", "Baekmuk Batang"},
    {"궁서", "Baekmuk Headline"}, {"궁서체", "Baekmuk Headline"}, {"Gulim", "Baekmuk Gulim"},
    {"GulimChe", "Baekmuk Gulim"}, {"Dotum", "Baekmuk Dotum"}, {"DotumChe", "Baekmuk Dotum"},
    {"Batang", "Baekmuk Batang"}, {"BatangChe", "Baekmuk Batang"}, {"Gungsuh", "Baekmuk Headline"},
    {"System", "Baekmuk Gulim"}, {"MS Sans Serif", "Baekmuk Gulim"}, {"MS Shell Dlg", "Baekmuk Gulim"},
};
const char* const kFallbackFamily = "NanumGothic";
const char* const kDefaultWindowsFace = "굴림";

bool sameFace(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (asciiLower(static_cast<unsigned char>(*a)) != asciiLower(static_cast<unsigned char>(*b))) return false;
  return *a == *b;
}

FT_Library library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    FT_Init_FreeType(&l);
    return l;
  }();
  return lib;
}

// The version of the FreeType library loaded, which the fonts' memories
// depend on. Asked of a bare library object: setting the library up with
// its modules, which only drawing needs, is a good part of a start that
// draws from what is kept.
std::string freetypeVersion() {
  static const std::string version = [] {
    static FT_MemoryRec_ memory{
        nullptr, [](FT_Memory, long size) { return std::malloc(static_cast<size_t>(size)); },
        [](FT_Memory, void* block) { std::free(block); },
        [](FT_Memory, long, long size, void* block) { return std::realloc(block, static_cast<size_t>(size)); }};
    FT_Library bare = nullptr;
    FT_Int major = 0, minor = 0, patch = 0;
    if (FT_New_Library(&memory, &bare) == 0) {
      FT_Library_Version(bare, &major, &minor, &patch);
      FT_Done_Library(bare);
    }
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
  }();
  return version;
}

// fontconfig, set up once; its caches are handed back when the process ends.
void fontconfigReady() {
  static bool ready = [] {
    FcInit();
    std::atexit([] { FcFini(); });
    return true;
  }();
  (void)ready;
}

// What fontconfig's choices depend on besides files: its version and the
// settings that point it at other configurations or at the user's folders.
std::string fontconfigSettings() {
  // "bold=own": choices kept before faces fontconfig emboldens stopped
  // counting as bold are made again.
  std::string out = "fontconfig " + std::to_string(FcGetVersion()) + " bold=own";
  for (const char* name : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "HOME", "XDG_CONFIG_HOME",
                           "XDG_DATA_HOME"}) {
    const char* value = std::getenv(name);
    out += std::string(" ") + name + "=" + (value ? value : "");
  }
  return out;
}

// The paths whose change may change a choice: the configuration files read
// and their folders, the font folders, and the user's own places for both
// (watched while missing, as a font or setting put there later counts).
std::vector<std::string> fontconfigWatchedPaths() {
  std::vector<std::string> out;
  auto add = [&out](const std::string& path) {
    if (!path.empty() && std::find(out.begin(), out.end(), path) == out.end()) out.push_back(path);
  };
  auto addList = [&](FcStrList* list, bool withFolder) {
    if (!list) return;
    while (FcChar8* item = FcStrListNext(list)) {
      std::string path = reinterpret_cast<const char*>(item);
      add(path);
      if (withFolder && path.rfind('/') != std::string::npos && path.rfind('/') > 0)
        add(path.substr(0, path.rfind('/')));
    }
    FcStrListDone(list);
  };
  addList(FcConfigGetConfigFiles(nullptr), true);
  addList(FcConfigGetConfigDirs(nullptr), false);
  addList(FcConfigGetFontDirs(nullptr), false);
  const char* home = std::getenv("HOME");
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const char* data = std::getenv("XDG_DATA_HOME");
  std::string homePath = home ? home : "";
  std::string configPath = config && *config ? std::string(config) : (home ? homePath + "/.config" : "");
  std::string dataPath = data && *data ? std::string(data) : (home ? homePath + "/.local/share" : "");
  if (!configPath.empty()) add(configPath + "/fontconfig");
  if (!dataPath.empty()) add(dataPath + "/fonts");
  if (home) {
    add(homePath + "/.fonts");
    add(homePath + "/.fonts.conf");
    add(homePath + "/.fonts.conf.d");
  }
  return out;
}

// A file of the fonts' memories in the user's cache folder (looked for
// once a process); "" when the user has none.
std::string fontCacheFile(const char* name) {
  static const std::string folder = qoplat::privateCacheFolder();
  return folder.empty() ? std::string() : folder + name;
}

// The choices of earlier runs, in the user's cache folder.
FontChoiceMemory& rememberedChoices() {
  static FontChoiceMemory memory(fontChoiceFile(), fontconfigSettings());
  return memory;
}

// The measurements of earlier runs, beside the choices.
FontMeasureMemory& rememberedMeasures() {
  static FontMeasureMemory memory(fontCacheFile("font-measures"));
  return memory;
}

// The glyphs of earlier runs, beside the measurements.
FontGlyphMemory& rememberedGlyphs() {
  static FontGlyphMemory memory(fontCacheFile("font-glyphs"));
  return memory;
}

// A font that drew glyphs of its own (not recalled) since the glyphs were
// last kept. The list outlives the fonts the process keeps to its end.
class GlyphKeeping {
 public:
  virtual ~GlyphKeeping() = default;
  // The font's key and its glyphs as one line of text.
  virtual std::pair<std::string, std::string> glyphsToKeep() = 0;
};
std::vector<GlyphKeeping*>& fontsWithNewGlyphs() {
  static auto* fonts = new std::vector<GlyphKeeping*>;
  return *fonts;
}

// fontconfig's best file for a family; empty when that family is not installed.
FaceChoice askFontconfig(const std::string& family, bool bold, bool italic, bool exact) {
  FaceChoice c;
  fontconfigReady();
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* found = FcFontMatch(nullptr, pattern, &result);
  if (found) {
    FcChar8* file = nullptr;
    FcChar8* foundFamily = nullptr;
    int index = 0, weight = 0, slant = 0;
    bool familyOk = true;
    if (exact) {
      familyOk = false;
      for (int i = 0; FcPatternGetString(found, FC_FAMILY, i, &foundFamily) == FcResultMatch; ++i)
        if (sameFace(reinterpret_cast<const char*>(foundFamily), family.c_str())) familyOk = true;
    }
    if (familyOk && FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) {
      c.file = reinterpret_cast<const char*>(file);
      FcPatternGetInteger(found, FC_INDEX, 0, &index);
      FcPatternGetInteger(found, FC_WEIGHT, 0, &weight);
      FcPatternGetInteger(found, FC_SLANT, 0, &slant);
      c.index = index;
      // A face with no bold of its own comes back with the weight asked
      // for and fontconfig's advice to embolden it: it is drawn emboldened,
      // not taken for a bold face.
      FcBool embolden = FcFalse;
      FcPatternGetBool(found, FC_EMBOLDEN, 0, &embolden);
      c.bold = weight >= FC_WEIGHT_DEMIBOLD && !embolden;
      c.italic = slant != FC_SLANT_ROMAN;
    }
    FcPatternDestroy(found);
  }
  FcPatternDestroy(pattern);
  return c;
}

// The best file for a family, as an earlier run chose it or fontconfig now.
FaceChoice match(const std::string& family, bool bold, bool italic, bool exact) {
  std::string key = family + "|" + (bold ? "b" : "") + (italic ? "i" : "") + (exact ? "=" : "");
  FaceChoice c;
  if (rememberedChoices().recall(key, &c)) return c;
  c = askFontconfig(family, bold, italic, exact);
  rememberedChoices().remember(key, c, fontconfigWatchedPaths());
  return c;
}

// Font files opened once for the process, by file and face index: every
// font drawn from the same file shares its face and keeps a size of its own
// on it, so a second size or weight of a face already in use neither reads
// the file's tables again nor maps it anew (a Korean face is megabytes).
// Kept to the end of the process; a file that does not open is not tried
// again. The file is read as glyphs are asked for, not mapped.
FT_Face sharedFace(const FaceChoice& c) {
  static auto* faces = new std::map<std::pair<std::string, int>, FT_Face>;
  auto key = std::make_pair(c.file, c.index);
  auto it = faces->find(key);
  if (it != faces->end()) return it->second;
  FT_Face f = openFaceByReading(library(), c.file, c.index);
  faces->emplace(key, f);
  return f;
}

class FreeTypeFont : public FontInstance, GlyphKeeping {
 public:
  FreeTypeFont(const LOGFONTA& lf, int pixels) : logFont_(lf), pixels_(pixels) {
    face_ = lf.lfFaceName[0] ? lf.lfFaceName : kDefaultWindowsFace;
    bool bold = lf.lfWeight >= FW_SEMIBOLD;
    bool italic = lf.lfItalic;
    mainChoice_ = chooseFace(face_.c_str(), bold, italic);
    fallbackChoice_ = match(kFallbackFamily, bold, italic, false);
    slant_ = italic && !mainChoice_.italic;
    emboldenMain_ = bold && !mainChoice_.bold;
    emboldenFallback_ = bold && !fallbackChoice_.bold;
    // Measured once on a machine: a font only laid out, or drawn only in
    // characters of its own face, never opens the fallback face, and one
    // never drawn opens no face at all.
    key_ = measuresKey();
    std::string remembered;
    if (!rememberedMeasures().recall(key_, &remembered) || !measures_.read(remembered)) {
      measure();
      rememberedMeasures().remember(key_, measures_.text());
    }
    em_ = measures_.em;
    fillMetrics(italic);
  }
  ~FreeTypeFont() override {
    std::vector<GlyphKeeping*>& keeping = fontsWithNewGlyphs();
    keeping.erase(std::remove(keeping.begin(), keeping.end(), static_cast<GlyphKeeping*>(this)), keeping.end());
    if (fallbackSize_ && fallbackSize_ != faceSize_) FT_Done_Size(fallbackSize_);
    if (faceSize_) FT_Done_Size(faceSize_);
  }

  const Glyph& glyph(unsigned int cp) override {
    // Most text drawn is ASCII: its glyphs are found without hashing. The
    // map's elements stay where they are as it grows.
    if (cp < kDirectGlyphs && direct_[cp]) return *direct_[cp];
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return it->second;
    if (!glyphsRecalled_) {
      recallGlyphs();
      it = glyphs_.find(cp);
      if (it != glyphs_.end()) return it->second;
    }
    openFaces();
    Glyph g;
    FT_Face use = face;
    FT_Size size = faceSize_;
    bool embolden = emboldenMain_;
    FT_UInt index = face ? FT_Get_Char_Index(face, cp) : 0;
    if (!index && fallbackFace() && fallback != face) {
      FT_UInt fi = FT_Get_Char_Index(fallback, cp);
      if (fi) {
        use = fallback;
        size = fallbackSize_;
        index = fi;
        embolden = emboldenFallback_;
      }
    }
    if (use) render(use, size, index, embolden, &g);
    if (!hasNewGlyphs_ && glyphs_.size() < kMostKeptGlyphs) {
      hasNewGlyphs_ = true;
      fontsWithNewGlyphs().push_back(this);
    }
    return keep(cp, std::move(g));
  }

  std::pair<std::string, std::string> glyphsToKeep() override {
    hasNewGlyphs_ = false;
    std::vector<std::pair<unsigned int, const Glyph*>> all;
    all.reserve(glyphs_.size());
    for (const auto& [cp, g] : glyphs_) all.emplace_back(cp, &g);
    std::sort(all.begin(), all.end());
    if (all.size() > kMostKeptGlyphs) all.resize(kMostKeptGlyphs);
    return {key_, glyphsText(all)};
  }

  int advance(unsigned int cp) override {
    if (cp < FontMeasures::kWidths) return measures_.widths[cp];
    return glyph(cp).advance;
  }

  // Remembered for every character: a printed page asks for each of its characters.
  GlyphOutline outline(unsigned int cp) override {
    auto found = outlines_.find(cp);
    if (found != outlines_.end()) return found->second;
    openFaces();
    GlyphOutline o{mainChoice_.file, mainChoice_.index, face ? FT_Get_Char_Index(face, cp) : 0, emboldenMain_, slant_};
    if (!o.index && fallbackFace() && fallback != face) {
      if (FT_UInt fi = FT_Get_Char_Index(fallback, cp)) {
        o = GlyphOutline{fallbackChoice_.file, fallbackChoice_.index, fi, emboldenFallback_, slant_};
      }
    }
    return outlines_.emplace(cp, o).first->second;
  }

  // The em size in pixels: a negative height is the character height; a
  // positive one is the cell height (ascent plus descent).
  int emPixels() const override { return em_; }

  FT_Face face = nullptr;
  FT_Face fallback = nullptr;

 private:
  // Everything the measures depend on: the library, the files chosen (as
  // they are now on the disk) and how the font uses them.
  std::string measuresKey() const {
    auto file = [](const FaceChoice& c) { return c.file + "#" + std::to_string(c.index) + "@" + pathState(c.file); };
    return "freetype " + freetypeVersion() + "|" + file(mainChoice_) + "|" + file(fallbackChoice_) + "|" + std::to_string(pixels_) +
           (logFont_.lfHeight > 0 ? "c" : "e") + (emboldenMain_ ? "b" : "") + (emboldenFallback_ ? "B" : "") +
           (slant_ ? "s" : "");
  }

  const Glyph& keep(unsigned int cp, Glyph&& g) {
    const Glyph& made = glyphs_.emplace(cp, std::move(g)).first->second;
    if (cp < kDirectGlyphs) direct_[cp] = &made;
    return made;
  }

  // The glyphs an earlier run drew with the same files at the same size,
  // taken at the first glyph not drawn yet: the faces are opened only for
  // one they did not draw. Those drawn since stay.
  void recallGlyphs() {
    glyphsRecalled_ = true;
    std::string text;
    std::vector<std::pair<unsigned int, Glyph>> recalled;
    if (!rememberedGlyphs().recall(key_, &text) || !readGlyphs(text, &recalled)) return;
    for (auto& [cp, g] : recalled)
      if (!glyphs_.count(cp)) keep(cp, std::move(g));
  }

  // The main face (or the fallback face standing in for a missing one) at
  // the font's size, opened at the first call.
  void openFaces() {
    if (facesOpened_) return;
    facesOpened_ = true;
    face = open(mainChoice_, &faceSize_);
    if (!face) {
      mainChoice_ = fallbackChoice_;
      face = fallbackFace();
      faceSize_ = fallbackSize_;
    }
  }

  // The fallback face at the font's size, opened at the first call.
  FT_Face fallbackFace() {
    if (!fallbackTried_) {
      fallbackTried_ = true;
      fallback = open(fallbackChoice_, &fallbackSize_);
      if (fallback == face) fallbackSize_ = faceSize_;
    }
    return fallback;
  }

  // The shared face of a choice with a size of this font's own on it.
  FT_Face open(const FaceChoice& c, FT_Size* size) {
    if (c.file.empty()) return nullptr;
    FT_Face f = sharedFace(c);
    if (!f) return nullptr;
    if (f == face && faceSize_) {
      *size = faceSize_;
      return f;
    }
    if (FT_New_Size(f, size)) return nullptr;
    select(f, *size);
    FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(emPixels()));
    return f;
  }

  // Makes the face draw at this font's size and slant (other fonts share it).
  void select(FT_Face f, FT_Size size) {
    FT_Activate_Size(size);
    FT_Matrix shear{0x10000, 0x3800, 0, 0x10000};
    FT_Set_Transform(f, slant_ ? &shear : nullptr, nullptr);
  }

  // Measures the faces: the em size the height asks for, the cell and the
  // widths (a Hangul syllable is the widest character).
  void measure() {
    openFaces();
    em_ = pixels_;
    FT_Face f = face;
    TT_OS2* os2 = f ? static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2)) : nullptr;
    double upem = f && f->units_per_EM ? f->units_per_EM : 1000;
    double asc = os2 && os2->usWinAscent ? os2->usWinAscent : (f ? f->ascender : 800);
    double desc = os2 && os2->usWinDescent ? os2->usWinDescent : (f ? -f->descender : 200);
    if (logFont_.lfHeight > 0) em_ = std::max(1, static_cast<int>(std::lround(pixels_ * upem / (asc + desc))));
    if (face) {
      select(face, faceSize_);
      FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(em_));
    }
    if (fallback && fallbackSize_ != faceSize_) {
      select(fallback, fallbackSize_);
      FT_Set_Pixel_Sizes(fallback, 0, static_cast<FT_UInt>(em_));
    }
    FontMeasures& m = measures_;
    m.em = em_;
    m.ascent = static_cast<int>(std::lround(asc * em_ / upem));
    m.descent = static_cast<int>(std::lround(desc * em_ / upem));
    m.averageWidth = glyph('x').advance;
    m.maxWidth = std::max(glyph(0xAC00).advance, glyph('W').advance);
    m.fixed = f && FT_IS_FIXED_WIDTH(f);
    m.underline = underlinePos_;
    if (f && f->underline_position)
      m.underline = std::max(1, static_cast<int>(std::lround(-f->underline_position * em_ / upem)));
    for (unsigned cp = 0; cp < FontMeasures::kWidths; ++cp) m.widths[cp] = glyph(cp).advance;
  }

  void fillMetrics(bool italic) {
    TEXTMETRICA& m = metrics_;
    m.tmAscent = measures_.ascent;
    m.tmDescent = measures_.descent;
    m.tmHeight = m.tmAscent + m.tmDescent;
    m.tmInternalLeading = std::max<LONG>(0, m.tmHeight - em_);
    m.tmExternalLeading = 0;
    m.tmAveCharWidth = measures_.averageWidth;
    m.tmMaxCharWidth = measures_.maxWidth;
    m.tmWeight = logFont_.lfWeight ? logFont_.lfWeight : FW_NORMAL;
    m.tmOverhang = 0;
    m.tmDigitizedAspectX = m.tmDigitizedAspectY = 96;
    m.tmFirstChar = 0x20;
    m.tmLastChar = 0xFF;
    m.tmDefaultChar = 0x1F;
    m.tmBreakChar = 0x20;
    m.tmItalic = italic ? 1 : 0;
    m.tmUnderlined = logFont_.lfUnderline ? 1 : 0;
    m.tmStruckOut = logFont_.lfStrikeOut ? 1 : 0;
    bool fixed = measures_.fixed;
    bool che = face_.size() >= 3 && face_.compare(face_.size() - 3, 3, "체") == 0;
    // TMPF_FIXED_PITCH set means a variable pitch, as Windows has it.
    m.tmPitchAndFamily = static_cast<BYTE>(((fixed || che) ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE |
                                           ((fixed || che) ? FF_MODERN : FF_SWISS));
    m.tmCharSet = logFont_.lfCharSet == ANSI_CHARSET ? ANSI_CHARSET : HANGUL_CHARSET;
    underlinePos_ = measures_.underline;
    thickness_ = std::max(1, em_ / 14);
  }

  // What it draws is kept between runs (FontGlyphMemory): a change here
  // changes that file's heading, so that glyphs drawn before are drawn anew.
  void render(FT_Face f, FT_Size size, FT_UInt index, bool embolden, Glyph* g) {
    select(f, size);
    if (FT_Load_Glyph(f, index, FT_LOAD_TARGET_MONO)) return;
    FT_GlyphSlot slot = f->glyph;
    if (embolden && slot->format == FT_GLYPH_FORMAT_OUTLINE) FT_Outline_Embolden(&slot->outline, 64);
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO)) return;
    FT_Bitmap* bm = &slot->bitmap;
    FT_Bitmap boldened;
    FT_Bitmap_Init(&boldened);
    if (embolden && slot->format == FT_GLYPH_FORMAT_BITMAP) {
      FT_Bitmap_Copy(library(), bm, &boldened);
      FT_Bitmap_Embolden(library(), &boldened, 64, 0);
      bm = &boldened;
    }
    g->advance = static_cast<int>((slot->advance.x + 32) >> 6) + (embolden ? 1 : 0);
    g->left = slot->bitmap_left;
    g->top = slot->bitmap_top;
    g->width = static_cast<int>(bm->width);
    g->rows = static_cast<int>(bm->rows);
    g->pixels.assign(static_cast<size_t>(g->width) * g->rows, 0);
    for (int y = 0; y < g->rows; ++y) {
      const unsigned char* row = bm->buffer + static_cast<ptrdiff_t>(y) * bm->pitch;
      for (int x = 0; x < g->width; ++x) {
        bool ink = bm->pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1)
                                                         : (bm->pixel_mode == FT_PIXEL_MODE_GRAY ? row[x] >= 128 : false);
        g->pixels[static_cast<size_t>(y) * g->width + x] = ink ? 1 : 0;
      }
    }
    FT_Bitmap_Done(library(), &boldened);
  }

  LOGFONTA logFont_;
  FontMeasures measures_;
  FaceChoice mainChoice_;
  FaceChoice fallbackChoice_;
  int pixels_;
  int em_ = 12;
  bool emboldenMain_ = false;
  bool emboldenFallback_ = false;
  bool slant_ = false;
  bool fallbackTried_ = false;
  bool facesOpened_ = false;
  bool glyphsRecalled_ = false;
  bool hasNewGlyphs_ = false;
  // More than a start draws; a font that draws more keeps its first ones.
  static constexpr size_t kMostKeptGlyphs = 512;
  std::string key_;
  FT_Size faceSize_ = nullptr;
  FT_Size fallbackSize_ = nullptr;
  std::unordered_map<unsigned int, Glyph> glyphs_;
  static constexpr unsigned int kDirectGlyphs = 128;
  std::array<const Glyph*, kDirectGlyphs> direct_{};
  std::unordered_map<unsigned int, GlyphOutline> outlines_;
};

}  // namespace

unsigned int decodeCp949(const unsigned char* text, int remaining, int* bytes) {
  unsigned char c = text[0];
  if (c >= 0x81 && c <= 0xFE && remaining >= 2 && text[1] >= 0x41 && text[1] <= 0xFE) {
    *bytes = 2;
    unsigned int cp = kCp949Codes[c - 0x81][text[1] - 0x41];
    return cp ? cp : '?';
  }
  *bytes = 1;
  return c < 0x80 ? c : '?';
}

const std::string& fontChoiceFile() {
  static const std::string file = fontCacheFile("font-choices");
  return file;
}

FaceChoice chooseFace(const char* windowsFace, bool bold, bool italic) {
  const char* face = windowsFace && *windowsFace ? windowsFace : kDefaultWindowsFace;
  for (const FaceMapEntry& e : kFaceMap)
    if (sameFace(face, e.windows)) {
      FaceChoice c = match(e.family, bold, italic, true);
      if (!c.file.empty()) return c;
      return match(kFallbackFamily, bold, italic, false);
    }
  // An installed family asked for by its own name is used as it is.
  FaceChoice c = match(cp949ToUtf8(face), bold, italic, true);
  if (!c.file.empty()) return c;
  return match(kFallbackFamily, bold, italic, false);
}

namespace {

// One installed font file as Windows would list it: under its legacy family
// name (the last English family name fontconfig gives) and style name.
struct InstalledFont {
  std::string family;  // UTF-8
  std::string style;
  std::string fullName;
  int weight = FW_NORMAL;
  bool italic = false;
};

// The last value of a fontconfig name list in English (or the last at all).
std::string lastEnglish(FcPattern* p, const char* object, const char* langObject) {
  std::string best, english;
  FcChar8* value = nullptr;
  for (int i = 0; FcPatternGetString(p, object, i, &value) == FcResultMatch; ++i) {
    best = reinterpret_cast<const char*>(value);
    FcChar8* lang = nullptr;
    if (FcPatternGetString(p, langObject, i, &lang) == FcResultMatch &&
        std::strncmp(reinterpret_cast<const char*>(lang), "en", 2) == 0)
      english = best;
  }
  return english.empty() ? best : english;
}

const std::vector<InstalledFont>& installedFonts() {
  static const std::vector<InstalledFont> fonts = [] {
    std::vector<InstalledFont> out;
    fontconfigReady();
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcObjectSet* set = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_STYLE, FC_STYLELANG, FC_FULLNAME,
                                        FC_FULLNAMELANG, FC_WEIGHT, FC_SLANT, nullptr);
    FcFontSet* list = FcFontList(nullptr, pattern, set);
    for (int i = 0; list && i < list->nfont; ++i) {
      FcPattern* p = list->fonts[i];
      InstalledFont f;
      f.family = lastEnglish(p, FC_FAMILY, FC_FAMILYLANG);
      f.style = lastEnglish(p, FC_STYLE, FC_STYLELANG);
      f.fullName = lastEnglish(p, FC_FULLNAME, FC_FULLNAMELANG);
      int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
      FcPatternGetInteger(p, FC_WEIGHT, 0, &weight);
      FcPatternGetInteger(p, FC_SLANT, 0, &slant);
      f.weight = std::clamp(FcWeightToOpenType(weight), 1, 1000);
      f.italic = slant != FC_SLANT_ROMAN;
      if (!f.family.empty()) out.push_back(std::move(f));
    }
    if (list) FcFontSetDestroy(list);
    FcObjectSetDestroy(set);
    FcPatternDestroy(pattern);
    return out;
  }();
  return fonts;
}

// The installed family (UTF-8) behind a Windows name: the face map's, or the
// name itself.
std::string installedFamilyOf(const char* windowsName, bool* mapped) {
  for (const FaceMapEntry& e : kFaceMap)
    if (sameFace(windowsName, e.windows)) {
      *mapped = true;
      return e.family;
    }
  *mapped = false;
  return cp949ToUtf8(windowsName);
}

}  // namespace

std::vector<std::string> fontFamilies() {
  std::vector<std::string> names;
  auto add = [&](const std::string& n) {
    for (const std::string& have : names)
      if (sameFace(have.c_str(), n.c_str())) return;
    names.push_back(n);
  };
  for (const FaceMapEntry& e : kFaceMap) {
    if (static_cast<unsigned char>(e.windows[0]) < 0x80) continue;  // the Korean names stand for the map
    if (!match(e.family, false, false, true).file.empty()) add(e.windows);
  }
  std::vector<std::string> installed;
  for (const InstalledFont& f : installedFonts()) installed.push_back(utf8ToCp949(f.family));
  std::sort(installed.begin(), installed.end());
  for (const std::string& n : installed) add(n);
  return names;
}

std::vector<FontStyle> familyStyles(const char* family) {
  bool mapped = false;
  std::string wanted = installedFamilyOf(family, &mapped);
  std::vector<FontStyle> styles;
  for (const InstalledFont& f : installedFonts()) {
    if (!sameFace(f.family.c_str(), wanted.c_str())) continue;
    bool known = false;
    for (const FontStyle& have : styles) known |= have.weight == f.weight && have.italic == f.italic;
    if (known) continue;
    FontStyle s;
    s.style = utf8ToCp949(f.style);
    s.weight = f.weight;
    s.italic = f.italic;
    bool regular = sameFace(f.style.c_str(), "Regular");
    // A mapped name is the family's Windows name; an installed one keeps the file's full name.
    if (mapped || f.fullName.empty()) s.fullName = std::string(family) + (regular ? "" : " " + s.style);
    else s.fullName = utf8ToCp949(f.fullName);
    styles.push_back(std::move(s));
  }
  std::sort(styles.begin(), styles.end(), [](const FontStyle& a, const FontStyle& b) {
    return a.italic != b.italic ? !a.italic : a.weight < b.weight;
  });
  return styles;
}

bool sameFaceName(const char* a, const char* b) { return sameFace(a, b); }

void keepGlyphsDrawnSoFar() {
  std::vector<GlyphKeeping*>& fonts = fontsWithNewGlyphs();
  if (fonts.empty()) return;
  std::vector<std::pair<std::string, std::string>> lines;
  for (GlyphKeeping* font : fonts) lines.push_back(font->glyphsToKeep());
  fonts.clear();
  rememberedGlyphs().remember(lines);
}

std::unique_ptr<FontInstance> makeFont(const LOGFONTA& lf, int devicePixelHeight) {
  return std::make_unique<FreeTypeFont>(lf, devicePixelHeight);
}

FontInstance* realizeFont(const LOGFONTA& lf, int devicePixelHeight) {
  using Key = std::tuple<std::string, int, int, int, int, int, int>;
  static std::map<Key, std::unique_ptr<FontInstance>> cache;
  // Texts drawn one after another mostly ask for the same font: the same
  // LOGFONT at the same height needs no key made.
  static LOGFONTA lastAsked{};
  static int lastHeight = 0;
  static FontInstance* last = nullptr;
  if (last && devicePixelHeight == lastHeight && std::memcmp(&lf, &lastAsked, sizeof lf) == 0) return last;
  std::string face(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
  for (char& c : face) c = static_cast<char>(asciiLower(static_cast<unsigned char>(c)));
  Key key{face, devicePixelHeight, lf.lfHeight > 0 ? 1 : 0, lf.lfWeight >= FW_SEMIBOLD ? 1 : 0, lf.lfItalic ? 1 : 0,
          lf.lfUnderline ? 1 : 0, lf.lfStrikeOut ? 1 : 0};
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.emplace(key, makeFont(lf, devicePixelHeight)).first;
  lastAsked = lf;
  lastHeight = devicePixelHeight;
  last = it->second.get();
  return last;
}

}  // namespace qoplat::gdi
