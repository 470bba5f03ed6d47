// Forms built in memory for form tests, item by item, as a designer lays
// them out, and written as form documents.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/error_state.h"
#include "forms/form_file.h"
#include "forms/form_header.h"
#include "forms/user_item.h"

namespace formtest {

class FormBuilder {
 public:
  explicit FormBuilder(int width = 400, int height = 200) : form(std::make_unique<cFormHeader>()) {
    cUserItem* root = newObject();
    root->kind = ITEM_BACKGROUND;
    root->rect = RECT{0, 0, width, height};
    root->fillColor = 0xC0C0C0;
    root->borderColor = 0xC0C0C0;
    root->setName("Panel");
    form->setRoot(root);
  }

  cUserItem* add(uint16_t kind, const char* name, RECT rect) {
    cUserItem* item = newObject();
    item->kind = kind;
    item->rect = rect;
    item->setName(name);
    item->fillColor = 0xFFFFFF;
    form->root()->appendChild(item);
    return item;
  }
  cUserItem* label(const char* name, const char* caption, RECT rect) {
    cUserItem* item = add(ITEM_LABEL, name, rect);
    item->caption = caption;
    item->fillColor = 0xC0C0C0;
    item->textLayout = 4;
    return item;
  }
  cUserItem* field(const char* name, const char* source, RECT rect) {
    cUserItem* item = add(ITEM_FIELD, name, rect);
    item->source = source;
    item->borderStyle = BORDER_SUNKEN;
    return item;
  }
  cUserItem* button(const char* name, const char* caption, RECT rect) {
    cUserItem* item = add(ITEM_BUTTON, name, rect);
    item->caption = caption;
    item->borderStyle = BORDER_RAISED;
    item->fillColor = 0xC0C0C0;
    return item;
  }

  // Writes the form document; the form is then the file's.
  void save(const std::string& path, const char* baseTable) {
    if (baseTable)
      form->baseTable = baseTable;
    ASSERT_TRUE(cFormFile(path.c_str()).save(*form)) << static_cast<const char*>(qoErrorGetMsg());
  }

  std::unique_ptr<cFormHeader> form;
};

}  // namespace formtest
