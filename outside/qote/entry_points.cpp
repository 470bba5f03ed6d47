// The library's entry points, loaded by name: an editor window is made
// from a creation record and then reached through its window handle.
// Exercised by tests/qote/editor_window_test.cpp.
#include <algorithm>
#include <cstring>
#include <string>

#include "outside/qote/editor_window.h"
#include "outside/qote/print_document.h"
#include "outside/qote/rtf.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/files/file_api.h"
#include "platform/system/global_memory.h"

// C linkage keeps the names unmangled, so that a lookup by plain name finds them.
#define QOTE_EXPORT extern "C" __attribute__((visibility("default")))

namespace qote {
namespace {

// Command ids of TerCommand, TerMenuEnable and TerMenuSelect.
enum Command : int {
  kCmdTextStart = 612,
  kCmdTextEnd = 613,
  kCmdSelectAll = 625,
  kCmdCut = 628,
  kCmdCopy = 629,
  kCmdPaste = 630,
  kCmdUndo = 638,
  kCmdBold = 648,
  kCmdUnderline = 649,
  kCmdItalic = 650,
  kCmdCenter = 657,
  kCmdRight = 658,
  kCmdJustify = 663,
};

// Where the creation record keeps what the library reads.
constexpr size_t kRecordSize = 280;
// Byte offsets into the record. The file name fills 77 to 207, right up to the buffer handle at
// 208, and the face fills 240 to 267, up to the points at 268; neither field has room for a NUL
// beyond its size.
constexpr size_t kRecX = 0, kRecY = 4, kRecWidth = 8, kRecHeight = 12, kRecReadOnly = 68, kRecMode = 76,
                 kRecFileName = 77, kRecFileNameSize = 131, kRecBuffer = 208, kRecBufferLength = 212,
                 kRecInstance = 224, kRecParent = 228, kRecStyle = 236, kRecFace = 240, kRecFaceSize = 28,
                 kRecPoints = 268;
constexpr char kModeFile = 'F';

// Copies the bytes because the record is a plain byte pointer with no promise of alignment.
// Handles are read this way too, as 32-bit values.
uint32_t u32(const unsigned char* record, size_t at) {
  uint32_t v;
  std::memcpy(&v, record + at, 4);
  return v;
}

// Stops at the first NUL or at the field's end, so a name that fills its field completely is still
// read correctly.
std::string fixedText(const unsigned char* at, size_t size) {
  const char* text = reinterpret_cast<const char*>(at);
  return std::string(text, strnlen(text, size));
}

// Succeeds only if the whole file was read. The limit of 2 GiB keeps the size within the DWORD
// that ReadFile takes, and an empty file succeeds without a read. After a failure out may hold
// partial bytes, which callers drop.
bool readWholeFile(const char* name, std::string& out) {
  HFILE file = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (!file) return false;
  LONGLONG size = 0;
  bool ok = GetFileSizeEx(file, &size) && size >= 0 && size < (LONGLONG{1} << 31);
  if (ok) {
    out.resize(static_cast<size_t>(size));
    DWORD done = 0;
    ok = out.empty() || (ReadFile(file, out.data(), static_cast<DWORD>(out.size()), &done, nullptr) && done == out.size());
  }
  CloseHandle(file);
  return ok;
}

// Replaces an existing file and reports success only when every byte was written. Empty bytes
// still create an empty file.
bool writeWholeFile(const char* name, const std::string& bytes) {
  HFILE file = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (!file) return false;
  DWORD done = 0;
  bool ok = bytes.empty() || (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr) &&
                              done == bytes.size());
  CloseHandle(file);
  return ok;
}

// The stored form the run time keeps for an empty text is one CR.
void loadStored(Editor& e, std::string_view bytes) {
  while (!bytes.empty() && (bytes.back() == '\0')) bytes.remove_suffix(1);
  // Trailing NULs are gone by now, so a stored CR followed by a NUL counts as empty too, instead
  // of opening as a text with a line break in it.
  if (bytes == "\r" || bytes == "\r\n") bytes = {};
  e.load(bytes);
}

std::string globalBytes(HGLOBAL block, size_t count) {
  std::string bytes;
  const char* data = block ? static_cast<const char*>(GlobalLock(block)) : nullptr;
  // The caller's count is not relied on alone: a count of 500 for a block of 200 bytes reads 200.
  // A null block gives empty bytes, and the block stays with whoever passed it.
  if (data) bytes.assign(data, std::min(count, GlobalSize(block)));
  if (block) GlobalUnlock(block);
  return bytes;
}

// Shared by TerCommand and TerMenuSelect, so a menu's check mark and the toggle behind it judge by
// the same character. A selection starting at offset 5 of a 5-character paragraph has no character
// there and falls back to the typing style.
uint16_t styleAtSelection(Editor& e) {
  const RichDocument& d = e.doc();
  Position at = e.selectionStart();
  const Paragraph& para = d.paragraphs[at.para];
  if (e.hasSelection() && at.offset < para.style.size()) return para.style[at.offset];
  return e.typingStyle();
}

// An edit the program makes: a read-only editor refuses only the person.
template <class Edit>
BOOL programEdit(EditorWindow& w, BOOL repaint, Edit edit) {
  // The read-only state is lifted for the edit alone and then put back as it was. These edits do
  // not pass through editorProc, so the parent gets no kNotifyTextChanged for them.
  bool wasReadOnly = w.editor.readOnly();
  w.editor.setReadOnly(false);
  bool done = edit(w.editor);
  w.editor.setReadOnly(wasReadOnly);
  if (repaint) refresh(w);
  return done;
}

}  // namespace
}  // namespace qote

