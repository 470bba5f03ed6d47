// The elements of the band being filled, as the language's object methods
// reach them by name while a band's statements run: texts, pictures,
// colours, shown and hidden. A change is made to the band's design
// element, so the instance filled after the statements shows it, and so
// does every later instance of the band until it is changed back.
// Exercised by tests/forms/report_view_automation_test.cpp.
#include <string>

#include "core/error_state.h"
#include "core/image.h"
#include "core/messages.h"
#include "forms/report_view.h"
#include "forms/user_item.h"

namespace {

// The kinds whose shown text is their value, and those that show a caption.
bool showsValueText(uint16_t kind) {
  return kind == ITEM_FIELD || kind == ITEM_LABEL || kind == ITEM_VAR || kind == ITEM_BARCODE;
}
bool showsCaption(uint16_t kind) { return kind == ITEM_BUTTON || kind == ITEM_CHECKBOX || kind == ITEM_RADIO; }

uint32_t* elementColour(cUserItem& item, int which) {
  switch (which) {
    case 0: return &item.textColor;
    case 1: return &item.fillColor;
    case 2: return &item.borderColor;
    default: return nullptr;
  }
}

}  // namespace

cUserItem* cReportView::findObject(const char* name) {
  if (!name || !*name) {
    qoErrorSetMsg(kMsgReportElementNameMissing);
    return nullptr;
  }
  for (int i = 0; evalBand && i < evalBand->childCount(); ++i) {
    cUserItem* element = evalBand->child(i);
    if (element->getName().data() && std::string(element->getName().data()) == name) return element;
  }
  qoErrorSetMsg((std::string("'") + name + kMsgReportElementNotFoundTail).c_str());
  return nullptr;
}

int cReportView::objGetText(const char* name, cString& out) {
  out = "";
  cUserItem* element = findObject(name);
  if (!element) return 0;
  if (showsValueText(element->kind)) out = element->valueText;
  else if (showsCaption(element->kind)) out = element->caption;
  return 1;
}

int cReportView::objSetText(const char* name, const char* text) {
  cUserItem* element = findObject(name);
  if (!element) return 0;
  if (showsValueText(element->kind)) element->valueText = text ? text : "";
  return 1;
}

int cReportView::objSetImage(const char* name, const cImage& image) {
  cUserItem* element = findObject(name);
  if (!element) return 0;
  if (element->kind != ITEM_IMAGEBOX) return qoErrorSetMsg(kMsgReportNotPictureBox);
  element->source = "";
  element->setImage(image);
  element->contentState = CONTENT_PICTURE;
  return 1;
}

int cReportView::objSetImageFile(const char* name, const char* path) {
  cUserItem* element = findObject(name);
  if (!element) return 0;
  if (element->kind != ITEM_IMAGEBOX) return qoErrorSetMsg(kMsgReportNotPictureBox);
  element->setImage();
  element->source = path ? path : "";
  element->contentState = CONTENT_FILE;
  element->setImage(path ? path : "");
  return 1;
}

COLORREF cReportView::objColor(const char* name, int which) {
  cUserItem* element = findObject(name);
  if (!element) return 0;
  const uint32_t* colour = elementColour(*element, which);
  return colour ? *colour : 0;
}

int cReportView::objSetColor(const char* name, int which, COLORREF colour) {
  cUserItem* element = findObject(name);
  if (!element) return 0;
  if (uint32_t* slot = elementColour(*element, which)) *slot = colour;
  return 1;
}

int cReportView::objShow(const char* name) {
  cUserItem* element = findObject(name);
  return element ? objShowItem(element) : 0;
}

int cReportView::objHide(const char* name) {
  cUserItem* element = findObject(name);
  return element ? objHideItem(element) : 0;
}

int cReportView::objShowItem(cUserItem* item) {
  if (!item) return qoErrorSetMsg(kMsgFormObjectNotSpecified);
  item->removeFlag(ITEMF_HIDDEN);
  return 1;
}

int cReportView::objHideItem(cUserItem* item) {
  if (!item) return qoErrorSetMsg(kMsgFormObjectNotSpecified);
  item->addFlag(ITEMF_HIDDEN);
  return 1;
}
