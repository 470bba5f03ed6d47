// The designed form in memory: its header values, lists and root item.
#include "forms/form_header.h"

#include "forms/user_item.h"

cFormHeader::cFormHeader() {}

cFormHeader::~cFormHeader() { setRoot(nullptr); }

void cFormHeader::setRoot(cUserItem* item) {
  // Setting the root it already has must do nothing: the delete below would free the tree and
  // leave the pointer to it.
  if (item == root_) return;
  delete root_;
  root_ = item;
}

// The caller becomes the owner and has to free the tree; the form is left without a root.
cUserItem* cFormHeader::releaseRoot() {
  cUserItem* item = root_;
  root_ = nullptr;
  return item;
}

void cFormHeader::clear() {
  baseTable = "";
  formStyle = 0;
  formFlags = 0;
  marginLeft = marginTop = marginRight = marginBottom = 0;
  gapX = gapY = 0;
  recordsAcross = recordsDown = 0;
  // Orientation and paper size become 0 here, not the portrait and default paper a new form starts
  // with.
  orientation = 0;
  paperSize = 0;
  paperLength = paperWidth = 0;
  designerText = "";
  designerValue = 0;
  projectStamp = "";
  setRoot(nullptr);
}

// If both forms already share the tree, setRoot sees the same pointer at the end and frees
// nothing.
void cFormHeader::copy(const cFormHeader& other) {
  if (this == &other) return;
  baseTable = other.baseTable;
  formStyle = other.formStyle;
  formFlags = other.formFlags;
  marginLeft = other.marginLeft;
  marginTop = other.marginTop;
  marginRight = other.marginRight;
  marginBottom = other.marginBottom;
  gapX = other.gapX;
  gapY = other.gapY;
  recordsAcross = other.recordsAcross;
  recordsDown = other.recordsDown;
  orientation = other.orientation;
  paperSize = other.paperSize;
  paperLength = other.paperLength;
  paperWidth = other.paperWidth;
  designerText = other.designerText;
  designerValue = other.designerValue;
  projectStamp = other.projectStamp;
  // Both forms now refer to one tree; the holder of the copy gives the
  // root up before it is destroyed. A tree of its own is freed first.
  setRoot(other.root_);
}

void cFormHeader::dicNameList(cArrayStr& out, uint16_t kind, int prefix) const {
  // Emptied first, so out never keeps names from an earlier call, even for a kind that has no case
  // below, such as the two compiled ones.
  out.removeAll();
  auto add = [&](const char* name) {
    if (!name) return;
    if (prefix)
      out.append(cString("F:") + name);
    else
      out.append(name);
  };
  switch (kind) {
    case FORMDIC_PROCEDURE:
      for (int i = 0; i < procedures.count(); ++i) add(procedures.name(i));
      break;
    case FORMDIC_CONDITION:
      for (int i = 0; i < conditions.count(); ++i) add(conditions.name(i));
      break;
    case FORMDIC_SORT:
      for (int i = 0; i < sorts.count(); ++i) add(sorts.name(i));
      break;
    case FORMDIC_MENU:
      for (int i = 0; i < menus.count(); ++i) add(menus.name(i));
      break;
    case FORMDIC_MACRO:
      for (int i = 0; i < macros.count(); ++i) add(macros.name(i));
      break;
    default: break;
  }
}

extern "C" {

cFormHeader* newFormHeader(void) { return new cFormHeader(); }

// Frees the root's tree with the form, so a copy that shares another's tree must first give it up
// through releaseRoot; setRoot(nullptr) would free it.
void deleteFormHeader(cFormHeader* form) { delete form; }
}
