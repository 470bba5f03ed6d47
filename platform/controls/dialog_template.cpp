// Exercised by tests/platform/dialog_test.cpp.
#include "platform/controls/dialog_template.h"

#include <cstring>

#include "platform/controls/dialog.h"

namespace qoplat::controls {
namespace {

// Turns dialog templates from bytes into structures and back. parseDialogTemplate checks the
// header through dialogTemplateSize, then pulls the fields through a Reader;
// DialogTemplateWriter::bytes puts them out through a Writer. Both walk the fields in the same
// order, so a change to one needs the same change in the other. A failed read is remembered by the
// Reader, which lets the parser read on and judge the whole at its end.
constexpr unsigned char kNumberMark = 0xFF;

// Reads fields in order and remembers whether any ran past the end.
class Reader {
 public:
  Reader(const unsigned char* p, size_t size) : p_(p), size_(size) {}
  bool ok() const { return ok_; }
  bool atEnd() const { return pos_ == size_; }

  unsigned u8() {
    if (!need(1)) return 0;
    return p_[pos_++];
  }
  unsigned u16() {
    if (!need(2)) return 0;
    // Built from single bytes, so neither alignment nor the host's byte order matters: 34 12 reads
    // as 0x1234.
    unsigned v = p_[pos_] | (p_[pos_ + 1] << 8);
    pos_ += 2;
    return v;
  }
  DWORD u32() {
    if (!need(4)) return 0;
    DWORD v = static_cast<DWORD>(p_[pos_]) | static_cast<DWORD>(p_[pos_ + 1]) << 8 |
              static_cast<DWORD>(p_[pos_ + 2]) << 16 | static_cast<DWORD>(p_[pos_ + 3]) << 24;
    pos_ += 4;
    return v;
  }
  // The cast brings back the sign: 0xFFFE becomes -2.
  short i16() { return static_cast<short>(u16()); }
  std::string text() {
    // The search stops at the end of the template, so a text without its NUL fails instead of
    // reading on.
    const void* nul = pos_ < size_ ? std::memchr(p_ + pos_, 0, size_ - pos_) : nullptr;
    if (!nul) {
      ok_ = false;
      return std::string();
    }
    size_t len = static_cast<const unsigned char*>(nul) - (p_ + pos_);
    std::string s(reinterpret_cast<const char*>(p_ + pos_), len);
    pos_ += len + 1;
    return s;
  }
  TemplateName name() {
    TemplateName n;
    // The bytes FF 80 00 give number 0x80; without the mark the same position starts a text.
    if (pos_ < size_ && p_[pos_] == kNumberMark) {
      ++pos_;
      n.number = static_cast<WORD>(u16());
    } else {
      n.text = text();
    }
    return n;
  }
  std::vector<unsigned char> block(size_t n) {
    if (!need(n)) return {};
    std::vector<unsigned char> v(p_ + pos_, p_ + pos_ + n);
    pos_ += n;
    return v;
  }

