// cUserItem: one object placed on a designed form or report layout (a field,
// box, line, label, button, picture, list, chart...). A form is a tree of
// them: one root of kind ITEM_BACKGROUND, whose rectangle is the page and
// whose fill and picture are the background, and its children, the form's
// objects. Report layouts use the same class for their bands and the
// objects in them.
//
// The object has no window of its own: it carries what the designer set
// (kind, rectangle, colours, border, font, texts, twenty event slots,
// pictures, flags, property block) and, while a form runs, what the form
// view attaches to it (the live control and its window, the bound field,
// the texts and pictures of the current value).
//
// The designed values are plain public fields: the form file reads and
// writes every one of them, the form view reads them. What the object owns
// (children, event actions, the control object of a rich-text box or chart)
// is reached only through the operations below.
#pragma once

#include <cstdint>

#include "core/cstring.h"
#include "core/data_block.h"
#include "core/image.h"
#include "core/linked_list.h"
#include "core/memory.h"
#include "platform/wintypes.h"

class cAction;
class cFontList;
class cTable;
class cVar;
class cVarList;

// Item kinds. Kind 8 exists as a number only.
enum : uint16_t {
  ITEM_FIELD = 0,
  ITEM_BOX = 1,
  ITEM_LINE = 2,
  ITEM_LABEL = 3,
  ITEM_BUTTON = 4,
  ITEM_CHILDTABLE = 5,
  ITEM_IMAGEBOX = 6,
  ITEM_WORD = 7,
  ITEM_VAR = 9,
  ITEM_SUBTABLE = 10,
  ITEM_CHECKBOX = 11,
  ITEM_COMBOOLD = 12,
  ITEM_BASETABLE = 13,
  ITEM_BARCODE = 14,
  ITEM_RADIO = 15,
  ITEM_LISTBOX = 16,
  ITEM_COMBOBOX = 17,
  ITEM_CALENDAR = 18,
  ITEM_MEDIA = 19,
  ITEM_UPDOWN = 20,
  ITEM_FORM = 21,
  ITEM_SPLITTER = 22,
  ITEM_CHART = 23,
  ITEM_BACKGROUND = 4096,
};

// The live control the form view made for an item (setWndType; 16 and
// above are stored as 0).
enum : int32_t {
  ITEMWND_NONE = 0,       // the form view paints the item
  ITEMWND_EDIT = 1,       // typed edit box
  ITEMWND_IMAGE = 2,      // image field window
  ITEMWND_CHECK = 3,      // check box
  ITEMWND_RADIO = 4,      // radio button
  ITEMWND_COMBO = 5,      // combo box
  ITEMWND_LIST = 6,       // list box
  ITEMWND_BUTTON = 7,     // push button
  ITEMWND_VIEW = 8,       // embedded grid or document view
  ITEMWND_WORD = 9,       // rich-text view
  ITEMWND_CALENDAR = 10,  // calendar
  ITEMWND_MEDIA = 11,     // media player
  ITEMWND_COMBOEDIT = 12, // combo with edit (old combo box)
  ITEMWND_UPDOWN = 13,    // up-down
  ITEMWND_SPLITTER = 14,  // splitter
  ITEMWND_DOCUMENT = 15,  // a document a script opened inside the item
  ITEMWND_KIND_COUNT = 16,
};

// Where the content of a picture box or rich-text box comes from.
enum : uint16_t {
  CONTENT_NONE = 0,
  CONTENT_FILE = 3,      // the file named by the source text
  CONTENT_PICTURE = 4,   // a picture stored in the document
  CONTENT_RICHTEXT = 5,  // rich text stored in the document (the rich-text block)
  CONTENT_TEXT = 6,      // a plain text value
};

// Bits of the text layout word: where an object's text stands in its box.
enum : uint16_t {
  ITEMTEXT_RIGHT = 0x1,
  ITEMTEXT_CENTRE = 0x2,
  ITEMTEXT_MIDDLE = 0x4,  // vertically centred
};

// Border styles.
enum : uint16_t {
  BORDER_NONE = 0,
  BORDER_SINGLE = 1,  // one-pixel rectangle in the border colour
  BORDER_SUNKEN = 2,  // sunken 3-D box
  BORDER_RAISED = 3,  // raised 3-D box
  BORDER_HIDDEN = 4,  // no frame drawn
  BORDER_ETCHED = 5,  // etched group frame
};

