// Menus and accelerator tables from a module's resources.
//
// A menu resource: u16 version (1), u16 signature (0xFFFF), then the items
// of the bar (or pop-up) in order, each: u16 flags (MF_ values; MF_POPUP
// for a pop-up, whose items follow it; 0x0080 on the last item of a
// level), u16 command id unless a pop-up, the CP949 text with its NUL.
// An accelerator resource: 5-byte entries, u8 fVirt, u16 key, u16 command.
// Exercised by tests/platform/resources_test.cpp.
#include <string>

#include "platform/system/last_error.h"
#include "platform/system/resources.h"
#include "platform/window/window.h"

namespace {

constexpr unsigned kLastItem = 0x0080;
constexpr int kMaxDepth = 16;

class MenuReader {
 public:
  explicit MenuReader(const qoplat::ResourceBytes& bytes) : p_(bytes.data), size_(bytes.size) {}

  bool header() { return u16() == 1 && u16() == 0xFFFF && ok_; }
  bool atEnd() const { return pos_ == size_; }

  // Appends the items of one level to `menu`; false when the bytes are bad.
  bool level(HMENU menu, int depth) {
    if (depth > kMaxDepth) return false;
    for (;;) {
      unsigned flags = u16();
      bool popup = flags & MF_POPUP;
      unsigned id = popup ? 0 : u16();
      std::string text = textField();
      if (!ok_) return false;
      UINT appendFlags = flags & ~kLastItem & ~static_cast<unsigned>(MF_POPUP);
      if (popup) {
        HMENU sub = CreatePopupMenu();
        if (!level(sub, depth + 1) ||
            !AppendMenuA(menu, appendFlags | MF_POPUP, static_cast<UINT_PTR>(static_cast<uint32_t>(sub)), text.c_str())) {
          DestroyMenu(sub);
          return false;
        }
      } else if (!AppendMenuA(menu, appendFlags, id, (flags & MF_SEPARATOR) ? nullptr : text.c_str())) {
        return false;
      }
      if (flags & kLastItem) return true;
    }
  }

 private:
  unsigned u16() {
    if (size_ - pos_ < 2) {
      ok_ = false;
      return 0;
    }
    unsigned v = p_[pos_] | (p_[pos_ + 1] << 8);
    pos_ += 2;
    return v;
  }
  std::string textField() {
    size_t start = pos_;
    while (pos_ < size_ && p_[pos_]) ++pos_;
    if (pos_ >= size_) {
      ok_ = false;
      return std::string();
    }
    return std::string(reinterpret_cast<const char*>(p_ + start), pos_++ - start);
  }
  const unsigned char* p_;
  size_t size_;
  size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace

extern "C" {

HMENU LoadMenuA(HINSTANCE instance, LPCSTR name) {
  qoplat::ResourceBytes bytes;
  if (!qoplat::findResource(instance, RT_MENU, name, &bytes)) return nullptr;
  MenuReader reader(bytes);
  HMENU menu = CreateMenu();
  if (!reader.header() || !reader.level(menu, 0) || !reader.atEnd()) {
    DestroyMenu(menu);
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  return menu;
}

HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR name) {
  qoplat::ResourceBytes bytes;
  if (!qoplat::findResource(instance, RT_ACCELERATOR, name, &bytes)) return nullptr;
  if (!bytes.size || bytes.size % 5) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  std::vector<ACCEL> entries;
  for (size_t at = 0; at < bytes.size; at += 5) {
    const unsigned char* e = bytes.data + at;
    entries.push_back(ACCEL{e[0], static_cast<WORD>(e[1] | e[2] << 8), static_cast<WORD>(e[3] | e[4] << 8)});
  }
  return CreateAcceleratorTableA(entries.data(), static_cast<int>(entries.size()));
}
}
