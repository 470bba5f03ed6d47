// DrawText: lines, word breaking (between words, and between double-byte
// characters), alignment, clipping, tabs, "&" prefixes and ellipses.
// Exercised by tests/platform/draw_text_ellipsis_test.cpp.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/dc.h"
#include "platform/gdi/fonts.h"

namespace qoplat::gdi {
namespace {

struct Line {
  int start = 0;  // byte range in the display text
  int end = 0;
  int width = 0;
};

class Layout {
 public:
  Layout(HDC dc, const std::string& text, UINT format, int tabWidth)
      : dc_(dc), text_(text), format_(format), tabWidth_(tabWidth) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text_.data());
    int n = static_cast<int>(text_.size());
    charStart_.assign(n + 1, false);
    for (int i = 0; i < n;) {
      int bytes;
      decodeCp949(p + i, n - i, &bytes);
      charStart_[i] = true;
      i += bytes;
    }
    charStart_[n] = true;
    cum_.assign(n + 1, 0);
    if (n) {
      std::vector<int> dx(n);
      GetTextExtentExPointA(dc, text_.data(), n, -1, nullptr, dx.data(), nullptr);
      for (int i = 0; i < n; ++i) cum_[i + 1] = dx[i];
    }
  }

  // Width of bytes [a, b), tabs expanded from the line start `origin`.
  int width(int origin, int a, int b) const {
    if (!(format_ & DT_EXPANDTABS)) return cum_[b] - cum_[a];
    int x = 0, run = a;
    for (int i = a; i < b; ++i) {
      if (text_[i] != '\t') continue;
      x += cum_[i] - cum_[run];
      int base = x + (cum_[a] - cum_[origin]);
      x = ((base / tabWidth_) + 1) * tabWidth_ - (cum_[a] - cum_[origin]);
      run = i + 1;
    }
    return x + cum_[b] - cum_[run];
  }

  bool isDouble(int i) const { return static_cast<unsigned char>(text_[i]) >= 0x81 && i + 1 < static_cast<int>(text_.size()) && charStart_[i] && !charStart_[i + 1]; }
  int next(int i) const {
    ++i;
    while (i < static_cast<int>(text_.size()) && !charStart_[i]) ++i;
    return i;
  }
  static bool blank(char c) { return c == ' ' || c == '\t'; }

  // Breaks one paragraph [a, b) into lines no wider than `limit`.
  void wrap(int a, int b, int limit, std::vector<Line>& out) const {
    bool breakDouble = !(format_ & DT_NOFULLWIDTHCHARBREAK);
    int start = a;
    while (true) {
      int lastBreak = -1;  // end of the line if broken at the last opportunity
      int resume = -1;     // where the next line would start
      int i = start;
      while (i < b) {
        if (blank(text_[i])) {
          // Blanks never push a line over: the line may break at them.
          int j = i;
          while (j < b && blank(text_[j])) ++j;
          lastBreak = i;
          resume = j;
          i = j;
          continue;
        }
        int after = next(i);
        bool dbl = breakDouble && isDouble(i);
        if (dbl && i > start) {
          lastBreak = i;
          resume = i;
        }
        if (width(start, start, after) > limit && i > start) break;
        if (dbl) {
          lastBreak = after;
          resume = after;
        }
        i = after;
      }
      if (i >= b) {
        out.push_back(Line{start, b, 0});
        return;
      }
      int end;
      if (lastBreak > start) {
        end = lastBreak;
        i = resume;
      } else if (format_ & DT_EDITCONTROL) {
        end = i;  // a word wider than the line is cut where it stops fitting
      } else {
        // The word stays whole and overflows; the line ends after it.
        while (i < b && !blank(text_[i]) && !(breakDouble && isDouble(i))) i = next(i);
        end = i;
      }
      while (end > start && blank(text_[end - 1])) --end;
      out.push_back(Line{start, end, 0});
      while (i < b && blank(text_[i])) ++i;
      if (i >= b) return;
      start = i;
    }
  }