using namespace qote;

// Makes the window from the record, then sets its font and loads its text, and returns a null
// handle if the record is null or the window fails. A file that cannot be read is no failure: the
// window opens with an empty text.
QOTE_EXPORT HWND CreateTerWindow(const unsigned char* record) {
  if (!record) return HWND();
  RECT box{static_cast<LONG>(static_cast<int32_t>(u32(record, kRecX))),
           static_cast<LONG>(static_cast<int32_t>(u32(record, kRecY))), 0, 0};
  // The record holds a width and height, but the box wants edges: x 10 with width 200 gives right
  // 210. The signed casts let a position be negative.
  box.right = box.left + static_cast<int32_t>(u32(record, kRecWidth));
  box.bottom = box.top + static_cast<int32_t>(u32(record, kRecHeight));
  HINSTANCE instance(u32(record, kRecInstance));
  HWND parent(u32(record, kRecParent));
  EditorWindow* w = createEditorWindow(instance, parent, u32(record, kRecStyle), box, u32(record, kRecReadOnly) != 0);
  if (!w) return HWND();
  Editor& e = w->editor;
  std::string face = fixedText(record + kRecFace, kRecFaceSize);
  int points = static_cast<int>(u32(record, kRecPoints));
  // The default font is touched only if the record names a face or a size; a face without a
  // positive size gets 10 points.
  if (!face.empty() || points > 0) e.setDefaultFont(face, points > 0 ? points : 10, 0);
  if (record[kRecMode] == kModeFile) {
    std::string bytes;
    std::string name = fixedText(record + kRecFileName, kRecFileNameSize);
    if (!name.empty() && readWholeFile(name.c_str(), bytes)) loadStored(e, bytes);
  } else {
    // The block is only copied from and stays the caller's, unlike in SetTerBuffer, which frees
    // it.
    loadStored(e, globalBytes(HGLOBAL(u32(record, kRecBuffer)), u32(record, kRecBufferLength)));
  }
  // Loading the first text must not count as a change by the person.
  e.setModified(false);
  refresh(*w);
  return w->hwnd;
}

