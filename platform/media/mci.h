// The multimedia services under their Windows names and numbers: the wave
// player (PlaySound), the MCI command strings and the three MCI commands
// the run time sends as records (open a file, ask for its source
// rectangle, close), and the MCI window class "MCIWndClass" with its
// messages and notices. Devices play through GStreamer (media_stream.h);
// completion notices reach the notify window as MM_MCINOTIFY, posted by a
// thread timer of the window thread, so they arrive while a message loop
// runs.
// Exercised by tests/platform/media_test.cpp.
#pragma once

#include "platform/wintypes.h"
#include "platform/window/window.h"

typedef DWORD MCIERROR;
typedef UINT MCIDEVICEID;

#define MM_MCINOTIFY 0x03B9
#define MCI_NOTIFY_SUCCESSFUL 0x0001
#define MCI_NOTIFY_SUPERSEDED 0x0002
#define MCI_NOTIFY_ABORTED 0x0004
#define MCI_NOTIFY_FAILURE 0x0008

#define MCIERR_BASE 256
#define MCIERR_INVALID_DEVICE_ID (MCIERR_BASE + 1)
#define MCIERR_UNRECOGNIZED_KEYWORD (MCIERR_BASE + 3)
#define MCIERR_UNRECOGNIZED_COMMAND (MCIERR_BASE + 5)
#define MCIERR_HARDWARE (MCIERR_BASE + 6)
#define MCIERR_INVALID_DEVICE_NAME (MCIERR_BASE + 7)
#define MCIERR_DEVICE_OPEN (MCIERR_BASE + 9)
#define MCIERR_CANNOT_LOAD_DRIVER (MCIERR_BASE + 10)
#define MCIERR_MISSING_COMMAND_STRING (MCIERR_BASE + 11)
#define MCIERR_BAD_INTEGER (MCIERR_BASE + 14)
#define MCIERR_MISSING_PARAMETER (MCIERR_BASE + 17)
#define MCIERR_UNSUPPORTED_FUNCTION (MCIERR_BASE + 18)
#define MCIERR_FILE_NOT_FOUND (MCIERR_BASE + 19)
#define MCIERR_DEVICE_NOT_READY (MCIERR_BASE + 20)
#define MCIERR_OUTOFRANGE (MCIERR_BASE + 26)
#define MCIERR_DUPLICATE_ALIAS (MCIERR_BASE + 33)
#define MCIERR_INVALID_FILE (MCIERR_BASE + 40)
#define MCIERR_NO_WINDOW (MCIERR_BASE + 90)
#define MCIERR_WAVE_OUTPUTSUNSUITABLE (MCIERR_BASE + 66)
#define MCIERR_SEQ_NOMIDIPRESENT (MCIERR_BASE + 87)

#define MCI_OPEN 0x0803
#define MCI_CLOSE 0x0804
#define MCI_PLAY 0x0806
#define MCI_SEEK 0x0807
#define MCI_STOP 0x0808
#define MCI_PAUSE 0x0809
#define MCI_WHERE 0x0843

#define MCI_NOTIFY 0x00000001L
#define MCI_WAIT 0x00000002L
#define MCI_OPEN_ELEMENT 0x00000200L
#define MCI_DGV_WHERE_SOURCE 0x00020000L

#define MCI_MODE_NOT_READY 524
#define MCI_MODE_STOP 525
#define MCI_MODE_PLAY 526
#define MCI_MODE_RECORD 527
#define MCI_MODE_SEEK 528
#define MCI_MODE_PAUSE 529
#define MCI_MODE_OPEN 530

struct MCI_OPEN_PARMSA {
  DWORD_PTR dwCallback;
  MCIDEVICEID wDeviceID;
  LPCSTR lpstrDeviceType;
  LPCSTR lpstrElementName;
  LPCSTR lpstrAlias;
};

struct MCI_GENERIC_PARMS {
  DWORD_PTR dwCallback;
};

struct MCI_DGV_RECT_PARMS {
  DWORD_PTR dwCallback;
  RECT rc;
};

// The wave player.
#define SND_SYNC 0x0000
#define SND_ASYNC 0x0001
#define SND_NODEFAULT 0x0002
#define SND_PURGE 0x0040
#define SND_FILENAME 0x00020000L

