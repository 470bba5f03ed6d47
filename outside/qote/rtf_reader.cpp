// Exercised by tests/qote/rtf_test.cpp.
#include <algorithm>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "outside/qote/rtf.h"
#include "platform/text/cp949.h"

namespace qote {
namespace {

// Groups nested deeper than this are read as skipped text: no writer needs
// them, and the state stack stays small whatever the input.
constexpr size_t kMaxDepth = 200;
// Digits stop being added once the value reaches this bound. The largest int64_t sum is then just
// under ten times it, and after the final min both signs fit an int32_t.
constexpr int32_t kMaxParam = 1 << 30;
constexpr int kRtfDefaultHalfPoints = 24;

// Windows-1252 between 0x80 and 0x9F; the rest of the page is Latin-1.
constexpr uint16_t kCp1252High[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                      0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

void appendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

enum class Dest : uint8_t { kText, kSkip, kFontTable, kColorTable, kPicture, kUnicodeAlternative };

struct GroupState {
  Dest dest = Dest::kText;
  CharStyle chr;
  ParaFormat para;
  int ucSkip = 1;
};

// One \pict group while it is being read. pendingNibble holds the first hex digit of a byte until
// the second arrives, and -1 means none is waiting.
struct PictureState {
  Picture picture;
  bool known = false;
  int32_t width = 0, height = 0, goalWidth = 0, goalHeight = 0, scaleX = 100, scaleY = 100;
  int pendingNibble = -1;
};

class RtfReader {
 public:
  RtfReader(std::string_view in, RichDocument& doc) : in_(in), doc_(doc) {}

  void run() {
    doc_.clear();
    // Style 0 gets RTF's own default size, 24 half points or 12 pt, the same size \plain goes back
    // to.
    doc_.styles[0].halfPoints = kRtfDefaultHalfPoints;
    state_.chr = doc_.styles[0];
    while (at_ < in_.size()) {
      char c = in_[at_++];
      if (c == '{') {
        openGroup();
      } else if (c == '}') {
        closeGroup();
        // What follows the brace that closes the outermost group is not read. seenTop_ keeps a
        // stray '}' ahead of any group from ending the loop.
        if (stack_.empty() && overflow_ == 0 && seenTop_) break;  // the document's own group ended
      } else if (c == '\\') {
        controlWord();
      } else if (c == '\r' || c == '\n') {
        // Raw line ends only lay out the RTF source. Paragraphs come from \par, \sect or a
        // backslash before the line end.
        continue;
      } else {
        character(static_cast<unsigned char>(c));
      }
    }
    // Input cut off before its closing braces still leaves pending text or a half-read picture,
    // and both are stored here.
    flush();
    finishPicture();
  }

 private:
  // ----- groups
  void openGroup() {
    // Text read so far belongs to the enclosing group, so it is written out before the new group
    // can change the style.
    flush();
    // Past the limit, groups are counted and not pushed. Once counting starts, each '{' raises the
    // count, so the same number of '}' must lower it before the stack is popped again.
    if (stack_.size() >= kMaxDepth || overflow_ > 0) {
      ++overflow_;
      return;
    }
    seenTop_ = true;
    stack_.push_back(state_);
    firstInGroup_ = true;
  }

  void closeGroup() {
    flush();
    if (overflow_ > 0) {
      --overflow_;
      return;
    }
    if (stack_.empty()) return;
    // The final format is still in state_ here. It has to be used before the pop below replaces
    // it.
    if (stack_.size() == 1) endDocument();
    // Groups nested inside a picture inherit its destination, so the picture is complete only when
    // the parent group has another one. This runs before the pop because finishPicture() takes the
    // surrounding style from stack_.back().
    if (state_.dest == Dest::kPicture && stack_.back().dest != Dest::kPicture) finishPicture();
    bool fontTable = state_.dest == Dest::kFontTable;
    if (fontTable) endFontEntry();
    state_ = stack_.back();
    stack_.pop_back();
    // \deff usually comes before the font table, when its number can't be resolved yet. On leaving
    // the table, the restored outer style gets the font that number now maps to.
    if (fontTable && state_.dest != Dest::kFontTable) state_.chr.font = fontFor(defaultFont_);
    // The restored style may differ from the one currentStyle_ stands for, so the next text must
    // look it up again.
    styleDirty_ = true;
    skipLeft_ = 0;
  }

  // The last paragraph takes the format in force at the end; a final \par
  // ends the last paragraph rather than starting an empty one.
  void endDocument() {
    std::vector<Paragraph>& paras = doc_.paragraphs;
    // With "abc\par}" the \par has opened an empty second paragraph, which is dropped here. A last
    // paragraph that holds text takes the closing format instead.
    if (paras.size() > 1 && paras.back().text.empty() && endedByPar_) paras.pop_back();
    else if (!paras.back().text.empty() || paras.size() == 1) paras.back().format = state_.para;
  }

  // The font table, colour table and picture destinations are not counted as skipped, since their
  // content is used. Callers that want body text also test for kText.
  bool skipping() const { return overflow_ > 0 || state_.dest == Dest::kSkip || state_.dest == Dest::kUnicodeAlternative; }

  // ----- control words
  void controlWord() {
    if (at_ >= in_.size()) return;
    char c = in_[at_];
    if (!isalpha(static_cast<unsigned char>(c))) {
      ++at_;
      controlSymbol(c);
      return;
    }
    size_t start = at_;
    while (at_ < in_.size() && isalpha(static_cast<unsigned char>(in_[at_]))) ++at_;
    // The cut to 32 letters can't create a false match, because the words compared below are all
    // shorter than that.
    std::string_view word = in_.substr(start, std::min<size_t>(at_ - start, 32));
    bool hasParam = false;
    bool negative = false;
    int64_t param = 0;
    // A '-' is a sign only when a digit follows. Otherwise it stays in the input and is read as
    // text.
    if (at_ < in_.size() && in_[at_] == '-' && at_ + 1 < in_.size() && isdigit(static_cast<unsigned char>(in_[at_ + 1]))) {
      negative = true;
      ++at_;
    }
    while (at_ < in_.size() && isdigit(static_cast<unsigned char>(in_[at_]))) {
      hasParam = true;
      if (param < kMaxParam) param = param * 10 + (in_[at_] - '0');
      ++at_;
    }
    // One space after a control word ends the word and is swallowed. A second space would be text.
    if (at_ < in_.size() && in_[at_] == ' ') ++at_;
    param = std::min<int64_t>(param, kMaxParam);
    int32_t value = static_cast<int32_t>(negative ? -param : param);
    bool first = firstInGroup_;
    firstInGroup_ = false;
    if (overflow_ > 0) return;
    // \bin comes before the skip count and the destination checks, so its raw bytes are stepped
    // over in skipped destinations too. Braces or backslashes among them would otherwise be read
    // as RTF.
    if (word == "bin") {
      binary(hasParam ? std::max(0, value) : 0);
      return;
    }
    if (skipLeft_ > 0 && state_.dest != Dest::kPicture) {
      --skipLeft_;
      return;
    }
    keyword(word, hasParam, value, first);
  }

  void controlSymbol(char c) {
    bool first = firstInGroup_;
    firstInGroup_ = false;
    if (c == '*') {
      // The destination word after \* still counts as the group's first.
      if (first) starred_ = true;
      firstInGroup_ = first;
      return;
    }
    if (c == '\'') {
      // Both digits must be hex before either is consumed. Otherwise just the \' is dropped and
      // what follows is read as ordinary input.
      int high = at_ < in_.size() ? hexValue(in_[at_]) : -1;
      int low = at_ + 1 < in_.size() ? hexValue(in_[at_ + 1]) : -1;
      if (high < 0 || low < 0) return;
      at_ += 2;
      if (consumeSkip()) return;
      // The bytes of \'b0\'a1 arrive one at a time, as 11 * 16 + 0 = 176 and 10 * 16 + 1 = 161. In
      // a Korean font they wait in pendingBytes_ and are paired there.
      byteCharacter(static_cast<unsigned char>(high * 16 + low));
      return;
    }
    if (consumeSkip()) return;
    switch (c) {
      case '\\':
      case '{':
      case '}':
        character(static_cast<unsigned char>(c));
        break;
      case '~':
        character(' ');
        break;
      case '_':
        character('-');
        break;
      case '\r':
      case '\n':
        // A backslash right before a line end means the same as \par.
        if (!skipping() && state_.dest == Dest::kText) paragraphEnd();
        break;
      case '\t':
        special(kTabChar);
        break;
      default:
        break;  // \- optional hyphen, \: index entry and the like carry no text
    }
  }

  bool consumeSkip() {
    if (skipLeft_ > 0 && state_.dest != Dest::kPicture) {
      --skipLeft_;
      return true;
    }
    return false;
  }

  static int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // The order of the stages matters: destination words come first, then unknown starred words,
  // then words private to the current table or picture, and last body text and formatting. An \f
  // inside the font table therefore starts an entry and does not change the text's font.
  void keyword(std::string_view w, bool hasParam, int32_t v, bool first) {
    bool starred = starred_;
    starred_ = false;
    CharStyle& chr = state_.chr;
    ParaFormat& para = state_.para;
    // Toggle words are on without a number: \b and \b1 switch bold on, \b0 switches it off.
    auto on = [&] { return !hasParam || v != 0; };
    // Destinations.
    if (w == "fonttbl") return setDest(Dest::kFontTable);
    if (w == "colortbl") {
      colors_.clear();
      colorHas_ = false;
      return setDest(Dest::kColorTable);
    }
    if (w == "pict") {
      // Text before the picture is stored first so it stays ahead of the picture in the paragraph.
      // A picture still held from before is finished before its state is reset.
      flush();
      finishPicture();
      picture_ = PictureState();
      return setDest(Dest::kPicture);
    }
    if (w == "upr") return setDest(Dest::kUnicodeAlternative);  // its \ud part is read instead
    if (w == "ud") return setDest(Dest::kText);
    if (w == "stylesheet" || w == "info" || w == "header" || w == "footer" || w == "headerl" || w == "headerr" ||
        w == "headerf" || w == "footerl" || w == "footerr" || w == "footerf" || w == "footnote" || w == "fldinst" ||
        w == "object" || w == "nonshppict" || w == "listtable" || w == "listoverridetable" || w == "rsidtbl" ||
        w == "generator" || w == "themedata" || w == "colorschememapping" || w == "latentstyles" ||
        w == "datastore" || w == "xmlnstbl" || w == "mmathPr" || w == "pgdsctbl" || w == "filetbl" ||
        w == "revtbl" || w == "annotation" || w == "atnid" || w == "atnauthor" || w == "bkmkstart" ||
        w == "bkmkend" || w == "pntext" || w == "pntxta" || w == "pntxtb" || w == "comment" || w == "title" ||
        w == "author" || w == "operator" || w == "keywords" || w == "subject" || w == "doccomm" || w == "company")
      return setDest(Dest::kSkip);
    // \* marks a destination that a reader may ignore when it doesn't know the word, so the group
    // is skipped. \shppict is let through because its group holds the picture to read.
    if (starred && first && w != "shppict" && w != "ud") return setDest(Dest::kSkip);

    switch (state_.dest) {
      case Dest::kFontTable:
        return fontKeyword(w, v);
      case Dest::kColorTable:
        // Each component replaces its own byte, red lowest as in a COLORREF:
        // \red255\green128\blue0 gives 0x0080FF. colorHas_ tells an entry given as black from an
        // empty one.
        if (w == "red") color_ = (color_ & 0xFFFF00) | (static_cast<uint32_t>(v) & 0xFF), colorHas_ = true;
        else if (w == "green") color_ = (color_ & 0xFF00FF) | ((static_cast<uint32_t>(v) & 0xFF) << 8), colorHas_ = true;
        else if (w == "blue") color_ = (color_ & 0x00FFFF) | ((static_cast<uint32_t>(v) & 0xFF) << 16), colorHas_ = true;
        return;
      case Dest::kPicture:
        return pictureKeyword(w, v);
      default:
        break;
    }
    // Nothing below may act on behalf of a skipped group, whether it adds text or changes the code
    // page, default font or style.
    if (skipping()) return;

    if (w == "ansicpg") return void(codepage_ = v);
    if (w == "deff") return void(defaultFont_ = v);
    if (w == "uc") return void(state_.ucSkip = std::clamp(v, 0, 8));
    if (w == "u") {
      int32_t code = v < 0 ? v + 65536 : v;
      unicodeCharacter(static_cast<uint32_t>(std::clamp(code, 0, 0xFFFF)));
      // The next ucSkip characters repeat this one for readers without Unicode and are dropped as
      // they come in.
      skipLeft_ = state_.ucSkip;
      return;
    }
    if (w == "par" || w == "sect") return paragraphEnd();
    if (w == "line") return special(kLineBreakChar);
    if (w == "tab") return special(kTabChar);
    if (w == "emdash") return unicodeCharacter(0x2014);
    if (w == "endash") return unicodeCharacter(0x2013);
    if (w == "bullet") return unicodeCharacter(0x2022);
    if (w == "lquote") return unicodeCharacter(0x2018);
    if (w == "rquote") return unicodeCharacter(0x2019);
    if (w == "ldblquote") return unicodeCharacter(0x201C);
    if (w == "rdblquote") return unicodeCharacter(0x201D);
    if (w == "emspace" || w == "enspace" || w == "qmspace") return character(' ');

    // The remaining words may change the looks of what follows, so pending text is stored under
    // the old style first and the cached style index is marked stale.
    flush();
    styleDirty_ = true;
    if (w == "plain") {
      int32_t picture = chr.picture;
      chr = CharStyle();
      chr.halfPoints = kRtfDefaultHalfPoints;
      chr.font = fontFor(defaultFont_);
      chr.picture = picture;
    } else if (w == "f") {
      chr.font = fontFor(v);
    } else if (w == "fs") {
      // The clamp keeps the size above zero and within uint16_t. A bare \fs means the default
      // size.
      chr.halfPoints = static_cast<uint16_t>(std::clamp(hasParam ? v : kRtfDefaultHalfPoints, 2, 3276));
    } else if (w == "b") {
      setBit(chr, kStyleBold, on());
    } else if (w == "i") {
      setBit(chr, kStyleItalic, on());
    } else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "ulth" || w == "uldash") {
      setBit(chr, kStyleUnderline, on());
    } else if (w == "ulnone") {
      setBit(chr, kStyleUnderline, false);
    } else if (w == "strike" || w == "striked") {
      setBit(chr, kStyleStrike, on());
    } else if (w == "cf") {
      chr.color = colorAt(v);
    } else if (w == "cb" || w == "highlight" || w == "chcbpat") {
      chr.background = colorAt(v);
    } else if (w == "pard") {
      para = ParaFormat();
    } else if (w == "ql") {
      para.align = Align::kLeft;
    } else if (w == "qc") {
      para.align = Align::kCenter;
    } else if (w == "qr") {
      para.align = Align::kRight;
    } else if (w == "qj" || w == "qd") {
      para.align = Align::kJustify;
    } else if (w == "li") {
      para.leftIndent = clampTwips(v);
    } else if (w == "ri") {
      para.rightIndent = clampTwips(v);
    } else if (w == "fi") {
      para.firstIndent = clampTwips(v);
    } else if (w == "sb") {
      para.spaceBefore = clampTwips(v);
    } else if (w == "sa") {
      para.spaceAfter = clampTwips(v);
    } else if (w == "sl") {
      para.lineSpacing = clampTwips(v);
    } else if (w == "tx" || w == "tb") {
      // \tx720\tx360 keeps just the stop at 720, because 360 does not lie beyond the last one
      // kept.
      int32_t stop = clampTwips(v);
      // Stops stay ascending and few: a paragraph needs no more than a line holds.
      if (stop > 0 && para.tabs.size() < 64 && (para.tabs.empty() || para.tabs.back() < stop)) para.tabs.push_back(stop);
    }
  }

  // 31680 twips are 22 inches, at 1440 twips to the inch.
  static int32_t clampTwips(int32_t v) { return std::clamp(v, -31680, 31680); }
  static void setBit(CharStyle& chr, uint8_t bit, bool on) { chr.bits = on ? (chr.bits | bit) : (chr.bits & ~bit); }

  void setDest(Dest dest) {
    flush();
    state_.dest = dest;
  }

  // ----- font table
  void fontKeyword(std::string_view w, int32_t v) {
    if (w == "f") {
      // An entry whose ';' is missing is closed by the \f that starts the next one.
      endFontEntry();
      fontNumber_ = v;
      fontCharset_ = 0;
      fontName_.clear();
      fontOpen_ = true;
    } else if (w == "fcharset") {
      fontCharset_ = static_cast<uint8_t>(std::clamp(v, 0, 255));
    } else if (w == "u") {
      std::string utf8;
      appendUtf8(utf8, static_cast<uint32_t>(std::clamp(v < 0 ? v + 65536 : v, 0, 0xFFFF)));
      fontName_ += qoplat::utf8ToCp949(utf8);
      skipLeft_ = state_.ucSkip;
    }
  }

  void fontText(unsigned char c) {
    if (!fontOpen_) return;
    if (c == ';') {
      endFontEntry();
      return;
    }
    if (fontName_.size() < 64) fontName_ += static_cast<char>(c);
  }

  void endFontEntry() {
    // An entry can be ended by ';', by the next \f or by the end of a group. This check makes the
    // later calls do nothing.
    if (!fontOpen_) return;
    fontOpen_ = false;
    std::string face = fontName_;
    while (!face.empty() && face.back() == ' ') face.pop_back();
    while (!face.empty() && face.front() == ' ') face.erase(face.begin());
    // Names are taken as CP949 already when the entry has charset 129 or the file's code page is
    // 949. Others are read as Western bytes and converted.
    if (fontCharset_ != 129 && codepage_ != 949) face = fromSingleByte(face);
    if (face.empty()) face = doc_.fonts[0].face;
    if (fontMap_.size() >= 4096) return;
    // The first entry declared takes over slot 0, the document's default font, whatever its RTF
    // number is. Later entries get the index of their face.
    uint16_t index = fontMap_.empty() ? 0 : doc_.fontIndex(face, fontCharset_);
    if (index == 0) doc_.fonts[0] = {face, fontCharset_};
    fontMap_[fontNumber_] = index;
    // Indexed by the document's font index, not the RTF number, because koreanBytes() looks it up
    // through the style's font.
    if (declaredCharsets_.size() <= index) declaredCharsets_.resize(index + 1, 0);
    declaredCharsets_[index] = fontCharset_;
    if (fontNumber_ == defaultFont_) state_.chr.font = index;
  }

  uint16_t fontFor(int32_t number) {
    auto found = fontMap_.find(number);
    // Undeclared numbers fall back to font 0.
    return found == fontMap_.end() ? 0 : found->second;
  }

  // ----- colour table
  uint32_t colorAt(int32_t index) const {
    // An index outside the table means the automatic colour, so a \cf with no matching entry does
    // no harm.
    if (index < 0 || static_cast<size_t>(index) >= colors_.size()) return kAutoColor;
    return colors_[static_cast<size_t>(index)];
  }

  // ----- pictures
  void pictureKeyword(std::string_view w, int32_t v) {
    // PNG and DIB data set known. The other named kinds clear it, and finishPicture() then drops
    // their bytes.
    PictureState& p = picture_;
    if (w == "pngblip") p.picture.kind = Picture::Kind::kPng, p.known = true;
    else if (w == "dibitmap") p.picture.kind = Picture::Kind::kDib, p.known = true;
    else if (w == "wmetafile" || w == "emfblip" || w == "jpegblip" || w == "macpict" || w == "wbitmap") p.known = false, unknownPicture_ = true;
    else if (w == "picw") p.width = std::max(0, v);
    else if (w == "pich") p.height = std::max(0, v);
    else if (w == "picwgoal") p.goalWidth = std::max(0, v);
    else if (w == "pichgoal") p.goalHeight = std::max(0, v);
    else if (w == "picscalex") p.scaleX = std::clamp(v, 1, 1000);
    else if (w == "picscaley") p.scaleY = std::clamp(v, 1, 1000);
  }

  void pictureText(unsigned char c) {
    int nibble = hexValue(static_cast<char>(c));
    // Line breaks and spaces between the hex digits are passed over without disturbing a half-read
    // byte.
    if (nibble < 0) return;
    PictureState& p = picture_;
    if (p.pendingNibble < 0) {
      p.pendingNibble = nibble;
    } else {
      p.picture.bytes += static_cast<char>(p.pendingNibble * 16 + nibble);
      p.pendingNibble = -1;
    }
  }

  void binary(int32_t count) {
    // A count larger than the rest of the input is cut to what remains, so at_ cannot pass the
    // end.
    size_t take = std::min<size_t>(static_cast<size_t>(count), in_.size() - at_);
    if (state_.dest == Dest::kPicture && overflow_ == 0) picture_.picture.bytes.append(in_.substr(at_, take));
    at_ += take;
  }

  void finishPicture() {
    PictureState& p = picture_;
    // This is also called when no picture was begun, and then there is nothing to store.
    if (p.picture.bytes.empty() && !p.known) {
      if (unknownPicture_) unknownPicture_ = false;
      return;
    }
    // \pict sets its destination even inside a skipped group such as \nonshppict, so the enclosing
    // groups are checked here to keep its picture out.
    bool keep = p.known && !p.picture.bytes.empty() && !pictureParentSkipped();
    unknownPicture_ = false;
    if (keep) {
      // The goal size is in twips and wins. Without it the pixel size is used at 15 twips per
      // pixel: 100 pixels at 50 percent give 1500 * 50 / 100 = 750 twips. The 64-bit type holds
      // the product before it is clamped.
      int64_t w = p.goalWidth > 0 ? p.goalWidth : int64_t{p.width} * 15;
      int64_t h = p.goalHeight > 0 ? p.goalHeight : int64_t{p.height} * 15;
      p.picture.widthTwips = static_cast<int32_t>(std::clamp<int64_t>(w * p.scaleX / 100, 15, 31680 * 4));
      p.picture.heightTwips = static_cast<int32_t>(std::clamp<int64_t>(h * p.scaleY / 100, 15, 31680 * 4));
      doc_.pictures.push_back(std::move(p.picture));
      CharStyle style = stack_.empty() ? state_.chr : stack_.back().chr;
      // The picture is found through its style, so each one gets a style of its own with the looks
      // of the surrounding text.
      style.picture = static_cast<int32_t>(doc_.pictures.size() - 1);
      uint16_t index = newStyle(style);
      Paragraph& para = doc_.paragraphs.back();
      para.text += kPictureChar;
      para.style.push_back(index);
      endedByPar_ = false;
    }
    picture_ = PictureState();
  }

  bool pictureParentSkipped() const {
    for (const GroupState& g : stack_)
      if (g.dest == Dest::kSkip || g.dest == Dest::kUnicodeAlternative) return true;
    return false;
  }

  // ----- text
  void character(unsigned char c) {
    if (overflow_ > 0) return;
    if (state_.dest == Dest::kPicture) return pictureText(c);
    if (skipLeft_ > 0) {
      --skipLeft_;
      return;
    }
    if (state_.dest == Dest::kFontTable) return fontText(c);
    if (state_.dest == Dest::kColorTable) {
      if (c == ';') {
        // An entry without any component, usually the first, stands for the automatic colour. It
        // must still take a slot, or the \cf numbers after it would be off by one.
        if (colors_.size() < 4096) colors_.push_back(colorHas_ ? color_ : kAutoColor);
        color_ = 0;
        colorHas_ = false;
      }
      return;
    }
    if (skipping()) return;
    if (c >= 0x80) return byteCharacter(c);
    if (c < 0x20) return;
    // The second byte of a CP949 pair may be an ASCII letter: in \'81A the bytes 0x81 and 0x41 are
    // one character. ASCII therefore joins waiting bytes until they are flushed.
    if (!pendingBytes_.empty()) pendingBytes_ += static_cast<char>(c);
    else pendingUtf8_ += static_cast<char>(c);
  }

  // A byte in the code page of the current font.
  void byteCharacter(unsigned char c) {
    if (state_.dest == Dest::kFontTable) return fontText(c);
    if (skipping() || state_.dest != Dest::kText) return;
    if (koreanBytes()) {
      // At most one of the two pending buffers holds text at a time. Each is flushed before the
      // other starts to fill, which keeps the characters in order.
      if (!pendingUtf8_.empty()) flushUtf8();
      pendingBytes_ += static_cast<char>(c);
      return;
    }
    // Outside 0x80 to 0x9F the byte is its own code point. Within it the table decides, so 0x93
    // becomes 0x201C.
    uint32_t code = c >= 0x80 && c < 0xA0 ? kCp1252High[c - 0x80] : c;
    unicodeCharacter(code);
  }

  bool koreanBytes() const {
    // Fonts the file does not declare follow the file's code page.
    int charset = state_.chr.font < declaredCharsets_.size() ? declaredCharsets_[state_.chr.font] : 0;
    // Charset 129 means Korean bytes whatever the code page says. Charsets 0 and 1 leave the
    // choice to \ansicpg, and any other charset reads as Western.
    if (charset == 129) return true;
    if (charset != 0 && charset != 1) return false;
    return codepage_ == 949;
  }

  void unicodeCharacter(uint32_t code) {
    if (skipping() || state_.dest != Dest::kText) return;
    if (!pendingBytes_.empty()) flushBytes();
    if (code >= 0x20 || code == '\t') appendUtf8(pendingUtf8_, code);
  }

  void special(char c) {
    if (skipping() || state_.dest != Dest::kText) return;
    // The marker goes straight into the paragraph, since character() drops bytes below 0x20.
    // Flushing first keeps it behind the text that precedes it.
    flush();
    appendText(std::string(1, c));
  }

  void paragraphEnd() {
    if (skipping() || state_.dest != Dest::kText) return;
    flush();
    Paragraph& last = doc_.paragraphs.back();
    // The format in force at the end of a paragraph governs all of it, so a \qc in mid-paragraph
    // centres the whole. The new paragraph starts with the same format.
    last.format = state_.para;
    doc_.paragraphs.emplace_back();
    doc_.paragraphs.back().format = state_.para;
    endedByPar_ = true;
  }

  void flush() {
    flushUtf8();
    flushBytes();
  }

  void flushUtf8() {
    if (pendingUtf8_.empty()) return;
    std::string text = qoplat::utf8ToCp949(pendingUtf8_);
    pendingUtf8_.clear();
    appendText(text);
  }

  void flushBytes() {
    if (pendingBytes_.empty()) return;
    // A lead byte without its trail byte is no character.
    std::string text;
    // The bytes B0 A1 41 C7 come out as the pair B0 A1, then 'A', then '?' for the last lead byte,
    // which has no partner. 0x80 and 0xFF start no pair and also become '?'.
    for (size_t i = 0; i < pendingBytes_.size();) {
      unsigned char lead = static_cast<unsigned char>(pendingBytes_[i]);
      if (lead >= 0x81 && lead <= 0xFE) {
        if (i + 1 < pendingBytes_.size()) text.append(pendingBytes_, i, 2);
        else text += '?';
        i += 2;
      } else {
        text += static_cast<char>(lead < 0x80 ? lead : '?');
        ++i;
      }
    }
    pendingBytes_.clear();
    appendText(text);
  }

  void appendText(const std::string& text) {
    if (text.empty()) return;
    // The style is looked up only after something may have changed it. Further text reuses
    // currentStyle_.
    if (styleDirty_) {
      CharStyle style = state_.chr;
      style.picture = -1;
      // The key leaves out the picture index, which is -1 for all text. Picture styles are not put
      // in this cache.
      auto key = std::make_tuple(style.font, style.halfPoints, style.bits, style.color, style.background);
      auto found = styleCache_.find(key);
      if (found != styleCache_.end()) {
        currentStyle_ = found->second;
      } else {
        // Not in the cache means new: no scan of the styles (a hostile file
        // may hold tens of thousands).
        currentStyle_ = newStyle(style);
        styleCache_.emplace(key, currentStyle_);
      }
      styleDirty_ = false;
    }
    Paragraph& para = doc_.paragraphs.back();
    if (para.text.empty()) para.format = state_.para;
    endedByPar_ = false;
    para.text += text;
    // One index is added per byte, so style stays as long as text.
    para.style.insert(para.style.end(), text.size(), currentStyle_);
  }

  // A style the document does not hold yet (style 0 once the table is full).
  uint16_t newStyle(const CharStyle& style) {
    if (doc_.styles.size() >= 0xFFFF) return 0;
    doc_.styles.push_back(style);
    return static_cast<uint16_t>(doc_.styles.size() - 1);
  }

  std::string fromSingleByte(const std::string& bytes) const {
    std::string utf8;
    for (unsigned char c : bytes) appendUtf8(utf8, c >= 0x80 && c < 0xA0 ? kCp1252High[c - 0x80] : c);
    return qoplat::utf8ToCp949(utf8);
  }

  std::string_view in_;
  RichDocument& doc_;
  size_t at_ = 0;
  GroupState state_;
  std::vector<GroupState> stack_;
  size_t overflow_ = 0;
  bool seenTop_ = false;
  bool endedByPar_ = false;
  bool firstInGroup_ = false;
  bool starred_ = false;
  int skipLeft_ = 0;
  int32_t codepage_ = 1252;
  int32_t defaultFont_ = 0;
  std::map<int32_t, uint16_t> fontMap_;
  std::vector<uint8_t> declaredCharsets_;
  int32_t fontNumber_ = 0;
  uint8_t fontCharset_ = 0;
  std::string fontName_;
  bool fontOpen_ = false;
  std::vector<uint32_t> colors_;
  uint32_t color_ = 0;
  bool colorHas_ = false;
  PictureState picture_;
  bool unknownPicture_ = false;
  std::string pendingUtf8_;
  std::string pendingBytes_;
  bool styleDirty_ = true;
  uint16_t currentStyle_ = 0;
  std::map<std::tuple<uint16_t, uint16_t, uint8_t, uint32_t, uint32_t>, uint16_t> styleCache_;
};

}  // namespace

bool looksLikeRtf(std::string_view bytes) {
  size_t at = 0;
  while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\r' || bytes[at] == '\n' || bytes[at] == '\t')) ++at;
  // substr() accepts a start equal to the size, so input that is empty or all blanks compares as
  // an empty view and gives false.
  return bytes.substr(at, 5) == "{\\rtf";
}

bool readRtf(std::string_view bytes, RichDocument& doc) {
  if (!looksLikeRtf(bytes)) {
    doc.clear();
    return false;
  }
  RtfReader(bytes, doc).run();
  return true;
}

void readPlainText(std::string_view bytes, RichDocument& doc) {
  doc.clear();
  std::string text;
  text.reserve(bytes.size());
  // NUL bytes are left out before append() splits the rest into paragraphs.
  for (char c : bytes)
    if (c != '\0') text += c;
  doc.append(text, 0);
}

}  // namespace qote
