// The form object's life cycle: construction, clearing, copying, the saved
// design state, the control object and the children.
#include "forms/user_item.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "language/actions/action.h"

cUserItem::cUserItem() {}

// The member initialisers run before duplicate, so whatever duplicate leaves alone (children,
// property block, value pictures) is at its default in the new object.
cUserItem::cUserItem(const cUserItem& other) : cBase() { duplicate(other); }

// Unlike the copy constructor, this works on an item already in use: it keeps its own children,
// property block and value pictures beside the values taken over.
cUserItem& cUserItem::operator=(const cUserItem& other) {
  if (this != &other) duplicate(other);
  return *this;
}

cUserItem::~cUserItem() {
  freeChildren();
  deleteClass();
  freeActions();
}

void cUserItem::freeChildren() {
  // Going from last to first, removing an entry shifts none of those still to be visited. The cast
  // gives delete the type whose destructor frees the grandchildren in turn.
  for (int i = children_.count() - 1; i >= 0; --i) {
    delete static_cast<cUserItem*>(children_.data(i));
    children_.remove(i);
  }
}

void cUserItem::freeActions() {
  for (int i = 0; i < kItemEventSlots; ++i) {
    delete_cAction(eventActions_[i]);
    // The item can live on after clear, and its destructor comes through here again, so a freed
    // action must not stay in its slot.
    eventActions_[i] = nullptr;
    eventCodes_[i] = 0;
  }
}

// Owned objects go first, then each field is set by hand. A field added to the class needs its own
// line here, with the same value as its initialiser in the header, or it survives the clearing.
void cUserItem::clear() {
  freeChildren();
  deleteClass();
  freeActions();
  kind = 0;
  contentState = CONTENT_NONE;
  rect = {0, 0, 0, 0};
  textColor = 0;
  fillColor = 0xFFFFFF;
  borderColor = 0;
  flagBits = 0;
  borderStyle = BORDER_NONE;
  lineStyle = lineWidth = 0;
  fontSize = fontWeight = italic = underline = 0;
  faceName[0] = '\0';
  textLayout = pictureZoom = repeatAcross = repeatDown = 0;
  dataType = displayFormat = decimals = 0;
  name.set("");
  caption.set("");
  source.set("");
  for (cString& text : propertyText) text.set("");
  description.set("");
  picture.clear();
  pictureMask.clear();
  richText.free_mem();
  propertyBlock.free_mem();
  for (int32_t& point : linePoints) point = 0;
  index = 0;
  fieldNo = -1;
  saved = cItemDesignState();
  fontHandle = nullptr;
  charSet = pitchAndFamily = 0;
  valueText.set("");
  viewText.set("");
  valueBeforeScript.set("");
  intValue = 0;
  valueImage.clear();
  valueMask.clear();
  controlKind = ITEMWND_NONE;
  for (uint32_t& word : runWords) word = 0;
  outsideRoot = 0;
  runRect = {0, 0, 0, 0};
  drawMode = ITEMDRAW_RUN;
  printScaleX = printScaleY = 0;
}

void cUserItem::duplicate(const cUserItem& other) {
  if (this == &other) return;
  // The cast picks the assignment of the base part alone. A plain assignment of the whole item
  // would call operator=, which calls duplicate again without end.
  static_cast<cItemCopiedValues&>(*this) = other;
  // Each slot receives its own copy of the action, so both items can free theirs; an empty slot in
  // the other item empties the one here.
  for (int i = 0; i < kItemEventSlots; ++i) setEventSlot(i, other.eventCodes_[i], other.eventActions_[i]);
  // The copy has no live control and no script state of its own; its
  // children, property block and value picture stay as they were.
  valueBeforeScript.set("");
  intValue = 0;
  // Frees the control this item had before the copy; the other item's control is untouched.
  deleteClass();
  controlKind = ITEMWND_NONE;
  for (uint32_t& word : runWords) word = 0;
  outsideRoot = 0;
}

// Must cover the same eight values as orgChange. One saved here but not swapped there would never
// come back, and one only swapped would bring in a stale or default value.
void cUserItem::orgSave() {
  saved.contentState = contentState;
  saved.flags = flagBits;
  saved.rect = rect;
  saved.textColor = textColor;
  saved.fillColor = fillColor;
  saved.borderColor = borderColor;
  saved.source = source;
  saved.description = description;
}

