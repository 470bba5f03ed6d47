// Exercised by tests/platform/media_test.cpp.
#include "platform/media/gstreamer/gst_stream.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace qoplat::media {

namespace {

// GStreamer counts time in nanoseconds. The cast comes before the product to keep it in 64 bits:
// 5000 ms would be 5,000,000,000, too much for 32.
constexpr GstClockTime kWait = GstClockTime(kStreamWaitMs) * GST_MSECOND;

bool gstreamerReady() {
  // The static runs the initialisation once and keeps its result, so a failure is not tried again.
  static const bool ready = [] {
    GError* error = nullptr;
    bool ok = gst_init_check(nullptr, nullptr, &error);
    if (error) g_error_free(error);
    return ok;
  }();
  return ready;
}

// The sink the sound goes to, or null for a machine without a sound device.
GstElement* makeAudioSink() {
  // QO_AUDIO_SINK wins over QO_HEADLESS, and an empty value counts as unset. Anything but "none"
  // and "fake" is parsed as a GStreamer pipeline description.
  const char* chosen = std::getenv("QO_AUDIO_SINK");
  std::string description;
  if (chosen && *chosen) {
    if (std::strcmp(chosen, "none") == 0) return nullptr;
    // With sync=true the fake sink still waits for the clock, so silent playback takes as long as
    // the real thing.
    description = std::strcmp(chosen, "fake") == 0 ? "fakesink sync=true" : chosen;
  } else {
    const char* headless = std::getenv("QO_HEADLESS");
    description = headless && std::strcmp(headless, "1") == 0 ? "fakesink sync=true" : "autoaudiosink";
  }
  GError* error = nullptr;
  // TRUE gives the bin ghost pads for its unlinked ends, so a description of several elements
  // links like a single sink.
  GstElement* sink = gst_parse_bin_from_description(description.c_str(), TRUE, &error);
  // An error can come along with a partly built bin, which is dropped too.
  if (error) {
    g_error_free(error);
    if (sink) gst_object_unref(sink);
    return nullptr;
  }
  return sink;
}

// The domain is compared before the code because code numbers have a meaning only within their
// domain. Errors that fit no case, or no error at all, give BadFile.
StreamFailure failureOf(const GError* error, bool cd) {
  if (!error) return StreamFailure::BadFile;
  if (error->domain == GST_CORE_ERROR && error->code == GST_CORE_ERROR_MISSING_PLUGIN) return StreamFailure::NoDecoder;
  if (error->domain == GST_STREAM_ERROR) {
    if (error->code == GST_STREAM_ERROR_CODEC_NOT_FOUND) return StreamFailure::NoDecoder;
    return StreamFailure::BadFile;
  }
  if (error->domain == GST_RESOURCE_ERROR) {
    if (cd) return StreamFailure::NoDrive;
    if (error->code == GST_RESOURCE_ERROR_NOT_FOUND) return StreamFailure::FileNotFound;
    // Playing only reads the file, so an error about writing or a busy device is put down to the
    // sound output.
    if (error->code == GST_RESOURCE_ERROR_OPEN_WRITE || error->code == GST_RESOURCE_ERROR_WRITE ||
        error->code == GST_RESOURCE_ERROR_BUSY)
      return StreamFailure::NoSoundDevice;
  }
  return StreamFailure::BadFile;
}

}  // namespace

// Owns one reference to each object it points to, so a stream abandoned halfway through opening is
// released by the destructor alone.
struct GstStream::Pipeline {
  GstElement* pipeline = nullptr;
  GstElement* frames = nullptr;  // the appsink, or null
  GstElement* cd = nullptr;      // the CD source, or null
  GstBus* bus = nullptr;
  // Set for a CD: failureOf then maps resource errors to NoDrive, and volume changes are refused.
  bool cdStream = false;
  std::string error;     // the first error the pipeline reported
  GError* firstError = nullptr;
  GstSample* pending = nullptr;  // a picture taken early, not yet handed out

