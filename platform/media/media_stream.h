// One media file (or an audio CD) played through a GStreamer pipeline. The
// pipeline runs on GStreamer's threads; everything here is called from the
// window thread, which asks for the state, the bus's news and the newest
// video frame when its timers fire, so no callback ever crosses threads.
//
// Sound goes to the sink QO_AUDIO_SINK names ("fake" plays to nothing at
// the real pace, "none" stands for a machine without a sound device, any
// other value is a GStreamer sink description); without it a headless
// process (QO_HEADLESS=1) plays to nothing and one on a display to the
// desktop's audio output.
// Exercised by tests/platform/media_test.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qoplat::media {

// Why an open or a command failed, in the terms the MCI layer reports.
enum class StreamFailure { None, FileNotFound, NoDecoder, NoSoundDevice, NoDrive, BadFile, Timeout };

// A video frame as 32-bit blue, green, red, unused pixels, top row first.
struct VideoFrame {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};

class MediaStream {
 public:
  virtual ~MediaStream() = default;

  virtual bool play() = 0;
  virtual bool pause() = 0;
  // Pauses at the current position (a stopped device keeps its place).
  virtual bool stop() = 0;
  // Seeks to the position in milliseconds (clamped to the stream), kept
  // paused or playing as it was; waits, bounded, for the seek to settle.
  virtual bool seek(int64_t ms) = 0;
  // Plays from `fromMs` up to `toMs` (negative: to the end).
  virtual bool playRange(int64_t fromMs, int64_t toMs) = 0;
  // Plays backwards from the current position; false when the decoder
  // cannot.
  virtual bool playReverse() = 0;
  virtual bool setRate(double rate) = 0;
  virtual double rate() const = 0;
  virtual bool setVolume(double volume) = 0;
  virtual double volume() const = 0;

  virtual int64_t positionMs() const = 0;
  virtual int64_t lengthMs() const = 0;
  virtual bool isPlaying() const = 0;
  virtual bool ended() const = 0;
  virtual bool hasVideo() const = 0;
  virtual int videoWidth() const = 0;
  virtual int videoHeight() const = 0;

  // CD tracks: their number and where each begins (milliseconds).
  virtual int trackCount() const = 0;
  virtual int64_t trackStartMs(int track) const = 0;

  // Reads the pipeline's news: the end of the stream (play stops, the
  // position stays at the end) and errors. True when something changed;
  // `failure` gets GStreamer's text of an error.
  virtual bool poll(std::string* failure) = 0;
  // The newest picture since the last call; false when there is none.
  virtual bool takeFrame(VideoFrame& frame) = 0;

  // Opens a file (host path, UTF-8) and waits, bounded, until its first
  // frame is ready (paused at the start). `video` hands pictures to
  // takeFrame; without it pictures are dropped. Null with the reason and
  // GStreamer's own text on failure.
  static std::unique_ptr<MediaStream> openFile(const std::string& hostPath, bool video, StreamFailure* why,
                                               std::string* detail);
  // Opens the audio CD in the drive (QO_CD_DEVICE, else /dev/cdrom).
  static std::unique_ptr<MediaStream> openCd(StreamFailure* why, std::string* detail);
};

// What the media library beside this one hands over: GStreamer is loaded
// only by a process that plays something.
struct MediaBackend {
  MediaStream* (*openFile)(const char* hostPath, bool video, StreamFailure* why, std::string* detail);
  MediaStream* (*openCd)(StreamFailure* why, std::string* detail);
};
// The library's entry, by this name.
#define QO_MEDIA_BACKEND_ENTRY "qoMediaBackend"
typedef const MediaBackend* (*MediaBackendEntry)();

// Real time, whatever clock the window system runs on: GStreamer plays in
// it.
int64_t realNowMs();
void realSleepMs(int ms);

// The bound on every wait for the pipeline (open, seek, state changes).
constexpr int kStreamWaitMs = 5000;

}  // namespace qoplat::media
