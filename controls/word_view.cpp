/*
 * Wraps an editor window of the rich-text library in a view window that takes part in the document
 * messages. The constructor creates the window, attach() puts the editor inside it and loads the
 * file, and messages then run from WordViewProc to handle() and, from WM_APP up, on to
 * onDocMessage(). The text and its modified flag live in the editor; the view keeps the file name,
 * the creation settings and whether the window frees it. Functions reached through te() may be
 * missing from the library, so each pointer is tested before its call.
 */
#include "controls/word_view.h"

#include <cstring>
#include <string>
#include <vector>

#include "controls/frame.h"
#include "controls/object_window.h"
#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/file_name.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/notification.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/message_box.h"
#include "platform/window/window.h"
#include "services/message_boxes.h"
#include "shell/document_dialogs.h"
#include "shell/doc_functions.h"
#include "shell/file_dialogs.h"
#include "shell/font_functions.h"
#include "shell/library_classes.h"
#include "shell/library_objects.h"
#include "storage/sorting/record_search.h"

namespace {

// Messages of the editor window to its view.
constexpr UINT kEditorKeyDown = 2736;
constexpr UINT kEditorWordRequest = 2729;
constexpr UINT kEditorState = 2732;
// Arrives as wParam of kEditorState; handle() ignores other values.
constexpr WPARAM kEditorActivated = 12;

// Commands asked only of TerMenuSelect, for DOC_QUERYSTATUS.
constexpr int kCmdBold = 648, kCmdUnderline = 649, kCmdItalic = 650;
constexpr int kCmdCenter = 657, kCmdRight = 658, kCmdJustify = 663;
constexpr UINT kMenuChecked = 8;

// Pairs of label and pattern, split by bars. The extension of the chosen name, not the filter
// entry, decides the format, through wordSaveFormat().
constexpr char kSaveFilter[] = "Qo Text Format(*.QOT)|*.qot|Rich Text Format(*.RTF)|*.rtf|Text Format(*.TXT)|*.txt";

const cWordEntries& te() { return wordEntries(); }

// Bit 0 of the library's answer marks a greyed command, so a clear bit means enabled. Without the
// library function, commands count as disabled.
bool menuEnabled(HWND editor, int command) {
  return te().TerMenuEnable && (te().TerMenuEnable(editor, command) & 1) == 0;
}

bool menuChecked(HWND editor, int command) {
  return te().TerMenuSelect && te().TerMenuSelect(editor, command) == kMenuChecked;
}

void command(HWND editor, int id) {
  if (te().TerCommand) te().TerCommand(editor, id);
}

}  // namespace

// The view pointer is taken out of the window before WM_DESTROY is handled, because handle() may
// delete the view there. Messages that come later, such as WM_NCDESTROY, then find no pointer to a
// deleted object.
extern "C" LRESULT CALLBACK WordViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    cWord* view = windowObject<cWord>(window);
    SetWindowLongPtrA(window, 0, 0);
    if (view) return view->handle(message, wParam, lParam);
    return 0;
  }
  return objectWindowProc<cWord>(window, message, wParam, lParam, DefWindowProcA);
}

// The members are filled before CreateWindowExA because attach() reads them while the window is
// being made. The caller learns of a failure only from wnd() and editor(), which newWord() tests.
cWord::cWord(const cWordCreate& params)
    : fileName(params.fileName), readOnlyFlag(params.readOnly), createFont(params.font),
      options{params.option1, params.option2, params.option3, params.option4, params.option5} {
  kind = VIEW_RICH_TEXT;
  ctrlId = params.id;
  border = params.border;
  frame = frameGet(params.parent);
  qolSetClassProc("qoWORDVIEWCLASS", WordViewProc);
  DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | (border == 1 ? WS_BORDER : 0);
  DWORD extended = border == 2 || border == 3 || border == 5 ? WS_EX_CLIENTEDGE : 0;
  // At -2000, -1000 with size 2000 by 1000 the window ends exactly at the parent's origin, so it
  // is visible in style but out of sight until someone moves it. For a child window the menu
  // argument carries the control id.
  CreateWindowExA(extended, "qoWORDVIEWCLASS", "", style, -2000, -1000, 2000, 1000, params.parent,
                  HMENU(static_cast<uint32_t>(params.id)), qolObjects().instance, this);
}

