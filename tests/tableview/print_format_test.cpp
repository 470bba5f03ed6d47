// The grid's print list formats: items of every stored version read into a
// print sheet and written back as the current version byte for byte, a
// column whose field is gone dropped, damaged items refused with their
// message, a new default format made from the grid's columns, widths kept
// in screen pixels so that they survive a change of printer, and the
// question asked when a changed format is left, answered as a person does.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "core/data_block.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "platform/controls/listbox.h"
#include "platform/gdi/text.h"
#include "shell/resources/dialog_ids.h"
#include "storage/dictionary/dictionary.h"
#include "tableview/column_layout.h"
#include "tableview/print_list_format.h"
#include "tableview/print_sheet.h"
#include "tests/shell/scripted_windows.h"
#include "tests/support/dialog_typing.h"
#include "tests/tableview/grid_alone_fixture.h"
#include "tests/tableview/grid_printer_fixture.h"
#include "tests/tableview/print_format_items.h"

namespace gridtest {
namespace {

using formtest::text;

// A null font, or one GetObjectA cannot describe, gives "", so the tests can compare against "" to
// say that a part has no font instead of checking the handle first.
std::string faceOf(HFONT font) {
  LOGFONTA face{};
  if (!font || !GetObjectA(font, sizeof face, &face)) return "";
  return face.lfFaceName;
}
// Gives -1 when there is no font, which no expected weight equals, so a missing font cannot pass
// for a light one.
int weightOf(HFONT font) {
  LOGFONTA face{};
  return font && GetObjectA(font, sizeof face, &face) ? face.lfWeight : -1;
}

// The string is built from the pointer and the size because items hold zero bytes, and a plain C
// string would end at the first of them. A lookup that fails gives "", so callers read an empty
// result as "not stored".
std::string storedItem(const std::string& path, const char* name) {
  cData item;
  if (!dicxGetData(path.c_str(), name, DIC_PRINT_LAYOUT, item)) return "";
  return std::string(item.dataptr(), static_cast<size_t>(item.size()));
}

class PrintFormat : public GridAlone {
 protected:
  // The sheet belongs to the caller and is freed with the pointer. It is made for the grid, but is
  // separate from the sheet the grid keeps and returns from printSheetOf.
  std::unique_ptr<cPrintSheet> sheetOf() { return std::unique_ptr<cPrintSheet>(newPrintSheet(grid)); }
};

TEST(PrintListItem, TheCurrentVersionIsReadAndWrittenBackByteForByte) {
  std::string item = storedFormat(140);
  // Fixed fields, the three texts, and per column 74 bytes and its name.
  size_t texts = std::string("월간 명단").size() + std::string("부서별").size() + std::string("office").size();
  // The 1728 is 30 bytes of version, text lengths, flags, margins and heights, three 64-byte
  // styles (a 60-byte font and one colour), 22 styles of 68 bytes with a second colour (field
  // names, 20 levels, total), then 8 for the printer and 2 for the column count. A column's 74 are
  // its name length, width and flags at 2 bytes each and a 68-byte style.
  EXPECT_EQ(item.size(), 1728 + texts + 4 * 74 + std::string("NAMEAGEGONEBORN").size());
  PrintListRecord record;
  ASSERT_EQ(decodePrintList(item.data(), static_cast<int>(item.size()), record), 1);
  EXPECT_EQ(record.title, "월간 명단");
  EXPECT_EQ(record.flags, kStoredFlags);
  EXPECT_EQ(record.margins[3], 140);
  EXPECT_EQ(record.heights[4], 90);
  EXPECT_STREQ(record.titleStyle.font.lfFaceName, "Gulim");
  EXPECT_EQ(record.titleStyle.color, 0x0000FFu);
  EXPECT_EQ(record.fieldName.bkColor, 0xC0C0C0u);
  // Level i is written with height -12 - i and background 0xF0F0F0 - i, so the last of the twenty
  // must show -31. A reader that is off by one style, or repeats the first, fails here.
  EXPECT_EQ(record.levels[19].font.lfHeight, -31);
  EXPECT_EQ(record.levels[19].bkColor, 0xF0F0F0u - 19);
  EXPECT_EQ(record.total.bkColor, 0xABCDEFu);
  EXPECT_EQ(record.printerName, "office");
  EXPECT_EQ(record.printer[0], 2);
  EXPECT_EQ(record.printer[1], 9);
  ASSERT_EQ(record.columns.size(), 4u);
  EXPECT_EQ(record.columns[1].name, "AGE");
  EXPECT_EQ(record.columns[1].width, 40);
  EXPECT_EQ(record.columns[1].flags, 0x000B);
  EXPECT_EQ(record.columns[1].bkColor, 0xEEEEEEu);
  // Equality of the whole item also covers the fields not checked one by one above, such as the
  // column fonts.
  EXPECT_EQ(encodePrintList(record), item);
}

TEST(PrintListItem, AnItemShorterThanItsFieldsIsRefusedAtEveryCut) {
  std::string item = storedFormat(140);
  // The cuts fall in different parts: before and inside the version number, inside the title,
  // among the styles, and in the column list. The last column, BORN, takes 74 + 4 = 78 bytes, so a
  // cut of 80 ends inside the column before it, and a cut of 1 loses just the last byte of the
  // final colour.
  for (size_t cut : {size_t{0}, size_t{1}, size_t{5}, size_t{40}, size_t{700}, size_t{1700}, item.size() - 80,
                     item.size() - 1}) {
    SCOPED_TRACE(cut);
    qoErrorClear();
    PrintListRecord record;
    EXPECT_EQ(decodePrintList(item.data(), static_cast<int>(cut), record), 0);
    // rfind with position 0 matches at the start alone, so this asks that the message begins with
    // the given text; more may follow it.
    EXPECT_EQ(text(qoErrorGetMsg()).rfind(kMsgPrintFormatDamaged, 0), 0u);
  }
  qoErrorClear();
}

// What an item of the version holds, matching the thresholds in storedFormat: heights from 110,
// styles from 120, levels and total from 140. A false flag means that the sheet must show its
// default for that part.
struct VersionCase {
  uint16_t version;
  bool hasHeights;
  bool hasStyles;  // base, title, subtitle and field-name styles stored
  bool hasLevels;  // group-level and total styles stored
};

class PrintFormatVersions : public PrintFormat, public testing::WithParamInterface<VersionCase> {};

TEST_P(PrintFormatVersions, EveryVersionReadsIntoTheSheetAndIsWrittenBackAsTheCurrentOne) {
  const VersionCase c = GetParam();
  ASSERT_NE(open(), nullptr) << message();
  // storedFormat is called twice, once for the bytes and once for the size. Both calls give the
  // same string, and the temporaries live until the whole call has ended, so the data pointer
  // stays valid.
  ASSERT_EQ(dicxNewData(tablePathText.c_str(), "MONTHLY", DIC_PRINT_LAYOUT, storedFormat(c.version).data(),
                        static_cast<int32_t>(storedFormat(c.version).size())),
            1);
  auto sheet = sheetOf();
  ASSERT_EQ(grid->loadPrintList(tablePathText.c_str(), "MONTHLY", sheet.get()), 1) << message();
  EXPECT_STREQ(static_cast<const char*>(sheet->title), "월간 명단");
  EXPECT_STREQ(static_cast<const char*>(sheet->subTitle), "부서별");
  EXPECT_EQ(sheet->flags, kStoredFlags);
  EXPECT_EQ(sheet->marginLeft, 200);
  EXPECT_EQ(sheet->marginBottom, 140);
  // The record height is the fourth of the five stored heights (50, 40, 70, 60, 90) and the footer
  // the fifth, so a swapped order shows up. Version 100 stores none, and the sheet then has 0.
  EXPECT_EQ(sheet->recordHeight, c.hasHeights ? 60 : 0);
  EXPECT_EQ(sheet->footerHeight, c.hasHeights ? 90 : 0);
  EXPECT_STREQ(sheet->printerName, "office");
  EXPECT_EQ(sheet->orientation, 2);
  EXPECT_EQ(sheet->paperSize, 9);
  EXPECT_EQ(faceOf(sheet->baseFont), "Dotum");
  // Versions before 120 store the base font as a face, two numbers and one byte, here with weight
  // 700; from 120 on it is a full font of weight 400. The expected weight therefore tells which of
  // the two forms was read.
  EXPECT_EQ(weightOf(sheet->baseFont), c.hasStyles ? 400 : 700);
  EXPECT_EQ(faceOf(sheet->titleFont), c.hasStyles ? "Gulim" : "");
  EXPECT_EQ(sheet->subTitleFont, nullptr);  // stored without a face, or never stored
  EXPECT_EQ(sheet->fieldNameBkColor, c.hasStyles ? 0xC0C0C0u : 0xFFFFFFu);
  EXPECT_EQ(faceOf(sheet->levelStyle[3].font), c.hasLevels ? "Batang" : "");
  EXPECT_EQ(sheet->levelStyle[3].bkColor, c.hasLevels ? 0xF0F0F0u - 3 : 0xFFFFFFu);
  // Version 130 has 68 bytes of 0xEE where later versions put the level styles. They must be
  // passed over: the colours stay white, and the printer and columns that follow are still found.
  EXPECT_EQ(sheet->totalBkColor, c.hasLevels ? 0xABCDEFu : 0xFFFFFFu);

  // GONE is no field of the table: three columns stay.
  ASSERT_NE(sheet->fids, nullptr);
  ASSERT_EQ(sheet->fids->count(), 3);
  EXPECT_EQ(sheet->fids->fldNo(0), 0);
  EXPECT_EQ(sheet->fids->fldNo(1), 1);
  // With GONE dropped, BORN moves up from stored place 3 to place 2. The width checked below for
  // that place is BORN's 60, not the 50 of the dropped column.
  EXPECT_EQ(sheet->fids->fldNo(2), 2);
  EXPECT_EQ(sheet->fids->cx(0), 80);
  EXPECT_EQ(sheet->fids->cx(2), 60);
  // Below version 120 the columns are one text of name;width;flags, with 4 for NAME and 1 for AGE;
  // later versions store 0x0005 and 0x000B in binary. Both forms must end in the same group and
  // sum flags.
  EXPECT_TRUE(sheet->fids->hasFlag(0, FID_GROUP));
  EXPECT_TRUE(sheet->fids->hasFlag(1, FID_SUM));
  EXPECT_TRUE(sheet->fids->hasFlag(1, FID_RIGHT));  // AGE is a number
  EXPECT_EQ(sheet->groupFids, std::vector<int32_t>{0});
  EXPECT_EQ(sheet->sumFids, std::vector<int32_t>{1});

  // The current version goes back byte for byte, less the dropped column.
  std::string asRead = encodePrintList(printListOfSheet(*sheet, &table));
  if (c.version == 140) {
    EXPECT_TRUE(asRead == storedFormat(140, false));
  }

  // Missing fonts are made from the base font; the stored ones stay.
  fillPrintFonts(sheet.get());
  EXPECT_EQ(faceOf(sheet->subTitleFont), "Dotum");
  EXPECT_EQ(weightOf(sheet->subTitleFont), weightOf(sheet->baseFont));
  // The levels are bold whatever the base font is. Versions 120 to 139 show it, as their base
  // weight is 400 and their level fonts are made from it with 700.
  EXPECT_EQ(weightOf(sheet->levelStyle[3].font), 700);
  EXPECT_EQ(faceOf(sheet->levelStyle[3].font), c.hasLevels ? "Batang" : "Dotum");
  EXPECT_EQ(faceOf(sheet->totalFont), c.hasLevels ? "Gulim" : "Dotum");

  // Written back, it is the current version; read again, the same values.
  auto again = sheetOf();
  std::string written = encodePrintList(printListOfSheet(*sheet, &table));
  ASSERT_GE(written.size(), 2u);
  // The version is the first two bytes, low byte first: 140 is 0x8C, 0x00. Without the cast to
  // unsigned char, 0x8C could be taken as a negative number and spoil the result.
  EXPECT_EQ(static_cast<unsigned char>(written[0]) | static_cast<unsigned char>(written[1]) << 8, 140);
  ASSERT_EQ(dicxNewData(tablePathText.c_str(), "AGAIN", DIC_PRINT_LAYOUT, written.data(),
                        static_cast<int32_t>(written.size())),
            1);
  ASSERT_EQ(grid->loadPrintList(tablePathText.c_str(), "AGAIN", again.get()), 1) << message();
  EXPECT_EQ(again->fids->count(), 3);
  EXPECT_EQ(again->recordHeight, sheet->recordHeight);
  EXPECT_EQ(faceOf(again->levelStyle[3].font), faceOf(sheet->levelStyle[3].font));
  EXPECT_TRUE(encodePrintList(printListOfSheet(*again, &table)) == written);
}

// 139 stands next to 130 because it has neither the 68 extra bytes nor the level styles. A reader
// that skipped the bytes for all versions from 130 up to 140 would lose its place in this item.
INSTANTIATE_TEST_SUITE_P(Stored, PrintFormatVersions,
                         testing::Values(VersionCase{100, false, false, false}, VersionCase{110, true, false, false},
                                         VersionCase{120, true, true, false}, VersionCase{130, true, true, false},
                                         VersionCase{139, true, true, false}, VersionCase{140, true, true, true}),
                         [](const testing::TestParamInfo<VersionCase>& info) {
                           return "Version" + std::to_string(info.param.version);
                         });

TEST_F(PrintFormat, AFormatThatCannotBeReadSaysWhyAndLeavesTheSheetAsItWas) {
  ASSERT_NE(open(), nullptr) << message();
  // The title lies near the start and is whole within these 900 bytes, while the level styles are
  // cut off. A reader that filled the sheet as it went would already have replaced the title when
  // it failed.
  std::string damaged = storedFormat(140).substr(0, 900);
  ASSERT_EQ(dicxNewData(tablePathText.c_str(), "BROKEN", DIC_PRINT_LAYOUT, damaged.data(),
                        static_cast<int32_t>(damaged.size())),
            1);
  ASSERT_EQ(dicxNewData(tablePathText.c_str(), "OTHER", DIC_COLUMNS, "x", 1), 1);
  struct Case {
    const char* name;
    std::string message;
  };
  for (const Case& c : {Case{"", kMsgPrintFormatNoName}, Case{"BROKEN", kMsgPrintFormatDamaged}}) {
    SCOPED_TRACE(c.name);
    qoErrorClear();
    auto sheet = sheetOf();
    EXPECT_EQ(grid->loadPrintList(tablePathText.c_str(), c.name, sheet.get()), 0);
    std::string said = message();
    EXPECT_EQ(said.rfind(c.message, 0), 0u) << said;
    EXPECT_NE(said.find(kMsgTaskLoadPrintList), std::string::npos) << said;
    EXPECT_STREQ(static_cast<const char*>(sheet->title), "제목");
    // The title and the null column list are those of a new sheet, so nothing of the damaged item
    // has reached it.
    EXPECT_EQ(sheet->fids, nullptr);
  }
  // A name with no item (another kind has it) fails with the dictionary's
  // message and the task.
  qoErrorClear();
  auto sheet = sheetOf();
  EXPECT_EQ(grid->loadPrintList(tablePathText.c_str(), "OTHER", sheet.get()), 0);
  EXPECT_TRUE(qoErrorPending());
  EXPECT_NE(message().find(kMsgTaskLoadPrintList), std::string::npos);
  qoErrorClear();
}

class PrintFormatOnPrinter : public GridOnPrinter {
 protected:
  std::unique_ptr<cPrintSheet> sheetOf() { return std::unique_ptr<cPrintSheet>(newPrintSheet(grid)); }
};

TEST_F(PrintFormatOnPrinter, ATableWithoutFormatsPrintsANewDefaultOneOfTheGridsShownColumns) {
  ASSERT_NE(open(), nullptr) << message();
  ASSERT_EQ(grid->selection.hide_fids(2, 2), 1);  // BORN hidden
  std::vector<int> screenWidths;
  // The hidden column keeps its place in the layout, so the shown ones are at 0, 1, 3 and 4. The
  // print sheet numbers its columns without the gap, from 0 to 3. The widths are taken before the
  // format is made.
  for (int i : {0, 1, 3, 4}) screenWidths.push_back(grid->layout()->cx(i));

  ASSERT_EQ(grid->loadPrintFormat(), 1) << message();
  cPrintSheet* sheet = grid->printSheetOf();
  ASSERT_NE(sheet, nullptr);
  EXPECT_TRUE(boxes.shown().empty());  // no stored format: no dialog either
  EXPECT_STREQ(sheet->printName, "");
  EXPECT_STREQ(static_cast<const char*>(sheet->title), "제목");
  EXPECT_STREQ(static_cast<const char*>(sheet->subTitle), "부제목");
  EXPECT_EQ(sheet->flags, 735);
  EXPECT_EQ(sheet->modified, 1);
  EXPECT_STREQ(sheet->printerName, "office");
  for (uint16_t margin : {sheet->marginLeft, sheet->marginTop, sheet->marginRight, sheet->marginBottom}) {
    EXPECT_GE(margin, 150);
    EXPECT_EQ(margin % 10, 0);
  }
  // Both resolutions are asserted before the loop below, which divides by the screen's.
  ASSERT_GT(sheet->printerDpiX, 0);
  ASSERT_GT(sheet->screenDpiX, 0);
  ASSERT_EQ(sheet->fids->count(), 4);
  const int fields[] = {0, 1, 3, 4};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(sheet->fids->fldNo(i), fields[i]);
    // The multiplication comes first, since dividing first would lose the fraction. With 96 dots
    // per inch on screen and 600 on the printer, 80 pixels become 80 * 600 / 96 = 500.
    EXPECT_EQ(sheet->fids->cx(i), screenWidths[static_cast<size_t>(i)] * sheet->printerDpiX / sheet->screenDpiX);
    EXPECT_FALSE(sheet->fids->hasFlag(i, FID_SUM));
    EXPECT_EQ(sheet->fids->hasFlag(i, FID_RIGHT) != 0, fields[i] == 1);  // AGE is an int
  }
  // Every font part has its font; the bold ones are bold.
  EXPECT_NE(sheet->baseFont, nullptr);
  EXPECT_EQ(weightOf(sheet->titleFont), 700);
  EXPECT_EQ(weightOf(sheet->fieldNameFont), 700);
  EXPECT_EQ(weightOf(sheet->levelStyle[19].font), 700);
  EXPECT_EQ(weightOf(sheet->subTitleFont), weightOf(sheet->baseFont));
  // Metrics: the body lies inside the margins, below the two bands.
  EXPECT_GT(sheet->recordHeight, 12);
  EXPECT_EQ(sheet->bodyRect.top, sheet->marginRect.top + sheet->titleHeight + sheet->subTitleHeight);
  EXPECT_EQ(sheet->bodyRect.bottom, sheet->marginRect.bottom - sheet->footerHeight);
  // The row of field names is taken off once for each page and a part of a record does not count.
  // A body 1000 high with names of 50 and records of 60 holds 950 / 60 = 15 rows.
  EXPECT_EQ(sheet->rowsPerPage,
            (sheet->bodyRect.bottom - sheet->bodyRect.top - sheet->fieldNameHeight) / sheet->recordHeight);
  EXPECT_EQ(sheet->stripCount, 1);
  EXPECT_EQ(sheet->lastPage, 0);  // three people on one page
}

TEST_F(PrintFormatOnPrinter, AStoredFormatKeepsScreenWidthsAndComesBackOnAnyPrinter) {
  ASSERT_NE(open(), nullptr) << message();
  ASSERT_EQ(grid->loadPrintFormat(), 1) << message();
  cPrintSheet* sheet = grid->printSheetOf();
  std::vector<int> printerWidths;
  for (int i = 0; i < sheet->fids->count(); ++i) printerWidths.push_back(sheet->fids->cx(i));
  ASSERT_EQ(grid->savePrintList(tablePathText.c_str(), "WIDE"), 1) << message();
  std::string stored = storedItem(tablePathText, "WIDE");
  PrintListRecord record;
  ASSERT_EQ(decodePrintList(stored.data(), static_cast<int>(stored.size()), record), 1);
  ASSERT_EQ(record.columns.size(), printerWidths.size());
  // The way back to screen pixels also rounds down. At 96 and 600 dots per inch, a printer width
  // of 503 is stored as 503 * 96 / 600 = 80.
  for (size_t i = 0; i < printerWidths.size(); ++i)
    EXPECT_EQ(record.columns[i].width, printerWidths[i] * sheet->screenDpiX / sheet->printerDpiX);

  // On a printer of twice the resolution the same format stores the same
  // widths.
  ciScale(sheet->fids, 2, 2);
  sheet->printerDpiX *= 2;
  sheet->printerDpiY *= 2;
  ASSERT_EQ(grid->savePrintList(tablePathText.c_str(), "WIDE2"), 1) << message();
  EXPECT_EQ(storedItem(tablePathText, "WIDE2"), stored);
  // WIDE2 has to go before the dialog opens, so that WIDE is the one format listed and index 0
  // selects it.
  ASSERT_EQ(dicxDeleteData(tablePathText.c_str(), "WIDE2", DIC_PRINT_LAYOUT), 1);

  // Chosen by its name in the dialog, it comes back in printer units.
  std::vector<std::string> captions;
  // The step must be set up before loadPrintFormat is called, because that call waits in the
  // dialog and returns once it has been answered.
  shelltest::inSteps(ui, {[&] {
                            HWND dialog = GetActiveWindow();
                            char caption[64] = {};
                            GetWindowTextA(dialog, caption, sizeof caption);
                            captions.push_back(caption);
                            SendDlgItemMessageA(dialog, qo::dlg::kDicNames, LB_SETCURSEL, 0, 0);
                            qotest::clickItem(ui, dialog, IDOK);
                          }});
  ASSERT_EQ(grid->loadPrintFormat(), 1) << message();
  // The one caption shows both that the right dialog came up and that it was asked once.
  EXPECT_EQ(captions, std::vector<std::string>{"바탕서류 인쇄서식"});
  sheet = grid->printSheetOf();
  EXPECT_STREQ(sheet->printName, "WIDE");
  EXPECT_EQ(sheet->modified, 0);
  ASSERT_EQ(sheet->fids->count(), static_cast<int>(printerWidths.size()));
  for (size_t i = 0; i < printerWidths.size(); ++i) {
    int back = sheet->fids->cx(static_cast<int>(i));
    // Storing drops less than one pixel, which is printerDpiX / screenDpiX printer units, and
    // scaling back rounds down once more, hence the + 1. At 600 and 96 the limit is 6 + 1 = 7: a
    // width of 503 is stored as 80 and comes back as 500, off by 3.
    EXPECT_LE(std::abs(back - printerWidths[i]), sheet->printerDpiX / sheet->screenDpiX + 1) << i;
  }
}

TEST_F(PrintFormatOnPrinter, AFormatThatCannotBeReadLeavesTheViewWithTheFormatItHad) {
  ASSERT_NE(open(), nullptr) << message();
  std::string good = storedFormat(140, false), broken = storedFormat(140).substr(0, 1000);
  ASSERT_EQ(dicxNewData(tablePathText.c_str(), "AGOOD", DIC_PRINT_LAYOUT, good.data(), static_cast<int32_t>(good.size())),
            1);
  ASSERT_EQ(dicxNewData(tablePathText.c_str(), "BROKEN", DIC_PRINT_LAYOUT, broken.data(),
                        static_cast<int32_t>(broken.size())),
            1);
  // The numbers given to chooseFormat are places in the list of names, where AGOOD comes before
  // BROKEN. Renaming either item can change which one is chosen.
  chooseFormat(0);
  ASSERT_EQ(grid->loadPrintFormat(), 1) << message();
  cPrintSheet* before = grid->printSheetOf();
  EXPECT_STREQ(before->printName, "AGOOD");
  chooseFormat(1);
  EXPECT_EQ(grid->loadPrintFormat(), 0);
  EXPECT_EQ(message().rfind(kMsgPrintFormatDamaged, 0), 0u) << message();
  qoErrorClear();
  // The pointer itself is compared: a failed load must keep the same sheet object, not one that
  // merely looks like it.
  EXPECT_EQ(grid->printSheetOf(), before);
  EXPECT_STREQ(grid->printSheetOf()->printName, "AGOOD");
  // Cancelling the choice leaves no message and the same format.
  shelltest::inSteps(ui, {[&] { qotest::clickItem(ui, GetActiveWindow(), IDCANCEL); }});
  // Cancelling returns 0 just as a failure does. The two differ by the pending error, which is why
  // the earlier one is cleared before this step.
  EXPECT_EQ(grid->loadPrintFormat(), 0);
  EXPECT_FALSE(qoErrorPending());
  EXPECT_EQ(grid->printSheetOf(), before);
}

struct LeaveCase {
  const char* name;  // the print name; "" for a new format
  int answer;
  // What savePrintInfo returns: 1 when the format may be left, 0 when the person cancelled and
  // stays with it.
  int result;
  int modifiedAfter;
  bool stored;
  const char* asked;  // null: no question
};

TEST_F(PrintFormatOnPrinter, LeavingAChangedFormatAsksWhetherToKeepIt) {
  ASSERT_NE(open(), nullptr) << message();
  const LeaveCase cases[] = {
      // Naming a new format is the designer's; without it nothing is kept.
      {"", IDYES, 1, 1, false, kMsgPrintFormatAskSaveNew},
      {"", IDNO, 1, 0, false, kMsgPrintFormatAskSaveNew},
      {"", IDCANCEL, 0, 1, false, kMsgPrintFormatAskSaveNew},
      {"KEPT", IDYES, 1, 0, true, kMsgWordAskSave},
      {"KEPT", IDNO, 1, 0, false, kMsgWordAskSave},
      {"KEPT", IDCANCEL, 0, 1, false, kMsgWordAskSave},
  };
  for (const LeaveCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.answer));
    // The result is ignored because most rounds have nothing to delete. After the round that
    // stores KEPT the item must go, or the next loadPrintFormat would find a stored format and ask
    // for a choice instead of making a new default.
    dicxDeleteData(tablePathText.c_str(), "KEPT", DIC_PRINT_LAYOUT);
    ASSERT_EQ(grid->loadPrintFormat(), 1) << message();
    cPrintSheet* sheet = grid->printSheetOf();
    std::snprintf(sheet->printName, sizeof sheet->printName, "%s", c.name);
    sheet->title = "바뀐 제목";
    sheet->modified = 1;
    // Cleared after the load and just before the answer is scripted, so the count below covers the
    // questions of savePrintInfo alone.
    boxes.clear();
    boxes.script({c.answer});
    EXPECT_EQ(grid->savePrintInfo(), c.result);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, c.asked);
    EXPECT_EQ(sheet->modified, c.modifiedAfter);
    std::string item = storedItem(tablePathText, "KEPT");
    // storedItem gives "" for an item that is not there, so a non-empty string means that KEPT was
    // written in this round.
    EXPECT_EQ(!item.empty(), c.stored);
    if (c.stored) {
      PrintListRecord record;
      ASSERT_EQ(decodePrintList(item.data(), static_cast<int>(item.size()), record), 1);
      EXPECT_EQ(record.title, "바뀐 제목");
    }
  }
  // An unchanged format is left without a question.
  boxes.clear();
  // The flag alone decides: the title may still differ from what is stored, but with modified at 0
  // no question comes up, and no answer is scripted for one.
  grid->printSheetOf()->modified = 0;
  EXPECT_EQ(grid->savePrintInfo(), 1);
  EXPECT_TRUE(boxes.shown().empty());
}

}  // namespace
}  // namespace gridtest
