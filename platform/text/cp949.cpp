#include "platform/text/cp949.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <mutex>

#include "platform/text/cp949_table.h"

namespace qoplat {
namespace {

// The length of the well-formed UTF-8 character at the start (1 for a
// stray byte, so that a damaged text loses one byte at a time).
size_t utf8SequenceLength(const char* p, size_t left) {
  auto lead = static_cast<unsigned char>(p[0]);
  size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 1;
  if (lead >= 0xF5 || length > left) return 1;
  for (size_t i = 1; i < length; ++i)
    if ((static_cast<unsigned char>(p[i]) & 0xC0) != 0x80) return 1;
  return length;
}

// One converter per direction, opened once; iconv descriptors carry state,
// so each use resets it and the lock keeps concurrent callers apart.
class Converter {
 public:
  // Opened at the first text that needs it: loading the code page's
  // module is left out of runs that only see ASCII.
  Converter(const char* to, const char* from) : to_(to), from_(from) {}
  ~Converter() {
    if (opened_ && cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }

  // Converts the whole input; returns false when a sequence had to be
  // replaced. UTF-8 input loses a whole character it cannot carry (one
  // replacement each), other input one byte at a time.
  bool run(std::string_view in, std::string& out, char replacement, bool utf8Input = false) {
    // Plain ASCII is the same bytes in both encodings: most names and
    // paths need no converter at all.
    if (std::all_of(in.begin(), in.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
      out.assign(in);
      return true;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    out.clear();
    openLocked();
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      out.assign(in);
      return false;
    }
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    bool clean = true;
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char buf[1024];
    while (srcLeft > 0) {
      char* dst = buf;
      size_t dstLeft = sizeof buf;
      size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      out.append(buf, dst - buf);
      if (r == static_cast<size_t>(-1)) {
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL (a lead byte at the end): replace one byte, go on.
        clean = false;
        out.push_back(replacement);
        // The converter may have taken the bad sequence already.
        if (srcLeft == 0) break;
        size_t bad = utf8Input ? utf8SequenceLength(src, srcLeft) : 1;
        src += bad;
        srcLeft -= bad;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
      }
    }
    char* dst = buf;
    size_t dstLeft = sizeof buf;
    iconv(cd_, nullptr, nullptr, &dst, &dstLeft);
    out.append(buf, dst - buf);
    return clean;
  }

  // Opens the converter now, if it is not open yet.
  void open() {
    std::lock_guard<std::mutex> lock(mutex_);
    openLocked();
  }

 private:
  void openLocked() {
    if (opened_) return;
    cd_ = iconv_open(to_, from_);
    opened_ = true;
  }

  const char* to_;
  const char* from_;
  bool opened_ = false;
  iconv_t cd_ = reinterpret_cast<iconv_t>(-1);
  std::mutex mutex_;
};

// CP949 decoded through the table of its two-byte characters, which the
// build made from the system's converter: the same characters, without
// loading the converter's modules (two libraries read and linked into the
// process at its first Korean text, the main window's title). False, with
// nothing decoded, for a text with anything but ASCII and the table's
// characters in it, which the converter takes with its own replacements.
bool decodeByTable(std::string_view in, std::string& out) {
  out.clear();
  out.reserve(in.size() + in.size() / 2);
  for (size_t i = 0; i < in.size(); ++i) {
    auto lead = static_cast<unsigned char>(in[i]);
    if (lead < 0x80) {
      out.push_back(static_cast<char>(lead));
      continue;
    }
    if (lead < 0x81 || lead > 0xFE || i + 1 >= in.size()) return false;
    auto trail = static_cast<unsigned char>(in[i + 1]);
    if (trail < 0x41 || trail > 0xFE) return false;
    unsigned code = kCp949Codes[lead - 0x81][trail - 0x41];
    if (code == 0) return false;
    if (code < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (code >> 12)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    }
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    ++i;
  }
  return true;
}

Converter& toUtf8() {
  static Converter c("UTF-8", "CP949");
  return c;
}

Converter& toCp949() {
  static Converter c("CP949", "UTF-8");
  return c;
}

}  // namespace

std::string cp949ToUtf8(std::string_view cp949) {
  std::string out;
  if (!decodeByTable(cp949, out)) toUtf8().run(cp949, out, '?');
  return out;
}

std::string utf8ToCp949(std::string_view utf8) {
  std::string out;
  toCp949().run(utf8, out, '?', true);
  return out;
}

bool isValidCp949(std::string_view cp949) {
  std::string out;
  return decodeByTable(cp949, out) || toUtf8().run(cp949, out, '?');
}

void loadCp949Converters() {
  toUtf8().open();
  toCp949().open();
}

}  // namespace qoplat
