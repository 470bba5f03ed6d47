// Form documents of older versions: each laid out by hand from the layout
// of its version, read and upgraded into the form of the present.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/messages.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "storage/dictionary/dictionary.h"
#include "storage/dictionary/dictionary_kinds.h"
#include "storage/files/block_store.h"
#include "tests/forms/form_file_fixture.h"
#include "tests/forms/old_form_writer.h"

namespace formfiletest {
namespace {

using qotest::OldEvent;
using qotest::OldForm;
using qotest::OldObject;
using qotest::writeOldForm;

// One form as each version stored it: a field bound to NAME, a label
// "Hello" and a button "OK", all enabled, the field and label with a
// raised border and the button sunken, on a white 640 x 480 page. Every
// version reads it into the same form.
OldForm sameFormAt(int v) {
  OldForm f;
  f.version = v;
  f.base = "T.YB";
  f.across = v < 140 ? 0 : 1;
  f.down = v < 140 ? 0 : 1;
  f.pageWidth = 640;
  f.pageHeight = 480;
  f.background = v < 100 ? 15 : 0xFFFFFF;
  f.root.kind = 4096;
  f.root.rect[2] = 640;
  f.root.rect[3] = 480;
  f.root.colours[1] = 0xFFFFFF;
  f.root.border = 2;
  f.root.texts[0] = "Page";
  const char* oldNames[] = {"NAME", "Hello", "OK"};
  const char* names[] = {"Field1", "Label1", "Button1"};
  const uint16_t kinds[] = {0, 3, 4};
  for (int i = 0; i < 3; ++i) {
    OldObject o;
    o.kind = kinds[i];
    o.rect[0] = 10;
    o.rect[1] = 10 + 40 * i;
    o.rect[2] = 110;
    o.rect[3] = 34 + 40 * i;
    o.colours[2] = v < 100 ? 3 : 0x808000;
    o.face = "돋움";
    if (v < 100) o.colours[1] = 15;
    bool button = kinds[i] == 4;
    // Before 325 bit 0x2 meant enabled (on buttons: takes the focus).
    if (v < 325) o.flags |= 0x2;
    // Before 336 a border was flag 0x200 (set by the reader itself below
    // 180 on fields and labels, by the upgrade below 335 on buttons) and
    // style 1 meant raised.
    if (v >= 336) {
      o.border = button ? 2 : 3;
    } else {
      o.border = button ? 2 : 1;
      if ((v >= 180 && !button) || (button && v >= 335)) o.flags |= 0x200;
    }
    if (v < 270) {
      o.texts[0] = oldNames[i];
    } else {
      o.texts[0] = names[i];
      o.texts[i == 0 ? 2 : 1] = oldNames[i];
    }
    f.objects.push_back(o);
  }
  return f;
}

// Records below version 130 have no face name: they take the program's
// default font's.
class OldFormFiles : public FormFiles {
 protected:
  void SetUp() override {
    FormFiles::SetUp();
    LOGFONTA font{};
    font.lfHeight = -16;
    std::strcpy(font.lfFaceName, "돋움");
    programFont = CreateFontIndirectA(&font);
    qoApp()->setFontDef(programFont);
  }
  void TearDown() override {
    qoApp()->setFontDef(nullptr);
    DeleteObject(programFont);
    FormFiles::TearDown();
  }
  HFONT programFont = nullptr;
};

TEST_F(OldFormFiles, EveryVersionReadsIntoTheSameForm) {
  const int versions[] = {1,   99,  100, 109, 110, 119, 120, 129, 130, 139, 140, 149, 150, 159, 160, 169, 170,
                          179, 180, 190, 191, 200, 201, 209, 210, 219, 220, 229, 230, 239, 240, 259, 260, 269,
                          270, 289, 290, 299, 300, 301, 309, 310, 319, 320, 321, 322, 323, 324, 325, 326, 327,
                          328, 329, 330, 331, 332, 333, 334, 335, 336, 337, 338, 339};
  for (int v : versions) {
    SCOPED_TRACE(v);
    qoErrorClear();
    folder.write("OLD.FD", writeOldForm(sameFormAt(v)));
    cFormHeader form;
    cFormFile file(path("OLD.FD").c_str());
    ASSERT_EQ(file.load(form), 1) << message();
    EXPECT_EQ(file.loadedVersion(), v);
    EXPECT_FALSE(file.objectsDamaged());
    EXPECT_EQ(static_cast<const char*>(form.baseTable), completed("T.YB"));
    EXPECT_EQ(form.orientation, 1);
    EXPECT_EQ(form.paperSize, 9);
    EXPECT_EQ(form.recordsAcross, 1);
    EXPECT_EQ(form.recordsDown, 1);
    const cUserItem* root = form.root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->kind, ITEM_BACKGROUND);
    EXPECT_EQ(root->rect.right, 640);
    EXPECT_EQ(root->rect.bottom, 480);
    EXPECT_EQ(root->fillColor, 0xFFFFFFu);
    EXPECT_EQ(root->borderStyle, BORDER_SUNKEN);
    ASSERT_EQ(root->childCount(), 3);
    const char* names[] = {"Field1", "Label1", "Button1"};
    const uint16_t borders[] = {BORDER_RAISED, BORDER_RAISED, BORDER_SUNKEN};
    for (int i = 0; i < 3; ++i) {
      const cUserItem* o = root->child(i);
      SCOPED_TRACE(names[i]);
      EXPECT_EQ(str(o->name), names[i]);
      EXPECT_EQ(o->rect.top, 10 + 40 * i);
      EXPECT_EQ(o->rect.bottom, 34 + 40 * i);
      EXPECT_EQ(o->fillColor, 0xFFFFFFu);
      EXPECT_EQ(o->borderColor, 0x808000u);
      EXPECT_EQ(o->flagBits, 0u);
      EXPECT_EQ(o->borderStyle, borders[i]);
      EXPECT_EQ(o->fontSize, 16);
      EXPECT_EQ(o->fontWeight, 100);
      EXPECT_STREQ(o->faceName, "돋움");
      EXPECT_EQ(o->lineWidth, 1);
      for (int slot = 0; slot < kItemEventSlots; ++slot) EXPECT_EQ(o->eventNo(slot), 0);
    }
    EXPECT_EQ(str(root->child(0)->source), "NAME");
    EXPECT_EQ(str(root->child(1)->caption), "Hello");
    EXPECT_EQ(str(root->child(2)->caption), "OK");
    EXPECT_TRUE(boxes.shown().empty());
  }
}

TEST_F(FormFiles, ADamagedObjectOfAFileBelow140FailsTheLoad) {
  std::string bytes = writeOldForm(sameFormAt(130));
  folder.write("OLD.FD", bytes.substr(0, bytes.size() - 3));
  cFormHeader form;
  EXPECT_EQ(load(form, "OLD.FD"), 0);
  EXPECT_NE(message().find(kMsgFormObjectsDamaged), std::string::npos);
  EXPECT_EQ(form.root(), nullptr);
}

TEST_F(FormFiles, EventsKeptInTextsUpTo200BecomeEventActions) {
  OldForm f = sameFormAt(200);
  f.base = "";
  f.root.texts[3] = "ONOPEN";
  f.root.texts[2] = "ONCURRENT";
  f.objects[0].texts[2] = "x = 1";
  f.objects[2].texts[3] = "Close";
  f.objects[2].texts[4] = "Print";
  folder.write("OLD.FD", writeOldForm(f));
  cFormHeader form;
  ASSERT_EQ(load(form, "OLD.FD"), 1);
  cAction action;
  form.root()->findAction(100, action);
  EXPECT_EQ(str(action.name()), "ONOPEN");
  form.root()->findAction(102, action);
  EXPECT_EQ(str(action.name()), "ONCURRENT");
  EXPECT_EQ(str(form.root()->propertyText[0]), "");
  EXPECT_EQ(str(form.root()->source), "");
  form.root()->child(0)->findAction(105, action);
  EXPECT_EQ(str(action.name()), "x = 1");
  // The later text wins.
  form.root()->child(2)->findAction(200, action);
  EXPECT_EQ(str(action.name()), "Print");
  EXPECT_EQ(str(form.root()->child(2)->propertyText[0]), "");
  EXPECT_EQ(str(form.root()->child(2)->propertyText[1]), "");
}

TEST_F(FormFiles, OldButtonActionCodesBecomeClickActionsWithTheirParameters) {
  struct Case {
    uint16_t code;
    const char* name;
    const char* param;
  };
  const Case cases[] = {{1, "recGoTo", "-1"}, {4, "recGoTo", "-3"}, {5, "Close", ""}, {9, "Print", ""}, {6, "", ""}};
  for (const Case& c : cases) {
    OldForm f = sameFormAt(140);
    f.objects[2].oldAction = c.code;
    folder.write("OLD.FD", writeOldForm(f));
    cFormHeader form;
    ASSERT_EQ(load(form, "OLD.FD"), 1);
    cAction action;
    form.root()->child(2)->findAction(200, action);
    EXPECT_EQ(str(action.name()), c.name) << c.code;
    EXPECT_EQ(str(action.param()), c.param) << c.code;
  }
}

TEST_F(FormFiles, EventPairsOfVersions210To333TakeTheirCodes) {
  OldForm f = sameFormAt(333);
  f.objects[2].events = {{200, "Close", ""}, {401, "Print", "2"}, {204, "Macro", "M"}, {101, "Proc", "P;1"}};
  folder.write("OLD.FD", writeOldForm(f));
  cFormHeader form;
  ASSERT_EQ(load(form, "OLD.FD"), 1);
  const cUserItem* button = form.root()->child(2);
  struct Want {
    int32_t code;
    const char* name;
    const char* param;
  };
  const Want wants[] = {{200, "Close", ""}, {401, "Print", "2"}, {204, "Macro", "M"}, {101, "Proc", "P;1"}};
  for (const Want& w : wants) {
    cAction action;
    EXPECT_NE(button->findAction(w.code, action), 0) << w.code;
    EXPECT_EQ(str(action.name()), w.name) << w.code;
    EXPECT_EQ(str(action.param()), w.param) << w.code;
  }
  // Version 240 had no pair for 204 yet: the same bytes give other codes.
  OldForm older = sameFormAt(240);
  older.objects[2].events = {{300, "Close", ""}};
  folder.write("OLD.FD", writeOldForm(older));
  ASSERT_EQ(load(form, "OLD.FD"), 1);
  cAction action;
  EXPECT_NE(form.root()->child(2)->findAction(300, action), 0);
  EXPECT_EQ(form.root()->child(2)->findAction(204, action), 0);
}

// An old form whose events call procedures of T.YB's dictionary, which
// already has a procedure _LOAD_1 of its own.
std::string oldFormWithEventTexts(qoplat::testkit::TempFolder& folder) {
  OldForm f = sameFormAt(250);
  f.root.events = {{100, "a = 1", ""}, {102, "b = 2", ""}};
  f.objects[0].events = {{105, "c = 3", ""}};
  std::string file = writeOldForm(f);
  folder.write("OLD.FD", file);
  folder.write("T.YB", "");
  EXPECT_EQ(dicSetProc((folder / "T.YB").c_str(), "_LOAD_1", "mine"), 1);
  return file;
}

std::string loadProcedureOf(const cFormHeader& form) {
  cAction action;
  form.root()->findAction(100, action);
  return str(action.name()) + " " + str(action.param());
}

TEST_F(FormFiles, EventsBefore260CallProceduresStoredInTheBaseTable) {
  oldFormWithEventTexts(folder);
  cFormHeader form;
  ASSERT_EQ(load(form, "OLD.FD"), 1) << message();
  EXPECT_EQ(loadProcedureOf(form), "Proc _LOAD_2;1");
  cAction action;
  form.root()->findAction(102, action);
  EXPECT_EQ(str(action.param()), "_CURRENT_1;1");
  form.root()->child(0)->findAction(105, action);
  EXPECT_EQ(str(action.param()), "_AFTERUPDATE_1;1");
  cString text;
  ASSERT_EQ(dicGetProc(path("T.YB").c_str(), "_LOAD_2", text), 1);
  EXPECT_EQ(str(text), "a = 1");
  ASSERT_EQ(dicGetProc(path("T.YB").c_str(), "_AFTERUPDATE_1", text), 1);
  EXPECT_EQ(str(text), "c = 3");
}

// The converted form is saved back at once, so a designer's later change
// to the procedure it made is what runs: the next load converts nothing.
TEST_F(FormFiles, AConvertedFormIsSavedBackAndItsProceduresAreStoredOnce) {
  oldFormWithEventTexts(folder);
  cFormHeader form;
  cFormFile first(path("OLD.FD").c_str());
  ASSERT_EQ(first.load(form), 1) << message();
  EXPECT_EQ(first.loadedVersion(), 250);
  ASSERT_EQ(dicSetProc(path("T.YB").c_str(), "_LOAD_2", "a = 2"), 1);

  cFormFile again(path("OLD.FD").c_str());
  ASSERT_EQ(again.load(form), 1) << message();
  EXPECT_EQ(again.loadedVersion(), 339);
  EXPECT_EQ(loadProcedureOf(form), "Proc _LOAD_2;1");
  EXPECT_EQ(dicxIsName(path("T.YB").c_str(), "_LOAD_3", DIC_PROC), 0);
  cString text;
  ASSERT_EQ(dicGetProc(path("T.YB").c_str(), "_LOAD_2", text), 1);
  EXPECT_EQ(str(text), "a = 2");
  // Nothing but the version and the conversion differs from a form saved
  // by hand.
  EXPECT_EQ(form.root()->childCount(), 3);
  EXPECT_EQ(str(form.root()->child(0)->source), "NAME");
}

// A form that cannot be written back stays as it was on the disk; loading
// it again converts again but finds the procedures it stored by their
// text instead of storing them once more. (Every name the new file could
// take beside the form is taken here, so the save fails even for a user
// whom file modes do not stop.)
TEST_F(FormFiles, AFormThatCannotBeWrittenConvertsWithoutStoringTwice) {
  std::string file = oldFormWithEventTexts(folder);
  for (int n = 0; n < 100; ++n) folder.write("OLD.FD.$" + std::to_string(n) + "/taken", "");
  cFormHeader form;
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(load(form, "OLD.FD"), 1) << message();
    EXPECT_EQ(loadProcedureOf(form), "Proc _LOAD_2;1");
    EXPECT_TRUE(qoErrorGetMsg().isBlank()) << message();
    EXPECT_EQ(folder.read("OLD.FD"), file);
  }
  EXPECT_EQ(dicxIsName(path("T.YB").c_str(), "_LOAD_3", DIC_PROC), 0);
}