  ~Pipeline() {
    if (pipeline) {
      // An element must be back in the NULL state before its last reference goes; this also stops
      // the streaming threads before the other members are released.
      gst_element_set_state(pipeline, GST_STATE_NULL);
      gst_object_unref(pipeline);
    }
    if (frames) gst_object_unref(frames);
    if (cd) gst_object_unref(cd);
    if (bus) gst_object_unref(bus);
    if (firstError) g_error_free(firstError);
    if (pending) gst_sample_unref(pending);
  }

  // Takes the bus's waiting errors (the first one is kept).
  void readErrors() {
    // Popping with a filter discards messages of other kinds that wait ahead of an error.
    while (GstMessage* m = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR)) {
      GError* e = nullptr;
      gst_message_parse_error(m, &e, nullptr);
      // Later errors are often consequences of the first, so only that one explains the failure.
      // firstError takes over ownership of `e`; the others are freed here.
      if (!firstError) {
        firstError = e;
        error = e && e->message ? e->message : "";
      } else if (e) {
        g_error_free(e);
      }
      gst_message_unref(m);
    }
  }
};

// The bus must already be set, since settle and poll read it without a check.
GstStream::GstStream(std::unique_ptr<Pipeline> pipeline) : p_(std::move(pipeline)) {}

// Defined here because the unique_ptr can delete a Pipeline only where that type is complete.
GstStream::~GstStream() = default;

// Moves the pipeline to `state`, a GstState passed as int, and waits at most kWait for it. On
// failure the bus is read for the reason.
bool GstStream::settle(int state, StreamFailure* why, std::string* detail) {
  GstStateChangeReturn r = gst_element_set_state(p_->pipeline, GstState(state));
  if (r == GST_STATE_CHANGE_ASYNC) r = gst_element_get_state(p_->pipeline, nullptr, nullptr, kWait);
  // NO_PREROLL is success as well: a live source reaches PAUSED without producing data.
  if (r == GST_STATE_CHANGE_SUCCESS || r == GST_STATE_CHANGE_NO_PREROLL) return true;
  p_->readErrors();
  // Still ASYNC after the wait means the time ran out; otherwise the first error on the bus
  // decides.
  if (why) *why = r == GST_STATE_CHANGE_ASYNC ? StreamFailure::Timeout : failureOf(p_->firstError, p_->cdStream);
  if (detail) *detail = p_->error;
  return false;
}