QOTE_EXPORT BOOL CloseTer(HWND editor, BOOL) {
  if (!editorOf(editor)) return FALSE;
  // Sends WM_DESTROY, on which the parent gets kNotifyEditEnd, and then WM_NCDESTROY, which frees
  // the EditorWindow. Nothing may use the editor's state after this call.
  DestroyWindow(editor);
  return TRUE;
}

QOTE_EXPORT BOOL TerInsertText(HWND editor, LPCSTR text, int32_t, int32_t, BOOL repaint) {
  EditorWindow* w = editorOf(editor);
  if (!w || !text) return FALSE;
  // An empty text succeeds even though it changes nothing.
  return programEdit(*w, repaint, [&](Editor& e) { return e.typeText(text) || !*text; });
}

QOTE_EXPORT BOOL TerDeleteBlock(HWND editor, BOOL repaint) {
  EditorWindow* w = editorOf(editor);
  if (!w) return FALSE;
  // Reports success with or without a selection to delete.
  return programEdit(*w, repaint, [](Editor& e) {
    e.deleteSelection();
    return true;
  });
}

QOTE_EXPORT BOOL TerPrint(HWND editor, BOOL ask) {
  EditorWindow* w = editorOf(editor);
  if (!w) return FALSE;
  PRINTDLGA pd{};
  pd.lStructSize = sizeof pd;
  pd.hwndOwner = editor;
  // Without ask, the default printer's device context is returned and no dialog appears.
  // PD_RETURNDEFAULT needs both device handles null on entry, which the zeroed structure gives.
  pd.Flags = PD_RETURNDC | (ask ? 0 : PD_RETURNDEFAULT);
  if (!PrintDlgA(&pd) || !pd.hDC) return FALSE;
  bool ok = printDocument(pd.hDC, w->editor.doc(), "Rich text");
  // The device context and both memory blocks belong to the caller of PrintDlgA, so they are
  // released whether or not printing worked.
  DeleteDC(pd.hDC);
  if (pd.hDevMode) GlobalFree(pd.hDevMode);
  if (pd.hDevNames) GlobalFree(pd.hDevNames);
  return ok;
}

QOTE_EXPORT BOOL TerDisplay(HDC dc, const RECT* box, const char* bytes, int32_t count) {
  if (!dc || !box || !bytes || count <= 0) return FALSE;
  RichDocument doc;
  std::string_view stored(bytes, static_cast<size_t>(count));
  // Bytes that do not read as RTF are shown as plain text. No editor window is involved; the
  // document lives for this call only.
  if (!readRtf(stored, doc)) readPlainText(stored, doc);
  displayDocument(dc, doc, *box);
  return TRUE;
}

// Runs a menu command as if the person had chosen it, so the read-only state is not lifted as it
// is in programEdit. Cut, copy and paste return their own result and refresh by themselves; the
// other known commands return TRUE even if nothing changed.
QOTE_EXPORT BOOL TerCommand(HWND editor, int command) {
  EditorWindow* w = editorOf(editor);
  if (!w) return FALSE;
  Editor& e = w->editor;
  switch (command) {
    case kCmdTextStart: e.setCaret(e.doc().start()); break;
    case kCmdTextEnd: e.setCaret(e.doc().end()); break;
    case kCmdSelectAll: e.selectAll(); break;
    case kCmdCut: return cutSelection(*w);
    case kCmdCopy: return copySelection(*w);
    case kCmdPaste: return pasteClipboard(*w);
    case kCmdUndo: e.undo(); break;
    case kCmdBold:
    case kCmdUnderline:
    case kCmdItalic: {
      uint8_t bit = command == kCmdBold ? kStyleBold : command == kCmdItalic ? kStyleItalic : kStyleUnderline;
      e.setStyleBit(bit, !(e.doc().styles[styleAtSelection(e)].bits & bit));
      break;
    }
    case kCmdCenter: e.setAlign(Align::kCenter); break;
    case kCmdRight: e.setAlign(Align::kRight); break;
    case kCmdJustify: e.setAlign(Align::kJustify); break;
    default: return FALSE;
  }
  refresh(*w);
  return TRUE;
}