// What was not read of an old form, or the name of a base table that is
// not there now, would be lost by writing it back: such a form is kept.
TEST_F(FormFiles, AnOldFormReadIncompletelyOrWithoutItsTableIsNotWrittenBack) {
  OldForm f = sameFormAt(331);
  f.lists[0] = {{"P", "x = 1"}};
  std::string whole = writeOldForm(f);
  // The procedure list ends inside its one entry.
  std::string cut = whole.substr(0, whole.size() - 3);
  folder.write("CUT.FD", cut);
  folder.write("T.YB", "");
  cFormHeader form;
  ASSERT_EQ(load(form, "CUT.FD"), 1);
  EXPECT_EQ(folder.read("CUT.FD"), cut);
  qoErrorClear();

  folder.write("NOTABLE.FD", whole);
  ASSERT_EQ(std::remove(path("T.YB").c_str()), 0);
  ASSERT_EQ(load(form, "NOTABLE.FD"), 1) << message();
  EXPECT_EQ(folder.read("NOTABLE.FD"), whole);

  folder.write("T.YB", "");
  ASSERT_EQ(load(form, "NOTABLE.FD"), 1) << message();
  EXPECT_NE(folder.read("NOTABLE.FD"), whole);
  cFormFile again(path("NOTABLE.FD").c_str());
  ASSERT_EQ(again.load(form), 1);
  EXPECT_EQ(again.loadedVersion(), 339);
  EXPECT_EQ(static_cast<const char*>(form.baseTable), completed("T.YB"));
}