// Answers a stream paused at its start with length and picture size read, or null with the reason
// in `why`.
std::unique_ptr<GstStream> GstStream::openFile(const std::string& hostPath, bool video, StreamFailure* why,
                                                   std::string* detail) {
  StreamFailure none = StreamFailure::None;
  if (!why) why = &none;
  struct stat st {};
  // Directories and devices are turned away here, before GStreamer sees the path.
  if (stat(hostPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    *why = StreamFailure::FileNotFound;
    return nullptr;
  }
  if (!gstreamerReady()) {
    *why = StreamFailure::NoDecoder;
    return nullptr;
  }
  auto p = std::make_unique<Pipeline>();
  p->pipeline = gst_element_factory_make("playbin", nullptr);
  if (!p->pipeline) {
    *why = StreamFailure::NoDecoder;
    return nullptr;
  }
  // A new element carries a floating reference; sinking it makes it one that Pipeline owns and can
  // release.
  gst_object_ref_sink(p->pipeline);
  gchar* uri = gst_filename_to_uri(hostPath.c_str(), nullptr);
  g_object_set(p->pipeline, "uri", uri, nullptr);
  g_free(uri);
  GstElement* audio = makeAudioSink();
  bool soundDevice = audio != nullptr;
  // Without a sink of its own playbin would pick one. The fake sink lets a file without sound
  // still open; one that has sound is refused further down, when the streams are known.
  if (!audio) audio = gst_element_factory_make("fakesink", nullptr);
  g_object_set(p->pipeline, "audio-sink", audio, nullptr);
  if (video) {
    p->frames = gst_element_factory_make("appsink", nullptr);
    if (p->frames) {
      gst_object_ref_sink(p->frames);
      GstCaps* caps = gst_caps_from_string("video/x-raw,format=BGRx");
      // BGRx is the 4-byte pixel that takeFrame copies. One buffer with drop on keeps only the
      // newest picture when the caller is slow, and sync releases pictures at their time.
      g_object_set(p->frames, "caps", caps, "max-buffers", 1u, "drop", TRUE, "sync", TRUE, nullptr);
      gst_caps_unref(caps);
      g_object_set(p->pipeline, "video-sink", p->frames, nullptr);
    }
  } else {
    // Keeps playbin from opening a video window of its own for a file played as sound only.
    g_object_set(p->pipeline, "video-sink", gst_element_factory_make("fakesink", nullptr), nullptr);
  }
  p->bus = gst_element_get_bus(p->pipeline);
  std::unique_ptr<GstStream> stream(new GstStream(std::move(p)));
  // Reaching PAUSED prerolls the file, which is what makes the stream counts, the duration and the
  // first picture available below.
  if (!stream->settle(GST_STATE_PAUSED, why, detail)) return nullptr;
  gint audioStreams = 0;
  g_object_get(stream->p_->pipeline, "n-audio", &audioStreams, nullptr);
  if (!soundDevice && audioStreams > 0) {
    *why = StreamFailure::NoSoundDevice;
    return nullptr;
  }
  stream->readLength();
  stream->readVideoSize();
  return stream;
}

std::unique_ptr<GstStream> GstStream::openCd(StreamFailure* why, std::string* detail) {
  StreamFailure none = StreamFailure::None;
  if (!why) why = &none;
  if (!gstreamerReady()) {
    *why = StreamFailure::NoDrive;
    return nullptr;
  }
  const char* device = std::getenv("QO_CD_DEVICE");
  std::string drive = device && *device ? device : "/dev/cdrom";
  struct stat st {};
  GstElement* audio = makeAudioSink();
  // When sink and drive are both missing, the missing sink decides the reason.
  if (stat(drive.c_str(), &st) != 0 || !audio) {
    if (audio) gst_object_unref(audio);
    *why = audio ? StreamFailure::NoDrive : StreamFailure::NoSoundDevice;
    return nullptr;
  }
  auto p = std::make_unique<Pipeline>();
  p->cdStream = true;
  p->pipeline = gst_pipeline_new(nullptr);
  gst_object_ref_sink(p->pipeline);
  p->cd = gst_element_factory_make("cdparanoiasrc", nullptr);
  GstElement* convert = gst_element_factory_make("audioconvert", nullptr);
  GstElement* resample = gst_element_factory_make("audioresample", nullptr);
  if (!p->cd || !convert || !resample) {
    for (GstElement* e : {p->cd, convert, resample, audio})
      if (e) gst_object_unref(gst_object_ref_sink(e));
    // The loop has already released this element, so the destructor must not do it again.
    p->cd = nullptr;
    *why = StreamFailure::NoDecoder;
    return nullptr;
  }
  gst_object_ref_sink(p->cd);
  g_object_set(p->cd, "device", drive.c_str(), nullptr);
  // The property is an enum, set here by name. In continuous mode the disc plays on across track
  // boundaries, so track starts are positions on one time line.
  gst_util_set_object_arg(G_OBJECT(p->cd), "mode", "continuous");
  gst_bin_add_many(GST_BIN(p->pipeline), GST_ELEMENT(gst_object_ref(p->cd)), convert, resample, audio, nullptr);
  gst_element_link_many(p->cd, convert, resample, audio, nullptr);
  p->bus = gst_element_get_bus(p->pipeline);
  std::unique_ptr<GstStream> stream(new GstStream(std::move(p)));
  if (!stream->settle(GST_STATE_PAUSED, why, detail)) return nullptr;
  stream->readLength();
  stream->readTracks();
  return stream;
}

// A length of 0 means unknown; positionMs then applies no upper limit.
void GstStream::readLength() {
  gint64 duration = 0;
  lengthMs_ = gst_element_query_duration(p_->pipeline, GST_FORMAT_TIME, &duration) && duration > 0
                  ? duration / GST_MSECOND
                  : 0;
}

void GstStream::readVideoSize() {
  if (!p_->frames) return;
  gint videos = 0;
  g_object_get(p_->pipeline, "n-video", &videos, nullptr);
  // A file without pictures may also be opened with `video` set; its size is then left as it was.
  if (videos <= 0) return;
  // The zero timeout is enough because the pipeline has already prerolled.
  GstSample* sample = gst_app_sink_try_pull_preroll(GST_APP_SINK(p_->frames), 0);
  if (!sample) return;
  GstVideoInfo info;
  if (gst_video_info_from_caps(&info, gst_sample_get_caps(sample))) {
    videoWidth_ = GST_VIDEO_INFO_WIDTH(&info);
    videoHeight_ = GST_VIDEO_INFO_HEIGHT(&info);
  }
  // The first picture is handed out by the next takeFrame.
  p_->pending = sample;
}

void GstStream::readTracks() {
  GstFormat track = gst_format_get_by_nick("track");
  gint64 count = 0;
  if (track == GST_FORMAT_UNDEFINED || !gst_element_query_duration(p_->cd, track, &count)) return;
  // An audio CD has at most 99 tracks.
  count = std::clamp<gint64>(count, 0, 99);
  for (gint64 i = 0; i < count; ++i) {
    gint64 at = 0;
    // A failed conversion still adds an entry, so that index i stays track i + 1.
    if (!gst_element_query_convert(p_->cd, track, i, GST_FORMAT_TIME, &at)) at = 0;
    trackStarts_.push_back(at / GST_MSECOND);
  }
}

// Tracks count from 1. A number past the last answers the disc's length, so the end of track n is
// the start of n + 1: with starts 0 and 180000 and length 400000, track 3 gives 400000.
int64_t GstStream::trackStartMs(int track) const {
  if (track < 1) return 0;
  if (track > trackCount()) return lengthMs_;
  return trackStarts_[size_t(track - 1)];
}

bool GstStream::play() {
  // After the end, playing starts over from the beginning.
  if (ended_) {
    ended_ = false;
    if (!seek(0)) return false;
  }
  if (!settle(GST_STATE_PLAYING, nullptr, nullptr)) return false;
  playing_ = true;
  // From here on positionMs asks the pipeline instead of answering the last seek target.
  seekedMs_ = -1;
  return true;
}

bool GstStream::pause() {
  if (!settle(GST_STATE_PAUSED, nullptr, nullptr)) return false;
  playing_ = false;
  return true;
}

// Stays at the current position; nothing is rewound.
bool GstStream::stop() { return pause(); }

bool GstStream::seek(int64_t ms) {
  ms = std::clamp<int64_t>(ms, 0, lengthMs_ > 0 ? lengthMs_ : ms);
  // FLUSH throws away queued data so the jump takes effect at once; ACCURATE lands on the asked
  // time rather than a nearby key frame. The other seeks below use the same pair.
  auto flags = GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE);
  // Every seek sets the rate anew, so a forward rate chosen by setRate has to be passed again.
  if (!gst_element_seek(p_->pipeline, rate_ > 0 ? rate_ : 1.0, GST_FORMAT_TIME, flags, GST_SEEK_TYPE_SET,
                        ms * GST_MSECOND, GST_SEEK_TYPE_NONE, GST_CLOCK_TIME_NONE))
    return false;
  stopAtMs_ = -1;
  // While paused the target itself is remembered, so positionMs answers exactly what was asked
  // for.
  seekedMs_ = playing_ ? -1 : ms;
  ended_ = false;
  // Forgotten so that the picture at the new position is handed out even if its buffer has the
  // same address as the last one.
  lastFrame_ = nullptr;
  // A wait that runs out still counts as success; only a reported failure does not.
  return gst_element_get_state(p_->pipeline, nullptr, nullptr, kWait) != GST_STATE_CHANGE_FAILURE;
}