// Bits of the flag word; each kind reads the bits that concern it.
enum : uint32_t {
  ITEMF_NOPRINT = 0x1,
  ITEMF_DISABLED = 0x2,
  ITEMF_MULTILINE = 0x4,        // variable box: multi-line edit
  ITEMF_NOTABSTOP = 0x8,        // button: takes no focus
  ITEMF_GRIDOPTION = 0x20,      // embedded table: an option of its grid stays off
  ITEMF_HIDDEN = 0x40,
  ITEMF_FORMATTED = 0x80,       // script values written back formatted
  ITEMF_REPORT = 0x100,         // report pagination
  ITEMF_OLDBORDER = 0x200,      // old files only: the item has a border
  ITEMF_PAGEBREAK = 0x800,      // report band: page break
  ITEMF_TRANSPARENT = 0x1000,   // no fill, no border; fields painted as text
  ITEMF_IMAGESCROLL = 0x4000,   // picture field window with scroll bars
  ITEMF_PASSWORD = 0x8000,      // edit control: password input
  ITEMF_ANCHOR_LEFT = 0x10000,  // left edge follows the window's right edge
  ITEMF_ANCHOR_RIGHT = 0x20000, // right edge follows the window's right edge
  ITEMF_ANCHOR_TOP = 0x40000,   // top edge follows the window's bottom edge
  ITEMF_ANCHOR_BOTTOM = 0x80000,// bottom edge follows the window's bottom edge
  ITEMF_IMAGE_TRANSPARENT = 0x100000,  // picture's own transparent colour
  ITEMF_IMAGE_MASKED = 0x200000,       // picture drawn through its mask
  ITEMF_MEDIA_STYLE1 = 0x1000000,
  ITEMF_MEDIA_STYLE2 = 0x2000000,
  ITEMF_STYLE1 = 0x10000000,  // live control style bits by kind
  ITEMF_STYLE2 = 0x20000000,  // for a button: a two-state (toggle) button
  ITEMF_STYLE3 = 0x40000000,
  ITEMF_STYLE4 = 0x80000000,
};

// Drawing modes read by the painters.
enum : int32_t {
  ITEMDRAW_RUN = 0,
  ITEMDRAW_DESIGN = 1,
  ITEMDRAW_PRINT = 2,
};

inline constexpr int kItemEventSlots = 20;
inline constexpr int kItemPropertyTexts = 5;
inline constexpr int kItemFaceNameSize = 32;
// The live control of the child at index i of the root has id 100 + i.
inline constexpr int kItemControlIdBase = 100;

// The design state that orgSave keeps and orgChange swaps in and out.
struct cItemDesignState {
  uint16_t contentState = 0;
  uint32_t flags = 0;
  RECT rect = {0, 0, 0, 0};
  uint32_t textColor = 0;
  uint32_t fillColor = 0xFFFFFF;
  uint32_t borderColor = 0;
  cString source;
  cString description;
};

// The members of a form object that its copy takes over as they stand:
// duplicate assigns them all at once. A member added here is copied; one
// added to cUserItem itself is not, and duplicate says what the copy holds
// instead.
struct cItemCopiedValues {
  // ---- designed values (stored in the form file) ----
  uint16_t kind = 0;
  uint16_t contentState = CONTENT_NONE;
  RECT rect = {0, 0, 0, 0};
  uint32_t textColor = 0;
  uint32_t fillColor = 0xFFFFFF;
  uint32_t borderColor = 0;  // also the colour of a line
  uint32_t flagBits = 0;
  uint16_t borderStyle = BORDER_NONE;
  uint16_t lineStyle = 0;
  uint16_t lineWidth = 0;   // parallel one-pixel lines of a line item
  uint16_t fontSize = 0;    // points; 0: the points of a 16-pixel font
  uint16_t fontWeight = 0;  // 0: 400
  uint16_t italic = 0;      // low byte used
  uint16_t underline = 0;   // low byte used
  char faceName[kItemFaceNameSize] = {};  // empty: the program's default
  uint16_t textLayout = 0;  // ITEMTEXT_ bits
  uint16_t pictureZoom = 0; // 100 natural, 0 fit keeping the aspect, else percent
  uint16_t repeatAcross = 0;
  uint16_t repeatDown = 0;
  uint16_t dataType = 0;
  uint16_t displayFormat = 0;
  uint16_t decimals = 0;
  cString name;
  cString caption;
  cString source;  // bound field, variable, file, embedded table path
  cString propertyText[kItemPropertyTexts];  // text 1 is the second source
  cString description;
  cImage picture;      // shared with the copy
  cImage pictureMask;  // shared with the copy
  cData richText;      // stored rich text (CONTENT_RICHTEXT), copied deeply
  int32_t linePoints[4] = {0, 0, 0, 0};  // x1, y1, x2, y2 of a line as designed