TEST_F(FormFiles, PicturesByVersion) {
  std::string picture = packedBitmap(2, 2, 0x55);
  std::string mask = packedBitmap(2, 2, 0xAA);
  // Below 170 a picture box's name named its picture file.
  folder.write("PIC.BMP", bitmapFile(2, 2, 0x55));
  OldForm f = sameFormAt(160);
  OldObject box;
  box.kind = ITEM_IMAGEBOX;
  box.texts[0] = "PIC.BMP";
  f.objects.push_back(box);
  folder.write("OLD.FD", writeOldForm(f));
  cFormHeader form;
  ASSERT_EQ(load(form, "OLD.FD"), 1);
  const cUserItem* read = form.root()->child(3);
  EXPECT_EQ(read->picture.width(), 2);
  EXPECT_EQ(read->picture.height(), 2);
  EXPECT_EQ(str(read->name), "ImageBox1");
  EXPECT_EQ(read->contentState, CONTENT_PICTURE);

  // A mask from a file below 339 draws through it; a label's stored
  // picture sizes are 0.
  struct Case {
    int version;
    bool masked;
  };
  for (const Case& c : {Case{326, true}, Case{338, true}, Case{339, false}}) {
    OldForm g = sameFormAt(c.version);
    g.objects[2].image = picture;
    g.objects[2].mask = mask;
    folder.write("OLD.FD", writeOldForm(g));
    ASSERT_EQ(load(form, "OLD.FD"), 1) << c.version;
    const cUserItem* button = form.root()->child(2);
    EXPECT_EQ(bytesOf(button->picture), picture) << c.version;
    EXPECT_EQ(bytesOf(button->pictureMask), mask) << c.version;
    EXPECT_EQ(button->hasFlag(ITEMF_IMAGE_MASKED) != 0, c.masked) << c.version;
    EXPECT_TRUE(form.root()->child(1)->picture.isEmpty());
  }
}

