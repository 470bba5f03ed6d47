// "MCIWndClass": a child window that plays one media file, drawing its
// video into the window scaled to the client area and telling its owner of
// the file opened, the mode, the position and errors. A timer reads the
// stream: fast while a video plays (pictures), at the active rate while
// anything plays and at the inactive rate otherwise.
// Exercised by tests/platform/media_test.cpp.
#include <memory>
#include <string>

#include "platform/files/host_path.h"
#include "platform/gdi/gdi.h"
#include "platform/media/mci_devices.h"
#include "platform/ui/message_box.h"
#include "platform/window/caret.h"
#include "platform/window/messages.h"
#include "platform/window/paint.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"

using namespace qoplat::media;

namespace {

// Each window owns one MciWindow, created at WM_NCCREATE, found through a pointer in the window's
// extra bytes and deleted at WM_NCDESTROY. The window procedure hands media messages to command(),
// which drives the stream. Transport commands end in done(), which runs the same tick() as the
// timer, so the owner hears of changes without waiting for it. tick() compares the stream with the
// last mode and position told, reports only differences, and sets the timer again.
constexpr UINT_PTR kTickTimer = 1;
constexpr UINT kPictureMs = 40;

struct MciWindow {
  HWND hwnd = nullptr;
  HWND owner = nullptr;
  DWORD styles = 0;
  std::unique_ptr<MediaStream> stream;
  std::string file;
  UINT activeMs = 500;
  UINT inactiveMs = 2000;
  bool paused = false;
  LONG mode = MCI_MODE_NOT_READY;
  // No position told yet: a newly opened stream differs from -1 even at 0, so its first position
  // is reported.
  LONG position = -1;
  MCIERROR lastError = 0;
  VideoFrame frame;

  HWND target() const { return owner ? owner : GetParent(hwnd); }

  // A playing stream outranks the paused flag. A stream that ran to its end has the flag clear and
  // so reads as stopped.
  LONG currentMode() const {
    if (!stream) return MCI_MODE_NOT_READY;
    if (stream->isPlaying()) return MCI_MODE_PLAY;
    return paused ? MCI_MODE_PAUSE : MCI_MODE_STOP;
  }

  void tellMode() {
    LONG now = currentMode();
    if (now == mode) return;
    // Stored before the message goes out, so a handler that sends a command back is not told the
    // same mode twice. It is stored without the notify style too, so switching that style on later
    // brings no stale news.
    mode = now;
    if (styles & MCIWNDF_NOTIFYMODE) SendMessageA(target(), MCIWNDM_NOTIFYMODE, WPARAM(hwnd), now);
  }

  void tellPosition() {
    LONG now = stream ? LONG(stream->positionMs()) : 0;
    if (now == position) return;
    position = now;
    if (styles & MCIWNDF_NOTIFYPOS) SendMessageA(target(), MCIWNDM_NOTIFYPOS, WPARAM(hwnd), now);
  }

  // Records and reports the error, then returns it so that callers can answer with it directly. A
  // later success does not clear lastError.
  MCIERROR fail(MCIERROR error) {
    lastError = error;
    if (styles & MCIWNDF_NOTIFYERROR) SendMessageA(target(), MCIWNDM_NOTIFYERROR, WPARAM(hwnd), LPARAM(error));
    return error;
  }

  void schedule() {
    UINT every = inactiveMs;
    // The picture rate only ever shortens the wait: a playing video with activeMs 500 ticks every
    // 40 ms, with activeMs 20 every 20 ms. Playing sound keeps activeMs.
    if (stream && stream->isPlaying()) every = stream->hasVideo() && activeMs > kPictureMs ? kPictureMs : activeMs;
    // Setting a timer under the same id replaces the running one, so this can be called at every
    // tick.
    if (stream) SetTimer(hwnd, kTickTimer, every, nullptr);
    else KillTimer(hwnd, kTickTimer);
  }