  // ---- run time ----
  int32_t fieldNo = -1;  // bound field of the base table, -1 none
  HFONT fontHandle = nullptr;  // the font cache's
  uint8_t charSet = 0;
  uint8_t pitchAndFamily = 0;
  cString valueText;  // text of the current value
  cString viewText;   // text handed to an embedded document view
  RECT runRect = {0, 0, 0, 0};
};

// The live control object of a form object (an edit, a button, a rich-text
// view, a chart), owned: freed through the deleter it came with when it is
// replaced, reset or its holder goes.
class cItemControl {
 public:
  cItemControl() = default;
  ~cItemControl() { reset(); }
  cItemControl(const cItemControl&) = delete;
  cItemControl& operator=(const cItemControl&) = delete;

  template <class Control>
  void own(Control* object) {
    own(object, object ? &deleteAs<Control> : nullptr);
  }
  void own(void* object, void (*deleter)(void*)) {
    reset();
    object_ = object;
    deleter_ = object ? deleter : nullptr;
  }
  void reset() {
    void* object = object_;
    void (*deleter)(void*) = deleter_;
    object_ = nullptr;
    deleter_ = nullptr;
    if (object && deleter) deleter(object);
  }
  void* get() const { return object_; }

 private:
  template <class Control>
  static void deleteAs(void* object) {
    delete static_cast<Control*>(object);
  }

  void* object_ = nullptr;
  void (*deleter_)(void*) = nullptr;
};

class cUserItem : public cBase, public cItemCopiedValues {
 public:
  cUserItem();
  // Copies as duplicate does: no children, no property block, no value
  // picture, nothing of the live control.
  cUserItem(const cUserItem& other);
  cUserItem& operator=(const cUserItem& other);
  // Frees the children (last first), the control object, the actions.
  ~cUserItem();

  // Life cycle.
  void duplicate(const cUserItem& other);
  // Every field to its initial value; children and actions are freed.
  void clear();
  void orgSave();
  void orgChange();
  // Frees the control object the item owns; the control and window
  // become null.
  void deleteClass();
  // Attaches a control object the item owns from then on (freed by
  // deleteClass, by the next control attached, or with the item), freed
  // with delete or through the deleter given.
  template <class Control>
  void ownControl(Control* object) {
    deleteClass();
    control_.own(object);
  }
  void ownControl(void* object, void (*deleter)(void*)) {
    deleteClass();
    control_.own(object, deleter);
  }
  void* control() const { return control_.get(); }
  // Charts only: makes the chart of the property block; 1 when attached.
  int initChart();

  // As the variables of a procedure run for this form or band: first a
  // typed variable for each value box with a source (its value parsed, the
  // text kept in valueBeforeScript), then an object variable for each
  // child, last one for this item (type TYPE_OBJECT); each variable's extra
  // pointer is its item. A new list the caller frees, or null.
  cVarList* GetVarList();
  // Variable boxes, check boxes, old combo boxes and barcodes hold a value
  // of their own.
  bool bearsValue() const;
  // The value text of a variable of this item: a fixed text as it is,
  // anything else formatted by the item's type, decimals and format.
  cString valueTextOf(const cVar& var, int mode) const;

  // Kind and live control.
  uint16_t type() const { return kind; }
  void setType(uint16_t value) { kind = value; }
  int isType(uint16_t value) const { return kind == value; }
  int32_t wndType() const { return controlKind; }
  void setWndType(int32_t value);

  // Name and geometry.
  const cString& getName() const { return name; }
  void setName(const char* value) { name = value; }
  int32_t GetX() const { return rect.left; }
  int32_t GetY() const { return rect.top; }
  int32_t GetCx() const { return rect.right - rect.left; }
  int32_t GetCy() const { return rect.bottom - rect.top; }

  // Colours: index 0 text, 1 fill, 2 border.
  uint32_t colorText() const { return textColor; }
  uint32_t colorFill() const { return fillColor; }
  uint32_t colorBorder() const { return borderColor; }
  void setColorBFT(uint32_t border, uint32_t fill, uint32_t text);
  void setColor(int index, uint32_t color);

  // Border.
  uint16_t border() const { return borderStyle; }
  void setBorder(uint16_t style) { borderStyle = style; }
  int borderWidth() const;
  int isBorderVisible() const;

