/*
 * Runs the control around an MCI child window and keeps its track bar and button bar in step with
 * the device. Commands come in as button clicks, track bar scrolls or direct calls, and reach the
 * device through `send` and `accepted`. The device's mode and position notices come back to
 * `handle`, which moves the track bar, refreshes the buttons and tells the parent when a play
 * starts or ends. A null `mci` means that nothing is open, and the playing and seeking methods
 * then answer 0. Opening closes the previous file first, and the destructor closes before it takes
 * down the two bars.
 */
#include "controls/media.h"

#include <algorithm>

#include "controls/object_window.h"
#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/notification.h"
#include "platform/controls/common_controls.h"
#include "platform/controls/track_bar.h"
#include "platform/gdi/gdi.h"
#include "platform/media/mci.h"
#include "platform/window/keys.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "shell/library_classes.h"
#include "shell/library_objects.h"

namespace {

constexpr int kMediaButtonSize = 16;
// The period of the MCI window's notices, given for both its active and its inactive state, so the
// track bar moves about ten times a second.
constexpr UINT kMciTimerMs = 100;

struct MediaButton {
  LibraryBitmap bitmap;
  const char* comment;
  int32_t kind;  // 1 repeats while held
};

// The order must match the enum below: a row's index is its place in the bar, its state index and
// its command less kFirstCommand. Stop, at index 2, therefore sends 102.
const MediaButton kMediaButtons[cMedia::kButtonCount] = {
    {LibraryBitmap::MediaPlay, "Play", 0},          {LibraryBitmap::MediaPause, "Pause", 0},
    {LibraryBitmap::MediaStop, "Stop", 0},          {LibraryBitmap::MediaHome, "Home", 0},
    {LibraryBitmap::MediaBack, "Step Backward", 1}, {LibraryBitmap::MediaStep, "Step Forward", 1},
    {LibraryBitmap::MediaEnd, "End", 0},            {LibraryBitmap::MediaRecord, "Record", 0},
    {LibraryBitmap::MediaEject, "Eject", 0},
};
enum { kPlay, kPause, kStop, kHome, kBack, kForward, kEnd, kRecord, kEject };
// Added to positions that `open` has set to milliseconds, so Step Forward at 1000 seeks to 1200.
constexpr int kStepFrames = 200;

// The keys a media window hands its parent instead of using them.
bool leavingKey(WPARAM key) {
  switch (key) {
    case VK_TAB:
    case VK_RETURN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: return true;
  }
  return false;
}

// Hands on what MediaMciProc does not take to the procedure of the class that the MCI window is
// built on; without it the window would neither open nor play files. DefWindowProcA serves while
// no base procedure is known.
LRESULT callMciBase(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC base = qolBaseClass(BaseClass::Media).proc;
  return base ? CallWindowProcA(base, window, message, wParam, lParam)
              : DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

cMedia::cMedia(HWND parent, unsigned short id, int borderStyle, uint32_t mediaStyle) : style(mediaStyle) {
  ctrlId = id;
  border = borderStyle;
  // Both procedures must be in place before the window is made: CreateWindowExA sends WM_CREATE at
  // once, and that is where `this`, the creation parameter, is attached to the window.
  qolSetClassProc("qoMEDIACLASS", MediaProc);
  qolSetClassProc("qoMCIWNDCLASS", MediaMciProc);
  DWORD windowStyle = WS_CHILD | WS_CLIPSIBLINGS | (borderStyle == 1 ? WS_BORDER : 0);
  DWORD extended = borderStyle == 2 || borderStyle == 3 || borderStyle == 5 ? WS_EX_CLIENTEDGE : 0;
  hwnd = CreateWindowExA(extended, "qoMEDIACLASS", "", windowStyle, -100, -100, 90, 90, parent,
                         HMENU(static_cast<uint32_t>(id)), qolObjects().instance, this);
  track = CreateWindowExA(0, TRACKBAR_CLASSA, "", WS_CHILD | TBS_NOTICKS | (isTrackVisible() ? WS_VISIBLE : 0), 0, 0,
                          90, 30, hwnd, HMENU(static_cast<uint32_t>(kTrackBarId)), qolObjects().instance, nullptr);
  toolbar = newToolbar(hwnd, kButtonBarId, 0);
  TBITEM items[kButtonCount];
  for (int i = 0; i < kButtonCount; ++i)
    items[i] = TBITEM{kMediaButtons[i].kind, qolObjects().bitmaps[int(kMediaButtons[i].bitmap)],
                      uint16_t(kFirstCommand + i), kMediaButtons[i].comment};
  toolbar->setItem(items, kButtonCount);
  // One entry more than there are buttons: indexes 0 to 8, then the end mark that closes the list.
  int shown[kButtonCount + 1];
  for (int i = 0; i < kButtonCount; ++i) shown[i] = i;
  shown[kButtonCount] = cToolbar::kListEnd;
  toolbar->setButtonSize(kMediaButtonSize, kMediaButtonSize);
  toolbar->showItem(shown);
  if (isButtonVisible()) toolbar->show();
  refreshButtons();
  layout();
}

// The file is closed first because `close` still resets the track bar and greys the buttons.
// `toolbar` is then nulled, which `refreshButtons` and `layout` test for.
cMedia::~cMedia() {
  close();
  deleteToolbar(toolbar);
  toolbar = nullptr;
  if (track && IsWindow(track)) DestroyWindow(track);
  if (hwnd && IsWindow(hwnd)) {
    // Cuts the window from the object before destroying it, so messages sent during DestroyWindow
    // go to the default procedure instead of an object being torn down.
    SetWindowLongPtrA(hwnd, 0, 0);
    DestroyWindow(hwnd);
  }
}

cMedia* newMedia(HWND parent, unsigned short id, int borderStyle, uint32_t style) {
  return new cMedia(parent, id, borderStyle, style);
}

void deleteMedia(cMedia* media) { delete media; }

LRESULT cMedia::send(UINT message, WPARAM wParam, LPARAM lParam) const {
  return mci ? SendMessageA(mci, message, wParam, lParam) : 0;
}

// The MCI window answers 0 for success, so the result is turned round here: 1 for accepted, 0 for
// refused or for no window.
int cMedia::accepted(UINT message, LPARAM lParam) const { return mci && send(message, 0, lParam) == 0 ? 1 : 0; }

// The old file is closed before the new name is checked, so a failed call leaves nothing open.
int cMedia::open(const char* file) {
  close();
  if (!file || !qoIsFile(file)) {
    qoErrorSetMsg(kMsgFileNotFound);
    qoErrorSetFile(file);
    return 0;
  }
  DWORD options = MCIWNDF_NOPLAYBAR | MCIWNDF_NOMENU | MCIWNDF_NOOPEN | MCIWNDF_NOTIFYMODE | MCIWNDF_NOTIFYPOS |
                  MCIWNDF_NOTIFYSIZE | MCIWNDF_NOTIFYMEDIA | MCIWNDF_NOTIFYERROR;
  mci = CreateWindowExA(0, "qoMCIWNDCLASS", "", WS_CHILD | options, 0, 0, 0, 0, hwnd,
                        HMENU(static_cast<uint32_t>(kMciWindowId)), qolObjects().instance, nullptr);
  if (!mci) return 0;
  // Names this control as the receiver of the MCI window's notices, which arrive in `handle`.
  SendMessageA(mci, MCIWNDM_SETOWNER, WPARAM(hwnd.id), 0);
  if (SendMessageA(mci, MCIWNDM_OPENA, 0, LPARAM(file)) != 0) {
    DestroyWindow(mci);
    mci = nullptr;
    return 0;
  }
  // Must come before the length is read below: track range, positions and steps all count in this
  // unit. A clip of 90 seconds gives a range of 0 to 90000.
  SendMessageA(mci, MCIWNDM_SETTIMEFORMATA, 0, LPARAM("ms"));
  SendMessageA(mci, MCIWNDM_SETTIMERS, kMciTimerMs, kMciTimerMs);
  // The MCI window was created 0 x 0, so it gets its place before it is shown.
  layout();
  ShowWindow(mci, SW_SHOWNOACTIVATE);
  refreshButtons();
  SendMessageA(track, TBM_SETRANGEMIN, FALSE, 0);
  SendMessageA(track, TBM_SETRANGEMAX, TRUE, LPARAM(length()));
  cNoti noti;
  noti.value = MCI_MODE_OPEN;
  noti.send(hwnd, NOTI_MEDIAOPENED);
  return 1;
}

// Does nothing when no file is open, so `open` and the destructor can call it freely.
void cMedia::close() {
  if (!mci) return;
  HWND closing = mci;
  SendMessageA(closing, MCI_STOP, 0, 0);
  SendMessageA(closing, MCI_CLOSE, 0, 0);
  // Cleared together with `playing` before the window is destroyed, so a late stop notice finds no
  // open file and reports no second end of play.
  mci = nullptr;
  playing = 0;
  DestroyWindow(closing);
  if (track) SendMessageA(track, TBM_SETPOS, TRUE, 0);
  refreshButtons();
}

int cMedia::play() { return accepted(MCI_PLAY); }
int cMedia::playReverse() { return accepted(MCIWNDM_PLAYREVERSE); }
int cMedia::pause() { return accepted(MCI_PAUSE); }
int cMedia::stop() { return accepted(MCI_STOP); }
// Start and end are negative marks rather than positions, so they go straight to the device; the
// clamp in `setPos` would turn either into 0.
int cMedia::home() { return accepted(MCI_SEEK, MCIWND_START); }
int cMedia::end() { return accepted(MCI_SEEK, MCIWND_END); }

// Stepping back 200 from position 100 asks for -100, which `setPos` clamps to 0. A step of 0
// answers 1 even with nothing open.
int cMedia::step(int frames) { return frames == 0 ? 1 : setPos(pos() + frames); }

int cMedia::setPos(long position) {
  if (!mci) return 0;
  return accepted(MCI_SEEK, std::clamp(position, 0L, length()));
}

long cMedia::pos() const { return long(send(MCIWNDM_GETPOSITIONA)); }
long cMedia::length() const { return long(send(MCIWNDM_GETLENGTH)); }
long cMedia::speed() const { return long(send(MCIWNDM_GETSPEED)); }
int cMedia::setSpeed(long value) { return accepted(MCIWNDM_SETSPEED, value); }
long cMedia::volume() const { return long(send(MCIWNDM_GETVOLUME)); }
int cMedia::setVolume(long value) { return accepted(MCIWNDM_SETVOLUME, value); }

int cMedia::showButtons(int flag) {
  // The style bit is changed before `layout` runs, since `layout` reads it to decide whether the
  // bar takes up room.
  style = flag ? style & ~kHideButtons : style | kHideButtons;
  if (flag) {
    toolbar->show();
    refreshButtons();
  } else {
    toolbar->hide();
  }
  layout();
  return 1;
}

int cMedia::showTrack(int flag) {
  style = flag ? style & ~kHideTrack : style | kHideTrack;
  ShowWindow(track, flag ? SW_SHOW : SW_HIDE);
  layout();
  return 1;
}

// Asks the device afresh for its abilities and mode, so it can be called after any change. State 0
// enables a button and 2 disables it. With no file open every test is false and all nine are
// disabled; during a play, Pause and Stop replace Play.
void cMedia::refreshButtons() {
  if (!toolbar) return;
  bool canPlay = mci && SendMessageA(mci, MCIWNDM_CAN_PLAY, 0, 0);
  bool nowPlaying = mci && SendMessageA(mci, MCIWNDM_GETMODEA, 0, 0) == MCI_MODE_PLAY;
  bool canRecord = mci && SendMessageA(mci, MCIWNDM_CAN_RECORD, 0, 0);
  bool canEject = mci && SendMessageA(mci, MCIWNDM_CAN_EJECT, 0, 0);
  auto state = [](bool enabled) { return enabled ? 0 : 2; };
  toolbar->setState(kPlay, state(canPlay && !nowPlaying));
  toolbar->setState(kPause, state(nowPlaying));
  toolbar->setState(kStop, state(nowPlaying));
  for (int moving : {kHome, kBack, kForward, kEnd}) toolbar->setState(moving, state(canPlay));
  toolbar->setState(kRecord, state(canRecord));
  toolbar->setState(kEject, state(canEject));
}

// Cuts the client area from the bottom up: button bar, then track bar, then the rest for the
// picture. In a 300 x 200 client with a bar 24 high, the buttons start at 176, the track bar at
// 158, and 300 x 158 remains.
void cMedia::layout() {
  if (!hwnd) return;
  RECT free;
  GetClientRect(hwnd, &free);
  if (isButtonVisible() && toolbar) {
    int height = toolbar->size().cy;
    free.bottom -= height;
    toolbar->movesize(0, free.bottom, free.right, height);
  }
  if (isTrackVisible() && track) {
    free.bottom -= kTrackHeight;
    MoveWindow(track, 0, free.bottom, free.right, kTrackHeight, TRUE);
  }
  if (!mci) return;
  // A small window can leave less than nothing: a height of 30 less 24 and 18 is -12, which
  // becomes 0.
  int freeWidth = std::max(0L, long(free.right - free.left));
  int freeHeight = std::max(0L, long(free.bottom - free.top));
  // Starts zeroed: if no picture size is filled in, both sizing styles are passed over and the MCI
  // window takes the whole free area.
  RECT source{};
  SendMessageA(mci, MCIWNDM_GET_SOURCE, 0, LPARAM(&source));
  int sourceWidth = source.right - source.left;
  int sourceHeight = source.bottom - source.top;
  int x = 0;
  int y = 0;
  int width = freeWidth;
  int height = freeHeight;
  // Natural size wins when both style bits are set. A picture smaller than the room is centred;
  // along an axis where it is larger it starts at 0 and is cut off by the control's edge.
  if ((style & kNaturalSize) && sourceWidth > 0 && sourceHeight > 0) {
    width = sourceWidth;
    height = sourceHeight;
    x = width < freeWidth ? (freeWidth - width) / 2 : 0;
    y = height < freeHeight ? (freeHeight - height) / 2 : 0;
  } else if ((style & kFitKeepingAspect) && sourceWidth > 0 && sourceHeight > 0) {
    // The smaller ratio lets both sides fit. A 320 x 240 picture in 640 x 300 has ratios 2 and
    // 1.25, so it becomes 400 x 300, placed at x 120, y 0.
    double scale = std::min(double(freeWidth) / sourceWidth, double(freeHeight) / sourceHeight);
    width = int(sourceWidth * scale);
    height = int(sourceHeight * scale);
    x = (freeWidth - width) / 2;
    y = (freeHeight - height) / 2;
  }
  MoveWindow(mci, x, y, width, height, TRUE);
}

// `playing` remembers a reported start, so that its end is told once. Play, pause, then stop
// reports the play and the pause, while the stop stays silent; seeking in an idle file is silent
// too. MCI_MODE_OPEN is not passed on here, since `open` sends it itself.
void cMedia::onMode(long mode) {
  refreshButtons();
  bool tell = false;
  switch (mode) {
    case MCI_MODE_PLAY:
      playing = 1;
      tell = true;
      break;
    case MCI_MODE_NOT_READY:
    case MCI_MODE_RECORD: tell = true; break;
    case MCI_MODE_STOP:
    case MCI_MODE_SEEK:
    case MCI_MODE_PAUSE:
      tell = playing != 0;
      playing = 0;
      break;
  }
  if (!tell) return;
  cNoti noti;
  noti.value = mode;
  noti.send(hwnd, NOTI_MEDIAOPENED);
}

void cMedia::onCommand(int command) {
  switch (command - kFirstCommand) {
    case kPlay: play(); break;
    case kPause: pause(); break;
    case kStop: stop(); break;
    case kHome: home(); break;
    case kBack: step(-kStepFrames); break;
    case kForward: step(kStepFrames); break;
    case kEnd: end(); break;
    default: break;  // Record and Eject do nothing
  }
}

LRESULT cMedia::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MCIWNDM_NOTIFYMODE: onMode(long(lParam)); return 0;
    // Setting the position by message raises no WM_HSCROLL, so following the play does not turn
    // into a seek.
    case MCIWNDM_NOTIFYPOS: SendMessageA(track, TBM_SETPOS, TRUE, lParam); return 0;
    case MCIWNDM_NOTIFYSIZE:
    case MCIWNDM_NOTIFYMEDIA:
    case MCIWNDM_NOTIFYERROR: return 0;
    case WM_HSCROLL:
      // The position is read from the bar because the scroll message carries 16 bits of it, too
      // few beyond 65535 ms.
      if (mci) setPos(long(SendMessageA(track, TBM_GETPOS, 0, 0)));
      return 0;
    case WM_COMMAND:
      onCommand(LOWORD(wParam));
      return 0;
    case DOC_NOTIFY: return SendMessageA(GetParent(hwnd), DOC_NOTIFY, wParam, lParam);
    case WM_KEYDOWN:
      if (leavingKey(wParam)) {
        cNoti noti;
        return noti.keyDown(hwnd, int(wParam));
      }
      break;
    case WM_LBUTTONDOWN: SetFocus(hwnd); return 0;
    case WM_SETFOCUS:
      // The track bar takes the keyboard when it can be seen; otherwise the control itself is
      // reported as activated.
      if (track && isTrackVisible() && IsWindowVisible(track)) SetFocus(track);
      else qoNotifyActivated(hwnd);
      return 0;
    case WM_KILLFOCUS: return 0;
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(hwnd, &r);
      HBRUSH fill = CreateSolidBrush(colorFill);
      FillRect(HDC(static_cast<uint32_t>(wParam)), &r, fill);
      DeleteObject(fill);
      return 1;
    }
    case WM_NCPAINT:
      // The default drawing goes first, as it would otherwise paint over the border.
      DefWindowProcA(hwnd, message, wParam, lParam);
      drawBorder();
      return 0;
    // Sent on with this window as the source, so a right click on the MCI child looks to the
    // parent like one on the control.
    case WM_CONTEXTMENU: return SendMessageA(GetParent(hwnd), WM_CONTEXTMENU, WPARAM(hwnd.id), lParam);
    case WM_SIZE: layout(); return 0;
    // The object outlives its window here; later messages to the window get the default handling,
    // and the destructor checks IsWindow before destroying it.
    case WM_DESTROY: SetWindowLongPtrA(hwnd, 0, 0); return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

extern "C" LRESULT CALLBACK MediaProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return objectWindowProc<cMedia>(window, message, wParam, lParam, DefWindowProcA);
}

extern "C" LRESULT CALLBACK MediaMciProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN: {
      cNoti noti;
      return noti.mouseDown(window, short(LOWORD(lParam)), short(HIWORD(lParam)));
    }
    case WM_KEYDOWN:
      if (leavingKey(wParam)) {
        cNoti noti;
        return noti.keyDown(window, int(wParam));
      }
      break;
    case WM_RBUTTONUP: PostMessageA(GetParent(window), WM_CONTEXTMENU, WPARAM(window.id), lParam); return 0;
    // Swallowed so that the MCI window's own procedure does not act on them.
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: return 0;
  }
  return callMciBase(window, message, wParam, lParam);
}