  // The news of the stream: its end or an error, a new picture, the mode
  // and the position.
  void tick() {
    // A timer message already queued can still arrive after close().
    if (!stream) return;
    std::string failure;
    bool changed = stream->poll(&failure);
    // The end of the stream also counts as a change but leaves the text empty, so only real errors
    // are reported here.
    if (changed && !failure.empty()) fail(MCIERR_INVALID_FILE);
    if (stream->takeFrame(frame)) InvalidateRect(hwnd, nullptr, FALSE);
    tellMode();
    tellPosition();
    // Playing may have ended since the last tick, and the interval must then fall back to the
    // inactive one.
    schedule();
  }

  // After a command: what changed is told at once.
  LRESULT done(bool accepted) {
    if (!stream) return fail(MCIERR_INVALID_DEVICE_ID);
    // Runs even for a refused command, so a changed mode or position is told before the error.
    tick();
    return accepted ? 0 : fail(MCIERR_HARDWARE);
  }

  void close() {
    if (!stream) return;
    stream.reset();
    file.clear();
    frame = VideoFrame{};
    paused = false;
    position = -1;
    // Needs the stream gone already: currentMode() then gives MCI_MODE_NOT_READY, and schedule()
    // below stops the timer.
    tellMode();
    schedule();
    InvalidateRect(hwnd, nullptr, TRUE);
  }