QOTE_EXPORT BOOL ReadTerFile(HWND editor, LPCSTR name) {
  EditorWindow* w = editorOf(editor);
  if (!w) return FALSE;
  std::string bytes;
  // A null or empty name skips the reading and so clears the text, while a file that cannot be
  // read leaves the text as it was.
  if (name && *name && !readWholeFile(name, bytes)) return FALSE;
  loadStored(w->editor, bytes);
  refresh(*w);
  return TRUE;
}

QOTE_EXPORT BOOL SaveTerFile(HWND editor, LPCSTR name, int format) {
  EditorWindow* w = editorOf(editor);
  if (!w || !name || !*name) return FALSE;
  // The library's own form and RTF are the same bytes; format 1 is text.
  std::string bytes = format == 1 ? w->editor.doc().plainText() : w->editor.rtf();
  return writeWholeFile(name, bytes);
}

QOTE_EXPORT BOOL TerSetModify(HWND editor, BOOL modified) {
  EditorWindow* w = editorOf(editor);
  if (!w) return FALSE;
  w->editor.setModified(modified != 0);
  return TRUE;
}

QOTE_EXPORT BOOL TerGetModify(HWND editor) {
  EditorWindow* w = editorOf(editor);
  return w && w->editor.modified();
}

QOTE_EXPORT BOOL GetTerFields(HWND editor, unsigned char* record) {
  EditorWindow* w = editorOf(editor);
  if (!w || !record) return FALSE;
  std::memcpy(record, w->settings.data(), kSettingsSize);
  // The live colour is laid over bytes 28 to 31. A new editor shows this is needed: its stored
  // settings hold zeros there while its background is 0xFFFFFF.
  std::memcpy(record + kSettingsBackground, &w->background, 4);
  return TRUE;
}

QOTE_EXPORT BOOL SetTerFields(HWND editor, const unsigned char* record) {
  EditorWindow* w = editorOf(editor);
  if (!w || !record) return FALSE;
  // Takes all 924 bytes, so the record must be that long. Only the background is acted on; the
  // rest is kept for GetTerFields to hand back.
  w->settings.assign(reinterpret_cast<const char*>(record), kSettingsSize);
  std::memcpy(&w->background, record + kSettingsBackground, 4);
  // The colour is kept twice: paint fills the window from the EditorWindow, and the document
  // carries its own copy, so both must change together.
  w->editor.doc().backgroundColor = w->background;
  InvalidateRect(editor, nullptr, TRUE);
  return TRUE;
}

QOTE_EXPORT BOOL TerSetDefTextColor(HWND editor, COLORREF color, BOOL) {
  EditorWindow* w = editorOf(editor);
  if (!w) return FALSE;
  w->editor.doc().defaultColor = color;
  // A colour moves no text, so a repaint is enough and no layout is needed.
  InvalidateRect(editor, nullptr, TRUE);
  return TRUE;
}

QOTE_EXPORT BOOL TerBufferToStr(const char* bytes, int32_t count, char* out) {
  if (!out) return FALSE;
  if (!bytes || count <= 0) {
    // With a count of 0 or less the buffer's size is unknown, so not even a terminator is written.
    if (count > 0) out[0] = '\0';
    return FALSE;
  }
  // The caller's buffer holds the stored form's length and a terminator.
  // Plain text stored by another program comes back as it is (its own line
  // ends, without NULs); rich text as its paragraphs, which are always
  // shorter than their RTF. Either way the text is bounded by the buffer.
  std::string_view stored(bytes, static_cast<size_t>(count));
  std::string text;
  RichDocument doc;
  if (readRtf(stored, doc)) {
    text = doc.plainText();
  } else {
    text.reserve(stored.size());
    for (char c : stored)
      if (c != '\0') text += c;
  }
  // For a count of 5, at most 5 bytes are copied and the NUL goes to out[5] at the latest, so out
  // needs 6 bytes.
  size_t length = std::min(text.size(), static_cast<size_t>(count));
  std::memcpy(out, text.data(), length);
  out[length] = '\0';
  return TRUE;
}

