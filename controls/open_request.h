// What a caller asks createView to open: the document, its kind and mode,
// where the frame goes and what the view is to show. The designer modules
// receive the same block, so its fields keep their order; pointers and
// handles are the platform's own sizes.
#pragma once

#include <cstdint>

#include "core/cstring.h"
#include "core/memory.h"
#include "platform/wintypes.h"

class cTable;

// Document kinds.
enum : uint16_t { DOCKIND_TABLE = 1, DOCKIND_QUERY = 2, DOCKIND_FORM = 3, DOCKIND_REPORT = 4, DOCKIND_TEXT = 7 };

// Open modes.
enum : int16_t { OPEN_RUN = 0, OPEN_DESIGN = 1, OPEN_NEW = 3 };

// Frame and view flags.
enum : uint16_t {
  FRAME_NO_MOVE_BUTTONS = 0x0001,
  FRAME_NO_RECNO = 0x0002,
  FRAME_NO_ENTRY = 0x0004,
  FRAME_NO_HSCROLL = 0x0008,
  FRAME_NO_VSCROLL = 0x0010,
  FRAME_NO_NEW_BUTTON = 0x0020,
  FRAME_NO_MODIFY = 0x0100,
  FRAME_NO_APPEND = 0x0200,
  FRAME_FIXED_COLUMNS = 0x0800,
  FRAME_NO_KEY_MOVES = 0x1000,
  FRAME_IN_PLACE = 0x2000,
  FRAME_EMBEDDED = 0x4000,
};

class cOpen : public cBase {
 public:
  uint16_t kind = 0;
  HWND parent = nullptr;
  const char* name = nullptr;  // not copied
  int16_t mode = OPEN_RUN;
  int16_t ctrlId = 0;
  int32_t border = 2;
  uint16_t flags = 0;
  cTable* table = nullptr;
  int32_t recNo = 0;
  cString columns;
  HFONT font = nullptr;
  HWND hostWnd = nullptr;
  int32_t currentOnly = 0;
  const char* param = nullptr;
  int32_t reportFlag = 1;
  char baseName[261] = {};
  int32_t embedParam = 0;
};

// The new-document wizards' block: the base table's name, what the wizard
// fills in, and a zeroed array of 32-bit field entries it owns.
class cNewDesign : public cBase {
 public:
  cNewDesign() = default;
  ~cNewDesign();
  cNewDesign(const cNewDesign&) = delete;
  cNewDesign& operator=(const cNewDesign&) = delete;

  // n zeroed entries, replacing the array there was; false when memory is
  // short (the block then has no array).
  bool allocFldArr(int count);

  char baseName[261] = {};
  uint8_t wizardData[8] = {};
  int32_t* fields = nullptr;
  uint8_t reserved[2] = {};
};
