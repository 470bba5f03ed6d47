// Forms built in memory for form tests, item by item, as a designer lays
// them out, and written as form documents.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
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

  // Writes the form document with the record of the object after the
  // first `kept` children cut short, as a disk fault leaves it: a reader
  // keeps those children and loses the rest. The builder keeps only those.
  void saveWithDamagedObject(const std::string& path, const char* baseTable, int kept) {
    save(path, baseTable);
    const std::string whole = readAll(path);
    // Where that object's record starts: the file of the kept children
    // alone, less its empty lists (seven counts of four bytes).
    while (form->root()->childCount() > kept) form->root()->removeChild(kept);
    save(path + ".front", nullptr);
    const size_t start = readAll(path + ".front").size() - 7 * 4;
    std::remove((path + ".front").c_str());
    ASSERT_LT(start + 120, whole.size());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << whole.substr(0, start + 120);
  }

  std::unique_ptr<cFormHeader> form;

 private:
  static std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

}  // namespace formtest