// Calling it twice restores the start: with flagBits 0x40 and saved.flags 0, the first call leaves
// 0 and 0x40, the second 0x40 and 0 again. Without an earlier orgSave it swaps in the defaults, an
// empty rectangle among them.
void cUserItem::orgChange() {
  std::swap(saved.contentState, contentState);
  std::swap(saved.flags, flagBits);
  std::swap(saved.rect, rect);
  std::swap(saved.textColor, textColor);
  std::swap(saved.fillColor, fillColor);
  std::swap(saved.borderColor, borderColor);
  cString text = saved.source;
  saved.source = source;
  source = text;
  text = saved.description;
  saved.description = description;
  description = text;
}

void cUserItem::deleteClass() {
  control_.reset();
  // The window handle is only forgotten here; this method makes no call to destroy the window.
  window = nullptr;
}

void cUserItem::setWndType(int32_t value) {
  // The unsigned cast covers negative values with the one comparison: -1 becomes 4294967295 and is
  // stored as ITEMWND_NONE, while 15 is kept.
  controlKind = static_cast<uint32_t>(value) < ITEMWND_KIND_COUNT ? value : ITEMWND_NONE;
}

void cUserItem::setColorBFT(uint32_t border, uint32_t fill, uint32_t text) {
  borderColor = border;
  fillColor = fill;
  textColor = text;
}

void cUserItem::setColor(int colorIndex, uint32_t color) {
  switch (colorIndex) {
    case 0: textColor = color; break;
    case 1: fillColor = color; break;
    case 2: borderColor = color; break;
    default: break;
  }
}

// The painters take their insets from this, so a width changed here must match what DrawOutLine
// draws for the style.
int cUserItem::borderWidth() const {
  switch (borderStyle) {
    case BORDER_SINGLE: return 1;
    case BORDER_SUNKEN:
    case BORDER_RAISED:
    case BORDER_ETCHED: return 2;
    default: return 0;
  }
}

int cUserItem::isBorderVisible() const { return borderStyle != BORDER_NONE && !hasFlag(ITEMF_TRANSPARENT); }

void cUserItem::property(cData& out) const { out.copyIn(propertyBlock); }

void cUserItem::setProperty(const cData& in) { propertyBlock.copyIn(in); }

void cUserItem::setImage(const cImage& other) { picture = other; }

void cUserItem::setImage(const char* fileName) { picture = cImage(fileName, nullptr); }

void cUserItem::setImage(void* packed, int32_t size) { picture.set(packed, size); }

void cUserItem::setImage() { picture.clear(); }

void cUserItem::setImageMask(const cImage& other) { pictureMask = other; }

void cUserItem::setImageMask(void* packed, int32_t size) { pictureMask.set(packed, size); }

void cUserItem::setImageMask() { pictureMask.clear(); }

cUserItem* cUserItem::child(int at) const {
  if (at < 0 || at >= children_.count()) return nullptr;
  return static_cast<cUserItem*>(children_.data(at));
}

int cUserItem::appendChild(cUserItem* item) {
  if (!item) return -1;
  int at = children_.append(item);
  // Ownership passes even when the append fails, so after -1 the caller's pointer is dead and must
  // not be used or freed.
  if (at < 0) delete item;
  return at;
}

int cUserItem::insertChild(int at, cUserItem* item) {
  if (!item) return -1;
  int placed = children_.insert(at, item);
  if (placed < 0) delete item;
  return placed;
}

// A caller that wants the old child freed has to fetch it with child before this call, since its
// pointer is lost afterwards.
int cUserItem::changeChild(int at, cUserItem* item) { return children_.change(at, item); }

void cUserItem::removeChild(int at) {
  cUserItem* doomed = child(at);
  if (!doomed) return;
  delete doomed;
  // Later children move down one place, but their index fields are not renumbered here.
  children_.remove(at);
}

cUserItem* cUserItem::findChild(const char* childName) const {
  if (!childName) return nullptr;
  for (int i = 0; i < children_.count(); ++i) {
    cUserItem* item = child(i);
    // With duplicate names the first in drawing order wins; grandchildren are not searched.
    if (item->name.equalsIgnoreCase(childName)) return item;
  }
  return nullptr;
}

extern "C" {

cUserItem* newObject(void) { return new cUserItem(); }

void deleteObject(cUserItem* item) { delete item; }
}
