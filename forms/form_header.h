// cFormHeader: a designed form in memory: the values of the form file's
// header (base table, layout, page and paper settings, designer values,
// project stamp), the form's own procedures, conditions, sorts, macros,
// menus and two named buffer lists, and the root item whose children are
// the form's objects. The form file reads and writes it; a form view keeps
// one while the form is open; printing reads its page values.
#pragma once

#include <cstdint>

#include "core/buffer.h"
#include "core/cstring.h"
#include "core/memory.h"
#include "core/value_arrays.h"
#include "language/actions/macro.h"
#include "language/actions/menu.h"
#include "language/code/procedures.h"
#include "storage/sorting/sort_definition.h"
#include "storage/tables/table_name.h"

class cUserItem;

// Layouts of a form (formStyle).
enum : int16_t {
  FORMSTYLE_GRID = 2,             // one base-table grid fills the window
  FORMSTYLE_GRID_WITH_FIELDS = 3, // a grid with fields
};

// Flags of the whole form (formFlags).
enum : uint32_t {
  FORMF_NO_RECORD_CONTROLS = 0x10000,
  FORMF_NO_HSCROLL = 0x20000,
  FORMF_NO_VSCROLL = 0x40000,
  FORMF_RECORD_READONLY = 0x80000,  // record not changeable from the keyboard
};

// Kinds of dictionary entries a form keeps itself (dicNameList).
enum : uint16_t {
  FORMDIC_PROCEDURE = 1,
  FORMDIC_CONDITION = 2,
  FORMDIC_SORT = 3,
  FORMDIC_MENU = 10,
  FORMDIC_MACRO = 16,
  FORMDIC_COMPILED_1 = 96,  // compiled code in the first buffer list
  FORMDIC_COMPILED_2 = 97,  // and in the second
};

inline constexpr int16_t kFormLandscape = 2;
inline constexpr int16_t kFormPortrait = 1;
inline constexpr int16_t kFormDefaultPaper = 9;
inline constexpr int kFormDesignerTextMax = 39;

class cFormHeader : public cBase {
 public:
  cFormHeader();
  // Frees the lists and the root with its whole tree.
  ~cFormHeader();
  cFormHeader(const cFormHeader&) = delete;
  cFormHeader& operator=(const cFormHeader&) = delete;

  // Empties the base table, designer text and stamp, zeroes every value
  // from the form style to the paper width, frees the root. The lists keep
  // their entries.
  void clear();
  // Copies the header values and takes over the other's root pointer, so
  // that both refer to one tree: a holder of such a copy sets its root to
  // none before destroying it. The lists are not copied.
  void copy(const cFormHeader& other);
  // Fills out with the names of the form's entries of one kind, each
  // preceded by "F:" when prefix is set; other kinds leave it empty.
  void dicNameList(cArrayStr& out, uint16_t kind, int prefix) const;

  // The root item: owned. setRoot frees the root there was (unless it is
  // the same); releaseRoot gives the root up without freeing it.
  cUserItem* root() const { return root_; }
  void setRoot(cUserItem* item);
  cUserItem* releaseRoot();

  cTableName baseTable;  // full path; empty without one
  int16_t formStyle = 0;
  uint32_t formFlags = 0;
  int16_t marginLeft = 0;  // 0.1 mm
  int16_t marginTop = 0;
  int16_t marginRight = 0;
  int16_t marginBottom = 0;
  int16_t gapX = 0;  // between records side by side, 0.1 mm
  int16_t gapY = 0;  // between records one under the other
  int16_t recordsAcross = 0;
  int16_t recordsDown = 0;
  int16_t orientation = kFormPortrait;
  int16_t paperSize = kFormDefaultPaper;  // 0 or 256: the custom size
  int16_t paperLength = 0;                // custom size, 0.1 mm
  int16_t paperWidth = 0;
  cString designerText;  // carried through load and save only
  int16_t designerValue = 0;
  cString projectStamp;  // empty when not stamped

  cProcList procedures;
  cProcList conditions;
  cSortList sorts;
  cMacroList macros;
  cMenuList menus;
  cBufferList buffers1;
  cBufferList buffers2;

 private:
  cUserItem* root_ = nullptr;
};

extern "C" {
cFormHeader* newFormHeader(void);
// Null is ignored.
void deleteFormHeader(cFormHeader* form);
}
