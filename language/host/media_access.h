// What the media methods of the language reach of a media player object of
// a form: the form view hands over the player behind this face.
// Exercised by tests/forms/form_media_test.cpp.
// Exercised by tests/language/builtins/builtin_media_test.cpp.
#pragma once

class cMediaAccess {
 public:
  virtual ~cMediaAccess() = default;

  virtual int open(const char* file) = 0;
  virtual void close() = 0;
  virtual int play() = 0;
  virtual int playReverse() = 0;
  virtual int pause() = 0;
  virtual int stop() = 0;
  virtual int home() = 0;
  virtual int end() = 0;
  virtual int step(int frames) = 0;
  virtual int isOpened() = 0;
  virtual long length() = 0;
  virtual long position() = 0;
  virtual int setPosition(long position) = 0;
  virtual long speed() = 0;
  virtual int setSpeed(long speed) = 0;
  virtual long volume() = 0;
  virtual int setVolume(long volume) = 0;
  virtual int showButtons(int shown) = 0;
  virtual int showTrack(int shown) = 0;
  virtual int isButtonVisible() = 0;
  virtual int isTrackVisible() = 0;
};
