#include "app/main_window.h"

#include "app/current_document.h"
#include "app/logo.h"
#include "app/main_commands.h"
#include "app/main_documents.h"
#include "app/main_menus.h"
#include "app/main_state.h"
#include "app/main_toolbar.h"
#include "app/settings_part.h"
#include "app/tool_dialogs.h"
#include "controls/sound.h"
#include "core/document_messages.h"
#include "core/event.h"
#include "core/notification.h"
#include "platform/controls/common_controls.h"
#include "platform/controls/status_bar.h"
#include "platform/gdi/gdi.h"
#include "platform/media/mci.h"
#include "platform/window/caret.h"
#include "platform/window/icons.h"
#include "platform/window/paint.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window.h"
#include "services/app_info.h"
#include "services/environment.h"
#include "shell/doc_functions.h"
#include "shell/drawing.h"
#include "shell/event_route.h"
#include "shell/message_pump.h"
#include "shell/wnd.h"

namespace {

// Word 0 of the main window: the window whose comment the status bar shows.
constexpr int kCommentOwnerWord = 0;
// Until it is placed the main window waits off screen, wide enough that a
// menu bar never wraps (its frame is measured then); its height does not
// matter, and a low one spares the window system a picture of 3000 x 3000.
constexpr int kOffScreen = -3001;
constexpr int kOffScreenWidth = 3000;
constexpr int kOffScreenHeight = 300;

void drawToolbarEdge(HWND window, const RECT& painted, HDC dc) {
  qoLine(dc, painted.left, 0, painted.right, 0, GetSysColor(COLOR_BTNSHADOW));
  qoLine(dc, painted.left, 1, painted.right, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
  (void)window;
}

void showComment(HWND window, cNoti* record) {
  cMainState& state = mainState();
  if (!state.statusBar) return;
  SetWindowLongA(window, kCommentOwnerWord, static_cast<LONG>(uint32_t(record->hwndFrom)));
  SendMessageA(state.statusBar, SB_SETTEXTA, 0 | SBT_NOBORDERS, reinterpret_cast<LPARAM>(record->data));
}

void clearComment(HWND window, cNoti* record) {
  cMainState& state = mainState();
  if (!state.statusBar) return;
  if (HWND(static_cast<uint32_t>(GetWindowLongA(window, kCommentOwnerWord))) != record->hwndFrom) return;
  SendMessageA(state.statusBar, SB_SETTEXTA, 0 | SBT_NOBORDERS, reinterpret_cast<LPARAM>(""));
}

void fillEnvironment(void* record) {
  cMainState& state = mainState();
  cEnvironmentValues values;
  values.statusWindow = state.statusBar;
  values.iniFile = state.settingsFile;
  values.zipFile = state.settings.zipFile;
  values.round = state.program.round;
  values.globals = state.globals;
  values.sound = state.soundDevice;
  envRecordFill(record, values);
}

LRESULT onNotify(HWND window, WPARAM code, cNoti* record) {
  LRESULT answer = 0;
  switch (code) {
    case NOTI_QUERYENV:
      fillEnvironment(record->data);
      break;
    case NOTI_MODALEND: enableToolDialogs(true); break;
    case NOTI_MODALBEGIN: enableToolDialogs(false); break;
    case NOTI_COMMENT: showComment(window, record); break;
    case NOTI_COMMENTFREE: clearComment(window, record); break;
    case NOTI_SOUNDDEVICE: mainState().soundDevice = record->value; break;
    case NOTI_MESSAGEBOX:
    case NOTI_DIALOG:
      // The logo never covers a message box or a dialog.
      closeLogo();
      break;
    default: answer = onTopNotify(window, code, record); break;
  }
  endNotiWay(record);
  return answer;
}

LRESULT onClose(HWND window) {
  // A long operation that pumps messages must not find its windows freed
  // under it: the close is done when the main loop has the next message.
  if (insideNestedPump()) {
    mainState().closeDeferred = true;
    return 0;
  }
  // Every document may refuse before anything is closed.
  if (!everyDocumentAgreesToClose()) return 0;
  saveWindowPosition(window);
  closeAllDocuments();
  DestroyWindow(window);
  return 0;
}

}  // namespace

LRESULT CALLBACK mainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  cMainState& state = mainState();
  switch (message) {
    case WM_CREATE:
      qoApp()->setAppTopWindow(window);
      qoApp()->setPumpCallback(peekMessages);
      return 0;
    case WM_PAINT: {
      PaintScope painting(window);
      HDC dc = painting.dc();
      if (mainState().toolbar) drawToolbarEdge(window, painting.area(), dc);
      return 0;
    }
    case WM_SIZE:
      layoutMainWindow();
      return 0;
    case WM_SETFOCUS:
      if (cWnd* frame = state.currentDocument ? DocWndClass(state.currentDocument) : nullptr) frame->setFocus();
      return 0;
    case WM_CLOSE: return onClose(window);
    case WM_DESTROY:
      if (state.soundDevice == SOUND_DEVICE_MIDI || state.soundDevice == SOUND_DEVICE_CD) qosoundStop(state.soundDevice);
      destroyMainToolbar();
      PostQuitMessage(0);
      return 0;
    case MM_MCINOTIFY:
      // The MIDI sequence or the CD finished (or was stopped): it is closed
      // so that the next sound can open it again.
      if (state.soundDevice == SOUND_DEVICE_MIDI || state.soundDevice == SOUND_DEVICE_CD) qosoundClose(state.soundDevice);
      state.soundDevice = 0;
      return 0;
    case WM_QUERYENDSESSION: return everyDocumentAgreesToClose() ? 1 : 0;
    case WM_ENDSESSION:
      // The session ends with the process: the tables are closed through
      // their documents, so no window is left holding a deleted table.
      if (wParam) closeAllDocuments();
      return 0;
    case WM_COMMAND: return runMainCommand(window, LOWORD(wParam));
    case WM_INITMENU:
      qoNotifyComment(window, nullptr);
      return 0;
    case WM_INITMENUPOPUP:
      if (!HIWORD(lParam)) setMainMenuStates(HMENU(static_cast<uint32_t>(wParam)));
      return 0;
    case WM_IME_SETCONTEXT:
    case WM_IME_STARTCOMPOSITION: return 0;
    case WM_QUERYNEWPALETTE:
      sendMessageToDescendants(window, WM_QUERYNEWPALETTE, 0, 0);
      return 0;
    case WM_PALETTECHANGED:
      sendMessageToDescendants(window, WM_PALETTECHANGED, wParam, 0);
      return 0;
    case DOC_TABLE:
    case DOC_TABLE2:
      return state.currentDocument ? SendMessageA(state.currentDocument, message, wParam, lParam) : 0;
    case DOC_NOTIFY: return onNotify(window, wParam, reinterpret_cast<cNoti*>(lParam));
    case DOC_EVENT: return relayEventToDocument(state.currentDocument, reinterpret_cast<cEvent*>(lParam));
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

HICON applicationIcon() {
  cMainState& state = mainState();
  HICON own = LoadIconA(state.launcherInstance, "ICO_1");
  return own ? own : LoadIconA(state.libraryInstance, "QOAPP");
}

bool registerMainWindowClass() {
  cMainState& state = mainState();
  WNDCLASSA wc{};
  wc.lpfnWndProc = mainWndProc;
  wc.cbWndExtra = 4;
  wc.hInstance = state.libraryInstance;
  wc.hIcon = applicationIcon();
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
  wc.lpszClassName = kMainWindowClass;
  return RegisterClassA(&wc) != 0;
}

void unregisterMainWindowClass() { UnregisterClassA(kMainWindowClass, mainState().libraryInstance); }

HWND createMainWindow(const char* title, DWORD style, HMENU menuBar) {
  return CreateWindowExA(WS_EX_WINDOWEDGE, kMainWindowClass, title, style, kOffScreen, kOffScreen, kOffScreenWidth,
                         kOffScreenHeight, nullptr, menuBar, mainState().libraryInstance, nullptr);
}

HWND createStatusBar(HWND mainWindow, bool sizeGrip) {
  DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | CCS_BOTTOM | (sizeGrip ? SBARS_SIZEGRIP : 0);
  HWND bar = CreateWindowExA(0, STATUSCLASSNAMEA, "", style, 0, 0, 0, 0, mainWindow,
                             HMENU(static_cast<uint32_t>(kStatusBarId)), mainState().libraryInstance, nullptr);
  SendMessageA(bar, SB_SETTEXTA, 0 | SBT_NOBORDERS, reinterpret_cast<LPARAM>(""));
  return bar;
}
