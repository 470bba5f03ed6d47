// Form documents of the present version: the file's bytes, a round trip of
// a form with an object of every kind, and what is refused or kept of a
// damaged file.
#include <string>
#include <vector>

#include "core/messages.h"
#include "tests/forms/form_file_fixture.h"

namespace formfiletest {
namespace {

using qotest::FormBytes;

// Compares the action in one event slot of two objects. ASSERT_EQ needs a void function and
// returns from this helper alone, so expectSameObject still goes on to the next slot after a
// mismatch.
void expectSameAction(const cUserItem& a, const cUserItem& b, int slot) {
  const cAction* x = a.eventActionAt(slot);
  const cAction* y = b.eventActionAt(slot);
  ASSERT_EQ(x == nullptr, y == nullptr) << "slot " << slot;
  // The assertion above has shown that both pointers are null or neither is, so testing x guards y
  // as well.
  if (!x) return;
  EXPECT_EQ(str(x->name()), str(y->name())) << "slot " << slot;
  EXPECT_EQ(str(x->param()), str(y->param())) << "slot " << slot;
}

// Compares two objects field by field with EXPECT, so one run reports every field that differs,
// under a trace with the object's name. It does not go down into child objects: a caller that
// wants a whole form compared walks the children itself.
void expectSameObject(const cUserItem& a, const cUserItem& b) {
  SCOPED_TRACE(str(a.name));
  EXPECT_EQ(a.kind, b.kind);
  EXPECT_EQ(a.contentState, b.contentState);
  EXPECT_EQ(a.rect.left, b.rect.left);
  EXPECT_EQ(a.rect.top, b.rect.top);
  EXPECT_EQ(a.rect.right, b.rect.right);
  EXPECT_EQ(a.rect.bottom, b.rect.bottom);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(a.linePoints[i], b.linePoints[i]);
  EXPECT_EQ(a.textColor, b.textColor);
  EXPECT_EQ(a.fillColor, b.fillColor);
  EXPECT_EQ(a.borderColor, b.borderColor);
  EXPECT_EQ(a.flagBits, b.flagBits);
  EXPECT_EQ(a.borderStyle, b.borderStyle);
  EXPECT_EQ(a.lineStyle, b.lineStyle);
  EXPECT_EQ(a.lineWidth, b.lineWidth);
  EXPECT_EQ(a.fontSize, b.fontSize);
  EXPECT_EQ(a.fontWeight, b.fontWeight);
  EXPECT_EQ(a.italic, b.italic);
  EXPECT_EQ(a.underline, b.underline);
  EXPECT_STREQ(a.faceName, b.faceName);
  EXPECT_EQ(a.textLayout, b.textLayout);
  EXPECT_EQ(a.pictureZoom, b.pictureZoom);
  EXPECT_EQ(a.repeatAcross, b.repeatAcross);
  EXPECT_EQ(a.repeatDown, b.repeatDown);
  EXPECT_EQ(a.dataType, b.dataType);
  EXPECT_EQ(a.displayFormat, b.displayFormat);
  EXPECT_EQ(a.decimals, b.decimals);
  EXPECT_EQ(str(a.name), str(b.name));
  EXPECT_EQ(str(a.caption), str(b.caption));
  EXPECT_EQ(str(a.source), str(b.source));
  for (int t = 0; t < kItemPropertyTexts; ++t) EXPECT_EQ(str(a.propertyText[t]), str(b.propertyText[t]));
  EXPECT_EQ(str(a.description), str(b.description));
  for (int slot = 0; slot < kItemEventSlots; ++slot) {
    // The event number is compared here because expectSameAction returns early when neither side
    // has an action in the slot.
    EXPECT_EQ(a.eventNo(slot), b.eventNo(slot)) << "slot " << slot;
    expectSameAction(a, b, slot);
  }
  EXPECT_EQ(bytesOf(a.picture), bytesOf(b.picture));
  EXPECT_EQ(bytesOf(a.pictureMask), bytesOf(b.pictureMask));
  // The length is passed explicitly, so zero bytes inside the block are compared too. A null
  // dataptr() is replaced with "", which lets a block without data compare as an empty string.
  EXPECT_EQ(std::string(a.richText.dataptr() ? a.richText.dataptr() : "", a.richText.size()),
            std::string(b.richText.dataptr() ? b.richText.dataptr() : "", b.richText.size()));
  EXPECT_EQ(std::string(a.propertyBlock.dataptr() ? a.propertyBlock.dataptr() : "", a.propertyBlock.size()),
            std::string(b.propertyBlock.dataptr() ? b.propertyBlock.dataptr() : "", b.propertyBlock.size()));
}

// The expected file is built by hand and not by a load. A round trip cannot notice a layout
// mistake that save and load share; this test can. The order is a 512-byte header, then for each
// object a 100-byte record with its texts, events and data blocks, and last the lists.
TEST_F(FormFiles, TheFileLaidOutByteForByte) {
  // The table has to exist before the save, because a base table that is not found is stored as
  // none.
  folder.write("BASE.YB", "table");
  cFormHeader form;
  form.baseTable = path("BASE.YB").c_str();
  form.formStyle = 1;
  form.orientation = 2;
  form.paperSize = 9;
  form.recordsAcross = 1;
  form.recordsDown = 1;
  cUserItem* root = new cUserItem;
  root->kind = ITEM_BACKGROUND;
  root->rect = {0, 0, 320, 200};
  root->borderStyle = BORDER_SUNKEN;
  root->name = "R";
  std::string picture = packedBitmap(1, 1, 0x33);
  root->picture = pictureOf(picture);
  form.setRoot(root);
  cUserItem* label = new cUserItem;
  label->kind = ITEM_LABEL;
  label->rect = {5, 6, 105, 30};
  label->caption = "이름:";
  label->eventSetAction(200, "Close", "");
  root->appendChild(label);
  ASSERT_EQ(save(form, "F.FD"), 1);

  FormBytes want(512);
  // The form was given the table's full path, but the header holds only the file name at offset
  // 24. Numbers are stored with the low byte first.
  want.putStr(0, "FD").putU16(2, 339).putU16(4, 1).putStr(24, "BASE.YB");
  want.putU16(108, 1).putU16(110, 1).putU16(112, 2).putU16(114, 9);
  FormBytes rootRecord(100);
  // Left and top are 0 and so need no put; right and bottom stand at offsets 12 and 16. The
  // 0xFFFFFF at offset 24 comes from a value this test sets on neither object, so a changed
  // default shows up here.
  rootRecord.putU16(0, 4096).putU32(12, 320).putU32(16, 200).putU32(24, 0xFFFFFF).putU16(38, 2).putU16(92, 1);
  want.append(rootRecord).text16("R");
  // Eight texts follow each record, and the empty ones are written too. The name is text 0 and the
  // caption text 1, so the root has seven empty ones left and the label has six after its caption.
  for (int t = 1; t < 8; ++t) want.text16("");
  // All 20 event slots are written, used or not: a code and two texts each. A reader can therefore
  // step through them without a count.
  for (int slot = 0; slot < 20; ++slot) want.i16(0).text16("").text16("");
  // The picture goes in with a length before its bytes. The two zeros after it are the lengths of
  // empty blocks, the first of them the mask's.
  want.text16("").text32(picture).i32(0).i32(0);
  FormBytes labelRecord(100);
  labelRecord.putU16(0, 3).putU32(4, 5).putU32(8, 6).putU32(12, 105).putU32(16, 30).putU32(24, 0xFFFFFF);
  want.append(labelRecord).text16("").text16("이름:");
  for (int t = 2; t < 8; ++t) want.text16("");
  // The label's only action lands in slot 0 with its code 200, which leaves 19 empty slots.
  want.i16(200).text16("Close").text16("");
  for (int slot = 1; slot < 20; ++slot) want.i16(0).text16("").text16("");
  want.text16("").i32(0).i32(0).i32(0);
  // Seven empty lists close the file, four bytes each. The test of a damaged object below relies
  // on these 28 bytes to find where the objects end.
  for (int list = 0; list < 7; ++list) want.i32(0);
  EXPECT_EQ(folder.read("F.FD"), want.bytes());
}

// The fields are compared after a load, then the loaded form is saved again. The byte comparison
// at the end also covers what is only counted here, such as the contents of the list entries.
TEST_F(FormFiles, EveryKindRoundTripsAndTheSecondSaveIsTheSameBytes) {
  cFormHeader form;
  buildEveryKindForm(form);
  ASSERT_EQ(save(form, "A.FD"), 1);
  cFormHeader back;
  ASSERT_EQ(load(back, "A.FD"), 1) << message();
  // A result of 1 is not enough: a load that lost part of the lists also returns 1 and leaves a
  // message.
  EXPECT_EQ(message(), "");
  EXPECT_EQ(back.formStyle, 3);
  EXPECT_EQ(back.formFlags, 0x20000u);
  EXPECT_EQ(back.marginBottom, 130);
  EXPECT_EQ(back.gapY, 6);
  EXPECT_EQ(back.recordsDown, 3);
  EXPECT_EQ(back.orientation, 2);
  EXPECT_EQ(back.paperSize, 256);
  EXPECT_EQ(back.paperLength, 2970);
  EXPECT_EQ(back.paperWidth, 2100);
  EXPECT_EQ(str(back.designerText), "디자이너");
  EXPECT_EQ(back.designerValue, 42);
  ASSERT_NE(back.root(), nullptr);
  expectSameObject(*form.root(), *back.root());
  // This must stop the test on a mismatch, since the loop below takes child(i) from both forms by
  // the same index.
  ASSERT_EQ(back.root()->childCount(), form.root()->childCount());
  for (int i = 0; i < form.root()->childCount(); ++i) expectSameObject(*form.root()->child(i), *back.root()->child(i));
  EXPECT_EQ(back.procedures.count(), 1);
  EXPECT_EQ(back.conditions.count(), 1);
  EXPECT_EQ(back.macros.count(), 1);
  EXPECT_EQ(back.menus.count(), 1);
  EXPECT_EQ(back.buffers1.count(), 1);
  EXPECT_EQ(back.buffers2.count(), 1);

  ASSERT_EQ(save(back, "B.FD"), 1);
  EXPECT_EQ(folder.read("A.FD"), folder.read("B.FD"));
}

// Picture bytes this system cannot draw (a kind of picture it does not
// read, a bitmap with bytes after its rows) are kept through a load and a
// save, as they came.
TEST_F(FormFiles, PictureBytesThatDrawNothingAreKeptThroughASave) {
  static const char kJpegStart[] = "\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01";
  // The bytes contain zeros, so the length is given. The 1 taken off is the literal's closing
  // zero, which leaves 16 bytes.
  const std::string foreign(kJpegStart, sizeof kJpegStart - 1);
  const std::string longer = packedBitmap(2, 2, 0x11) + "tail";
  cFormHeader form;
  cUserItem* root = new cUserItem;
  root->kind = ITEM_BACKGROUND;
  root->rect = {0, 0, 320, 200};
  form.setRoot(root);
  cUserItem* box = new cUserItem;
  box->kind = ITEM_IMAGEBOX;
  box->contentState = CONTENT_PICTURE;
  box->rect = {10, 10, 60, 60};
  box->picture = pictureOf(foreign);
  box->pictureMask = pictureOf(longer);
  root->appendChild(box);
  ASSERT_EQ(save(form, "P.FD"), 1);
  const std::string first = folder.read("P.FD");
  EXPECT_NE(first.find(foreign), std::string::npos);
  EXPECT_NE(first.find(longer), std::string::npos);
  cFormHeader back;
  ASSERT_EQ(load(back, "P.FD"), 1) << message();
  ASSERT_EQ(back.root()->childCount(), 1);
  EXPECT_EQ(bytesOf(back.root()->child(0)->picture), foreign);
  EXPECT_EQ(bytesOf(back.root()->child(0)->pictureMask), longer);
  ASSERT_EQ(save(back, "Q.FD"), 1);
  cFormHeader again;
  ASSERT_EQ(load(again, "Q.FD"), 1) << message();
  ASSERT_EQ(save(again, "R.FD"), 1);
  // The mask's four-byte length follows directly on the picture's last byte. 0x3C is 60: 56 bytes
  // of bitmap and the four of "tail". The explicit length of 4 keeps the zeros that would
  // otherwise end the string.
  EXPECT_NE(folder.read("Q.FD").find(foreign + std::string("\x3C\0\0\0", 4) + longer), std::string::npos);
  EXPECT_EQ(folder.read("R.FD"), folder.read("Q.FD"));
}

// The form built by the fixture has one procedure, which could not show an order. With PROC2 added
// after PROC1, the loaded list has the later one at index 0.
TEST_F(FormFiles, ListEntriesComeBackInTheOrderTheyWereWritten) {
  cFormHeader form;
  buildEveryKindForm(form);
  form.procedures.add("PROC2", "y = 2");
  ASSERT_EQ(save(form, "A.FD"), 1);
  cFormHeader back;
  ASSERT_EQ(load(back, "A.FD"), 1);
  ASSERT_EQ(back.procedures.count(), 2);
  EXPECT_STREQ(back.procedures.name(0), "PROC2");
  EXPECT_STREQ(back.procedures.name(1), "PROC1");
}

TEST_F(FormFiles, TheFormsOwnSortsKeepTheirTextsThroughASave) {
  cFormHeader form;
  buildEveryKindForm(form);
  cSort byName;
  ASSERT_EQ(byName.fromBuffer("SORT01;이름;1;나이;-1;"), 1);
  ASSERT_EQ(form.sorts.add("BYNAME", byName), 1);
  // A sort without any field is still an entry, so both the count and the list of names below must
  // be 2.
  ASSERT_EQ(form.sorts.add("EMPTY", cSort()), 1);
  ASSERT_EQ(save(form, "A.FD"), 1);
  cFormHeader back;
  ASSERT_EQ(load(back, "A.FD"), 1);
  ASSERT_EQ(back.sorts.count(), 2);
  cSort sort;
  ASSERT_EQ(back.sorts.item("BYNAME", sort), 1);
  EXPECT_EQ(str(sort.toString()), "SORT01;이름;1;나이;-1;");
  // The text form is what the file holds.
  EXPECT_NE(folder.read("A.FD").find("SORT01;이름;1;나이;-1;"), std::string::npos);
  cArrayStr names;
  back.dicNameList(names, FORMDIC_SORT, 0);
  ASSERT_EQ(names.count(), 2);
}

TEST_F(FormFiles, AMissingBaseTableIsSavedAsNone) {
  cFormHeader form;
  buildEveryKindForm(form);
  form.baseTable = path("GONE.YB").c_str();
  ASSERT_EQ(save(form, "F.FD"), 1);
  // The save succeeds and still leaves a message, which has to begin with the not-found text. A
  // caller cannot take a message alone as a sign of failure.
  EXPECT_EQ(message().find(kMsgFileNotFound), 0u) << "the save leaves the not-found message";
  // The whole 80-byte name field is zero, so no part of the missing table's name remains.
  EXPECT_EQ(folder.read("F.FD").substr(24, 80), std::string(80, '\0'));

  folder.write("HERE.YB", "table");
  // With the table present its name is kept, and the load completes it to a full path again.
  form.baseTable = path("HERE.YB").c_str();
  ASSERT_EQ(save(form, "F.FD"), 1);
  cFormHeader back;
  ASSERT_EQ(load(back, "F.FD"), 1);
  EXPECT_EQ(static_cast<const char*>(back.baseTable), completed("HERE.YB"));
}

TEST_F(FormFiles, AFailedWriteLeavesTheOldDocument) {
  cFormHeader form;
  buildEveryKindForm(form);
  ASSERT_EQ(save(form, "F.FD"), 1);
  std::string before = folder.read("F.FD");
  form.root()->child(0)->caption = "changed";
  qoplat::armWriteFault(1, qoplat::WriteFault::DiskFull);
  EXPECT_EQ(save(form, "F.FD"), 0);
  // The fault is switched off before the later save, which has to succeed.
  qoplat::armWriteFault(0, qoplat::WriteFault::DiskFull);
  EXPECT_NE(message(), "");
  EXPECT_EQ(folder.read("F.FD"), before);
  // The new file is written beside the old one under this name, and a failed save must not leave
  // it there.
  EXPECT_FALSE(folder.exists("F.FD.$0"));
  ASSERT_EQ(save(form, "F.FD"), 1);
  // The changed caption reaches the disk now, so the failed save did not harm the form in memory.
  EXPECT_NE(folder.read("F.FD"), before);
}

// Damaged and foreign files: the message, and a form left without a root.
TEST_F(FormFiles, DamagedHeadersAreRefusedWithTheirMessages) {
  cFormHeader good;
  buildEveryKindForm(good);
  ASSERT_EQ(save(good, "GOOD.FD"), 1);
  std::string bytes = folder.read("GOOD.FD");
  // One byte short of the 512-byte header. With version 139 this cut is reported as a damaged
  // header, while the present version reports the same cut as damaged objects.
  std::string v139 = bytes.substr(0, 511);
  v139[2] = static_cast<char>(139);
  v139[3] = 0;
  std::string v340 = bytes;
  // The version is a 16-bit number at offset 2, low byte first: 340 is 0x154, stored as 0x54 and
  // 0x01. It is one above the present 339.
  v340[2] = static_cast<char>(340 & 0xFF);
  v340[3] = static_cast<char>(340 >> 8);
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
  };
  // The cuts go deeper case by case. 512 + 99 is one byte short of the root's record; 512 + 150
  // has the record whole but ends among the texts and events after it.
  const Case cases[] = {
      {"empty", "", kMsgFormHeaderDamaged},
      {"15 bytes", bytes.substr(0, 15), kMsgFormHeaderDamaged},
      {"not a form", "RD" + bytes.substr(2), kMsgNotFormDocument},
      {"version 340", v340, kMsgFormVersionTooHigh},
      {"block 2 short", bytes.substr(0, 511), kMsgFormObjectsDamaged},
      {"old block 2 short", v139, kMsgFormHeaderDamaged},
      {"root record short", bytes.substr(0, 512 + 99), kMsgFormObjectsDamaged},
      {"root block short", bytes.substr(0, 512 + 150), kMsgFormObjectsDamaged},
  };
  for (const Case& c : cases) {
    // Without this a message left from the case before could satisfy the checks of this one.
    qoErrorClear();
    folder.write("BAD.FD", c.bytes);
    cFormHeader form;
    // The form is filled first, so the null root below shows that a failed load drops what the
    // form held before.
    buildEveryKindForm(form);
    EXPECT_EQ(load(form, "BAD.FD"), 0) << c.what;
    EXPECT_EQ(form.root(), nullptr) << c.what;
    EXPECT_TRUE(form.baseTable.isBlank()) << c.what;
    cString all = qoErrorGetMsg();
    EXPECT_NE(str(all).find(c.message), std::string::npos) << c.what << ": " << str(all);
    EXPECT_NE(str(all).find("BAD.FD"), std::string::npos) << c.what << ": the file is named";
  }
  EXPECT_TRUE(boxes.shown().empty());
  cFormHeader form;
  EXPECT_EQ(load(form, "NONE.FD"), 0);
  EXPECT_NE(message(), "");
}

TEST_F(FormFiles, AFormOfAnotherProjectIsRefused) {
  cFormHeader form;
  buildEveryKindForm(form);
  form.projectStamp = "PROJECT-A";
  ASSERT_EQ(save(form, "F.FD"), 1);
  EXPECT_EQ(folder.read("F.FD").substr(166, 10), std::string("PROJECT-A") + '\0');
  cFormHeader back;
  // The load is refused while the application does not carry the form's stamp. The same form
  // object is used again below, so a refusal must leave it fit for a later load.
  EXPECT_EQ(load(back, "F.FD"), 0);
  EXPECT_NE(message().find(kMsgTableOfOtherProject), std::string::npos);
  EXPECT_EQ(back.root(), nullptr);
  qoApp()->setProjectStamp("project-a");  // compared with case
  EXPECT_EQ(load(back, "F.FD"), 0);
  qoApp()->setProjectStamp("PROJECT-A");
  ASSERT_EQ(load(back, "F.FD"), 1);
  EXPECT_EQ(str(back.projectStamp), "PROJECT-A");
}

TEST_F(FormFiles, ADamagedObjectKeepsThoseBeforeItWithoutTheLists) {
  cFormHeader form;
  buildEveryKindForm(form);
  ASSERT_EQ(save(form, "F.FD"), 1);
  std::string bytes = folder.read("F.FD");
  // Where the third object's block starts: the first two written alone.
  cFormHeader two;
  buildEveryKindForm(two);
  while (two.root()->childCount() > 2) two.root()->removeChild(2);
  // With the lists emptied, the short file ends in seven zero counts of four bytes. The sorts need
  // no call, as the fixture's form has none.
  two.procedures.removeAll();
  two.conditions.removeAll();
  two.macros.removeAll();
  two.menus.removeAll();
  two.buffers1.removeAll();
  two.buffers2.removeAll();
  ASSERT_EQ(save(two, "TWO.FD"), 1);
  // The two files are alike up to the end of the second object, so this size less 28 is the offset
  // of the third object in the full file.
  size_t third = folder.read("TWO.FD").size() - 7 * 4;
  // 120 bytes take in the third object's 100-byte record and 20 bytes of what follows, so the
  // object starts well and breaks off.
  folder.write("CUT.FD", bytes.substr(0, third + 120));

  cFormHeader back;
  // The file object is kept, and not the load helper used, because objectsDamaged() is asked of it
  // and the stamp and delete calls below go through it.
  cFormFile file(path("CUT.FD").c_str());
  ASSERT_EQ(file.load(back), 1);
  EXPECT_TRUE(file.objectsDamaged());
  ASSERT_EQ(back.root()->childCount(), 2);
  expectSameObject(*form.root()->child(1), *back.root()->child(1));
  EXPECT_EQ(back.procedures.count(), 0);
  ASSERT_EQ(boxes.shown().size(), 1u) << "shown at once";
  EXPECT_NE(boxes.shown()[0].text.find(kMsgFormObjectsDamaged), std::string::npos);
  EXPECT_NE(boxes.shown()[0].text.find("CUT.FD"), std::string::npos);
  // The message went to the box, so none is left waiting for the caller.
  EXPECT_EQ(message(), "");

  // Such a form is never written from what was read of it: copied, it
  // keeps its bytes; for another base table, or stamped, it is refused
  // without a second box; nor is it deleted.
  boxes.clear();
  const std::string cut = folder.read("CUT.FD");
  EXPECT_EQ(formCopyDocument(path("CUT.FD").c_str(), path("COPY.FD").c_str(), nullptr), 1);
  EXPECT_EQ(folder.read("COPY.FD"), cut);
  // An empty name is not the same as nullptr: it asks for a change of base table, which would mean
  // writing the form anew.
  EXPECT_EQ(formCopyDocument(path("CUT.FD").c_str(), path("OTHER.FD").c_str(), ""), 0);
  EXPECT_FALSE(folder.exists("OTHER.FD"));
  EXPECT_NE(message().find(kMsgFormObjectsDamaged), std::string::npos);
  EXPECT_EQ(file.setProjectStamp("S"), 0);
  EXPECT_EQ(file.kill(), 0);
  EXPECT_EQ(folder.read("CUT.FD"), cut);
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(FormFiles, ADamagedListKeepsWhatWasReadAndTheLoadSucceeds) {
  cFormHeader form;
  buildEveryKindForm(form);
  form.conditions.removeAll();
  ASSERT_EQ(save(form, "F.FD"), 1);
  std::string bytes = folder.read("F.FD");
  // Cut inside the macro list, after the procedures.
  size_t procedures = bytes.find("PROC1");
  ASSERT_NE(procedures, std::string::npos);
  // The search starts at the procedures, so a MAC1 earlier in the file is not taken for the list's
  // entry.
  size_t macros = bytes.find("MAC1", procedures);
  ASSERT_NE(macros, std::string::npos);
  // The cut falls two bytes after the four of MAC1: the entry's name is there and its contents are
  // not.
  folder.write("CUT.FD", bytes.substr(0, macros + 6));
  cFormHeader back;
  cFormFile file(path("CUT.FD").c_str());
  ASSERT_EQ(file.load(back), 1);
  EXPECT_FALSE(file.objectsDamaged());
  // Damage in the lists is left as a message and does not set objectsDamaged(), unlike damage in
  // an object.
  EXPECT_EQ(message(), kMsgFormListsDamaged);
  EXPECT_EQ(back.procedures.count(), 1);
  // The entry that breaks off is dropped whole, not kept in part.
  EXPECT_EQ(back.macros.count(), 0);
  EXPECT_EQ(back.root()->childCount(), form.root()->childCount());
}

// Every cut and many changed bytes of a good file: a load either fails
// with a message or succeeds; it never reads outside the file.
TEST_F(FormFiles, CutAndScrambledFilesNeverCrash) {
  cFormHeader form;
  buildEveryKindForm(form);
  while (form.root()->childCount() > 6) form.root()->removeChild(6);
  ASSERT_EQ(save(form, "F.FD"), 1);
  std::string bytes = folder.read("F.FD");
  int loaded = 0;
  for (size_t cut = 0; cut < bytes.size(); cut += 7) {
    folder.write("CUT.FD", bytes.substr(0, cut));
    cFormHeader back;
    int result = load(back, "CUT.FD");
    EXPECT_TRUE(result == 1 || message() != "") << cut;
    // The results are added up so that the check after the loop can show that some cuts do load.
    // Otherwise the test would pass even if every load failed.
    loaded += result;
    // A message left over would make the check above pass for the next cut, whatever its load did.
    qoErrorClear();
  }
  EXPECT_GT(loaded, 0);
  // A fixed start gives the same changed bytes on every run, so a failing round can be repeated.
  uint32_t seed = 12345;
  for (int round = 0; round < 300; ++round) {
    std::string scrambled = bytes;
    for (int k = 0; k < 4; ++k) {
      // The product is meant to wrap at 32 bits. The first step gives 3554416254, so 13884438
      // picks the place and the top byte 0xD3 is written there.
      seed = seed * 1103515245u + 12345u;
      // The place is at least 512 and below the file's size. The header stays whole, so the load
      // gets past its checks and reaches the damaged objects and lists.
      size_t at = 512 + (seed >> 8) % (scrambled.size() - 512);
      scrambled[at] = static_cast<char>(seed >> 24);
    }
    folder.write("SCR.FD", scrambled);
    cFormHeader back;
    // The result is ignored, as a scrambled form may load or fail; the round only has to come
    // back.
    load(back, "SCR.FD");
    qoErrorClear();
  }
}

}  // namespace
}  // namespace formfiletest