bool GstStream::playRange(int64_t fromMs, int64_t toMs) {
  auto flags = GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE);
  fromMs = std::max<int64_t>(fromMs, 0);
  // A `toMs` that is negative or not beyond `fromMs` sets no stop: (2000, 5000) stops at 5000,
  // (2000, 2000) has none.
  bool bounded = toMs >= 0 && toMs > fromMs;
  if (!gst_element_seek(p_->pipeline, 1.0, GST_FORMAT_TIME, flags, GST_SEEK_TYPE_SET, fromMs * GST_MSECOND,
                        bounded ? GST_SEEK_TYPE_SET : GST_SEEK_TYPE_NONE,
                        bounded ? toMs * GST_MSECOND : GST_CLOCK_TIME_NONE))
    return false;
  gst_element_get_state(p_->pipeline, nullptr, nullptr, kWait);
  // What positionMs answers once the range has played to its end.
  stopAtMs_ = bounded ? toMs : -1;
  ended_ = false;
  rate_ = 1.0;
  if (!settle(GST_STATE_PLAYING, nullptr, nullptr)) return false;
  playing_ = true;
  seekedMs_ = -1;
  return true;
}

bool GstStream::playReverse() {
  // Read before the seek, which moves the position.
  int64_t at = positionMs();
  auto flags = GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE);
  // With a negative rate the segment plays from its stop down to its start, so it begins at `at`
  // and end of stream means 0 was reached.
  if (!gst_element_seek(p_->pipeline, -1.0, GST_FORMAT_TIME, flags, GST_SEEK_TYPE_SET, 0, GST_SEEK_TYPE_SET,
                        at * GST_MSECOND))
    return false;
  if (gst_element_get_state(p_->pipeline, nullptr, nullptr, kWait) == GST_STATE_CHANGE_FAILURE) return false;
  ended_ = false;
  rate_ = -1.0;
  if (!settle(GST_STATE_PLAYING, nullptr, nullptr)) return false;
  playing_ = true;
  seekedMs_ = -1;
  return true;
}