// Returns FALSE without repainting if the editor turns the indent down. The read-only state is not
// lifted here.
QOTE_EXPORT BOOL ParaLeftIndent(HWND editor, int indent, BOOL repaint) {
  EditorWindow* w = editorOf(editor);
  if (!w || !w->editor.setLeftIndent(indent)) return FALSE;
  if (repaint) refresh(*w);
  return TRUE;
}

QOTE_EXPORT BOOL ClearAllTabs(HWND editor, BOOL repaint) {
  EditorWindow* w = editorOf(editor);
  if (!w || !w->editor.clearTabs()) return FALSE;
  if (repaint) refresh(*w);
  return TRUE;
}

QOTE_EXPORT BOOL TerSetReadOnly(HWND editor, BOOL readOnly) {
  EditorWindow* w = editorOf(editor);
  if (!w) return FALSE;
  w->editor.setReadOnly(readOnly != 0);
  return TRUE;
}

QOTE_EXPORT int32_t TerRowColToAbs(HWND editor, int32_t line, int column) {
  EditorWindow* w = editorOf(editor);
  if (!w || line < 0 || column < 0) return 0;
  return static_cast<int32_t>(w->editor.absoluteOf({static_cast<size_t>(line), static_cast<size_t>(column)}));
}

QOTE_EXPORT BOOL TerAbsToRowCol(HWND editor, int32_t abs, int32_t* line, int* column) {
  EditorWindow* w = editorOf(editor);
  if (!w || !line || !column) return FALSE;
  // A negative position is taken as 0, since the cast to size_t would turn it into a huge one.
  Position at = w->editor.positionOfAbsolute(static_cast<size_t>(std::max(0, abs)));
  *line = static_cast<int32_t>(at.para);
  *column = static_cast<int>(at.offset);
  return TRUE;
}

QOTE_EXPORT BOOL SetTerCursorPos(HWND editor, int32_t line, int column, BOOL repaint) {
  EditorWindow* w = editorOf(editor);
  if (!w || line < 0 || column < 0) return FALSE;
  // Only negative numbers are turned away above; the upper bounds are left to the editor.
  w->editor.setCaret({static_cast<size_t>(line), static_cast<size_t>(column)});
  if (repaint) refresh(*w);
  return TRUE;
}

QOTE_EXPORT BOOL GetTerCursorPos(HWND editor, int32_t* line, int* column) {
  EditorWindow* w = editorOf(editor);
  if (!w || !line || !column) return FALSE;
  *line = static_cast<int32_t>(w->editor.caret().para);
  *column = static_cast<int>(w->editor.caret().offset);
  return TRUE;
}

QOTE_EXPORT BOOL SetTerDefaultFont(HWND editor, LPCSTR face, int points, UINT style, COLORREF, BOOL repaint) {
  EditorWindow* w = editorOf(editor);
  if (!w) return FALSE;
  // A null face is passed on as an empty name, a size of 0 or less becomes 10 points, and only the
  // low four style bits are kept.
  w->editor.setDefaultFont(face ? face : "", points > 0 ? points : 10, static_cast<uint8_t>(style & 0x0F));
  if (repaint) refresh(*w);
  return TRUE;
}

QOTE_EXPORT BOOL TerSetParaSpacing(HWND editor, int before, int after, int line, BOOL) {
  EditorWindow* w = editorOf(editor);
  if (!w) return FALSE;
  // Setting the spacing of the whole text is no edit a person undoes.
  Editor& e = w->editor;
  for (Paragraph& para : e.doc().paragraphs) {
    para.format.spaceBefore = before;
    para.format.spaceAfter = after;
    // 240 is stored as 0 and other values as given, so code that reads lineSpacing meets 0 where a
    // caller passed 240.
    para.format.lineSpacing = line == 240 ? 0 : line;
  }
  // Spacing changes heights, so the layout must be redone; this happens whatever the last argument
  // says.
  refresh(*w);
  return TRUE;
}