TEST_F(FormFiles, UpgradesOfSubTablesStampsAndBorders) {
  OldForm f = sameFormAt(322);
  OldObject sub;
  sub.kind = ITEM_SUBTABLE;
  sub.texts[0] = "Table1";
  sub.texts[2] = "OTHER.YB";
  f.objects.push_back(sub);
  folder.write("OLD.FD", writeOldForm(f));
  cFormHeader form;
  ASSERT_EQ(load(form, "OLD.FD"), 1);
  EXPECT_EQ(form.root()->child(3)->kind, ITEM_SUBTABLE);
  EXPECT_EQ(str(form.root()->child(3)->source), completed("T.YB"));
  f.style = 2;
  folder.write("OLD.FD", writeOldForm(f));
  ASSERT_EQ(load(form, "OLD.FD"), 1);
  EXPECT_EQ(form.root()->child(3)->kind, ITEM_BASETABLE);
  EXPECT_EQ(str(form.root()->child(3)->source), "OTHER.YB");

  // Bits 16 and up are cleared below 320, on the root as well.
  OldForm g = sameFormAt(310);
  g.root.flags = 0x10004;
  folder.write("OLD.FD", writeOldForm(g));
  ASSERT_EQ(load(form, "OLD.FD"), 1);
  EXPECT_EQ(form.root()->flagBits, 0x4u);

  // A button without the take-focus bit before 325 takes no focus.
  OldForm h = sameFormAt(324);
  h.objects[2].flags &= ~0x2u;
  folder.write("OLD.FD", writeOldForm(h));
  ASSERT_EQ(load(form, "OLD.FD"), 1);
  EXPECT_EQ(form.root()->child(2)->flagBits, static_cast<uint32_t>(ITEMF_NOTABSTOP));
}