  std::vector<Line> lines(int limit) const {
    std::vector<Line> out;
    int n = static_cast<int>(text_.size());
    if (format_ & DT_SINGLELINE) {
      out.push_back(Line{0, n, 0});
    } else {
      int a = 0;
      for (int i = 0; i <= n; ++i) {
        if (i < n && text_[i] != '\r' && text_[i] != '\n') continue;
        if (format_ & DT_WORDBREAK) {
          if (i == a) out.push_back(Line{a, a, 0});
          else wrap(a, i, limit, out);
        } else {
          out.push_back(Line{a, i, 0});
        }
        if (i < n && text_[i] == '\r' && i + 1 < n && text_[i + 1] == '\n') ++i;
        a = i + 1;
      }
    }
    for (Line& l : out) l.width = width(l.start, l.start, l.end);
    return out;
  }

  const std::string& text() const { return text_; }

 private:
  HDC dc_;
  const std::string& text_;
  UINT format_;
  int tabWidth_;
  std::vector<bool> charStart_;
  std::vector<int> cum_;
};

// Removes "&" prefixes: "&&" is one "&"; the character after a single "&"
// is the one underlined (the last such in the text).
std::string stripPrefixes(const std::string& in, int* underline) {
  std::string out;
  *underline = -1;
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] == '&') {
      if (i + 1 < in.size() && in[i + 1] == '&') {
        out.push_back('&');
        ++i;
        continue;
      }
      if (i + 1 < in.size()) *underline = static_cast<int>(out.size());
      continue;
    }
    out.push_back(in[i]);
  }
  return out;
}

const char kEllipsis[] = "...";

// How many bytes of the text's head fit in `room` pixels, whole characters only.
size_t fittingHead(HDC dc, const std::string& text, int room) {
  if (room <= 0 || text.empty()) return 0;
  int fit = 0;
  GetTextExtentExPointA(dc, text.data(), static_cast<int>(text.size()), room, &fit, nullptr, nullptr);
  return static_cast<size_t>(fit);
}

// The text's end replaced by "..." so that it fits.
std::string endEllipsis(HDC dc, const std::string& text, int limit) {
  size_t head = fittingHead(dc, text, limit - textWidth(dc, kEllipsis, 3));
  return text.substr(0, head) + kEllipsis;
}

// "..." put before the last "\\" or "/" of the text (at its start when there is
// none), taking away characters before it until the whole fits; what
// follows the separator is kept.
std::string pathEllipsis(HDC dc, const std::string& text, int limit) {
  size_t slash = 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '\\' || text[i] == '/') slash = i;  // never a trail byte: i is a character start
    int bytes;
    decodeCp949(p + i, static_cast<int>(text.size() - i), &bytes);
    i += bytes;
  }
  std::string tail = text.substr(slash);
  int room = limit - textWidth(dc, kEllipsis, 3) - textWidth(dc, tail.data(), static_cast<int>(tail.size()));
  return text.substr(0, fittingHead(dc, text.substr(0, slash), room)) + kEllipsis + tail;
}

// Whether the text stands as one line drawn as it is (as a grid cell's
// value nearly always does), so that it needs no layout: no prefixes,
// tabs, ellipses or line ends to work on, and either one line asked for or
// every character's end within the width (word breaking keeps it whole).
// `width` is then the line's width.
bool drawsAsOneLine(HDC dc, const char* text, int count, UINT format, int limit, int* width) {
  if (format & (DT_CALCRECT | DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PREFIXONLY)) return false;
  for (int i = 0; i < count; ++i) {
    const char c = text[i];
    if ((c == '&' && !(format & DT_NOPREFIX)) || (c == '\t' && (format & DT_EXPANDTABS)) ||
        ((c == '\r' || c == '\n') && !(format & DT_SINGLELINE)))
      return false;
  }
  SIZE size{};
  if ((format & (DT_SINGLELINE | DT_WORDBREAK)) == DT_WORDBREAK) {
    if (limit < 0) return false;
    int fit = 0;
    GetTextExtentExPointA(dc, text, count, limit, &fit, nullptr, &size);
    if (fit != count) return false;
  } else {
    GetTextExtentExPointA(dc, text, count, -1, nullptr, nullptr, &size);
  }
  *width = size.cx;
  return true;
}

