// Dialog templates in our byte form: what DLGTEMPLATEEX and DLGITEMTEMPLATEEX
// say (styles, position and size in dialog units, menu, class, caption,
// font, and for each control its styles, rectangle, id, class by name or by
// the system's ordinal, text and creation data), laid out field by field,
// little-endian, without padding. The resource compiler writes the same
// bytes (tools/resources/qorc.py); shell/resources/README.md describes them.
//
//   u16 version (1)  u16 signature (0xFFFF)  u32 total size in bytes
//   u32 style  u32 extended style  u16 control count
//   i16 x, y, cx, cy
//   name menu, name class, text caption
//   when style has DS_SETFONT: u16 point size, u16 weight, u8 italic,
//                              u8 character set, text face
//   each control: u32 style, u32 extended style, i16 x, y, cx, cy, u32 id,
//                 name class, name text, u16 data size, data bytes
//
// A text is CP949 bytes ending in NUL. A name is a text, or the byte 0xFF
// (never the first byte of a CP949 text) followed by a u16 number. Class
// numbers 0x80 to 0x85 are "button", "edit", "static", "listbox",
// "scrollbar" and "combobox".
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/wintypes.h"

namespace qoplat::controls {

// A name given by text or by number (number 0 and an empty text: none).
struct TemplateName {
  WORD number = 0;
  std::string text;
  bool empty() const { return !number && text.empty(); }
};

struct DialogItemTemplate {
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  DWORD id = 0;
  TemplateName className;
  TemplateName text;
  std::vector<unsigned char> data;  // creation data, handed to WM_CREATE
};

// A control line: class by name (or by number when `className` is null and
// `classNumber` given), WS_CHILD and WS_VISIBLE added to the style.
DialogItemTemplate dialogItem(const char* className, WORD classNumber, const char* text, DWORD id, DWORD style,
                              short x, short y, short cx, short cy);

struct DialogTemplate {
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  TemplateName menu;
  TemplateName className;
  std::string caption;
  WORD pointSize = 0;
  WORD weight = 0;
  BYTE italic = 0;
  BYTE charset = 0;
  std::string face;
  std::vector<DialogItemTemplate> items;
};

constexpr WORD kTemplateVersion = 1;
constexpr WORD kTemplateSignature = 0xFFFF;

// Reads a template of at most `available` bytes (the size it states must
// fit in them); false for anything malformed: a wrong signature, a count,
// text or data running past the end, bytes left over.
bool parseDialogTemplate(const void* bytes, size_t available, DialogTemplate* out);
// The size a template states, or 0 when its header is not one of ours.
size_t dialogTemplateSize(const void* bytes);

// The system class a class number names ("button" for 0x80...), or null.
const char* systemClassOfNumber(WORD number);

// Builds a template in memory, for dialogs made by code (the message box).
class DialogTemplateWriter {
 public:
  explicit DialogTemplateWriter(const DialogTemplate& dialog) : dialog_(dialog) {}
  void add(const DialogItemTemplate& item) { dialog_.items.push_back(item); }
  std::vector<unsigned char> bytes() const;

 private:
  DialogTemplate dialog_;
};

}  // namespace qoplat::controls
