// The status bar: a strip at its parent's bottom (or top) split into parts,
// each with a text (left, centred and right pieces between tabs) in a thin
// sunken border, raised or without one, or drawn by the parent; a simple
// mode shows one part over all of them. A size grip in the corner sizes
// the parent.
#include "platform/controls/status_bar.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/controls/control_common.h"
#include "platform/controls/notify.h"
#include "platform/controls/system_classes.h"
#include "platform/gdi/frame_control.h"

namespace qoplat::controls {
namespace {

// Lays out and paints a strip of text parts along an edge of its parent window. Window messages
// enter through message(), which hands them to the methods below, and the text, mode and right
// edges they leave behind are what the next WM_PAINT draws. Normal parts and the simple part are
// stored apart, and partRect() works out the rectangles for painting, for repainting after a text
// change and for SB_GETRECT, so these agree. place() must run again after anything that changes
// the height; WM_CREATE, WM_SIZE and WM_SETFONT do this.
constexpr int kBorderX = 0;    // left and right of the bar
constexpr int kBorderY = 2;    // above and below the parts
constexpr int kBetween = 2;    // between parts
constexpr int kTextInset = 3;  // text from its part's left edge
constexpr int kMaxParts = 256;
constexpr WPARAM kSizeBottomRight = 8;  // WMSZ_BOTTOMRIGHT

struct Part {
  int right = -1;  // -1: to the bar's right end
  std::string text;
  UINT kind = 0;   // SBT_ flags
  LPARAM data = 0;  // SBT_OWNERDRAW: the parent's value
};

class StatusBar {
 public:
  StatusBar(HWND window, const CREATESTRUCTA& cs) : self_(window) {
    if (cs.lpszName) parts_[0].text = cs.lpszName;
  }
  LRESULT message(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  int height() const;
  void place();
  // Zero without SBARS_SIZEGRIP, so callers also use it as the test for having a grip.
  int gripSize() const { return (styleOf(self_) & SBARS_SIZEGRIP) ? GetSystemMetrics(SM_CXVSCROLL) : 0; }
  RECT gripRect() const;
  bool partRect(int index, RECT* out) const;
  Part* partAt(WPARAM index);
  LRESULT setText(WPARAM which, LPARAM text);
  LRESULT getText(WPARAM index, LPSTR out);
  LRESULT setParts(int count, const int* rights);
  void setSimple(bool on);
  void paint(HDC dc);
  void paintPart(HDC dc, int index, const Part& part, RECT r);

  HWND self_;
  HFONT font_;
  // Never empty: it starts with one part and setParts() refuses a count below one, so parts_[0]
  // can be used without a check.
  std::vector<Part> parts_{Part{}};
  // Kept outside parts_, so switching modes loses neither set of texts.
  Part simple_;
  bool simpleMode_ = false;
  int minHeight_ = 0;
};

// The minimum applies to the inside only, and the borders are added afterwards: a 13 pixel font
// gives 17 + 4 = 21, and with a minimum of 20 it gives 20 + 4 = 24.
int StatusBar::height() const {
  TEXTMETRICA tm = fontMetrics(self_, font_);
  return std::max<int>(tm.tmHeight + 4, minHeight_) + 2 * kBorderY;
}

// Along its parent's bottom (or top) edge, as wide as the parent, unless the
// CCS_ styles keep it where or as it is.
void StatusBar::place() {
  DWORD style = styleOf(self_);
  if (style & CCS_NORESIZE) return;
  HWND parent = GetParent(self_);
  RECT now;
  GetWindowRect(self_, &now);
  // SetWindowPos takes a child's position in its parent's client coordinates, while GetWindowRect
  // answers in screen ones.
  if (parent) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&now), 2);
  int h = height();
  // With CCS_NOPARENTALIGN the bar keeps its position and width, and only its height follows the
  // font and the minimum.
  RECT want{now.left, now.top, now.right, now.top + h};
  if (parent && !(style & CCS_NOPARENTALIGN)) {
    RECT pc;
    GetClientRect(parent, &pc);
    // CCS_BOTTOM includes the CCS_TOP bit, so it serves as the mask; with neither style set the
    // bar goes to the bottom.
    int top = (style & CCS_BOTTOM) == CCS_TOP ? 0 : pc.bottom - h;
    want = RECT{0, top, pc.right, top + h};
  }
  // Moving the bar can bring another WM_SIZE, which calls place() again; stopping when nothing
  // changes ends that loop.
  if (EqualRect(&want, &now)) return;
  SetWindowPos(self_, nullptr, want.left, want.top, want.right - want.left, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

// A square in the bottom-right corner, or an empty rectangle without a grip. In a bar lower than
// the grip the top stays at the client's top edge.
RECT StatusBar::gripRect() const {
  RECT c;
  GetClientRect(self_, &c);
  int g = gripSize();
  return g ? RECT{c.right - g, std::max<LONG>(c.top, c.bottom - g), c.right, c.bottom} : RECT{};
}

// A part's rectangle: after the one before it, up to its right edge (the
// bar's end for -1), short of the grip.
bool StatusBar::partRect(int index, RECT* out) const {
  RECT c;
  GetClientRect(self_, &c);
  int end = c.right - kBorderX - gripSize();
  // In simple mode there is one rectangle, reached as part 0 or SB_SIMPLEID; other indexes fail.
  if (simpleMode_) {
    if (index != SB_SIMPLEID && index != 0) return false;
    *out = RECT{kBorderX, kBorderY, std::max(kBorderX, end), c.bottom - kBorderY};
    return true;
  }
  if (index < 0 || index >= static_cast<int>(parts_.size())) return false;
  int left = kBorderX;
  for (int i = 0;; ++i) {
    // Right edges are cut at `end` and never fall left of the part's own start. With end 184 and
    // edges 50, 120, -1 the parts span 0-50, 52-120 and 122-184. With edges 50, 30 the second part
    // is empty at 52, which still counts as success.
    int right = parts_[i].right < 0 ? end : std::min(parts_[i].right, end);
    right = std::max(right, left);
    if (i == index) {
      *out = RECT{left, kBorderY, right, c.bottom - kBorderY};
      return true;
    }
    left = right + kBetween;
  }
}

Part* StatusBar::partAt(WPARAM index) {
  // The low byte picks the part, since the high byte carries the SBT_ flags in SB_SETTEXT. The
  // simple part can be reached in either mode, so its text can be set before it is shown.
  int i = static_cast<int>(index & 0xFF);
  if (i == SB_SIMPLEID) return &simple_;
  return i < static_cast<int>(parts_.size()) ? &parts_[i] : nullptr;
}

LRESULT StatusBar::setText(WPARAM which, LPARAM text) {
  Part* part = partAt(which);
  if (!part) return FALSE;
  part->kind = static_cast<UINT>(which & 0xFF00);
  // An owner-drawn part keeps the caller's value as it is and has no text; other kinds copy the
  // string, so the caller may reuse its buffer.
  if (part->kind & SBT_OWNERDRAW) {
    part->data = text;
    part->text.clear();
  } else {
    part->data = 0;
    part->text = text ? reinterpret_cast<LPCSTR>(text) : "";
  }
  int index = static_cast<int>(which & 0xFF);
  // True when the part just set belongs to the mode on show; a text set for the other mode is
  // stored without a repaint.
  bool shown = simpleMode_ == (index == SB_SIMPLEID);
  RECT r;
  if (shown && partRect(simpleMode_ ? SB_SIMPLEID : index, &r)) InvalidateRect(self_, &r, FALSE);
  return TRUE;
}

// SB_GETTEXT: the text into `out`; the answer holds its length and kind (an
// owner-drawn part answers its value).
LRESULT StatusBar::getText(WPARAM index, LPSTR out) {
  Part* part = partAt(index);
  if (!part) return 0;
  if (part->kind & SBT_OWNERDRAW) return part->data;
  // The message carries no buffer size, so `out` needs room for the whole text and its closing
  // null.
  if (out) std::memcpy(out, part->text.c_str(), part->text.size() + 1);
  // Length in the low word, kind in the high word: "Ready" with SBT_POPOUT answers 0x02000005.
  return MAKELRESULT(part->text.size(), part->kind);
}

LRESULT StatusBar::setParts(int count, const int* rights) {
  if (count <= 0 || count > kMaxParts || !rights) return FALSE;
  // Parts that remain keep their text and kind; added ones start empty.
  parts_.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) parts_[i].right = rights[i];
  InvalidateRect(self_, nullptr, FALSE);
  return TRUE;
}

void StatusBar::setSimple(bool on) {
  // Setting the mode it already has neither repaints nor notifies. Otherwise the mode changes
  // before the notification, so a parent asking SB_ISSIMPLE from its handler gets the new one.
  if (on == simpleMode_) return;
  simpleMode_ = on;
  InvalidateRect(self_, nullptr, FALSE);
  NMHDR hdr{};
  sendNotify(self_, SBN_SIMPLEMODECHANGE, hdr);
}

void StatusBar::paintPart(HDC dc, int index, const Part& part, RECT r) {
  if (!(part.kind & SBT_NOBORDERS))
    DrawEdge(dc, &r, (part.kind & SBT_POPOUT) ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT);
  // Done for borderless parts too, so text sits at the same place with or without an edge.
  InflateRect(&r, -1, -1);
  if (part.kind & SBT_OWNERDRAW) {
    DRAWITEMSTRUCT dis{};
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(self_));
    dis.itemID = static_cast<UINT>(index);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.hwndItem = self_;
    dis.hDC = dc;
    dis.rcItem = r;
    dis.itemData = static_cast<ULONG_PTR>(part.data);
    if (HWND parent = GetParent(self_))
      SendMessageA(parent, WM_DRAWITEM, static_cast<WPARAM>(dis.CtlID), reinterpret_cast<LPARAM>(&dis));
    return;
  }
  // Tabs split the text into a left, a centred and a right piece.
  std::vector<std::string> pieces;
  if (part.kind & SBT_NOTABPARSING) {
    pieces.push_back(part.text);
  } else {
    size_t start = 0;
    // At most two tabs split, which keeps the pieces within the three alignments: "a\tb\tc\td"
    // gives "a", "b" and "c\td". A leading tab leaves the left piece empty, so "\tMid" is centred.
    while (pieces.size() < 2) {
      size_t tab = part.text.find('\t', start);
      if (tab == std::string::npos) break;
      pieces.push_back(part.text.substr(start, tab - start));
      start = tab + 1;
    }
    pieces.push_back(part.text.substr(start));
  }
  static const UINT aligns[3] = {DT_LEFT, DT_CENTER, DT_RIGHT};
  RECT text = r;
  // The rectangle was already shrunk by one pixel, so one less is added here to reach kTextInset.
  text.left += kTextInset - 1;
  text.right -= kTextInset - 1;
  for (size_t i = 0; i < pieces.size(); ++i) {
    RECT piece = text;
    DrawTextA(dc, pieces[i].c_str(), -1, &piece, aligns[i] | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
}

void StatusBar::paint(HDC dc) {
  RECT c;
  GetClientRect(self_, &c);
  FillRect(dc, &c, GetSysColorBrush(COLOR_3DFACE));
  // Undoes the font, colour and background mode set below, along with changes an owner-drawing
  // parent makes to the DC.
  SaveDC(dc);
  SelectObject(dc, fontOrDefault(font_));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  RECT r;
  if (simpleMode_) {
    if (partRect(SB_SIMPLEID, &r)) paintPart(dc, SB_SIMPLEID, simple_, r);
  } else {
    for (int i = 0; i < static_cast<int>(parts_.size()); ++i)
      if (partRect(i, &r) && r.right > r.left) paintPart(dc, i, parts_[i], r);
  }
  RestoreDC(dc, -1);
  HWND parent = GetParent(self_);
  // A maximized parent hides the grip, but partRect() still leaves its space free.
  if (gripSize() && !(parent && IsZoomed(parent))) {
    RECT grip = gripRect();
    DrawFrameControl(dc, &grip, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
  }
}

LRESULT StatusBar::message(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: place(); return 0;
    case WM_SIZE: place(); InvalidateRect(self_, nullptr, FALSE); return 0;
    // paint() fills the whole client area itself, so a separate erase would only flicker.
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT: return paintMessage(self_, [this](HDC dc) { paint(dc); });
    case WM_SETFONT:
      font_ = HFONT(static_cast<uint32_t>(wParam));
      place();
      if (LOWORD(lParam)) InvalidateRect(self_, nullptr, FALSE);
      return 0;
    case WM_GETFONT: return static_cast<LRESULT>(font_.id);
    // Goes to part 0 with no flags, so it also turns an owner-drawn or borderless first part back
    // into a plain one.
    case WM_SETTEXT: return setText(0, lParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(parts_[0].text.size());
    case WM_GETTEXT: {
      auto* out = reinterpret_cast<LPSTR>(lParam);
      // A size of zero has to leave here, because wParam - 1 below would wrap to a huge count.
      // With a size of 5, "Ready." is cut to "Read" and a null.
      if (!out || !wParam) return 0;
      size_t n = std::min<size_t>(parts_[0].text.size(), wParam - 1);
      std::memcpy(out, parts_[0].text.data(), n);
      out[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT && gripSize()) {
        POINT p;
        // WM_SETCURSOR carries a hit-test code but no position, so the cursor is asked for it.
        GetCursorPos(&p);
        ScreenToClient(self_, &p);
        RECT grip = gripRect();
        if (PtInRect(&grip, p)) {
          SetCursor(LoadCursorA(nullptr, IDC_SIZENWSE));
          return TRUE;
        }
      }
      break;
    case WM_LBUTTONDOWN: {
      // The grip: the parent is sized from its bottom-right corner.
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      RECT grip = gripRect();
      HWND parent = GetParent(self_);
      if (parent && gripSize() && PtInRect(&grip, p)) {
        // The press arrives in client coordinates, but WM_SYSCOMMAND expects screen ones.
        ClientToScreen(self_, &p);
        SendMessageA(parent, WM_SYSCOMMAND, SC_SIZE | kSizeBottomRight, MAKELPARAM(p.x, p.y));
      }
      return 0;
    }
    case SB_SETTEXTA: return setText(wParam, lParam);
    case SB_GETTEXTA: return getText(wParam, reinterpret_cast<LPSTR>(lParam));
    case SB_GETTEXTLENGTHA: return getText(wParam, nullptr);
    case SB_SETPARTS: return setParts(static_cast<int>(wParam), reinterpret_cast<const int*>(lParam));
    case SB_GETPARTS: {
      int n = static_cast<int>(parts_.size());
      // Copies no more than wParam edges, -1 included as stored, yet answers the full count, so a
      // null pointer can be used to ask for the number first.
      if (auto* out = reinterpret_cast<int*>(lParam))
        for (int i = 0; i < std::min<int>(n, static_cast<int>(wParam)); ++i) out[i] = parts_[i].right;
      return n;
    }
    case SB_GETBORDERS:
      if (auto* out = reinterpret_cast<int*>(lParam)) {
        out[0] = kBorderX;
        out[1] = kBorderY;
        out[2] = kBetween;
        return TRUE;
      }
      return FALSE;
    // Only stored; the height changes when place() next runs, on WM_SIZE or WM_SETFONT.
    case SB_SETMINHEIGHT: minHeight_ = static_cast<int>(wParam); return 0;
    case SB_SIMPLE: setSimple(wParam != 0); return 0;
    case SB_ISSIMPLE: return simpleMode_;
    case SB_GETRECT: {
      auto* out = reinterpret_cast<RECT*>(lParam);
      RECT r;
      if (!out || !partRect(static_cast<int>(wParam), &r)) return FALSE;
      *out = r;
      return TRUE;
    }
  }
  return DefWindowProcA(self_, message, wParam, lParam);
}

}  // namespace

void registerStatusBarClass() {
  registerSystemClass(STATUSCLASSNAMEA, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW | CS_GLOBALCLASS, objectWindowProc<StatusBar>);
}

}  // namespace qoplat::controls

// The zero size is replaced during WM_CREATE, when place() fits the bar to its parent, unless
// CCS_NORESIZE is in `style`.
extern "C" HWND CreateStatusWindowA(LONG style, LPCSTR text, HWND parent, UINT id) {
  return CreateWindowExA(0, STATUSCLASSNAMEA, text, static_cast<DWORD>(style), 0, 0, 0, 0, parent,
                         HMENU(static_cast<uint32_t>(id)), nullptr, nullptr);
}
