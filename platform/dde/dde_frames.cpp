/*
 * Turns a Frame into its socket bytes and cuts a stream of such bytes back into Frames.
 * encodeFrame keeps no state, while FrameReader holds the bytes not yet handed out: feed appends
 * them, and next takes one frame per call, so a caller repeats next until it answers something
 * other than Ready. Both directions apply the same limits on name and length, so the reader
 * accepts whatever encodeFrame produces for a known kind.
 */
#include "platform/dde/dde_frames.h"

namespace qoplat::dde {

namespace {

void putU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void putU16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}
// Goes through unsigned char because a plain char may be signed, and a byte from 0x80 up would
// then spread its sign over the higher bytes.
uint32_t readU32(const char* p) {
  const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
  return uint32_t(u[0]) | uint32_t(u[1]) << 8 | uint32_t(u[2]) << 16 | uint32_t(u[3]) << 24;
}
uint16_t readU16(const char* p) {
  const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
  return static_cast<uint16_t>(u[0] | u[1] << 8);
}
bool knownKind(uint8_t kind) {
  return kind >= static_cast<uint8_t>(FrameKind::Initiate) && kind <= static_cast<uint8_t>(FrameKind::AdviseData);
}

}  // namespace

std::string encodeFrame(const Frame& frame) {
  // Counts what follows the length field: a 3-byte name and 5 bytes of data give 9 + 3 + 5 = 17,
  // and the whole frame takes 21 bytes.
  size_t rest = kFrameFixed + frame.name.size() + frame.data.size();
  if (frame.name.size() > kMaxName || rest > kMaxFrame) return {};
  std::string out;
  out.reserve(kFrameHeader + rest);
  putU32(out, static_cast<uint32_t>(rest));
  out.push_back(static_cast<char>(frame.kind));
  putU16(out, frame.word);
  putU32(out, frame.serial);
  putU16(out, static_cast<uint16_t>(frame.name.size()));
  out += frame.name;
  out += frame.data;
  return out;
}

void FrameReader::feed(const char* bytes, size_t count) {
  if (damaged_ || count == 0) return;
  // What was handed out already is dropped before the buffer grows.
  if (start_ > 0 && start_ >= pending_.size() / 2) {
    // At least half the buffer is spent here, so the bytes moved down are no more than those
    // dropped, and the copying stays in proportion to the traffic.
    pending_.erase(0, start_);
    start_ = 0;
  }
  pending_.append(bytes, count);
}

FrameReader::Result FrameReader::next(Frame* out) {
  if (damaged_) return Result::Damaged;
  size_t available = pending_.size() - start_;
  if (available < kFrameHeader) return Result::NeedMore;
  const char* p = pending_.data() + start_;
  uint32_t rest = readU32(p);
  // The fixed part is checked as soon as it is here, so a damaged stream
  // is known before the bytes of an impossible length are waited for.
  if (rest < kFrameFixed || rest > kMaxFrame) {
    damaged_ = true;
    return Result::Damaged;
  }
  if (available >= kFrameHeader + kFrameFixed) {
    uint8_t kind = static_cast<uint8_t>(p[4]);
    uint16_t nameLength = readU16(p + 11);
    // The subtraction cannot wrap, as rest was found to be at least kFrameFixed above.
    if (!knownKind(kind) || nameLength > kMaxName || nameLength > rest - kFrameFixed) {
      damaged_ = true;
      return Result::Damaged;
    }
  }
  // Nothing is consumed and *out is untouched, so the next call reads the same header again.
  if (available < kFrameHeader + rest) return Result::NeedMore;
  uint16_t nameLength = readU16(p + 11);
  out->kind = static_cast<FrameKind>(static_cast<uint8_t>(p[4]));
  out->word = readU16(p + 5);
  out->serial = readU32(p + 7);
  out->name.assign(p + kFrameHeader + kFrameFixed, nameLength);
  out->data.assign(p + kFrameHeader + kFrameFixed + nameLength, rest - kFrameFixed - nameLength);
  start_ += kFrameHeader + rest;
  if (start_ == pending_.size()) {
    pending_.clear();
    start_ = 0;
  }
  return Result::Ready;
}

}  // namespace qoplat::dde
