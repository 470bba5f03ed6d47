// What the tests of form documents share: a folder per test, the message
// boxes answered and kept, small pictures, and a form with one object of
// every kind.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/error_state.h"
#include "core/memory.h"
#include "forms/form_file.h"
#include "forms/form_header.h"
#include "forms/user_item.h"
#include "language/actions/action.h"
#include "platform/files/write_faults.h"
#include "platform/testkit/message_boxes.h"
#include "platform/testkit/temp_folder.h"
#include "services/app_info.h"
#include "tests/forms/form_bytes_builder.h"
#include "tests/support/error_text.h"

namespace formfiletest {

// A packed bitmap of w x h pixels at 24 bits, every pixel of one colour.
inline std::string packedBitmap(int w, int h, uint8_t shade) {
  int row = (w * 3 + 3) & ~3;
  qotest::FormBytes dib;
  dib.u32(40).i32(w).i32(h).u16(1).u16(24).u32(0).u32(static_cast<uint32_t>(row * h)).i32(0).i32(0).u32(0).u32(0);
  dib.str(std::string(static_cast<size_t>(row * h), static_cast<char>(shade)));
  return dib.bytes();
}

// A BMP file of such a bitmap: the file header before the packed bytes.
inline std::string bitmapFile(int w, int h, uint8_t shade) {
  std::string picture = packedBitmap(w, h, shade);
  return qotest::FormBytes()
      .str("BM")
      .u32(static_cast<uint32_t>(14 + picture.size()))
      .u32(0)
      .u32(14 + 40)
      .str(picture)
      .bytes();
}

// A picture made from such bytes.
inline cImage pictureOf(const std::string& packed) {
  void* block = qo_malloc(static_cast<unsigned>(packed.size()));
  std::memcpy(block, packed.data(), packed.size());
  cImage image;
  image.set(block, static_cast<int32_t>(packed.size()));
  return image;
}

inline std::string bytesOf(const cImage& image) {
  return image.isEmpty() ? "" : std::string(static_cast<const char*>(image.dib()), image.dataSize());
}

class FormFiles : public testing::Test {
 protected:
  void SetUp() override {
    qoErrorClear();
    qoApp()->setProjectStamp("");
  }
  void TearDown() override {
    qoplat::armWriteFault(0, qoplat::WriteFault::DiskFull);
    qoApp()->setProjectStamp("");
    qoErrorClear();
  }
  std::string path(const std::string& name) const { return folder / name; }
  // A name completed in the folder the way the run time writes it.
  std::string completed(const std::string& name) const { return folder.path() + "/" + name; }

  int save(cFormHeader& form, const std::string& name) { return cFormFile(path(name).c_str()).save(form); }
  int load(cFormHeader& form, const std::string& name) { return cFormFile(path(name).c_str()).load(form); }

