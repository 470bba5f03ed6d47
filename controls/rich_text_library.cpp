/*
 * Loads the rich-text library, keeps its entry points in one table and wraps them in functions
 * that test the table before they call. LoadWordLibrary fills the table; until it has succeeded
 * the wrappers fail quietly, and apart from richTextPlain they do not load the library themselves.
 * Editors for forms and for document views share one path: a binary creation record is built,
 * handed to CreateTerWindow and dropped. Text goes in and out of an editor through global memory
 * blocks.
 */
#include "controls/rich_text_library.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/error_state.h"
#include "core/files.h"
#include "core/memory.h"
#include "core/messages.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/system/global_memory.h"
#include "services/message_boxes.h"
#include "shell/font_functions.h"
#include "shell/library_objects.h"

namespace {

// Zeroed at the start, so an entry point that is not resolved yet reads as null.
cWordEntries gEntries{};
HMODULE gLibrary{};

// The slot's own type decides the cast, so the compiler cannot check that the named function has
// that signature. A wrong pair of slot and name shows only when it is called.
template <class Fn>
void resolve(Fn& slot, const char* name) {
  slot = reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(qoGetProcAddress(gLibrary, name)));
}

void resolveAll() {
  cWordEntries& e = gEntries;
  resolve(e.CreateTerWindow, "CreateTerWindow");
  resolve(e.CloseTer, "CloseTer");
  resolve(e.TerInsertText, "TerInsertText");
  resolve(e.TerDeleteBlock, "TerDeleteBlock");
  resolve(e.TerPrint, "TerPrint");
  resolve(e.TerDisplay, "TerDisplay");
  resolve(e.TerCommand, "TerCommand");
  resolve(e.ReadTerFile, "ReadTerFile");
  resolve(e.SaveTerFile, "SaveTerFile");
  resolve(e.TerSetModify, "TerSetModify");
  resolve(e.TerGetModify, "TerGetModify");
  resolve(e.GetTerFields, "GetTerFields");
  resolve(e.SetTerFields, "SetTerFields");
  resolve(e.TerSetDefTextColor, "TerSetDefTextColor");
  resolve(e.TerBufferToStr, "TerBufferToStr");
  resolve(e.ParaLeftIndent, "ParaLeftIndent");
  resolve(e.ClearAllTabs, "ClearAllTabs");
  resolve(e.TerSetReadOnly, "TerSetReadOnly");
  resolve(e.TerRowColToAbs, "TerRowColToAbs");
  resolve(e.TerAbsToRowCol, "TerAbsToRowCol");
  resolve(e.SetTerCursorPos, "SetTerCursorPos");
  resolve(e.GetTerCursorPos, "GetTerCursorPos");
  resolve(e.SetTerDefaultFont, "SetTerDefaultFont");
  resolve(e.TerSetParaSpacing, "TerSetParaSpacing");
  resolve(e.TerMenuEnable, "TerMenuEnable");
  resolve(e.TerMenuSelect, "TerMenuSelect");
  resolve(e.SetTerCharStyle, "SetTerCharStyle");
  resolve(e.TerShrinkFontTable, "TerShrinkFontTable");
  resolve(e.GetTerBuffer, "GetTerBuffer");
  resolve(e.SetTerBuffer, "SetTerBuffer");
}

// Writes four bytes at a byte offset, without a check against the record's end; the highest offset
// in use is 268, within the 280 bytes.
void put32(std::vector<unsigned char>& r, size_t at, uint32_t v) { std::memcpy(r.data() + at, &v, 4); }

