// The media stream over a GStreamer pipeline: playbin for files (pictures
// through an app sink the window thread reads), the CD source for audio
// CDs. Built into the media library, which the platform loads on first use.
#pragma once

#include "platform/media/media_stream.h"

namespace qoplat::media {

class GstStream final : public MediaStream {
 public:
  ~GstStream() override;
  GstStream(const GstStream&) = delete;
  GstStream& operator=(const GstStream&) = delete;

  static std::unique_ptr<GstStream> openFile(const std::string& hostPath, bool video, StreamFailure* why,
                                             std::string* detail);
  static std::unique_ptr<GstStream> openCd(StreamFailure* why, std::string* detail);

  bool play() override;
  bool pause() override;
  bool stop() override;
  bool seek(int64_t ms) override;
  bool playRange(int64_t fromMs, int64_t toMs) override;
  bool playReverse() override;
  bool setRate(double rate) override;
  double rate() const override { return rate_; }
  bool setVolume(double volume) override;
  double volume() const override;
  int64_t positionMs() const override;
  int64_t lengthMs() const override { return lengthMs_; }
  bool isPlaying() const override { return playing_; }
  bool ended() const override { return ended_; }
  bool hasVideo() const override { return videoWidth_ > 0; }
  int videoWidth() const override { return videoWidth_; }
  int videoHeight() const override { return videoHeight_; }
  int trackCount() const override { return static_cast<int>(trackStarts_.size()); }
  int64_t trackStartMs(int track) const override;
  bool poll(std::string* failure) override;
  bool takeFrame(VideoFrame& frame) override;

 private:
  struct Pipeline;
  explicit GstStream(std::unique_ptr<Pipeline> pipeline);
  bool settle(int state, StreamFailure* why, std::string* detail);
  void readVideoSize();
  void readLength();
  void readTracks();

  std::unique_ptr<Pipeline> p_;
  int64_t lengthMs_ = 0;
  int64_t stopAtMs_ = -1;
  // Where a seek put a paused stream, reported as it was asked until play
  // moves on (the decoder lands on the frame's own time).
  int64_t seekedMs_ = -1;
  int videoWidth_ = 0;
  int videoHeight_ = 0;
  double rate_ = 1.0;
  bool playing_ = false;
  bool ended_ = false;
  const void* lastFrame_ = nullptr;
  std::vector<int64_t> trackStarts_;
};

}  // namespace qoplat::media