  LRESULT open(const char* name) {
    // The old file goes first, so a failed open leaves the window empty rather than on the
    // previous file.
    close();
    std::string host;
    // Stands as the reason when the name is null or has no host path, since openFile is then not
    // called.
    StreamFailure why = StreamFailure::FileNotFound;
    std::string detail;
    if (name && qoplat::hostPathOf(name, host)) stream = MediaStream::openFile(host, true, &why, &detail);
    if (!stream) {
      MCIERROR error = mciErrorOf(why, "mpegvideo");
      // The style silences only the message box; fail() below still records the error and
      // notifies.
      if (!(styles & MCIWNDF_NOERRORDLG)) {
        char text[300];
        mciGetErrorStringA(error, text, sizeof text);
        MessageBoxA(hwnd, text, "MCI", MB_OK | MB_ICONEXCLAMATION);
      }
      return fail(error);
    }
    file = name;
    stream->takeFrame(frame);
    if (!(styles & MCIWNDF_NOAUTOSIZEWINDOW) && stream->hasVideo())
      SetWindowPos(hwnd, nullptr, 0, 0, stream->videoWidth(), stream->videoHeight(),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Compared whole, so a style holding just some of the flag's bits sends nothing. The owner
    // receives a pointer into `file`, good only until the next close or open.
    if ((styles & MCIWNDF_NOTIFYMEDIA) == MCIWNDF_NOTIFYMEDIA)
      SendMessageA(target(), MCIWNDM_NOTIFYMEDIA, WPARAM(hwnd), LPARAM(file.c_str()));
    if ((styles & MCIWNDF_NOTIFYSIZE) && stream->hasVideo())
      SendMessageA(target(), MCIWNDM_NOTIFYSIZE, WPARAM(hwnd), 0);
    InvalidateRect(hwnd, nullptr, TRUE);
    // Tells the mode, now stopped instead of not ready, and the first position, and starts the
    // timer.
    tick();
    return 0;
  }

  void paint() {
    PaintScope painting(hwnd);
    HDC dc = painting.dc();
    RECT client;
    GetClientRect(hwnd, &client);
    if (!frame.pixels.empty()) {
      BITMAPINFO info{};
      info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
      info.bmiHeader.biWidth = frame.width;
      // A negative height marks a top-down bitmap, matching the frame's top row first: 240 rows
      // are given as -240. A positive one would draw the picture upside down.
      info.bmiHeader.biHeight = -frame.height;
      info.bmiHeader.biPlanes = 1;
      info.bmiHeader.biBitCount = 32;
      info.bmiHeader.biCompression = BI_RGB;
      StretchDIBits(dc, 0, 0, client.right, client.bottom, 0, 0, frame.width, frame.height, frame.pixels.data(),
                    &info, DIB_RGB_COLORS, SRCCOPY);
    } else {
      FillRect(dc, &client, HBRUSH(GetStockObject(BLACK_BRUSH)));
    }
  }

  LRESULT seek(LPARAM where) {
    if (!stream) return fail(MCIERR_INVALID_DEVICE_ID);
    // The two markers are special values, not times. In a 9000 ms stream MCIWND_END becomes 9000,
    // while 1500 stays 1500.
    int64_t ms = where == MCIWND_START ? 0 : where == MCIWND_END ? stream->lengthMs() : int64_t(where);
    bool wasPlaying = stream->isPlaying();
    // The stream is held still for the seek and played again only if it was playing. A failed
    // pause skips the seek, and a failed seek skips the restart.
    bool ok = stream->pause() && stream->seek(ms);
    paused = false;
    if (ok && wasPlaying) ok = stream->play();
    return done(ok);
  }

  // Answers one media message. A result of -1 tells the window procedure that the message is not
  // handled here.
  LRESULT command(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
      case MCIWNDM_OPENA: return open(reinterpret_cast<const char*>(lParam));
      case MCI_CLOSE: close(); return 0;
      case MCI_PLAY:
        if (!stream) return fail(MCIERR_INVALID_DEVICE_ID);
        paused = false;
        return done(stream->play());
      case MCIWNDM_PLAYREVERSE:
        if (!stream) return fail(MCIERR_INVALID_DEVICE_ID);
        paused = false;
        return done(stream->playReverse());
      case MCI_PAUSE:
        if (!stream) return fail(MCIERR_INVALID_DEVICE_ID);
        paused = stream->isPlaying();
        return done(stream->pause());
      case MCI_STOP:
        if (!stream) return fail(MCIERR_INVALID_DEVICE_ID);
        paused = false;
        return done(stream->stop());
      case MCI_SEEK: return seek(lParam);
      case MCIWNDM_GETPOSITIONA: return stream ? LRESULT(stream->positionMs()) : 0;
      case MCIWNDM_GETSTART: return 0;
      case MCIWNDM_GETLENGTH:
      case MCIWNDM_GETEND: return stream ? LRESULT(stream->lengthMs()) : 0;
      case MCIWNDM_GETMODEA: return stream ? currentMode() : MCI_MODE_NOT_READY;
      case MCIWNDM_CAN_PLAY: return stream != nullptr;
      case MCIWNDM_CAN_WINDOW: return stream && stream->hasVideo();
      case MCIWNDM_CAN_RECORD:
      case MCIWNDM_CAN_SAVE:
      case MCIWNDM_CAN_EJECT: return FALSE;
      case MCIWNDM_GETDEVICEID: return 0;
      case MCIWNDM_GETERRORA: return lastError;
      case MCIWNDM_SETOWNER: owner = HWND(static_cast<uint32_t>(wParam)); return 0;
      case MCIWNDM_SETTIMEFORMATA: {
        const char* format = reinterpret_cast<const char*>(lParam);
        // Positions are kept in milliseconds only, so a request for another unit such as frames is
        // refused.
        return format && (qoplat::sameNameIgnoringCase(format, "ms") ||
                          qoplat::sameNameIgnoringCase(format, "milliseconds"))
                   ? 0
                   : fail(MCIERR_UNSUPPORTED_FUNCTION);
      }
      case MCIWNDM_SETTIMERS:
        // Zero selects the default interval, and schedule() applies the new values at once.
        activeMs = wParam ? UINT(wParam) : 500;
        inactiveMs = lParam ? UINT(lParam) : 2000;
        schedule();
        return 0;
      case MCIWNDM_SETACTIVETIMER: activeMs = wParam ? UINT(wParam) : 500; schedule(); return 0;
      case MCIWNDM_SETINACTIVETIMER: inactiveMs = wParam ? UINT(wParam) : 2000; schedule(); return 0;
      case MCIWNDM_GETACTIVETIMER: return activeMs;
      case MCIWNDM_GETINACTIVETIMER: return inactiveMs;
      // wParam masks the bits to change and lParam gives their values: styles 0x0105 with mask
      // 0x0300 and value 0x0200 become 0x0205. Only this copy changes, not the window's own style.
      case MCIWNDM_CHANGESTYLES: styles = (styles & ~DWORD(wParam)) | (DWORD(lParam) & DWORD(wParam)); return 0;
      case MCIWNDM_GETSTYLES: return styles;
      case MCIWNDM_GET_SOURCE: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (!stream || !r) return fail(MCIERR_INVALID_DEVICE_ID);
        *r = RECT{0, 0, stream->videoWidth(), stream->videoHeight()};
        return 0;
      }
      // Speed and volume travel as thousandths, 1000 being a factor of 1.0. Adding 0.5 rounds to
      // the nearest instead of cutting off.
      case MCIWNDM_GETSPEED: return stream ? LRESULT(stream->rate() * 1000.0 + 0.5) : 0;
      case MCIWNDM_SETSPEED:
        if (!stream) return fail(MCIERR_INVALID_DEVICE_ID);
        return stream->setRate(double(lParam) / 1000.0) ? 0 : fail(MCIERR_OUTOFRANGE);
      case MCIWNDM_GETVOLUME: return stream ? LRESULT(stream->volume() * 1000.0 + 0.5) : 0;
      case MCIWNDM_SETVOLUME:
        if (!stream) return fail(MCIERR_INVALID_DEVICE_ID);
        return stream->setVolume(double(lParam) / 1000.0) ? 0 : fail(MCIERR_OUTOFRANGE);
    }
    return -1;
  }
};