// The creation record of an editor: a document view's (inside its view
// window) or a form object's. A document view always starts from a buffer.
std::vector<unsigned char> creationRecord(const cWordCreate& p, HWND parent, bool documentView, bool fromFile,
                                          HGLOBAL* buffer) {
  std::vector<unsigned char> r(280, 0);
  // Goes into five fields of the record: 1 for a form object, 0 for a document view.
  const uint32_t formOnly = documentView ? 0 : 1;
  put32(r, 8, documentView ? 2000 : 600);
  put32(r, 12, documentView ? 1000 : 400);
  put32(r, 20, static_cast<uint32_t>(p.option1));
  put32(r, 28, static_cast<uint32_t>(p.option5));
  put32(r, 32, static_cast<uint32_t>(p.option2));
  put32(r, 36, formOnly);
  put32(r, 40, formOnly);
  // option3 counts only while option2 is 0: with option2 = 1 and option3 = 5 the field holds 0.
  put32(r, 44, p.option2 ? 0 : static_cast<uint32_t>(p.option3));
  put32(r, 48, static_cast<uint32_t>(p.option4));
  for (size_t at : {52, 56, 60}) put32(r, at, formOnly);
  put32(r, 64, 1);
  put32(r, 72, 1);
  put32(r, 68, p.readOnly ? 1 : 0);
  // A document view takes the buffer branch even when a file is asked for.
  if (fromFile && !documentView) {
    r[76] = 'F';
    // At most 130 bytes go to 77..206, so byte 207 stays zero to end the name and the buffer
    // handle at 208 is not touched.
    if (const char* name = p.fileName.data()) std::memcpy(r.data() + 77, name, std::min<size_t>(std::strlen(name), 130));
  } else {
    r[76] = 'B';
    *buffer = GlobalAlloc(GMEM_MOVEABLE, 1);
    // A movable block has an address only while it is locked, so it is locked to write its single
    // byte and unlocked before the library gets the handle.
    if (*buffer) {
      *static_cast<char*>(GlobalLock(*buffer)) = 13;
      GlobalUnlock(*buffer);
    }
    put32(r, 208, static_cast<uint32_t>(*buffer));
    put32(r, 212, 1);
  }
  r[216] = 13;
  put32(r, 220, documentView ? 0 : 4);
  put32(r, 224, static_cast<uint32_t>(HINSTANCE(gLibrary)));
  put32(r, 228, static_cast<uint32_t>(parent));
  put32(r, 236, documentView ? 0x50000000u : 0x00CF0000u);
  // The document view falls back on the library's shared font.
  HFONT font = p.font ? p.font : documentView ? qolObjects().fontQOL : HFONT();
  if (font) {
    LOGFONTA face{};
    if (GetObjectA(font, sizeof face, &face)) {
      // Of a face name of up to 31 characters 27 are kept, at 240..266; byte 267 stays zero as the
      // end, and the point size follows at 268.
      std::memcpy(r.data() + 240, face.lfFaceName, std::min<size_t>(std::strlen(face.lfFaceName), 27));
      put32(r, 268, static_cast<uint32_t>(LogHeightToPoints(face.lfHeight)));
    }
  }
  return r;
}

HWND createEditor(const cWordCreate& params, HWND parent, bool documentView, bool fromFile) {
  // The library is not loaded here, so LoadWordLibrary must have succeeded before an editor can be
  // made.
  if (!gEntries.CreateTerWindow) return HWND();
  HGLOBAL buffer{};
  std::vector<unsigned char> record = creationRecord(params, parent, documentView, fromFile, &buffer);
  HWND editor = gEntries.CreateTerWindow(record.data());
  // The starting block stays ours and is freed whether or not the window was made; it is null for
  // a file editor.
  if (buffer) GlobalFree(buffer);
  return editor;
}

}  // namespace

const cWordEntries& wordEntries() { return gEntries; }
HMODULE wordLibrary() { return gLibrary; }

int LoadWordLibrary(void) {
  if (gLibrary) return 1;
  HMODULE module = qoLoadLibrary(kRichTextLibraryName);
  if (!module) {
    std::string text = std::string(kMsgCanNotLoadHead) + kRichTextLibraryName + kMsgCanNotLoadTail;
    MbError(HWND(), text.c_str());
    return 0;
  }
  // Set only after a successful load, and before resolveAll, which looks the names up in this
  // module.
  gLibrary = module;
  resolveAll();
  return 1;
}

int teAppendText(HWND editor, const char* text) {
  if (!gEntries.TerInsertText) return 0;
  std::string line = text ? text : "";
  // Each call ends its text with a line break: "abc" becomes "abc\r\n", "abc\n" stays as it is,
  // and null or empty text adds an empty line. The empty test comes first because back() needs a
  // character.
  if (line.empty() || line.back() != '\n') line += "\r\n";
  return gEntries.TerInsertText(editor, line.c_str(), -1, -1, 1) ? 1 : 0;
}

int teBuffer(HWND editor, cData* out) {
  if (!gEntries.GetTerBuffer || !gEntries.TerGetModify || !gEntries.TerSetModify || !out) return 0;
  // The modified flag is read before the text is fetched and put back afterwards, so that taking a
  // copy does not change it.
  BOOL modified = gEntries.TerGetModify(editor);
  int32_t count = 0;
  HGLOBAL block = gEntries.GetTerBuffer(editor, &count);
  gEntries.TerSetModify(editor, modified);
  if (!block) return 0;
  const char* bytes = static_cast<const char*>(GlobalLock(block));
  // The reported count is held to the block's real size: a count of 100 with a block of 64 bytes
  // copies 64. A count of zero or less gives no copy, and the function returns 0 with `out`
  // untouched.
  int size = bytes && count > 0 ? static_cast<int>(std::min<size_t>(static_cast<size_t>(count), GlobalSize(block))) : 0;
  char* copy = size > 0 ? static_cast<char*>(qo_malloc(static_cast<unsigned>(size))) : nullptr;
  if (copy) std::memcpy(copy, bytes, static_cast<size_t>(size));
  GlobalUnlock(block);
  GlobalFree(block);
  if (!copy) return 0;
  out->movePtrIn(copy, size);
  return 1;
}

