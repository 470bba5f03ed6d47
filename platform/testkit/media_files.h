// Media files for tests, made here: a tone as a wave file written byte by
// byte, a one-note MIDI file, and a small video encoded by GStreamer
// (test pattern, JPEG pictures in an AVI file); and a wait for what plays
// in real time while the window system's clock is the driver's.
#pragma once

#include <functional>
#include <string>

#include "platform/testkit/ui_driver.h"

namespace qoplat::testkit {

// A 16-bit mono PCM wave file of a 440 Hz tone lasting `milliseconds`.
std::string toneWaveBytes(int milliseconds, int sampleRate = 8000);
// A format-0 MIDI file that plays one note for about half a second.
std::string oneNoteMidiBytes();
// Encodes `frames` pictures of the test pattern at 10 per second into an
// AVI file (host path); false when GStreamer could not within seconds.
bool writeTestVideo(const std::string& hostPath, int frames, int width, int height);

// Sleeps in real time and moves the driver's clock alike, running the
// queue, until `done` holds or `boundMs` of real time passed; answers
// whether it held.
bool playUntil(UiDriver& ui, const std::function<bool()>& done, int boundMs = 8000);

}  // namespace qoplat::testkit