MciWindow* stateOf(HWND window) { return reinterpret_cast<MciWindow*>(GetWindowLongPtrA(window, 0)); }

LRESULT CALLBACK mciWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE: {
      auto* state = new MciWindow;
      state->hwnd = window;
      // The low 16 bits of a window style belong to the class; here they carry the MCIWNDF flags.
      state->styles = DWORD(GetWindowLongA(window, GWL_STYLE)) & 0xFFFF;
      SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(state));
      break;
    }
    case WM_NCDESTROY: {
      MciWindow* state = stateOf(window);
      // Cleared before the delete, so the lookup below finds no state and the message goes on to
      // the default procedure.
      SetWindowLongPtrA(window, 0, 0);
      if (state) {
        KillTimer(window, kTickTimer);
        delete state;
      }
      break;
    }
  }
  MciWindow* state = stateOf(window);
  // Messages can arrive before WM_NCCREATE, when the extra bytes are still zero.
  if (!state) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT: state->paint(); return 0;
    // paint() covers the whole client area, so erasing first would only flicker.
    case WM_ERASEBKGND: return 1;
    case WM_TIMER:
      if (wParam == kTickTimer) state->tick();
      return 0;
  }
  if (message == MCI_CLOSE || message == MCI_PLAY || message == MCI_PAUSE || message == MCI_STOP ||
      message == MCI_SEEK || (message >= MCIWNDM_GETDEVICEID && message <= MCIWNDM_OPENA)) {
    LRESULT r = state->command(message, wParam, lParam);
    if (r != -1 || message == MCIWNDM_GETPOSITIONA) return r;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

extern "C" BOOL MCIWndRegisterClass(void) {
  WNDCLASSEXA known{};
  known.cbSize = sizeof known;
  // Makes repeated calls harmless: registering the same class twice would fail.
  if (GetClassInfoExA(nullptr, "MCIWndClass", &known)) return TRUE;
  WNDCLASSA wc{};
  wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
  wc.lpfnWndProc = mciWindowProc;
  // Room for the MciWindow pointer that stateOf() reads at offset 0.
  wc.cbWndExtra = int(sizeof(void*));
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = "MCIWndClass";
  return RegisterClassA(&wc) != 0;
}