// Closes the editor before its parent window goes. The window's pointer is cleared before
// DestroyWindow, so the WM_DESTROY it causes finds no view and cannot delete this object a second
// time, even after deleteWithWindow().
cWord::~cWord() {
  if (editorWnd && te().CloseTer) te().CloseTer(editorWnd, 1);
  editorWnd = HWND();
  if (hwnd && IsWindow(hwnd)) {
    HWND window = hwnd;
    SetWindowLongPtrA(window, 0, 0);
    hwnd = HWND();
    DestroyWindow(window);
  }
}

// Leaves editorWnd null when the editor cannot be made; newWord() then discards the whole view.
void cWord::attach(HWND window) {
  hwnd = window;
  cWordCreate params;
  params.readOnly = readOnlyFlag;
  params.font = createFont;
  params.option1 = options[0];
  params.option2 = options[1];
  params.option3 = options[2];
  params.option4 = options[3];
  params.option5 = options[4];
  editorWnd = createViewEditor(params, window);
  if (!editorWnd) return;
  if (te().TerSetParaSpacing) te().TerSetParaSpacing(editorWnd, 0, 0, 240, 0);
  if (!fileName.isBlank()) {
    // A copy, because readFile() assigns fileName from the pointer it gets, which must not point
    // into fileName itself.
    cString name = fileName;
    readFile(name);
  }
  // Loading is not an edit: without this reset, save() could ask about a text the user never
  // touched.
  setModify(0);
}

// Returns a view only when both its window and its editor exist, else null. The caller frees it
// with deleteWord(), unless it calls deleteWithWindow().
cWord* newWord(const cWordCreate& params) {
  auto* view = new cWord(params);
  // An editor that could not be made leaves no view window.
  if (view->wnd() && !view->editor()) {
    delete view;
    return nullptr;
  }
  if (!view->wnd()) {
    delete view;
    return nullptr;
  }
  return view;
}

void deleteWord(cWord* view) { delete view; }

// The class name is compared first because the pointer stored in a window of another class is not
// a cWord. A null window gives null.
cWord* wordFromWindow(HWND window) {
  char name[32] = {};
  if (!window || !GetClassNameA(window, name, sizeof name) || std::string(name) != "qoWORDVIEWCLASS") return nullptr;
  return windowObject<cWord>(window);
}

// "NOTE.RTF" gives 3 and "NOTE.QOT" gives 0; a null name, no extension or an unknown one gives 1,
// plain text.
int wordSaveFormat(const char* name) {
  cFileName file(name ? name : "");
  if (file.isExtension("QOT")) return WORD_FORMAT_NATIVE;
  if (file.isExtension("RTF")) return WORD_FORMAT_RTF;
  return WORD_FORMAT_TEXT;
}

int cWord::print(int how) { return te().TerPrint ? te().TerPrint(editorWnd, how) : 0; }

void cWord::setReadOnly(int flag) {
  if (te().TerSetReadOnly) te().TerSetReadOnly(editorWnd, flag);
}

int cWord::appendText(const char* text) { return teAppendText(editorWnd, text); }

// Fetches the stored form through buffer() and reduces it to characters. out is blanked first, so
// a failed or empty fetch leaves it blank and returns 0.
int cWord::text(cString& out) {
  out.setBlank();
  cData stored;
  if (!buffer(stored) || stored.size() <= 0) return 0;
  std::vector<char> plain(static_cast<size_t>(stored.size()) + 1, '\0');
  teBufferToStr(static_cast<const char*>(stored.dataptr()), stored.size(), plain.data());
  out = plain.data();
  return out.length();
}

cString cWord::text() const {
  cString out;
  const_cast<cWord*>(this)->text(out);
  return out;
}

// Converts the whole text on every call, so keep the result rather than asking in a loop.
int cWord::textLength() {
  cString out;
  return text(out);
}

// A null text inserts an empty string, which leaves just the deletion.
void cWord::replaceSel(const char* text) {
  if (te().TerDeleteBlock) te().TerDeleteBlock(editorWnd, 1);
  if (te().TerInsertText) te().TerInsertText(editorWnd, text ? text : "", -1, -1, 1);
}