// The MCI window: its styles (in the window style's low word), commands
// and the notices it sends its owner.
#define MCIWNDF_NOAUTOSIZEWINDOW 0x0001
#define MCIWNDF_NOPLAYBAR 0x0002
#define MCIWNDF_NOAUTOSIZEMOVIE 0x0004
#define MCIWNDF_NOMENU 0x0008
#define MCIWNDF_NOTIFYMODE 0x0100
#define MCIWNDF_NOTIFYPOS 0x0200
#define MCIWNDF_NOTIFYSIZE 0x0400
#define MCIWNDF_NOTIFYERROR 0x1000
#define MCIWNDF_NOTIFYMEDIA 0x0880
#define MCIWNDF_NOTIFYALL 0x1F00
#define MCIWNDF_NOERRORDLG 0x4000
#define MCIWNDF_NOOPEN 0x8000

#define MCIWND_START (-1)
#define MCIWND_END (-2)

#define MCIWNDM_GETDEVICEID (WM_USER + 100)
#define MCIWNDM_GETPOSITIONA (WM_USER + 102)
#define MCIWNDM_GETSTART (WM_USER + 103)
#define MCIWNDM_GETLENGTH (WM_USER + 104)
#define MCIWNDM_GETEND (WM_USER + 105)
#define MCIWNDM_GETMODEA (WM_USER + 106)
#define MCIWNDM_EJECT (WM_USER + 107)
#define MCIWNDM_SETVOLUME (WM_USER + 110)
#define MCIWNDM_GETVOLUME (WM_USER + 111)
#define MCIWNDM_SETSPEED (WM_USER + 112)
#define MCIWNDM_GETSPEED (WM_USER + 113)
#define MCIWNDM_SETTIMEFORMATA (WM_USER + 119)
#define MCIWNDM_GETTIMEFORMATA (WM_USER + 120)
#define MCIWNDM_GETERRORA (WM_USER + 128)
#define MCIWNDM_SETTIMERS (WM_USER + 129)
#define MCIWNDM_SETACTIVETIMER (WM_USER + 130)
#define MCIWNDM_SETINACTIVETIMER (WM_USER + 131)
#define MCIWNDM_GETACTIVETIMER (WM_USER + 132)
#define MCIWNDM_GETINACTIVETIMER (WM_USER + 133)
#define MCIWNDM_CHANGESTYLES (WM_USER + 135)
#define MCIWNDM_GETSTYLES (WM_USER + 136)
#define MCIWNDM_PLAYREVERSE (WM_USER + 139)
#define MCIWNDM_GET_SOURCE (WM_USER + 140)
#define MCIWNDM_CAN_PLAY (WM_USER + 144)
#define MCIWNDM_CAN_WINDOW (WM_USER + 145)
#define MCIWNDM_CAN_RECORD (WM_USER + 146)
#define MCIWNDM_CAN_SAVE (WM_USER + 147)
#define MCIWNDM_CAN_EJECT (WM_USER + 148)
#define MCIWNDM_SETOWNER (WM_USER + 152)
#define MCIWNDM_OPENA (WM_USER + 153)

#define MCIWNDM_NOTIFYMODE (WM_USER + 200)  // wParam the MCI window, lParam the mode
#define MCIWNDM_NOTIFYPOS (WM_USER + 201)   // lParam the position
#define MCIWNDM_NOTIFYSIZE (WM_USER + 202)
#define MCIWNDM_NOTIFYMEDIA (WM_USER + 203)  // lParam the file name
#define MCIWNDM_NOTIFYERROR (WM_USER + 205)  // lParam the MCI error

extern "C" {

// Plays a wave file (SND_FILENAME; SND_ASYNC returns at once, otherwise it
// returns when the sound ends); a null name or SND_PURGE stops the sound
// playing. FALSE when the file cannot be played (SND_NODEFAULT: no
// default sound instead).
BOOL PlaySoundA(LPCSTR sound, HMODULE module, DWORD flags);

// Runs one MCI command string; the answer (a number or a text) is written
// into `answer` when given. 0, or the MCI error.
MCIERROR mciSendStringA(LPCSTR command, LPSTR answer, UINT answerSize, HWND notifyWindow);
// The text of an MCI error; FALSE for an unknown code (the buffer then says
// so).
BOOL mciGetErrorStringA(MCIERROR error, LPSTR buffer, UINT size);
// MCI_OPEN (with MCI_OPEN_ELEMENT), MCI_WHERE (MCI_DGV_WHERE_SOURCE) and
// MCI_CLOSE as records; other commands answer MCIERR_UNSUPPORTED_FUNCTION.
MCIERROR mciSendCommandA(MCIDEVICEID device, UINT message, DWORD_PTR flags, DWORD_PTR parameters);
MCIDEVICEID mciGetDeviceIDA(LPCSTR alias);

// Registers "MCIWndClass" (once); TRUE when it is registered.
BOOL MCIWndRegisterClass(void);
}