bool GstStream::setRate(double rate) {
  // Written as a negation so that NaN is refused too; 16.0 itself is allowed.
  if (!(rate > 0.0 && rate <= 16.0)) return false;
  int64_t at = positionMs();
  auto flags = GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE);
  // The rate changes only through a seek, so this one goes to the current position.
  if (!gst_element_seek(p_->pipeline, rate, GST_FORMAT_TIME, flags, GST_SEEK_TYPE_SET, at * GST_MSECOND,
                        GST_SEEK_TYPE_NONE, GST_CLOCK_TIME_NONE))
    return false;
  rate_ = rate;
  return gst_element_get_state(p_->pipeline, nullptr, nullptr, kWait) != GST_STATE_CHANGE_FAILURE;
}

bool GstStream::setVolume(double volume) {
  // The CD pipeline is a plain one without playbin's volume property. For files 1.0 is unchanged
  // loudness; the negation refuses NaN here as well.
  if (p_->cdStream || !(volume >= 0.0 && volume <= 10.0)) return false;
  g_object_set(p_->pipeline, "volume", volume, nullptr);
  return true;
}

double GstStream::volume() const {
  if (p_->cdStream) return 1.0;
  gdouble v = 1.0;
  g_object_get(p_->pipeline, "volume", &v, nullptr);
  return v;
}

int64_t GstStream::positionMs() const {
  // Once ended, the answer comes from the way it was playing: 0 in reverse, the stop of a range,
  // else the length.
  if (ended_) return rate_ < 0 ? 0 : stopAtMs_ >= 0 ? stopAtMs_ : lengthMs_;
  if (seekedMs_ >= 0 && !playing_) return seekedMs_;
  gint64 at = 0;
  if (!gst_element_query_position(p_->pipeline, GST_FORMAT_TIME, &at) || at < 0) return 0;
  int64_t ms = at / GST_MSECOND;
  return lengthMs_ > 0 ? std::min(ms, lengthMs_) : ms;
}

