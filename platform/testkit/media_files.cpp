// Exercised by tests/platform/media_test.cpp.
#include "platform/testkit/media_files.h"

#include <gst/gst.h>

#include <cmath>
#include <cstdint>

#include "platform/media/media_stream.h"

namespace qoplat::testkit {

namespace {

// Lowest byte first, as RIFF wants: 16 in four bytes is 10 00 00 00.
void putLittle(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += char((value >> (8 * i)) & 0xFF);
}

// Highest byte first, as MIDI files want: 480 in two bytes is 01 E0.
void putBig(std::string& out, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out += char((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::string toneWaveBytes(int milliseconds, int sampleRate) {
  // Multiplied in 64 bits so that long tones don't overflow; 500 ms at 8000 Hz gives 4000 samples.
  uint32_t samples = uint32_t(int64_t(sampleRate) * milliseconds / 1000);
  std::string out = "RIFF";
  // Counts everything after this field: 4 bytes of "WAVE", 24 of the format chunk, 8 of the data
  // chunk's header, then two per sample. 4000 samples make 8036.
  putLittle(out, 36 + samples * 2, 4);
  out += "WAVEfmt ";
  putLittle(out, 16, 4);
  putLittle(out, 1, 2);  // PCM
  putLittle(out, 1, 2);  // mono
  putLittle(out, uint32_t(sampleRate), 4);
  putLittle(out, uint32_t(sampleRate) * 2, 4);
  putLittle(out, 2, 2);
  putLittle(out, 16, 2);
  out += "data";
  putLittle(out, samples * 2, 4);
  for (uint32_t i = 0; i < samples; ++i) {
    double v = std::sin(2.0 * 3.14159265358979 * 440.0 * i / sampleRate) * 8000.0;
    putLittle(out, uint32_t(int16_t(v)) & 0xFFFF, 2);
  }
  return out;
}

std::string oneNoteMidiBytes() {
  std::string track;
  // The explicit lengths keep the zero bytes, at which a plain literal would be cut off.
  track += std::string("\x00\x90\x3C\x64", 4);       // note on, middle C
  // The delay is a variable-length number, seven bits to a byte: 83 60 is 3 * 128 + 96 = 480.
  track += std::string("\x83\x60\x80\x3C\x40", 5);   // 480 ticks later, note off
  track += std::string("\x00\xFF\x2F\x00", 4);       // end of track
  std::string out = "MThd";
  putBig(out, 6, 4);
  putBig(out, 0, 2);    // format 0
  putBig(out, 1, 2);    // one track
  putBig(out, 480, 2);  // ticks per quarter note (120 bpm: half a second)
  out += "MTrk";
  // The events are built first because their length, 13 bytes here, precedes them.
  putBig(out, uint32_t(track.size()), 4);
  return out + track;
}

bool writeTestVideo(const std::string& hostPath, int frames, int width, int height) {
  if (!gst_init_check(nullptr, nullptr, nullptr)) return false;
  std::string description = "videotestsrc num-buffers=" + std::to_string(frames) +
                            " pattern=smpte ! video/x-raw,width=" + std::to_string(width) +
                            ",height=" + std::to_string(height) +
                            ",framerate=10/1 ! jpegenc ! avimux ! filesink location=\"" + hostPath + "\"";
  GstElement* pipeline = gst_parse_launch(description.c_str(), nullptr);
  if (!pipeline) return false;
  gst_element_set_state(pipeline, GST_STATE_PLAYING);
  GstBus* bus = gst_element_get_bus(pipeline);
  // Null after ten seconds without either message. Only the end of the stream counts as success,
  // since by then the muxer has completed the file.
  GstMessage* end = gst_bus_timed_pop_filtered(bus, 10 * GST_SECOND,
                                               GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
  bool ok = end && GST_MESSAGE_TYPE(end) == GST_MESSAGE_EOS;
  if (end) gst_message_unref(end);
  gst_object_unref(bus);
  // An element must be back in the NULL state before its last reference goes.
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(pipeline);
  return ok;
}

bool playUntil(UiDriver& ui, const std::function<bool()>& done, int boundMs) {
  int64_t bound = qoplat::media::realNowMs() + boundMs;
  while (!done()) {
    // Checked after `done`, so a condition that already holds succeeds even with a bound of 0.
    if (qoplat::media::realNowMs() > bound) return false;
    qoplat::media::realSleepMs(20);
    ui.advance(20);
  }
  return true;
}

}  // namespace qoplat::testkit