void cWord::setCharStyle(unsigned bits) { teSetCharStyle(editorWnd, bits); }

int cWord::modified() const { return te().TerGetModify && te().TerGetModify(editorWnd) ? 1 : 0; }

void cWord::setModify(int flag) { teSetModify(editorWnd, flag); }

void cWord::indent(int amount) { teIndent(editorWnd, amount); }

void cWord::clearAllTabs() { teClearAllTabs(editorWnd); }

void cWord::toBeginFile() { command(editorWnd, TER_CMD_TEXT_START); }

void cWord::toEndFile() { command(editorWnd, TER_CMD_TEXT_END); }

// The editor reports line and column, which are turned into one absolute position; setCursorPos()
// goes the other way. 0 also comes back when the library lacks either function.
int32_t cWord::cursorPos() {
  if (!te().GetTerCursorPos || !te().TerRowColToAbs) return 0;
  int32_t line = 0;
  int column = 0;
  te().GetTerCursorPos(editorWnd, &line, &column);
  return te().TerRowColToAbs(editorWnd, line, column);
}

int cWord::setCursorPos(int32_t position) {
  if (!te().TerAbsToRowCol || !te().SetTerCursorPos) return 0;
  int32_t line = 0;
  int column = 0;
  te().TerAbsToRowCol(editorWnd, position, &line, &column);
  return te().SetTerCursorPos(editorWnd, line, column, 1);
}

// The old text is gone even when the insertion fails and 0 is returned. Null or empty text leaves
// a new, empty document and counts as success.
int cWord::setNewText(const char* text) {
  teNew(editorWnd);
  if (text && *text) {
    if (!te().TerInsertText || !te().TerInsertText(editorWnd, text, -1, -1, 1)) return 0;
  }
  toBeginFile();
  return 1;
}

// Translates a GDI font into the library's face name, point size and style bits. Weights from 700
// count as bold, so a semi-bold 600 becomes regular.
int cWord::setDefFont(HFONT font) {
  if (!font || !te().SetTerDefaultFont) return 0;
  LOGFONTA face{};
  if (!GetObjectA(font, sizeof face, &face)) return 0;
  UINT style = 0;
  if (face.lfWeight >= 700) style |= TER_STYLE_BOLD;
  if (face.lfItalic) style |= TER_STYLE_ITALIC;
  if (face.lfUnderline) style |= TER_STYLE_UNDERLINE;
  if (face.lfStrikeOut) style |= TER_STYLE_STRIKE;
  return te().SetTerDefaultFont(editorWnd, face.lfFaceName, LogHeightToPoints(face.lfHeight), style, 0, 1);
}

// The two colours go by different routes: the text colour has its own call, the background is a
// field of the settings block. The result speaks only for the background.
int cWord::setDefColor(COLORREF text, COLORREF background) {
  if (te().TerSetDefTextColor) te().TerSetDefTextColor(editorWnd, text, 0);
  if (!te().GetTerFields || !te().SetTerFields) return 0;
  unsigned char settings[924] = {};
  const uint32_t size = sizeof settings;
  // The block's first four bytes must hold its size, 924, before GetTerFields fills it. Reading
  // the current settings first lets the write back change just the four bytes at offset 28.
  std::memcpy(settings, &size, 4);
  te().GetTerFields(editorWnd, settings);
  const uint32_t fill = background;
  std::memcpy(settings + 28, &fill, 4);
  return te().SetTerFields(editorWnd, settings);
}

void cWord::onUndo() { command(editorWnd, TER_CMD_UNDO); }
void cWord::onCut() { command(editorWnd, TER_CMD_CUT); }
void cWord::onCopy() { command(editorWnd, TER_CMD_COPY); }
void cWord::onPaste() { command(editorWnd, TER_CMD_PASTE); }
void cWord::onClear() {
  if (te().TerDeleteBlock) te().TerDeleteBlock(editorWnd, 1);
}
void cWord::onDocSelectAll() { command(editorWnd, TER_CMD_SELECT_ALL); }

