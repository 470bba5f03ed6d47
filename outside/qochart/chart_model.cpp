// Exercised by tests/qochart/chart_block_test.cpp.
#include "outside/qochart/chart_model.h"

#include <cstring>

namespace qochart {
namespace {

constexpr char kMagic[4] = {'Q', 'O', 'C', 'H'};
constexpr uint16_t kVersion = 1;

// The library's colours for series or slices without a palette.
constexpr COLORREF kOwnColours[] = {
    RGB(52, 101, 164), RGB(237, 125, 49), RGB(115, 170, 60),  RGB(204, 55, 62),   RGB(128, 100, 162), RGB(64, 170, 180),
    RGB(240, 190, 40), RGB(150, 90, 60),  RGB(230, 120, 170), RGB(120, 120, 120), RGB(30, 60, 120),   RGB(170, 200, 90),
};

// Reads little-endian fields in sequence. A read that runs short sets a lasting failure: later
// reads give 0 or empty text and don't advance, so a caller can read many fields and check ok()
// once. at_ never passes the end, which keeps the unsigned subtractions from wrapping.
class BlockReader {
 public:
  explicit BlockReader(std::string_view bytes) : bytes_(bytes) {}
  bool ok() const { return ok_; }
  uint32_t u(size_t size) {
    if (!ok_ || bytes_.size() - at_ < size) {
      ok_ = false;
      return 0;
    }
    uint32_t v = 0;
    // The cast to unsigned char stops bytes above 127 from being sign-extended over the higher
    // ones. Bytes 0x2C 0x01 read as 44 + 256 = 300.
    for (size_t i = 0; i < size; ++i) v |= uint32_t(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
    at_ += size;
    return v;
  }
  std::string text() {
    uint32_t length = u(2);
    if (!ok_ || bytes_.size() - at_ < length) {
      ok_ = false;
      return {};
    }
    std::string t(bytes_.substr(at_, length));
    at_ += length;
    return t;
  }
  std::vector<std::string> texts() {
    uint32_t n = u(2);
    std::vector<std::string> out;
    for (uint32_t i = 0; i < n && ok_; ++i) out.push_back(text());
    return out;
  }
  size_t left() const { return bytes_.size() - at_; }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
  bool ok_ = true;
};

void putU(std::string& out, uint32_t v, size_t size) {
  for (size_t i = 0; i < size; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void putText(std::string& out, const std::string& t) {
  // The length field has 16 bits, so a longer text is cut to 65535 bytes; otherwise the stored
  // length would disagree with the bytes that follow.
  size_t n = std::min<size_t>(t.size(), 0xFFFF);
  putU(out, static_cast<uint32_t>(n), 2);
  out.append(t, 0, n);
}

void putTexts(std::string& out, const std::vector<std::string>& texts) {
  size_t n = std::min<size_t>(texts.size(), 0xFFFF);
  putU(out, static_cast<uint32_t>(n), 2);
  for (size_t i = 0; i < n; ++i) putText(out, texts[i]);
}

}  // namespace

// Indexes wrap round: with a palette of 3, index 4 takes entry 1. Without a palette the 12
// built-in colours repeat in the same way.
COLORREF Chart::colour(size_t i) const {
  if (!palette.empty()) return palette[i % palette.size()];
  return kOwnColours[i % std::size(kOwnColours)];
}

void Chart::setLimit(int code, int32_t value) {
  // Codes outside 1 to 6 are ignored. The codes start at 1, so kYMax, 4, lands in entry 3.
  if (code >= kXMin && code <= kZMax) limits[static_cast<size_t>(code - 1)] = value;
}

// Fields must be read in the order writeBlock puts them out. Axis limits aren't part of the block,
// so they come back unset.
std::optional<Chart> readBlock(std::string_view bytes) {
  Chart c;
  if (bytes.empty()) return c;
  if (bytes.size() < 4 || std::memcmp(bytes.data(), kMagic, 4) != 0) return std::nullopt;
  BlockReader r(bytes.substr(4));
  if (r.u(2) != kVersion) return std::nullopt;
  uint32_t kind = r.u(2);
  if (kind >= kKindCount) return std::nullopt;
  c.kind = static_cast<Kind>(kind);
  c.flags = r.u(4);
  // Only the 24 bits of red, green and blue are kept; whatever the top byte holds is dropped.
  c.background = r.u(4) & 0xFFFFFF;
  c.plotArea = r.u(4) & 0xFFFFFF;
  c.text = r.u(4) & 0xFFFFFF;
  c.axis = r.u(4) & 0xFFFFFF;
  uint32_t colours = r.u(2);
  if (colours > kMaxPalette) return std::nullopt;
  for (uint32_t i = 0; i < colours && r.ok(); ++i) c.palette.push_back(r.u(4) & 0xFFFFFF);
  c.title = r.text();
  c.xTitle = r.text();
  c.yTitle = r.text();
  uint32_t values = r.u(4);
  // The count is checked against the bytes left before memory is reserved for it: with 40 bytes
  // left, a count of 11 is refused.
  if (values > kMaxValues || values > r.left() / 4) return std::nullopt;
  c.values.reserve(values);
  for (uint32_t i = 0; i < values && r.ok(); ++i) c.values.push_back(static_cast<int32_t>(r.u(4)));
  c.labels = r.texts();
  c.legends = r.texts();
  // Catches a short read in any field above; bytes left over after the last text are ignored.
  if (!r.ok()) return std::nullopt;
  return c;
}

std::string writeBlock(const Chart& c) {
  std::string out(kMagic, 4);
  putU(out, kVersion, 2);
  putU(out, static_cast<uint16_t>(c.kind), 2);
  putU(out, c.flags, 4);
  for (COLORREF colour : {c.background, c.plotArea, c.text, c.axis}) putU(out, colour, 4);
  // Palette and values are cut to the limits readBlock enforces, as it would refuse a block with
  // larger counts.
  size_t colours = std::min<size_t>(c.palette.size(), kMaxPalette);
  putU(out, static_cast<uint32_t>(colours), 2);
  for (size_t i = 0; i < colours; ++i) putU(out, c.palette[i], 4);
  putText(out, c.title);
  putText(out, c.xTitle);
  putText(out, c.yTitle);
  size_t values = std::min<size_t>(c.values.size(), kMaxValues);
  putU(out, static_cast<uint32_t>(values), 4);
  for (size_t i = 0; i < values; ++i) putU(out, static_cast<uint32_t>(c.values[i]), 4);
  putTexts(out, c.labels);
  putTexts(out, c.legends);
  return out;
}

std::vector<std::string> unpackTexts(const unsigned char* block, int count) {
  constexpr uint32_t kLongestText = 1u << 20;
  std::vector<std::string> out;
  if (!block || count <= 0) return out;
  size_t at = 0;
  for (int i = 0; i < count && static_cast<uint32_t>(i) < kMaxTexts; ++i) {
    uint32_t length;
    // Texts of any length precede this one, so the length may be unaligned; memcpy reads it
    // wherever it lies, in the machine's own byte order.
    std::memcpy(&length, block + at, 4);
    at += 4;
    // Texts gathered before the overlong one are still returned.
    if (length > kLongestText) break;
    out.emplace_back(reinterpret_cast<const char*>(block + at), length);
    at += length;
  }
  return out;
}

}  // namespace qochart