TEST_F(FormFiles, ListsByVersion) {
  struct Case {
    int version;
    int procedures, conditions, sorts, macros, buffers;
  };
  const Case cases[] = {{330, 0, 0, 0, 0, 0}, {331, 1, 0, 0, 0, 0}, {332, 1, 1, 1, 1, 0}, {333, 1, 1, 1, 1, 1}};
  cMacro macro;
  macro.append(new cAction("Close", ""));
  cBuffer macroBuffer;
  macro.toBuffer(macroBuffer);
  for (const Case& c : cases) {
    OldForm f = sameFormAt(c.version);
    f.lists[0] = {{"P", "x = 1"}};
    f.lists[1] = {{"C", "[A] > 1"}};
    f.lists[2] = {{"S", "SORT01;이름;-1;"}};
    f.lists[3] = {{"M", std::string(static_cast<char*>(macroBuffer), macroBuffer.size())}};
    f.lists[5] = {{"B", "bytes"}};
    folder.write("OLD.FD", writeOldForm(f));
    cFormHeader form;
    ASSERT_EQ(load(form, "OLD.FD"), 1) << c.version;
    EXPECT_EQ(message(), "") << c.version;
    EXPECT_EQ(form.procedures.count(), c.procedures) << c.version;
    EXPECT_EQ(form.conditions.count(), c.conditions) << c.version;
    EXPECT_EQ(form.sorts.count(), c.sorts) << c.version;
    EXPECT_EQ(form.macros.count(), c.macros) << c.version;
    EXPECT_EQ(form.buffers1.count(), c.buffers) << c.version;
  }
}