// Changing commands need a writable view as well as the library's consent, while copying and
// selecting all also work in a read-only one. Unknown codes answer 0.
int cWord::onDocQueryAvail(int code) {
  const bool writable = !readOnlyFlag;
  switch (code) {
    case 0:
    case 3: return writable && menuEnabled(editorWnd, TER_CMD_CUT);
    case 1: return menuEnabled(editorWnd, TER_CMD_COPY);
    case 2: return writable && menuEnabled(editorWnd, TER_CMD_PASTE);
    case 4: return writable && menuEnabled(editorWnd, TER_CMD_UNDO);
    case 5:
    case 24: return menuEnabled(editorWnd, TER_CMD_SELECT_ALL);
    case 10: return writable;
    case 32: return 1;
    default: return 0;
  }
}

// Code 0 adds up character styles, so bold with underline gives 1 + 4 = 5. Code 1 gives the
// alignment: 1 centred, 2 right, 3 justified, and 0 when none of them is checked.
int cWord::queryStatus(int code) {
  if (code == 0) {
    int bits = 0;
    if (menuChecked(editorWnd, kCmdBold)) bits |= 1;
    if (menuChecked(editorWnd, kCmdItalic)) bits |= 2;
    if (menuChecked(editorWnd, kCmdUnderline)) bits |= 4;
    return bits;
  }
  if (code == 1) {
    if (menuChecked(editorWnd, kCmdCenter)) return 1;
    if (menuChecked(editorWnd, kCmdRight)) return 2;
    if (menuChecked(editorWnd, kCmdJustify)) return 3;
  }
  return 0;
}

// The name changes only after a successful read, so a failure keeps the previous one for later
// saves.
int cWord::readFile(const char* name) {
  if (!teReadFile(editorWnd, name)) return 0;
  fileName = name;
  return 1;
}

int cWord::saveFile(const char* name) {
  if (!te().SaveTerFile || !name || !*name) return 0;
  // The file keeps its contents until the new ones are written whole.
  cString writing = name;
  writing << ".$$$";
  // The format comes from the final name: "A.RTF" is written as "A.RTF.$$$", whose own extension
  // would select plain text.
  const int written = te().SaveTerFile(editorWnd, writing, wordSaveFormat(name)) ? 1 : 0;
  if (!written) qoErrorSetMsg(kMsgCannotWriteFile);
  return qoPutWrittenInPlace(written, writing, name);
}

int cWord::buffer(cData& out) { return teBuffer(editorWnd, &out); }

int cWord::setBuffer(const cData& data) { return teSetBuffer(editorWnd, &data); }

// 1 means the caller may go on, 0 that the user cancelled or the save failed. DOC_QUERYCLOSE
// passes this on as its answer.
int cWord::save(int ask) {
  if (!modified()) return 1;
  if (ask) {
    SetFocus(hwnd);
    cString question = kMsgWordAskSave;
    question << "\n" << filename();
    switch (MbYNC(hwnd, question)) {
      // Declining drops the modified flag, so the same changes are not asked about again.
      case IDNO: setModify(0); return 1;
      case IDYES: break;
      default: return 0;
    }
  }
  if (fileName.isBlank()) return saveAs();
  cString name = fileName;
  if (!saveFile(name)) {
    qoErrorShow(hwnd);
    return 0;
  }
  // Cleared only after the file is written; a failed save leaves the text marked as changed.
  setModify(0);
  return 1;
}

int cWord::saveAs() {
  char name[261] = {};
  if (!DlgSaveFile(hwnd, kMsgFrameSaveTitle, name, ".QOT", kSaveFilter, 2) || !name[0]) return 0;
  if (!saveFile(name)) {
    qoErrorShow(hwnd);
    return 0;
  }
  setModify(0);
  // Set before the notification goes out, so a receiver that asks for filename() gets the new
  // name.
  fileName = name;
  cNoti renamed;
  renamed.send(hwnd, NOTI_RENAMED);
  return 1;
}

// The reason for a 0 is left in the error state, not shown. With FIND_FROM_END the caret moves to
// the start first, and stays moved if the search fails.
int cWord::find(const cFindRequest& request) {
  if (request.text.isBlank()) {
    qoErrorSetMsg(kMsgNoFindString);
    return 0;
  }
  if (request.flags & FIND_FROM_END) toBeginFile();
  const char* wanted = request.text;
  if (SendMessageA(editorWnd, TER_MSG_FIND, (request.flags & FIND_WITH_CASE) ? 1 : 0, reinterpret_cast<LPARAM>(wanted)))
    return 1;
  qoErrorSetMsg(kMsgNoSuchData);
  return 0;
}