  // Font: the handle is the font cache's, never the item's.
  HFONT font() const { return fontHandle; }
  void setFont(HFONT handle) { fontHandle = handle; }
  // Takes the cached font of the item's font properties from the cache,
  // completing face, size, weight, character set and pitch as the cache
  // does; null cache does nothing.
  void applyFont(cFontList* cache);

  // Texts.
  void setSource(const char* value) { source = value; }
  void setSource2(const char* value) { propertyText[0] = value; }
  const cString& source2() const { return propertyText[0]; }

  // The property block (chart definition, calendar properties).
  void property(cData& out) const;
  void setProperty(const cData& in);

  // Flags.
  uint32_t flags() const { return flagBits; }
  void setFlags(uint32_t value) { flagBits = value; }
  void addFlag(uint32_t bits) { flagBits |= bits; }
  void removeFlag(uint32_t bits) { flagBits &= ~bits; }
  void toggleFlag(uint32_t bits) { flagBits ^= bits; }
  int hasFlag(uint32_t bits) const { return (flagBits & bits) != 0; }
  int isEnabled() const { return !hasFlag(ITEMF_DISABLED); }
  int isDisabled() const { return hasFlag(ITEMF_DISABLED); }
  void enable() { removeFlag(ITEMF_DISABLED); }
  void disable() { addFlag(ITEMF_DISABLED); }
  int isDesigning() const { return drawMode == ITEMDRAW_DESIGN; }
  int isPrinting() const { return drawMode == ITEMDRAW_PRINT; }

  // Pictures. A cImage shares the other's picture; a file name loads one
  // (kept empty, with the reason in the error state, when it cannot be
  // read); packed-bitmap bytes are taken over; no argument empties it.
  cImage& image() { return picture; }
  const cImage& image() const { return picture; }
  cImage& imageMask() { return pictureMask; }
  const cImage& imageMask() const { return pictureMask; }
  void setImage(const cImage& other);
  void setImage(const char* fileName);
  void setImage(void* packed, int32_t size);
  void setImage();
  void setImageMask(const cImage& other);
  void setImageMask(void* packed, int32_t size);
  void setImageMask();

  // Children, in drawing order; the item owns them.
  cUserItem* child(int index) const;
  int childCount() const { return children_.count(); }
  // Takes ownership; the index, or -1 (the item freed) when no entry
  // could be made.
  int appendChild(cUserItem* item);
  int insertChild(int index, cUserItem* item);
  // Replaces the pointer at index; the old child is not freed.
  int changeChild(int index, cUserItem* item);
  // Frees the child at index and removes its entry.
  void removeChild(int index);
  // The direct child of that name, compared without regard to case; null
  // when none.
  cUserItem* findChild(const char* childName) const;

  // Event slots: twenty pairs of an event code and an owned action.
  int hasEvent(int32_t code) const;
  int32_t eventNo(int slot) const;
  // Copies the slot's action into out, or clears out when it holds none.
  void eventAction(int slot, cAction& out) const;
  // The slot's action itself (null when none or outside the slots).
  const cAction* eventActionAt(int slot) const;
  // Copies the action of the first slot with the code into out (cleared
  // first); the action's type, 0 when none.
  uint16_t findAction(int32_t code, cAction& out) const;
  void eventSetAction(int32_t code, const char* actionName, const char* param);
  void eventSetAction(int32_t code, const cAction& action);
  // Puts code and action (a copy; null frees the slot's action) into one
  // slot as they stand, keeping the slots' order as a file has it.
  void setEventSlot(int slot, int32_t code, const cAction* action);

  // Naming.
  void initName(const cUserItem* parent);
  int isChildNameAvail(const char* candidate) const;
  cString nameWithDetail() const;
  // The kind's display name, null for kinds without one.
  const char* typeName() const;
  static const char* typeName(uint16_t kind);
  static const char* namePrefix(uint16_t kind);

  // Lays out one field of a table on a new form: an optional label and the
  // field item at (x, y). Height << 16 | next x, or 0 when the field has no
  // name.
  static int32_t setUIDefFld(cUserItem* parent, cUserItem* label, cUserItem* field, int x, int y, cTable* table, int fieldNo,
                             int border);
  // The text of the bound field of the record for a field item; changed is
  // 1 when the value text took a new text.
  static void setFieldItemText(cUserItem* item, cTable* table, const char* record, int* changed, int formatted);

  // ---- painting without a window ----
  // Every painter takes a rectangle in the context's logical units (already
  // offset and scaled by the caller; right and bottom are the last units
  // covered) and reads the item's colours, border, font, texts, pictures,
  // flags and drawing mode: while designing several kinds draw outlines or
  // placeholders only, and barcodes are scaled to the printer's pixels
  // while printing.