// The result is the reverse of a truth value: 0 means the command can be used, 1 that it cannot,
// which is also the answer for an unknown window.
QOTE_EXPORT UINT TerMenuEnable(HWND editor, int command) {
  EditorWindow* w = editorOf(editor);
  if (!w) return 1;
  Editor& e = w->editor;
  bool available = false;
  switch (command) {
    case kCmdCut: available = e.hasSelection() && !e.readOnly(); break;
    case kCmdCopy: available = e.hasSelection(); break;
    case kCmdPaste: available = !e.readOnly() && clipboardHasText(); break;
    case kCmdUndo: available = !e.readOnly() && e.canUndo(); break;
    case kCmdSelectAll: available = e.doc().characterCount() > 0; break;
    case kCmdTextStart:
    case kCmdTextEnd: available = true; break;
    // The style and alignment commands land here, and so does any unknown id: usable unless the
    // editor is read-only.
    default: available = !e.readOnly(); break;
  }
  return available ? 0 : 1;
}

QOTE_EXPORT UINT TerMenuSelect(HWND editor, int command) {
  EditorWindow* w = editorOf(editor);
  if (!w) return 0;
  Editor& e = w->editor;
  const CharStyle& style = e.doc().styles[styleAtSelection(e)];
  // Alignment is read at the caret, but the style at the selection's start. For a selection
  // dragged down over two paragraphs, the alignment shown is that of the lower one.
  Align align = e.doc().paragraphs[e.caret().para].format.align;
  bool checked = false;
  switch (command) {
    case kCmdBold: checked = style.bits & kStyleBold; break;
    case kCmdUnderline: checked = style.bits & kStyleUnderline; break;
    case kCmdItalic: checked = style.bits & kStyleItalic; break;
    case kCmdCenter: checked = align == Align::kCenter; break;
    case kCmdRight: checked = align == Align::kRight; break;
    case kCmdJustify: checked = align == Align::kJustify; break;
    default: break;
  }
  return checked ? 8 : 0;
}

QOTE_EXPORT BOOL SetTerCharStyle(HWND editor, UINT style, BOOL on, BOOL repaint) {
  EditorWindow* w = editorOf(editor);
  if (!w) return FALSE;
  // Sets or clears the given bits rather than toggling them, so repeating a call changes nothing
  // more. The editor's answer is not passed on.
  w->editor.setStyleBit(static_cast<uint8_t>(style & 0x0F), on != 0);
  if (repaint) refresh(*w);
  return TRUE;
}

// Fonts are kept per document and dropped with it: nothing to shrink.
QOTE_EXPORT BOOL TerShrinkFontTable() { return TRUE; }

// Hands out the text as RTF in a new block that the caller must free. No NUL is added, and a block
// can be larger than what was asked for, so count is the way to know the exact length.
QOTE_EXPORT HGLOBAL GetTerBuffer(HWND editor, int32_t* count) {
  EditorWindow* w = editorOf(editor);
  if (!w) return HGLOBAL();
  std::string bytes = w->editor.rtf();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (!block) return HGLOBAL();
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  if (count) *count = static_cast<int32_t>(bytes.size());
  return block;
}

QOTE_EXPORT BOOL SetTerBuffer(HWND editor, HGLOBAL block, int32_t count, LPCSTR, BOOL repaint) {
  EditorWindow* w = editorOf(editor);
  if (!w || !block || count < 0) return FALSE;
  // The bytes are copied before the block is freed. On TRUE the block is gone and the caller must
  // not use it again; on FALSE it still belongs to the caller.
  loadStored(w->editor, globalBytes(block, static_cast<size_t>(count)));
  GlobalFree(block);
  if (repaint) refresh(*w);
  return TRUE;
}