 private:
  // Once a read has failed, later calls fail too, even for zero bytes. pos_ stays at or below
  // size_, so the subtraction cannot wrap, as pos_ + n could for a large n.
  bool need(size_t n) {
    if (!ok_ || size_ - pos_ < n) {
      ok_ = false;
      return false;
    }
    return true;
  }
  const unsigned char* p_;
  size_t size_;
  size_t pos_ = 0;
  bool ok_ = true;
};

class Writer {
 public:
  void u8(unsigned v) { out.push_back(static_cast<unsigned char>(v)); }
  void u16(unsigned v) {
    u8(v & 0xFF);
    u8((v >> 8) & 0xFF);
  }
  void u32(DWORD v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  }
  void text(const std::string& s) {
    out.insert(out.end(), s.begin(), s.end());
    u8(0);
  }
  void name(const TemplateName& n) {
    // Number 0 counts as no number, so an empty name is written as a single zero byte.
    if (n.number) {
      u8(kNumberMark);
      u16(n.number);
    } else {
      text(n.text);
    }
  }
  std::vector<unsigned char> out;
};

}  // namespace

DialogItemTemplate dialogItem(const char* className, WORD classNumber, const char* text, DWORD id, DWORD style,
                              short x, short y, short cx, short cy) {
  DialogItemTemplate item;
  if (className) item.className.text = className;
  else item.className.number = classNumber;
  item.text.text = text ? text : "";
  item.id = id;
  item.style = WS_CHILD | WS_VISIBLE | style;
  item.x = x;
  item.y = y;
  item.cx = cx;
  item.cy = cy;
  return item;
}

size_t dialogTemplateSize(const void* bytes) {
  if (!bytes) return 0;
  // No length is passed in, so the caller must have 8 readable bytes; parseDialogTemplate tests
  // `available` before calling.
  Reader r(static_cast<const unsigned char*>(bytes), 8);
  if (r.u16() != kTemplateVersion || r.u16() != kTemplateSignature) return 0;
  return r.u32();
}

bool parseDialogTemplate(const void* bytes, size_t available, DialogTemplate* out) {
  size_t size = available >= 8 ? dialogTemplateSize(bytes) : 0;
  if (size < 8 || size > available) return false;
  // Bounded by the stated size, not by `available`: bytes after the template are ignored, while
  // bytes left over inside it make the parse fail.
  Reader r(static_cast<const unsigned char*>(bytes), size);
  r.block(8);
  DialogTemplate d;
  d.style = r.u32();
  d.exStyle = r.u32();
  unsigned count = r.u16();
  d.x = r.i16();
  d.y = r.i16();
  d.cx = r.i16();
  d.cy = r.i16();
  d.menu = r.name();
  d.className = r.name();
  d.caption = r.text();
  if (d.style & DS_SETFONT) {
    d.pointSize = static_cast<WORD>(r.u16());
    d.weight = static_cast<WORD>(r.u16());
    d.italic = static_cast<BYTE>(r.u8());
    d.charset = static_cast<BYTE>(r.u8());
    d.face = r.text();
  }
  // The count comes from the data, so the loop also ends at the first failed read; a count of
  // 65535 in a short template does not add that many items.
  for (unsigned i = 0; i < count && r.ok(); ++i) {
    DialogItemTemplate item;
    item.style = r.u32();
    item.exStyle = r.u32();
    item.x = r.i16();
    item.y = r.i16();
    item.cx = r.i16();
    item.cy = r.i16();
    item.id = r.u32();
    item.className = r.name();
    item.text = r.name();
    // If the length cannot be read, it comes back as 0 and block returns empty, with the failure
    // kept.
    item.data = r.block(r.u16());
    d.items.push_back(std::move(item));
  }
  // `out` is written after this test, so a failed parse leaves the caller's template untouched.
  if (!r.ok() || !r.atEnd()) return false;
  *out = std::move(d);
  return true;
}

const char* systemClassOfNumber(WORD number) {
  static const char* const names[] = {"button", "edit", "static", "listbox", "scrollbar", "combobox"};
  // The range test keeps the index within the table: 0x82 gives index 2, "static".
  return number >= 0x80 && number <= 0x85 ? names[number - 0x80] : nullptr;
}

std::vector<unsigned char> DialogTemplateWriter::bytes() const {
  Writer w;
  const DialogTemplate& d = dialog_;
  w.u16(kTemplateVersion);
  w.u16(kTemplateSignature);
  w.u32(0);  // the size, filled in at the end
  w.u32(d.style);
  w.u32(d.exStyle);
  w.u16(static_cast<unsigned>(d.items.size()));
  // Goes through WORD to keep the bit pattern of negative values, -2 becoming 0xFFFE, which i16
  // reads back.
  for (short v : {d.x, d.y, d.cx, d.cy}) w.u16(static_cast<WORD>(v));
  w.name(d.menu);
  w.name(d.className);
  w.text(d.caption);
  if (d.style & DS_SETFONT) {
    w.u16(d.pointSize);
    w.u16(d.weight);
    w.u8(d.italic);
    w.u8(d.charset);
    w.text(d.face);
  }
  for (const DialogItemTemplate& item : d.items) {
    w.u32(item.style);
    w.u32(item.exStyle);
    for (short v : {item.x, item.y, item.cx, item.cy}) w.u16(static_cast<WORD>(v));
    w.u32(item.id);
    w.name(item.className);
    w.name(item.text);
    w.u16(static_cast<unsigned>(item.data.size()));
    w.out.insert(w.out.end(), item.data.begin(), item.data.end());
  }
  DWORD size = static_cast<DWORD>(w.out.size());
  // Bytes 4 to 7 hold the size, lowest byte first, header included: 0x123 bytes gives 23 01 00 00.
  for (int i = 0; i < 4; ++i) w.out[4 + i] = static_cast<unsigned char>(size >> (8 * i));
  return w.out;
}

}  // namespace qoplat::controls
