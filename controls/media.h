// cMedia: the media object of forms ("qoMEDIACLASS"). It plays a video or
// sound file in an MCI child window ("qoMCIWNDCLASS", which hands its keys
// and clicks to the control's parent), with a position track bar and a bar
// of nine buttons under it, and tells its parent of the file opened and of
// the plays that start and end (NOTI_MEDIAOPENED with the MCI mode), which
// the form turns into its media events.
#pragma once

#include <cstdint>

#include "controls/toolbar.h"
#include "shell/wnd.h"

class cMedia : public cWnd {
 public:
  // Style bits.
  static constexpr uint32_t kHideButtons = 0x01;
  static constexpr uint32_t kHideTrack = 0x02;
  static constexpr uint32_t kNaturalSize = 0x10;
  static constexpr uint32_t kFitKeepingAspect = 0x20;
  // Child ids and the buttons' commands (Play 100 ... Eject 108).
  static constexpr unsigned short kButtonBarId = 1;
  static constexpr unsigned short kTrackBarId = 2;
  static constexpr unsigned short kMciWindowId = 3;
  static constexpr int kFirstCommand = 100;
  static constexpr int kButtonCount = 9;
  static constexpr int kTrackHeight = 18;

  // Made hidden at (-100, -100), 90 x 90; border 1 a thin line, 2, 3 and 5
  // a sunken edge.
  cMedia(HWND parent, unsigned short id, int borderStyle, uint32_t style);
  ~cMedia() override;
  cMedia(const cMedia&) = delete;
  cMedia& operator=(const cMedia&) = delete;

  // Closes any open file and opens this one: 1, or 0 when it does not
  // exist (the file layer's message) or cannot be played.
  int open(const char* file);
  void close();
  // 1 when the device accepted the command, 0 when none is open.
  int play();
  int playReverse();
  int pause();
  int stop();
  int home();
  int end();
  // 0 frames: 1 without moving; otherwise setPos(pos() + frames).
  int step(int frames);
  // Seeks to the position clamped to 0 .. length.
  int setPos(long position);
  // Milliseconds; 0 when nothing is open.
  long pos() const;
  long length() const;
  int isOpened() const { return mci != nullptr; }
  int isButtonVisible() const { return (style & kHideButtons) == 0; }
  int isTrackVisible() const { return (style & kHideTrack) == 0; }
  int showButtons(int flag);
  int showTrack(int flag);
  // 1000 is the normal speed and volume.
  long speed() const;
  int setSpeed(long value);
  long volume() const;
  int setVolume(long value);

  cToolbar* buttonBar() const { return toolbar; }
  HWND trackBar() const { return track; }
  HWND mciWindow() const { return mci; }

  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  void attach(HWND window) { hwnd = window; }

 private:
  LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  int accepted(UINT message, LPARAM lParam = 0) const;
  void layout();
  void refreshButtons();
  void onMode(long mode);
  void onCommand(int command);

  uint32_t style;
  HWND mci = nullptr;
  cToolbar* toolbar = nullptr;
  HWND track = nullptr;
  int32_t playing = 0;
};

cMedia* newMedia(HWND parent, unsigned short id, int borderStyle, uint32_t style);
void deleteMedia(cMedia* media);

extern "C" LRESULT CALLBACK MediaProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
extern "C" LRESULT CALLBACK MediaMciProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