LRESULT cWord::onDocMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case DOC_WNDCLASS:
    // Converted to cView* before it becomes an integer, because the receiver casts the number back
    // to that base type.
    case DOC_VIEWCLASS: return reinterpret_cast<LRESULT>(static_cast<cView*>(this));
    case DOC_NOTIFY:
      // Key presses go on to the parent; other notifications end here.
      if (wParam == NOTI_KEYDOWN) return passNotiToParent(hwnd, wParam, reinterpret_cast<cNoti*>(lParam));
      return 0;
    case DOC_QUERYCLOSE: return readOnlyFlag ? 1 : save(1);
    case DOC_QUERYAVAIL: return onDocQueryAvail(static_cast<int>(wParam));
    case DOC_QUERYSTATUS: return queryStatus(static_cast<int>(wParam));
    case DOC_SELECTALL: onDocSelectAll(); return 0;
    case DOC_SAVE: return save(0);
    case DOC_SAVEAS: return saveAs();
    case DOC_FIND: {
      auto* request = reinterpret_cast<const cFindRequest*>(lParam);
      return request ? find(*request) : 0;
    }
    default: return qoDefDocProc(hwnd, message, wParam, lParam);
  }
}

LRESULT cWord::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY:
      if (ownedByWindow) {
        // Cleared so that the destructor does not call DestroyWindow on a window already being
        // destroyed. No member may be touched after the delete.
        hwnd = HWND();
        delete this;
      }
      return 0;
    case WM_SIZE:
      if (editorWnd) MoveWindow(editorWnd, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
      return 0;
    case WM_SETFOCUS:
      if (editorWnd) SetFocus(editorWnd);
      return 0;
    case WM_NCPAINT:
      // The default painting comes first, or it would cover the border drawn next.
      DefWindowProcA(hwnd, message, wParam, lParam);
      drawBorder();
      return 0;
    case WM_CUT: onCut(); return 0;
    case WM_COPY: onCopy(); return 0;
    case WM_PASTE: onPaste(); return 0;
    case WM_CLEAR: onClear(); return 0;
    case WM_UNDO: onUndo(); return 0;
    // The editor's own messages have numbers below WM_APP, so they must be caught here;
    // onDocMessage() would not receive them.
    case kEditorKeyDown: {
      cNoti noti;
      return noti.keyDown(hwnd, static_cast<int>(lParam));
    }
    case kEditorWordRequest: {
      cNoti noti;
      noti.hwndFrom = hwnd;
      return noti.sendTop(NOTI_WORDREQUEST);
    }
    case kEditorState:
      if (wParam == kEditorActivated) qoNotifyActivated(hwnd);
      return 0;
    default: break;
  }
  if (message >= WM_APP) return onDocMessage(message, wParam, lParam);
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

bool cWordViews::load() { return LoadWordLibrary() != 0; }

// The returned window owns its view: destroying the window frees it. Null means that the view or
// its editor could not be made.
HWND cWordViews::createView(HWND parent, const cData& text, HFONT font, int readOnly, int option) {
  cWordCreate params;
  params.parent = parent;
  params.id = 1;
  params.readOnly = readOnly;
  params.font = font;
  params.option1 = 1;
  params.option2 = option;
  params.option3 = !option;
  cWord* view = newWord(params);
  if (!view) return HWND();
  view->deleteWithWindow();
  RECT client{};
  GetClientRect(parent, &client);
  // Brings the view in from its off-screen start position; the WM_SIZE this causes fits the editor
  // to it.
  MoveWindow(view->wnd(), 0, 0, client.right, client.bottom, TRUE);
  view->setBuffer(text);
  // Must follow setBuffer(), so that modified() reports only what the user changes afterwards.
  view->setModify(0);
  return view->wnd();
}

bool cWordViews::modified(HWND window) {
  cWord* view = wordFromWindow(window);
  return view && view->modified();
}

bool cWordViews::saveText(HWND window, cData& text) {
  cWord* view = wordFromWindow(window);
  return view && view->buffer(text);
}

cWordViews& wordViews() {
  static cWordViews views;
  return views;
}