int teNew(HWND editor) {
  // Both entry points are tested first, so the editor is left alone when either is absent.
  if (!gEntries.ReadTerFile || !gEntries.TerShrinkFontTable) return 0;
  if (!gEntries.ReadTerFile(editor, "")) return 0;
  gEntries.TerShrinkFontTable();
  return 1;
}

int teSetBuffer(HWND editor, const cData* data) {
  if (!data || data->size() <= 0 || !data->dataptr()) {
    // Empty data empties the editor through teNew but still returns 0, so a 0 does not mean that
    // the old text is still there.
    teNew(editor);
    return 0;
  }
  if (!gEntries.SetTerBuffer || !gEntries.TerCommand) return 0;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<size_t>(data->size()));
  if (!block) return 0;
  std::memcpy(GlobalLock(block), data->dataptr(), static_cast<size_t>(data->size()));
  GlobalUnlock(block);
  BOOL loaded = gEntries.SetTerBuffer(editor, block, data->size(), nullptr, 1);
  // Sent whether or not the load succeeded; the result depends on SetTerBuffer alone.
  gEntries.TerCommand(editor, TER_CMD_TEXT_START);
  return loaded ? 1 : 0;
}

int teReadFile(HWND editor, const char* name) {
  if (!gEntries.ReadTerFile || !gEntries.TerSetModify) return 0;
  // A missing file gets the file layer's own message.
  HFILE file = qoOpenFileRead(name);
  if (!file) return 0;
  // Opened only as a test; it is closed again before the library reads the file by its name.
  qoCloseFile(file);
  if (!gEntries.ReadTerFile(editor, name)) {
    qoErrorSetMsg(kMsgCanNotReadFile);
    qoErrorSetFile(name);
    return 0;
  }
  // Text read from a file counts as a change, unlike the text of a new form editor, whose flag
  // CreateWordWindow clears.
  gEntries.TerSetModify(editor, 1);
  return 1;
}

int teSetModify(HWND editor, int modified) {
  return gEntries.TerSetModify && gEntries.TerSetModify(editor, modified) ? 1 : 0;
}

int teSetCharStyle(HWND editor, unsigned bits) {
  if (!gEntries.SetTerCharStyle) return 0;
  gEntries.SetTerCharStyle(editor, TER_STYLE_BOLD, (bits & 1) != 0, 0);
  gEntries.SetTerCharStyle(editor, TER_STYLE_ITALIC, (bits & 2) != 0, 0);
  gEntries.SetTerCharStyle(editor, TER_STYLE_UNDERLINE, (bits & 4) != 0, 1);
  // Says only that the entry point was there; the results of the three calls are not looked at.
  return 1;
}

int teSelectAll(HWND editor) { return gEntries.TerCommand && gEntries.TerCommand(editor, TER_CMD_SELECT_ALL) ? 1 : 0; }

int teIndent(HWND editor, int amount) {
  return gEntries.ParaLeftIndent && gEntries.ParaLeftIndent(editor, amount, 1) ? 1 : 0;
}

int teClearAllTabs(HWND editor) { return gEntries.ClearAllTabs && gEntries.ClearAllTabs(editor, 1) ? 1 : 0; }

// Passes the library's own result on, where the neighbours above reduce it to 1 or 0.
int tePrint(HWND editor, int flag) { return gEntries.TerPrint ? gEntries.TerPrint(editor, flag) : 0; }

int teDisplay(HDC dc, const RECT* box, const char* bytes, int count) {
  if (count <= 0 || !gEntries.TerDisplay) return 0;
  return gEntries.TerDisplay(dc, box, bytes, count);
}

int teBufferToStr(const char* bytes, int count, char* out) {
  if (!gEntries.TerBufferToStr) return 0;
  return gEntries.TerBufferToStr(bytes, count, out);
}

HWND CreateWordWindow(const cWordCreate* params, int fromFile) {
  if (!params) return HWND();
  HWND editor = createEditor(*params, params->parent, false, fromFile != 0);
  // Creation may leave the flag set, so a new form editor is explicitly marked unchanged.
  if (editor && gEntries.TerSetModify) gEntries.TerSetModify(editor, 0);
  return editor;
}

// The view becomes the parent, and params.parent is not read.
HWND createViewEditor(const cWordCreate& params, HWND view) { return createEditor(params, view, true, false); }

bool richTextPlain(const char* bytes, int count, cString* out) {
  // Blanked first, so that a failure leaves no old text behind. Empty input then succeeds without
  // loading the library.
  out->setBlank();
  if (count <= 0 || !bytes) return true;
  if (!LoadWordLibrary() || !gEntries.TerBufferToStr) return false;
  // One zero byte more than the input, so that the text is ended even if the conversion fills all
  // `count` bytes.
  std::vector<char> text(static_cast<size_t>(count) + 1, '\0');
  teBufferToStr(bytes, count, text.data());
  out->set(text.data());
  return true;
}
