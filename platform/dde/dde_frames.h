// The bytes two partners of a conversation exchange on their socket. Every
// frame is: u32 length of the rest (little-endian), u8 kind, u16 word (an
// answer's status flags or a transaction's clipboard format), u32 serial
// number of the transaction (an answer repeats its question's, so a late
// answer to a question given up is known), u16 length of the name, the name
// (a service, topic or item, CP949), then the data up to the frame's end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qoplat::dde {

enum class FrameKind : uint8_t {
  Initiate = 1,     // name: service; data: topic
  InitiateAck = 2,  // word: 1 accepted, 0 refused
  Execute = 3,      // data: the command
  Request = 4,      // word: format; name: item
  Poke = 5,         // word: format; name: item; data: the value
  Ack = 6,          // word: DDE_FACK, DDE_FBUSY or 0 (not processed)
  Data = 7,         // word: format; name: item; data: the answer
  Terminate = 8,
  AdviseStart = 9,   // word: format; name: item; data: 1 for a warm link, 0 for a hot one
  AdviseStop = 10,   // name: item
  AdviseData = 11,   // serial 0; word: format; name: item; data: 1 (warm, nothing more) or 0 and the data
};

struct Frame {
  FrameKind kind = FrameKind::Terminate;
  uint16_t word = 0;
  uint32_t serial = 0;
  std::string name;
  std::string data;
};

inline constexpr size_t kFrameHeader = 4;
inline constexpr size_t kFrameFixed = 9;           // kind, word, serial, name length
inline constexpr size_t kMaxName = 255;            // the longest service, topic or item
inline constexpr size_t kMaxFrame = 16u << 20;     // the longest frame a partner may send

// The frame's bytes; empty when the name or the data is too long to send.
std::string encodeFrame(const Frame& frame);

// Takes the bytes of a socket as they come and hands out whole frames. A
// frame that breaks the rules (unknown kind, a length out of bounds, a name
// longer than its frame or than kMaxName) makes the stream damaged for good.
class FrameReader {
 public:
  enum class Result { NeedMore, Ready, Damaged };
  void feed(const char* bytes, size_t count);
  Result next(Frame* out);
  bool damaged() const { return damaged_; }

 private:
  std::string pending_;
  size_t start_ = 0;
  bool damaged_ = false;
};

}  // namespace qoplat::dde