// Where the first line's top stands: a single line may be centred or put
// at the bottom; other texts start at the top.
int firstLineTop(UINT format, const RECT& box, int lineHeight) {
  if (!(format & DT_SINGLELINE)) return box.top;
  if (format & DT_VCENTER) return box.top + ((box.bottom - box.top) - lineHeight) / 2;
  if (format & DT_BOTTOM) return box.bottom - lineHeight;
  return box.top;
}

// Where a line of the width starts by the alignment asked for.
int lineLeft(UINT format, const RECT& box, int lineWidth) {
  if (format & DT_CENTER) return box.left + ((box.right - box.left) - lineWidth) / 2;
  if (format & DT_RIGHT) return box.right - lineWidth;
  return box.left;
}

void drawUnderline(HDC dc, int x0, int x1, int y, const RECT* clip) {
  RECT r{x0, y, x1, y + 1};
  if (clip) IntersectRect(&r, &r, clip);
  if (IsRectEmpty(&r)) return;
  HBRUSH b = CreateSolidBrush(GetTextColor(dc));
  FillRect(dc, &r, b);
  DeleteObject(b);
}

}  // namespace
}  // namespace qoplat::gdi

using namespace qoplat::gdi;

extern "C" {

int DrawTextExA(HDC dc, LPSTR text, int count, RECT* rect, UINT format, DRAWTEXTPARAMS* params) {
  if (!dcOf(dc) || !rect) return 0;
  if (!text) count = 0;
  if (count < 0) count = text ? static_cast<int>(std::strlen(text)) : 0;
  TEXTMETRICA tm;
  GetTextMetricsA(dc, &tm);
  int lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
  int tabCount = 8;
  if (format & DT_TABSTOP) {
    tabCount = (format >> 8) & 0xFF;
    format &= ~0xFF00u;
    if (!tabCount) tabCount = 8;
  }
  if (params && params->iTabLength) tabCount = params->iTabLength;
  int tabWidth = std::max(1, tabCount * tm.tmAveCharWidth);
  RECT box = *rect;
  if (params) {
    box.left += params->iLeftMargin;
    box.right -= params->iRightMargin;
    params->uiLengthDrawn = static_cast<UINT>(count);
  }
  if (count == 0) {
    if (format & DT_CALCRECT) {
      rect->right = rect->left;
      rect->bottom = rect->top + ((format & DT_SINGLELINE) ? lineHeight : 0);
    }
    return lineHeight;
  }
  const RECT* clip = (format & DT_NOCLIP) ? nullptr : &box;
  int oneLineWidth = 0;
  if (drawsAsOneLine(dc, text, count, format, box.right - box.left, &oneLineWidth)) {
    const int top = firstLineTop(format, box, lineHeight);
    UINT oldAlign = SetTextAlign(dc, TA_LEFT | TA_TOP);
    ExtTextOutA(dc, lineLeft(format, box, oneLineWidth), top, clip ? ETO_CLIPPED : 0, clip, text,
                static_cast<UINT>(count), nullptr);
    SetTextAlign(dc, oldAlign);
    return (format & (DT_VCENTER | DT_BOTTOM)) ? (top - rect->top) + lineHeight : lineHeight;
  }
  std::string raw(text, static_cast<size_t>(count));
  int underline = -1;
  std::string shown = (format & DT_NOPREFIX) ? raw : stripPrefixes(raw, &underline);
  if (format & DT_HIDEPREFIX) underline = -1;
  Layout layout(dc, shown, format, tabWidth);
  int limit = box.right - box.left;
  std::vector<Line> lines = layout.lines(limit);
  // Ellipses for lines that do not fit: DT_END_ELLIPSIS at the end of the
  // text only (a word overflowing an earlier line is clipped), DT_WORD_ELLIPSIS
  // on every line with a word that overflows, DT_PATH_ELLIPSIS in the middle
  // of every line too wide, before its last path separator.
  std::vector<std::string> ellipsized(lines.size());
  if (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) {
    for (size_t i = 0; i < lines.size(); ++i) {
      Line& l = lines[i];
      if (l.width <= limit) continue;
      bool last = i + 1 == lines.size();
      std::string text = shown.substr(l.start, l.end - l.start);
      if (format & DT_PATH_ELLIPSIS) text = pathEllipsis(dc, text, limit);
      if (((format & DT_END_ELLIPSIS) && last) || (format & DT_WORD_ELLIPSIS))
        if (textWidth(dc, text.data(), static_cast<int>(text.size())) > limit) text = endEllipsis(dc, text, limit);
      if (text.size() == static_cast<size_t>(l.end - l.start) && !text.compare(0, text.size(), shown, l.start, text.size()))
        continue;  // left as it was
      ellipsized[i] = text;
      l.width = textWidth(dc, text.data(), static_cast<int>(text.size()));
    }
  }
  int maxWidth = 0;
  for (const Line& l : lines) maxWidth = std::max(maxWidth, l.width);
  int total = static_cast<int>(lines.size()) * lineHeight;
  const int top = firstLineTop(format, box, lineHeight);
  if (format & DT_CALCRECT) {
    rect->right = rect->left + maxWidth + (params ? params->iLeftMargin + params->iRightMargin : 0);
    rect->bottom = rect->top + total;
    return total;
  }
  // The mnemonic's line stands one row clear of the letter's ink, so that an
  // underlined F does not read as an E.
  int underlineDrop = 0;
  if (underline >= 0) {
    FontInstance* font = dcFont(dcOf(dc));
    const int deviceAscent = font ? static_cast<int>(font->metrics().tmAscent) : 0;
    if (deviceAscent > 0)
      underlineDrop = (font->capitalInkBelowBaseline() * static_cast<int>(tm.tmAscent) + deviceAscent - 1) / deviceAscent;
  }
  UINT oldAlign = SetTextAlign(dc, TA_LEFT | TA_TOP);
  int y = top;
  for (size_t i = 0; i < lines.size(); ++i) {
    const Line& l = lines[i];
    const int x = lineLeft(format, box, l.width);
    if (!(format & DT_PREFIXONLY)) {
      if (!ellipsized[i].empty()) {
        ExtTextOutA(dc, x, y, clip ? ETO_CLIPPED : 0, clip, ellipsized[i].data(), static_cast<UINT>(ellipsized[i].size()), nullptr);
      } else {
        // Segments between tabs, placed at the tab stops.
        int a = l.start;
        for (int j = l.start; j <= l.end; ++j) {
          if (j < l.end && !((format & DT_EXPANDTABS) && shown[j] == '\t')) continue;
          int sx = x + layout.width(l.start, l.start, a);
          if (j > a) ExtTextOutA(dc, sx, y, clip ? ETO_CLIPPED : 0, clip, shown.data() + a, static_cast<UINT>(j - a), nullptr);
          a = j + 1;
        }
      }
    }
    if (underline >= l.start && underline < l.end) {
      int x0 = x + layout.width(l.start, l.start, underline);
      int x1 = x + layout.width(l.start, l.start, layout.next(underline));
      drawUnderline(dc, x0, x1, y + tm.tmAscent + 1 + underlineDrop, clip);
    }
    y += lineHeight;
  }
  SetTextAlign(dc, oldAlign);
  // The caller's buffer has room for the text and four more characters.
  if ((format & DT_MODIFYSTRING) && (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS)) && text && lines.size() == 1 &&
      !ellipsized[0].empty()) {
    size_t n = std::min<size_t>(ellipsized[0].size(), static_cast<size_t>(count) + 3);
    std::memcpy(text, ellipsized[0].data(), n);
    text[n] = 0;
  }
  if (format & (DT_VCENTER | DT_BOTTOM)) return (top - rect->top) + total;
  return total;
}

int DrawTextA(HDC dc, LPCSTR text, int count, RECT* rect, UINT format) {
  return DrawTextExA(dc, const_cast<LPSTR>(text), count, rect, format & ~DT_MODIFYSTRING, nullptr);
}
}