  qoplat::testkit::TempFolder folder;
  qoplat::testkit::MessageBoxRecorder boxes;
};

// The kinds an object of a form can have.
inline const uint16_t kEveryKind[] = {ITEM_FIELD,    ITEM_BOX,      ITEM_LINE,     ITEM_LABEL,    ITEM_BUTTON,
                                      ITEM_CHILDTABLE, ITEM_IMAGEBOX, ITEM_WORD,     8,             ITEM_VAR,
                                      ITEM_SUBTABLE, ITEM_CHECKBOX, ITEM_COMBOOLD, ITEM_BASETABLE, ITEM_BARCODE,
                                      ITEM_RADIO,    ITEM_LISTBOX,  ITEM_COMBOBOX, ITEM_CALENDAR, ITEM_MEDIA,
                                      ITEM_UPDOWN,   ITEM_FORM,     ITEM_SPLITTER, ITEM_CHART};

// An object of the kind whose every stored value differs from the others'
// (n makes them differ between objects).
inline cUserItem* sampleObject(uint16_t kind, int n) {
  cUserItem* item = new cUserItem;
  item->kind = kind;
  item->rect = {10 + n, 20 + n, 200 + 3 * n, 60 + 2 * n};
  if (kind == ITEM_LINE) {
    item->linePoints[0] = 10;
    item->linePoints[1] = 90;
    item->linePoints[2] = 300;
    item->linePoints[3] = 95;
    item->rect = {10, 90, 300, 96};
    item->lineWidth = 2;
    item->lineStyle = 1;
  } else {
    item->lineWidth = 1;
  }
  item->textColor = 0x010101u * static_cast<uint32_t>(n);
  item->fillColor = 0xFFFFFF - static_cast<uint32_t>(n);
  item->borderColor = 0x808080 + static_cast<uint32_t>(n);
  item->flagBits = 0x10000000u | static_cast<uint32_t>(n);
  item->borderStyle = static_cast<uint16_t>(n % 6);
  item->fontSize = static_cast<uint16_t>(9 + n % 5);
  item->fontWeight = n % 2 ? 700 : 400;
  item->italic = n % 2;
  item->underline = (n + 1) % 2;
  std::strcpy(item->faceName, n % 2 ? "굴림" : "Arial");
  item->textLayout = static_cast<uint16_t>(n % 8);
  item->pictureZoom = 100;
  item->repeatAcross = static_cast<uint16_t>(n);
  item->repeatDown = static_cast<uint16_t>(n + 1);
  item->dataType = 32;
  item->displayFormat = static_cast<uint16_t>(n);
  item->decimals = 2;
  item->name = cString("Obj") + n;
  item->caption = cString("캡션 ") + n;
  item->source = cString("SRC") + n;
  for (int t = 0; t < kItemPropertyTexts; ++t) item->propertyText[t] = cString("P") + t + "_" + n;
  item->description = cString("설명 ") + n;
  // Slot 0 left free, slot 1 an event, slot 3 a code without an action.
  cAction click("Macro", cString("MAC") + n);
  item->setEventSlot(1, 200, &click);
  item->setEventSlot(3, 105, nullptr);
  item->eventSetAction(300, "recGoTo", "-1");
  if (kind == ITEM_BUTTON) {
    item->picture = pictureOf(packedBitmap(3, 2, 0x40));
    item->pictureMask = pictureOf(packedBitmap(3, 2, 0xFF));
  }
  if (kind == ITEM_IMAGEBOX) {
    item->contentState = CONTENT_PICTURE;
    item->picture = pictureOf(packedBitmap(2, 2, 0x11));
    item->pictureMask = pictureOf(packedBitmap(2, 2, 0x22));
  }
  if (kind == ITEM_WORD) {
    item->contentState = CONTENT_RICHTEXT;
    item->richText.copyIn("{\\rtf1 글}", 10);
  }
  if (kind == ITEM_CHART || kind == ITEM_CALENDAR) item->propertyBlock.copyIn("PROPS\0x", 7);
  return item;
}

// A form of the present version with one object of every kind and one
// entry in each list.
inline void buildEveryKindForm(cFormHeader& form) {
  form.formStyle = 3;
  form.formFlags = 0x20000;
  form.marginLeft = 100;
  form.marginTop = 110;
  form.marginRight = 120;
  form.marginBottom = 130;
  form.gapX = 5;
  form.gapY = 6;
  form.recordsAcross = 2;
  form.recordsDown = 3;
  form.orientation = 2;
  form.paperSize = 256;
  form.paperLength = 2970;
  form.paperWidth = 2100;
  form.designerText = "디자이너";
  form.designerValue = 42;
  cUserItem* root = new cUserItem;
  root->kind = ITEM_BACKGROUND;
  root->rect = {0, 0, 640, 480};
  root->fillColor = 0xC0C0C0;
  root->borderStyle = BORDER_SUNKEN;
  root->lineWidth = 1;
  root->name = "Form";
  root->picture = pictureOf(packedBitmap(4, 4, 0x77));
  root->eventSetAction(100, "Proc", "OPEN;1");
  form.setRoot(root);
  int n = 1;
  for (uint16_t kind : kEveryKind) root->appendChild(sampleObject(kind, n++));
  form.procedures.add("PROC1", "x = 1");
  form.conditions.add("COND1", "[NAME] = \"김\"");
  cMacro macro;
  macro.append(new cAction("recGoTo", "-2"));
  form.macros.add("MAC1", macro);
  cMenu menu;
  cMenuItem* entry = new cMenuItem;
  entry->caption = "닫기";
  entry->action = cAction("Close", "");
  menu.append(entry);
  form.menus.add("MENU1", menu);
  cBuffer one(2);
  one.copy("ab", 2);
  form.buffers1.add("BUF1", one);
  cBuffer two(1);
  two.copy("z", 1);
  form.buffers2.add("BUF2", two);
}

}  // namespace formfiletest