  // Paints the item by its kind; text is what label-like kinds and combo
  // boxes show. Lines, picture boxes, barcodes, rich-text boxes and the
  // background have their own painters below.
  void draw(HDC dc, const RECT& r, const char* text);
  // A check box or radio button as a sheet shows it: checked or not, as
  // its record left it (the painter above never shows the state).
  void drawChoice(HDC dc, const RECT& r, int checked);
  // The line with the item's line style, its line width as that many
  // parallel one-unit lines, in the border colour.
  void DrawLine(HDC dc, int x1, int y1, int x2, int y2);
  // The background: the picture tiled from the top-left, or the fill colour.
  void DrawComplex(HDC dc, const RECT& r);
  // A picture box or picture field: the value picture, else the designed
  // one, zoomed, centred or drawn through its mask as the flags say.
  // foregroundPalette realises the picture's palette in the foreground.
  void DrawImage(HDC dc, const RECT& r, int foregroundPalette);
  // The value text as a barcode. While printing it is drawn one logical
  // unit per device pixel: the rectangle is taken to the page's pixels
  // through the context's mapping, the margins and the small font are
  // scaled by printScaleX and printScaleY (printer pixels per screen pixel,
  // 1 when unset).
  void drawBarcode(HDC dc, const RECT& r);
  // The stored rich text rendered into the item's text box.
  void drawWord(HDC dc, const RECT& r);

  // ---- designed values (stored in the form file) ----
  // (the others are those of cItemCopiedValues)
  cData propertyBlock;  // chart definition or calendar properties

  // ---- run time ----
  // (the others are those of cItemCopiedValues)
  int32_t index = 0;     // position among the siblings
  cItemDesignState saved;
  cString valueBeforeScript;  // value text as the script variables were built
  int32_t intValue = 0;       // free value of scripts
  cImage valueImage;
  cImage valueMask;
  HWND window = nullptr;
  int32_t controlKind = ITEMWND_NONE;
  uint32_t runWords[2] = {0, 0};  // free words of the form view and reports
  uint32_t outsideRoot = 0;       // set when the item reaches beyond the root's rectangle
  int32_t drawMode = ITEMDRAW_RUN;
  double printScaleX = 0;  // device units per form unit while printing (0 counts as 1)
  double printScaleY = 0;

  // Text drawn transparently in the colour with qoDrawText's flags, in the
  // font given (none: the context's own).
  static void paintText(HDC dc, const char* text, const RECT& box, COLORREF colour, UINT flags, HFONT font);

 private:
  // The border of the given style around the rectangle, its right and
  // bottom edges included.
  void DrawOutLine(HDC dc, const RECT& r, int style);
  void drawBox(HDC dc, const RECT& r, int focus);
  void drawLabel(HDC dc, const RECT& r, const char* text, int focus);
  void drawButton(HDC dc, const RECT& r, int focus);
  void drawCheckBox(HDC dc, const RECT& r, int focus, int checked = 0);
  void drawRadioButton(HDC dc, const RECT& r, int focus, int checked = 0);
  void drawComboBox(HDC dc, const RECT& r, const char* text);
  void drawListBox(HDC dc, const RECT& r, int focus);
  void drawCalendar(HDC dc, const RECT& r);
  void drawUpDown(HDC dc, const RECT& r);
  void drawChart(HDC dc, const RECT& r, int focus);
  // The fill of box-like kinds and their border, or a focus rectangle
  // when no border shows and focus is set.
  void fillAndFrame(HDC dc, const RECT& r, int focus);
  // The rectangle shrunk by the border width on every side.
  RECT deflatedByBorder(const RECT& r) const;

  void freeChildren();
  void freeActions();
  // The slot's action, made when the slot has none.
  cAction* slotAction(int slot);

  int32_t eventCodes_[kItemEventSlots] = {};
  cAction* eventActions_[kItemEventSlots] = {};
  cItemControl control_;
  cLL children_;  // of owned cUserItem
};

extern "C" {
cUserItem* newObject(void);
// Null is ignored.
void deleteObject(cUserItem* item);
}

// The values of the list's value variables written back into their items'
// value texts (formatted blank-for-empty where the item asks for it); a
// null list does nothing.
void varListToItems(cVarList* variables);
// Resets the values of the item's children: number boxes to "0", other
// value-bearing objects to empty.
void clearItemValues(cUserItem* item);