TEST_F(FormFiles, TheSideFileIsImportedBelow332AndLeftAsItIs) {
  HFILE store = BdOpen(path("OLD.FDD").c_str(), 1, 1);
  ASSERT_NE(store, nullptr);
  BdnNewData(store, "P", DIC_PROC, "from side", 9);
  BdnNewData(store, "NEW", DIC_COND, "[X] = 1", 7);
  BdnNewData(store, "BYNAME", DIC_SORT, "SORT01;NAME;-1;", 15);
  BdClose(store);
  std::string side = folder.read("OLD.FDD");
  for (int v : {331, 332}) {
    OldForm f = sameFormAt(v);
    f.lists[0] = {{"P", "from form"}};
    folder.write("OLD.FD", writeOldForm(f));
    cFormHeader form;
    ASSERT_EQ(load(form, "OLD.FD"), 1) << v;
    cString code;
    form.procedures.code("P", code);
    EXPECT_EQ(str(code), v < 332 ? "from side" : "from form") << v;
    EXPECT_EQ(form.procedures.count(), 1) << v;
    EXPECT_EQ(form.conditions.count(), v < 332 ? 1 : 0) << v;
    cSort sort;
    EXPECT_EQ(form.sorts.item("BYNAME", sort), v < 332 ? 1 : 0) << v;
    if (v < 332) {
      EXPECT_EQ(str(sort.toString()), "SORT01;NAME;-1;");
    }
  }
  EXPECT_EQ(folder.read("OLD.FDD"), side);
}

}  // namespace
}  // namespace formfiletest
