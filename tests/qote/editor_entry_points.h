// The rich-text editor library as the run time meets it: loaded by name,
// its entry points resolved, its windows made from a creation record.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "controls/rich_text_library.h"
#include "platform/gdi/gdi.h"
#include "platform/system/global_memory.h"
#include "platform/system/modules.h"
#include "platform/window/window.h"

namespace qotest {

// The entry points as the run time binds them.
using TerApi = cWordEntries;

// Every name the run time resolves.
inline const char* const kTerEntryPoints[] = {
    "CreateTerWindow", "CloseTer",         "TerInsertText",   "TerDeleteBlock",    "TerPrint",
    "TerDisplay",      "TerCommand",       "ReadTerFile",     "SaveTerFile",       "TerSetModify",
    "TerGetModify",    "GetTerFields",     "SetTerFields",    "TerSetDefTextColor", "TerBufferToStr",
    "ParaLeftIndent",  "ClearAllTabs",     "TerSetReadOnly",  "TerRowColToAbs",    "TerAbsToRowCol",
    "SetTerCursorPos", "GetTerCursorPos",  "SetTerDefaultFont", "TerSetParaSpacing", "TerMenuEnable",
    "TerMenuSelect",   "SetTerCharStyle",  "TerShrinkFontTable", "GetTerBuffer",    "SetTerBuffer",
};

inline TerApi loadTerApi() {
  if (!LoadWordLibrary()) return TerApi{};
  return wordEntries();
}

// The 280-byte creation record of a document view (an empty text from a
// one-byte buffer holding CR) or, with a file name, of a form's editor
// started from a file.
inline std::vector<unsigned char> creationRecord(HWND parent, int width, int height, bool readOnly,
                                                 const std::string& file = {}, const char* face = "굴림",
                                                 int points = 10) {
  std::vector<unsigned char> r(280, 0);
  auto put = [&](size_t at, uint32_t v) { std::memcpy(r.data() + at, &v, 4); };
  put(8, static_cast<uint32_t>(width));
  put(12, static_cast<uint32_t>(height));
  put(20, 1);
  put(64, 1);
  put(68, readOnly ? 1 : 0);
  put(72, 1);
  if (file.empty()) {
    r[76] = 'B';
    HGLOBAL one = GlobalAlloc(GMEM_MOVEABLE, 1);
    *static_cast<char*>(GlobalLock(one)) = 13;
    GlobalUnlock(one);
    put(208, static_cast<uint32_t>(one));
    put(212, 1);
  } else {
    r[76] = 'F';
    std::memcpy(r.data() + 77, file.c_str(), std::min<size_t>(file.size(), 130));
  }
  r[216] = 13;
  put(228, static_cast<uint32_t>(parent));
  put(236, 0x50000000u);
  std::memcpy(r.data() + 240, face, std::min<size_t>(std::strlen(face), 27));
  put(268, static_cast<uint32_t>(points));
  return r;
}

// Frees the one-byte buffer a creation record names (the editor copied it).
inline void freeRecordBuffer(const std::vector<unsigned char>& record) {
  uint32_t handle;
  std::memcpy(&handle, record.data() + 208, 4);
  if (handle) GlobalFree(HGLOBAL(handle));
}

// The stored form of an editor's text as bytes.
inline std::string storedBytes(const TerApi& api, HWND editor) {
  int32_t count = 0;
  HGLOBAL block = api.GetTerBuffer(editor, &count);
  if (!block) return {};
  std::string bytes(static_cast<const char*>(GlobalLock(block)), static_cast<size_t>(count));
  GlobalUnlock(block);
  GlobalFree(block);
  return bytes;
}

inline std::string plainTextOf(const TerApi& api, const std::string& stored) {
  std::vector<char> out(stored.size() + 1);
  api.TerBufferToStr(stored.data(), static_cast<int32_t>(stored.size()), out.data());
  return out.data();
}

}  // namespace qotest