// The end of playback is noticed only here, so a caller must keep polling. Answers true when
// playback ended or an error came in.
bool GstStream::poll(std::string* failure) {
  bool changed = false;
  while (GstMessage* m = gst_bus_pop_filtered(p_->bus, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR))) {
    if (GST_MESSAGE_TYPE(m) == GST_MESSAGE_EOS) {
      // An end reached while not playing is recorded but not reported as a change.
      if (playing_) changed = true;
      ended_ = true;
      playing_ = false;
      // Not waited for, so polling does not block; the pipeline stays loaded and can seek or play
      // again.
      gst_element_set_state(p_->pipeline, GST_STATE_PAUSED);
    } else {
      GError* e = nullptr;
      gst_message_parse_error(m, &e, nullptr);
      // With several errors waiting, the last message is the one left in `failure`.
      if (failure && e && e->message) *failure = e->message;
      if (e) g_error_free(e);
      changed = true;
      playing_ = false;
      gst_element_set_state(p_->pipeline, GST_STATE_PAUSED);
    }
    gst_message_unref(m);
  }
  return changed;
}

bool GstStream::takeFrame(VideoFrame& frame) {
  if (!p_->frames) return false;
  GstAppSink* sink = GST_APP_SINK(p_->frames);
  GstSample* sample = gst_app_sink_try_pull_sample(sink, 0);
  // The picture kept from opening is used only if the sink has no newer one; either way it is
  // given up here.
  if (p_->pending) {
    if (sample) gst_sample_unref(p_->pending);
    else sample = p_->pending;
    p_->pending = nullptr;
  }
  // A paused sink hands out no regular samples; the picture shown after a seek is its preroll.
  if (!sample && !playing_) sample = gst_app_sink_try_pull_preroll(sink, 0);
  if (!sample) return false;
  GstBuffer* buffer = gst_sample_get_buffer(sample);
  GstVideoInfo info;
  bool taken = false;
  // The address serves only to recognise a picture already handed out, so asking again while
  // paused answers false.
  if (buffer && buffer != lastFrame_ && gst_video_info_from_caps(&info, gst_sample_get_caps(sample))) {
    GstVideoFrame video;
    if (gst_video_frame_map(&video, &info, buffer, GST_MAP_READ)) {
      int w = GST_VIDEO_FRAME_WIDTH(&video);
      int h = GST_VIDEO_FRAME_HEIGHT(&video);
      // Rows in the buffer may be padded, so they are copied one by one into tightly packed ones:
      // at width 3, 12 bytes are taken even if the stride is 16.
      int stride = GST_VIDEO_FRAME_PLANE_STRIDE(&video, 0);
      const auto* src = static_cast<const uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&video, 0));
      frame.width = w;
      frame.height = h;
      frame.pixels.resize(size_t(w) * size_t(h) * 4);
      for (int y = 0; y < h; ++y)
        std::memcpy(frame.pixels.data() + size_t(y) * size_t(w) * 4, src + size_t(y) * size_t(stride), size_t(w) * 4);
      gst_video_frame_unmap(&video);
      videoWidth_ = w;
      videoHeight_ = h;
      lastFrame_ = buffer;
      taken = true;
    }
  }
  // Also lets go of the buffer, which was only borrowed from the sample.
  gst_sample_unref(sample);
  return taken;
}

namespace {

// release() passes ownership to the caller as a plain pointer; a failed open gives null.
MediaStream* openFileEntry(const char* hostPath, bool video, StreamFailure* why, std::string* detail) {
  return GstStream::openFile(hostPath, video, why, detail).release();
}

MediaStream* openCdEntry(StreamFailure* why, std::string* detail) { return GstStream::openCd(why, detail).release(); }

}  // namespace

}  // namespace qoplat::media

// C linkage and default visibility keep the name plain and exported, so it can be looked up in a
// loaded library.
extern "C" __attribute__((visibility("default"))) const qoplat::media::MediaBackend* qoMediaBackend() {
  // Static, so the returned pointer stays valid after the call.
  static const qoplat::media::MediaBackend backend{qoplat::media::openFileEntry, qoplat::media::openCdEntry};
  return &backend;
}
