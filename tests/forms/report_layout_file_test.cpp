// Report layouts read from files of every version laid out by hand, written
// back byte for byte, and refused with their messages when damaged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

#include "core/error_state.h"
#include "core/event.h"
#include "forms/form_table_documents.h"
#include "forms/report_header.h"
#include "forms/report_layout_file.h"
#include "forms/user_item.h"
#include "language/actions/action.h"
#include "platform/files/write_faults.h"
#include "platform/testkit/temp_folder.h"
#include "services/app_info.h"
#include "tests/forms/form_file_fixture.h"
#include "tests/forms/report_layout_writer.h"
#include "tests/support/error_text.h"

namespace {

using reporttest::Entry;
using reporttest::Header;

// The statement text an element holds for the event code.
std::string statementText(const cUserItem& item, int32_t code) {
  // An element without a statement for the code leaves the action as it was constructed, and its
  // text then reads as empty. The version rows rely on that for layouts too old to hold
  // assignments or initial values.
  cAction action;
  item.findAction(code, action);
  return str(action.param());
}

// A text shorter than the head compares unequal, so no length check is needed first. Error
// messages go on after their fixed wording with the file's name, which is why the tests compare
// the head.
bool startsWith(const std::string& text, const std::string& head) { return text.compare(0, head.size(), head) == 0; }

// A label as the designer leaves it in band 0, with every text set and an
// old-style border flag beside a flag of the upper half.
Entry sampleLabel() {
  Entry e;
  e.kind = ITEM_LABEL;
  e.rect[0] = 10;
  e.rect[1] = 5;
  e.rect[2] = 110;
  e.rect[3] = 25;
  e.colours[0] = 0x0000FF;
  e.colours[1] = 0xEEEEEE;
  e.colours[2] = 0x123456;
  // Two bits that age differently: 0x10000 lies in the upper half and is read from version 170,
  // 0x200 in the lower half and is read back from 176. The same entry therefore loads with flags
  // 0, then 0x10000, then 0x10200.
  e.flags = 0x10200;
  // Read back as 1 from version 176 and as 3 below it, where the old border numbering and the flag
  // beside it decide.
  e.border = 1;
  e.font[0] = 10;
  e.font[1] = 700;
  e.font[2] = 1;
  e.face = "굴림";
  e.layout[0] = 2;
  // The texts go by position: name, caption, source, second source, assignments, initial values,
  // description. A value put in another slot would be loaded into a different member.
  e.texts[0] = "이름표";
  e.texts[1] = "캡션";
  e.texts[2] = "SRC";
  e.texts[3] = "SRC2";
  e.texts[4] = "합계 = 합계 + 금액";
  e.texts[5] = "합계 = 0";
  e.texts[6] = "설명";
  return e;
}

Entry sampleField() {
  Entry e;
  e.kind = ITEM_FIELD;
  e.rect[0] = 4;
  e.rect[1] = 2;
  e.rect[2] = 80;
  e.rect[3] = 18;
  e.texts[0] = "금액";
  e.value[0] = 3;
  // The third value slot comes back as the element's decimals.
  e.value[2] = 2;
  return e;
}

// Files are named relative to the fixture's folder, so bytes put there with folder.write can be
// loaded by the same name, and a saved layout can be read back with folder.read.
class ReportLayoutFiles : public formfiletest::FormFiles {
 protected:
  int loadFile(cReportHeader& layout, const std::string& name) {
    return cReportLayoutFile(path(name).c_str()).load(layout);
  }
  int saveFile(const cReportHeader& layout, const std::string& name) {
    return cReportLayoutFile(path(name).c_str()).save(layout);
  }
};

// What a layout of each version keeps of the same designed values: the
// texts each version brought, the page setup from 140, the menu name above
// 170, the reserved value above 171, the stamp from 175, the flag word's
// upper half from 170, the old border numbering below 176 and the names
// moved into the sources up to 140.
TEST_F(ReportLayoutFiles, EveryVersionReadsWhatItHolds) {
  // Must equal the stamp put into the header below. From version 175 the stamp is read, and a
  // layout stamped for another project is refused before its bands can be checked.
  qoApp()->setProjectStamp("APP");
  // The stored values are the same for all rows; a row holds what a load of that version should
  // give. Booleans say whether a text or header field is expected at all, the other members are
  // the expected values themselves.
  struct Row {
    int version;
    const char* name;
    const char* caption;
    const char* source;
    bool source2, assignments, initialValues, description;
    int16_t orientation;
    bool menu, reserved, stamp;
    uint32_t flags;
    uint16_t border;
    int dataChildren;
  } rows[] = {
      {100, "Label1", "이름표", "", false, false, false, false, 1, false, false, false, 0, 3, 17},
      {110, "Label1", "이름표", "", false, true, false, false, 1, false, false, false, 0, 3, 16},
      {130, "Label1", "이름표", "", false, true, true, false, 1, false, false, false, 0, 3, 16},
      {139, "Label1", "이름표", "", false, true, true, false, 1, false, false, false, 0, 3, 16},
      {140, "Label1", "이름표", "", false, true, true, false, 2, false, false, false, 0, 3, 16},
      {150, "이름표", "캡션", "SRC", false, true, true, true, 2, false, false, false, 0, 3, 16},
      {169, "이름표", "캡션", "SRC", false, true, true, true, 2, false, false, false, 0, 3, 16},
      {170, "이름표", "캡션", "SRC", false, true, true, true, 2, false, false, false, 0x10000, 3, 16},
      {171, "이름표", "캡션", "SRC", false, true, true, true, 2, true, false, false, 0x10000, 3, 16},
      {172, "이름표", "캡션", "SRC", false, true, true, true, 2, true, true, false, 0x10000, 3, 16},
      {174, "이름표", "캡션", "SRC", true, true, true, true, 2, true, true, false, 0x10000, 3, 16},
      {175, "이름표", "캡션", "SRC", true, true, true, true, 2, true, true, true, 0x10000, 3, 16},
      {176, "이름표", "캡션", "SRC", true, true, true, true, 2, true, true, true, 0x10200, 1, 16},
      {178, "이름표", "캡션", "SRC", true, true, true, true, 2, true, true, true, 0x10200, 1, 16},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.version);
    Header h;
    h.version = row.version;
    h.flags = REPORT_REPEATDETAILHEADER | REPORT_FILLDETAIL;
    h.margins[0] = 150;
    // A negative margin shows that the 16-bit field is read back with its sign.
    h.margins[1] = -20;
    h.margins[2] = 100;
    h.margins[3] = 200;
    // Stored as a bare file name and expected back in the form completed() gives it.
    h.base = "매출.YB";
    // Orientation, paper size, length and width, in that order.
    h.page[0] = 2;
    h.page[1] = 256;
    h.page[2] = 2970;
    h.page[3] = 2100;
    h.menu = "메뉴";
    h.reserved = 77;
    h.stamp = "APP";
    Entry cover = reporttest::band({sampleLabel()});
    // The cover is stored away from the origin. Loading moves it to 0,0 and keeps its size: 507 -
    // 7 = 500 wide and 109 - 9 = 100 high.
    cover.rect[0] = 7;
    cover.rect[1] = 9;
    cover.rect[2] = 507;
    cover.rect[3] = 109;
    Entry data = reporttest::dataBand({{SUBBAND_DETAIL, sampleField()}});
    data.children[SUBBAND_DETAIL].texts[0] = "Detail";
    // The position in the list is the band number, so the data band must be the sixth entry, index
    // 5. A null entry is a band the file does not store.
    folder.write("r.rd", reporttest::layoutFile(h, {&cover, nullptr, nullptr, nullptr, nullptr, &data}));

    cReportHeader layout;
    ASSERT_TRUE(loadFile(layout, "r.rd")) << message();
    EXPECT_EQ(layout.flags, REPORT_REPEATDETAILHEADER | REPORT_FILLDETAIL);
    EXPECT_EQ(layout.kind, REPORTKIND_BANDED);
    EXPECT_EQ(layout.lastBand, 10);
    EXPECT_EQ(layout.margins[1], -20);
    EXPECT_EQ(layout.margins[3], 200);
    EXPECT_EQ(str(layout.tableName), completed("매출.YB"));
    EXPECT_EQ(layout.orientation, row.orientation);
    // Orientation doubles as the sign that the page setup was read. Below 140 it stays 1, and the
    // paper keeps the defaults 9 and 0 instead of the stored 256 and 2970.
    EXPECT_EQ(layout.paperSize, row.orientation == 2 ? 256 : 9);
    EXPECT_EQ(layout.paperLength, row.orientation == 2 ? 2970 : 0);
    EXPECT_EQ(str(layout.menuName), row.menu ? "메뉴" : "");
    EXPECT_EQ(layout.reserved, row.reserved ? 77 : 0);
    EXPECT_EQ(str(layout.projectStamp), row.stamp ? "APP" : "");

    const cUserItem* band0 = layout.band(0);
    ASSERT_NE(band0, nullptr);
    EXPECT_EQ(str(band0->name), "Report Cover #1");
    EXPECT_EQ(band0->rect.left, 0);
    EXPECT_EQ(band0->rect.top, 0);
    EXPECT_EQ(band0->rect.right, 500);
    EXPECT_EQ(band0->rect.bottom, 100);
    ASSERT_EQ(band0->childCount(), 1);
    const cUserItem& label = *band0->child(0);
    EXPECT_EQ(label.kind, ITEM_LABEL);
    EXPECT_EQ(label.rect.left, 10);
    EXPECT_EQ(label.rect.bottom, 25);
    EXPECT_EQ(label.textColor, 0x0000FFu);
    EXPECT_EQ(label.borderColor, 0x123456u);
    EXPECT_EQ(label.fontWeight, 700);
    EXPECT_EQ(std::string(label.faceName), "굴림");
    EXPECT_EQ(label.textLayout, 2);
    // Up to version 140 the stored name is not taken as the name: a label shows it as its caption
    // and is named Label1, while its source stays empty. From 150 the three texts are read from
    // their own slots.
    EXPECT_EQ(str(label.name), row.name);
    EXPECT_EQ(str(label.caption), row.caption);
    EXPECT_EQ(str(label.source), row.source);
    EXPECT_EQ(str(label.source2()), row.source2 ? "SRC2" : "");
    // The two statement texts become actions of the element: the assignments under
    // EVENT_RECORDMOVED, the initial values under EVENT_OPEN.
    EXPECT_EQ(statementText(label, EVENT_RECORDMOVED), row.assignments ? "합계 = 합계 + 금액" : "");
    EXPECT_EQ(statementText(label, EVENT_OPEN), row.initialValues ? "합계 = 0" : "");
    EXPECT_EQ(str(label.description), row.description ? "설명" : "");
    EXPECT_EQ(label.flagBits, row.flags);
    EXPECT_EQ(label.borderStyle, row.border);

    const cUserItem* data5 = layout.band(REPORTBAND_DATA);
    ASSERT_NE(data5, nullptr);
    ASSERT_EQ(data5->childCount(), row.dataChildren);
    const cUserItem* detail = layout.subBand(SUBBAND_DETAIL);
    EXPECT_EQ(str(detail->name), "Detail");
    // At version 100 the stored tree is kept whole below the data band's first child, so its field
    // is not to be looked for in the detail sub-band.
    if (row.version > 100) {
      ASSERT_EQ(detail->childCount(), 1);
      EXPECT_EQ(detail->child(0)->decimals, 2);
      // A field differs from a label here: up to 140 its stored name becomes its source, and the
      // field itself gets the made-up name Field1.
      EXPECT_EQ(str(detail->child(0)->source), row.version <= 140 ? "금액" : "");
      EXPECT_EQ(str(detail->child(0)->name), row.version <= 140 ? "Field1" : "금액");
    }
    // The file stores none of these bands, yet a banded report must have them after a load: they
    // are made empty, 300 wide, and given their names.
    for (int b = 1; b <= 10; ++b) {
      if (b == REPORTBAND_DATA) continue;
      ASSERT_NE(layout.band(b), nullptr);
      EXPECT_EQ(str(layout.band(b)->name), reportBandName(b));
      EXPECT_EQ(layout.band(b)->rect.right, 300);
      EXPECT_EQ(layout.band(b)->childCount(), 0);
    }
  }
}

// The oldest layouts kept the data band as one tree: it becomes the data
// band's first child with the sixteen sub-bands after it, and their
// objects take what they showed as their source.
TEST_F(ReportLayoutFiles, OldestDataBandBecomesTheFirstChildOfTheDataBand) {
  Header h;
  h.version = 100;
  Entry stored = reporttest::band({sampleField()});
  stored.rect[2] = 640;
  stored.rect[3] = 30;
  stored.texts[0] = "본문";
  folder.write("old.rd", reporttest::layoutFile(h, {nullptr, nullptr, nullptr, nullptr, nullptr, &stored}));
  cReportHeader layout;
  ASSERT_TRUE(loadFile(layout, "old.rd")) << message();
  const cUserItem* data = layout.band(REPORTBAND_DATA);
  ASSERT_EQ(data->childCount(), 17);
  // The width 640 belongs to the stored tree. The data band around it is a newly made one and has
  // the default 300.
  EXPECT_EQ(data->rect.right, 300);
  EXPECT_EQ(data->child(0)->rect.right, 640);
  // The first child is named as the first sub-band, so the text stored as its name survives as its
  // source.
  EXPECT_EQ(str(data->child(0)->name), "Report Header");
  EXPECT_EQ(str(data->child(0)->source), "본문");
  ASSERT_EQ(data->child(0)->childCount(), 1);
  EXPECT_EQ(str(data->child(0)->child(0)->source), "금액");
  EXPECT_EQ(str(data->child(15)->name), "Report Footer");
  // Seventeen children meet sixteen sub-band names: the names are given from the first child on,
  // and the last child is left without one.
  EXPECT_EQ(str(data->child(16)->name), "");
}

// A file written by hand at the present version comes back from a load and
// a save byte for byte: texts, statements, pictures, rich text, property
// blocks, lines, colours, fonts, flags and the band order.
TEST_F(ReportLayoutFiles, PresentVersionFileIsWrittenBackByteForByte) {
  Header h;
  h.flags = 0x1F;
  h.margins[0] = 100;
  h.margins[1] = 120;
  h.margins[2] = 140;
  h.margins[3] = 160;
  // A bare name is needed for the bytes to match, since a save drops the folder that a load put
  // before it.
  h.base = "Sales.YB";
  h.page[0] = 2;
  h.page[1] = 9;
  h.menu = "ReportMenu";
  h.reserved = -5;
  Entry picture;
  picture.kind = ITEM_IMAGEBOX;
  picture.content = CONTENT_PICTURE;
  picture.picture = formfiletest::packedBitmap(3, 2, 0x40);
  picture.mask = formfiletest::packedBitmap(3, 2, 0xFF);
  picture.texts[0] = "ImageBox1";
  Entry rich;
  rich.kind = ITEM_WORD;
  rich.content = CONTENT_RICHTEXT;
  rich.richText = "{\\rtf1 abc}";
  rich.texts[0] = "Word1";
  Entry line;
  line.kind = ITEM_LINE;
  // The four numbers of a line are its end points, not a box, and this one runs from right to
  // left. A save that wrote the ordered box instead would turn 300,12 to 5,12 into 5,12 to 300,12.
  line.rect[0] = 300;
  line.rect[1] = 12;
  line.rect[2] = 5;
  line.rect[3] = 12;
  line.layout[2] = 1;
  // The line width. A width of 0 would be read as 1, so a round trip needs another value here.
  line.layout[3] = 3;
  Entry chart;
  chart.kind = ITEM_CHART;
  // The length is given because the block holds a zero byte; taken as a plain C string it would
  // end after two bytes. The picture bytes below need their length for the same reason.
  chart.property = std::string("\x01\x02\x00\x03", 4);
  // Bytes of a picture this system does not read, kept as they came.
  Entry foreign = picture;
  foreign.picture = std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01", 12);
  // The extra bytes after the bitmap check that a mask is kept at its stored length and not cut to
  // the size its bitmap needs.
  foreign.mask = formfiletest::packedBitmap(3, 2, 0x20) + "tail";
  foreign.texts[0] = "ImageBox2";
  Entry cover = reporttest::band({sampleLabel(), picture, rich, line, chart, foreign});
  Entry detailed = sampleField();
  detailed.flags = 0x90;
  Entry data = reporttest::dataBand({{SUBBAND_DETAIL, detailed}, {SUBBAND_PAGEFOOTER, sampleLabel()}});
  // Read back as the sub-band's repeatAcross.
  data.children[SUBBAND_DETAIL].counts[0] = 2;
  data.children[SUBBAND_DETAIL].flags = ITEMF_REPORT;
  data.children[SUBBAND_GROUPHEADER1].texts[2] = "지역,1";
  data.children[SUBBAND_GROUPHEADER1].flags = ITEMF_PAGEBREAK;
  // The names the bands are given on every load.
  cover.texts[0] = reportBandName(0);
  data.texts[0] = reportBandName(REPORTBAND_DATA);
  // Without these names the save would add texts the file did not have, and the longer entries
  // would also move the offsets of the bands behind them.
  for (int s = 0; s < SUBBAND_COUNT; ++s) data.children[static_cast<size_t>(s)].texts[0] = reportSubBandName(s);
  // Made at its full size before any address is taken: the list below points into this vector, and
  // growing it afterwards could leave those pointers dangling.
  std::vector<Entry> backs(11, reporttest::band());
  std::vector<const Entry*> bands;
  for (int b = 0; b < 11; ++b) {
    backs[static_cast<size_t>(b)].texts[0] = reportBandName(b);
    bands.push_back(b == 0 ? &cover : b == REPORTBAND_DATA ? &data : &backs[static_cast<size_t>(b)]);
  }
  const std::string file = reporttest::layoutFile(h, bands);
  folder.write("in.rd", file);

  cReportHeader layout;
  ASSERT_TRUE(loadFile(layout, "in.rd")) << message();
  const cUserItem& loaded = *layout.band(0)->child(3);
  EXPECT_EQ(loaded.linePoints[0], 300);
  EXPECT_EQ(loaded.linePoints[2], 5);
  // The box is put in order on loading, left 5 and right 300, while linePoints keeps the direction
  // as stored.
  EXPECT_EQ(loaded.rect.left, 5);
  EXPECT_EQ(loaded.rect.right, 300);
  EXPECT_EQ(formfiletest::bytesOf(layout.band(0)->child(1)->picture), picture.picture);
  EXPECT_EQ(formfiletest::bytesOf(layout.band(0)->child(5)->picture), foreign.picture);
  EXPECT_EQ(formfiletest::bytesOf(layout.band(0)->child(5)->pictureMask), foreign.mask);
  EXPECT_EQ(layout.subBand(SUBBAND_DETAIL)->repeatAcross, 2);
  EXPECT_EQ(str(layout.subBand(SUBBAND_GROUPHEADER1)->source), "지역,1");
  ASSERT_TRUE(saveFile(layout, "out.rd")) << message();
  const std::string written = folder.read("out.rd");
  EXPECT_EQ(written.size(), file.size());
  // Gives the offset of the first difference, or the full length when there is none. The form with
  // both ends stays within the shorter text, so it is valid even when the size check above has
  // failed.
  EXPECT_EQ(std::mismatch(written.begin(), written.end(), file.begin(), file.end()).first - written.begin(),
            static_cast<std::ptrdiff_t>(written.size()))
      << "first differing byte";
}

// A layout made in memory lands where the format puts each field.
TEST_F(ReportLayoutFiles, SavedHeaderAndFirstRecordSitAtTheirOffsets) {
  cReportHeader layout;
  layout.kind = REPORTKIND_LABELS;
  layout.lastBand = 10;
  layout.flags = REPORT_PAGEHEADERFIRST;
  layout.margins[0] = 250;
  layout.margins[3] = 90;
  // A full path on purpose: the header must receive the file name alone.
  layout.tableName = (folder.path() + "/sub/고객.YB").c_str();
  layout.orientation = 2;
  layout.paperSize = 256;
  layout.paperLength = 1000;
  layout.paperWidth = 800;
  layout.menuName = "M";
  layout.reserved = 0x01020304;
  layout.projectStamp = "STAMP";
  for (int b = 0; b <= 10; ++b) layout.setBand(b, newEmptyReportBand(b == REPORTBAND_DATA));
  layout.band(0)->rect = {0, 0, 640, 55};
  // The highest and the lowest bit together show that all 32 bits of the flag word are stored.
  layout.band(0)->addFlag(0x80000001u);
  // Gives the bands their names, which the save then writes. The length and text checked at band
  // 0's record depend on it.
  layout.setBandName();
  ASSERT_TRUE(saveFile(layout, "m.rd")) << message();
  const std::string f = folder.read("m.rd");
  using qotest::i32At;
  using qotest::u16At;
  using qotest::u32At;
  EXPECT_EQ(f.substr(0, 2), "RD");
  EXPECT_EQ(u16At(f, 2), 178);
  EXPECT_EQ(u32At(f, 4), 4u);
  EXPECT_EQ(u16At(f, 16), 0) << "labels are kept as a banded report";
  EXPECT_EQ(u16At(f, 18), 250);
  EXPECT_EQ(u16At(f, 24), 90);
  EXPECT_EQ(std::string(f.c_str() + 32), "고객.YB");
  // The table of band offsets starts at 160 with four bytes a band. Band 0 comes directly after
  // the 512-byte header.
  EXPECT_EQ(i32At(f, 160), 512);
  EXPECT_EQ(u16At(f, 208), 2);
  EXPECT_EQ(u16At(f, 210), 256);
  EXPECT_EQ(u16At(f, 212), 1000);
  EXPECT_EQ(u16At(f, 214), 800);
  EXPECT_EQ(std::string(f.c_str() + 216), "M");
  EXPECT_EQ(u32At(f, 256), 0x01020304u);
  EXPECT_EQ(std::string(f.c_str() + 260), "STAMP");
  // Band 0's root: kind, rectangle, colours, flags, child count, then its
  // name as the first text.
  EXPECT_EQ(u16At(f, 512), 4096);
  EXPECT_EQ(u16At(f, 512 + 8), 640);
  EXPECT_EQ(u16At(f, 512 + 10), 55);
  EXPECT_EQ(u32At(f, 512 + 16), 0xFFFFFFu);
  EXPECT_EQ(u32At(f, 512 + 20), 0xC0C0C0u);
  EXPECT_EQ(u32At(f, 512 + 26), 0x80000001u);
  EXPECT_EQ(u16At(f, 512 + 86), 0);
  EXPECT_EQ(u16At(f, 512 + 94), std::strlen("Report Cover #1"));
  EXPECT_EQ(f.substr(512 + 96, 15), "Report Cover #1");
  // Band 1 follows band 0's entry and its 32 zero bytes.
  const size_t band0End = 512 + 94 + 2 + 15 + 6 * 2 + 4 + 4 + 4;
  EXPECT_EQ(f.substr(band0End, 32), std::string(32, '\0'));
  EXPECT_EQ(static_cast<size_t>(i32At(f, 164)), band0End + 32);
}

// Texts longer than their header field are cut inside it, on a whole
// character.
TEST_F(ReportLayoutFiles, LongHeaderTextsAreCutInsideTheirFields) {
  cReportHeader layout;
  layout.lastBand = 4;
  layout.kind = REPORTKIND_PERRECORD;
  std::string hangul;
  // Far longer than either field, so both texts must be cut.
  for (int i = 0; i < 200; ++i) hangul += "가";
  layout.menuName = ("M" + hangul).c_str();
  layout.projectStamp = hangul.c_str();
  ASSERT_TRUE(saveFile(layout, "cut.rd"));
  const std::string f = folder.read("cut.rd");
  // The field runs from 216 to 256 and keeps a byte for the closing zero, which leaves 39: the M
  // and 19 two-byte characters.
  EXPECT_EQ(std::string(f.c_str() + 216), ("M" + hangul).substr(0, 39));
  // Here 252 bytes less the closing zero leave 251, an odd number. The last byte would hold half a
  // character, so the cut falls at 250.
  EXPECT_EQ(std::string(f.c_str() + 260), hangul.substr(0, 250));
}

// A report printed once per record has five bands: band 5 and above are
// neither written nor read.
TEST_F(ReportLayoutFiles, PerRecordReportHasFiveBands) {
  cReportHeader layout;
  layout.kind = REPORTKIND_PERRECORD;
  layout.lastBand = 4;
  for (int b = 0; b <= 4; ++b) layout.setBand(b, newEmptyReportBand(false));
  // The one object marks band 2, so that the load can show the bands came back in their own
  // places.
  layout.band(2)->appendChild(new cUserItem);
  ASSERT_TRUE(saveFile(layout, "p.rd"));
  const std::string f = folder.read("p.rd");
  for (int b = 0; b < 5; ++b) EXPECT_GT(qotest::i32At(f, 160 + 4 * b), 0) << b;
  // An offset of 0 says that the band is not stored. The table keeps its eleven places for a
  // report of five bands too.
  for (int b = 5; b < 11; ++b) EXPECT_EQ(qotest::i32At(f, 160 + 4 * b), 0) << b;
  cReportHeader back;
  ASSERT_TRUE(loadFile(back, "p.rd"));
  EXPECT_EQ(back.lastBand, 4);
  EXPECT_EQ(back.band(5), nullptr);
  EXPECT_EQ(back.band(2)->childCount(), 1);
  EXPECT_EQ(str(back.band(4)->name), "Report Cover #5");
}

// A banded file without a stored data band reads as an empty one: sixteen
// empty sub-bands of 300 by 40, named.
TEST_F(ReportLayoutFiles, MissingDataBandReadsAsSixteenEmptySubBands) {
  Entry cover = reporttest::band();
  // The list ends after the cover, so the data band has no entry in this file.
  folder.write("d.rd", reporttest::layoutFile(Header(), {&cover}));
  cReportHeader layout;
  ASSERT_TRUE(loadFile(layout, "d.rd")) << message();
  const cUserItem* data = layout.band(REPORTBAND_DATA);
  ASSERT_EQ(data->childCount(), SUBBAND_COUNT);
  for (int s = 0; s < SUBBAND_COUNT; ++s) {
    const cUserItem* sub = layout.subBand(s);
    EXPECT_EQ(str(sub->name), reportSubBandName(s));
    EXPECT_EQ(sub->kind, ITEM_BACKGROUND);
    EXPECT_EQ(sub->rect.right, 300);
    EXPECT_EQ(sub->rect.bottom, 40);
    EXPECT_EQ(sub->borderColor, 0xC0C0C0u);
    EXPECT_EQ(sub->childCount(), 0);
  }
  EXPECT_EQ(str(layout.subBand(SUBBAND_GROUPFOOTER1)->name), "Group Footer #1");
  EXPECT_EQ(str(layout.subBand(SUBBAND_GROUPFOOTER4)->name), "Group Footer #4");
}

// Old picture boxes: below 120 the name named the picture file beside the
// layout; from 173 to 176 a stored mask means drawing through it.
TEST_F(ReportLayoutFiles, OldPictureBoxesFindTheirPictures) {
  folder.write("logo.bmp", formfiletest::bitmapFile(4, 4, 0x33));
  Entry box;
  box.kind = ITEM_IMAGEBOX;
  box.texts[0] = "logo.bmp";
  Header h;
  // The last version in which an image box's name is the name of its picture file.
  h.version = 119;
  Entry cover = reporttest::band({box});
  folder.write("p119.rd", reporttest::layoutFile(h, {&cover}));
  cReportHeader layout;
  ASSERT_TRUE(loadFile(layout, "p119.rd")) << message();
  const cUserItem& old = *layout.band(0)->child(0);
  // The entry itself stores no picture, so both the state and the picture must have come from
  // logo.bmp in the layout's folder.
  EXPECT_EQ(old.contentState, CONTENT_PICTURE);
  EXPECT_FALSE(old.picture.isEmpty());
  // Other elements of this age have their name moved into the source. An image box must not, as
  // its name was used up in finding the picture.
  EXPECT_EQ(str(old.source), "") << "the name was the picture file";
  EXPECT_EQ(str(old.name), "ImageBox1");

  box.content = CONTENT_PICTURE;
  box.picture = formfiletest::packedBitmap(2, 2, 0x10);
  box.mask = formfiletest::packedBitmap(2, 2, 0x20);
  for (int version : {176, 178}) {
    h.version = version;
    cover = reporttest::band({box});
    folder.write("m.rd", reporttest::layoutFile(h, {&cover}));
    ASSERT_TRUE(loadFile(layout, "m.rd")) << message();
    // Fetched anew after each load, because loading into the same header replaces the elements of
    // the one before.
    const cUserItem& masked = *layout.band(0)->child(0);
    EXPECT_EQ(formfiletest::bytesOf(masked.pictureMask), box.mask);
    // The entry sets no flag itself. For 176 the load adds it because a mask is stored; for 178
    // the mask is read just the same, but drawing through it is left to the stored flags.
    EXPECT_EQ(masked.hasFlag(ITEMF_IMAGE_MASKED), version == 176) << version;
  }
}

// Damaged, foreign, newer and cut files are refused with their messages and
// the file noted; nothing is written.
TEST_F(ReportLayoutFiles, DamagedLayoutsAreRefusedWithTheirMessages) {
  qoApp()->setProjectStamp("APP");
  Entry cover = reporttest::band({sampleLabel(), sampleField()});
  const std::string good = reporttest::layoutFile(Header(), {&cover});
  Header theirs;
  theirs.stamp = "OTHER";
  Header newer;
  newer.version = 179;
  std::string notReport = good;
  notReport[0] = 'F';
  std::string farOffset = good;
  // Sets the two low bytes of band 0's offset, which turns 512 into 0x7F7F, or 32639, far behind
  // the end of this short file.
  farOffset[160] = '\x7F';
  farOffset[161] = '\x7F';
  std::string moreChildren = good;
  // The low byte of the cover's child count: three are claimed where the label and the field make
  // two, so the reader runs into whatever follows the last one.
  moreChildren[512 + 86] = 3;
  const char* kHeader = "머리 정보를 읽을 수 없습니다. 서류가 외부의 영향으로 손상된 것 같습니다.";
  const char* kObjects = "Object 정보를 읽을 수 없습니다. 서류가 외부의 영향으로 손상된 것 같습니다.";
  // The first case is one byte short of the 512-byte header. The cuts further back leave the
  // header whole, so the failure has to come from reading the bands and carry the other message.
  struct {
    const char* what;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"short header", good.substr(0, 511), kHeader},
      {"wrong magic", notReport, "서식서류가 아닙니다."},
      {"newer version", reporttest::layoutFile(newer, {&cover}), "Version이 높습니다."},
      {"other program", reporttest::layoutFile(theirs, {&cover}), "다른 Project에 등록된 서류입니다."},
      {"cut in a text", good.substr(0, 512 + 94 + 3), kObjects},
      {"cut in a child", good.substr(0, good.size() - 32 - 10), kObjects},
      {"offset past the end", farOffset, kObjects},
      {"more children than stored", moreChildren, kObjects},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    folder.write("bad.rd", c.bytes);
    // Clears the message of the case before, which could otherwise satisfy the checks for this
    // one.
    qoErrorClear();
    cReportHeader layout;
    EXPECT_FALSE(loadFile(layout, "bad.rd"));
    EXPECT_TRUE(startsWith(message(), c.message)) << message();
    EXPECT_NE(message().find("bad.rd"), std::string::npos) << message();
    EXPECT_EQ(folder.read("bad.rd"), c.bytes);
  }
}

// A tree nested deeper than any layout is refused, not followed down.
TEST_F(ReportLayoutFiles, EndlesslyNestedTreeIsRefused) {
  Entry deepest;
  // Each pass wraps a copy of the tree so far in a new parent, so 40 passes give 41 levels. Counts
  // and offsets in the file are all correct; the depth alone is the reason to refuse it.
  for (int i = 0; i < 40; ++i) {
    Entry parent;
    parent.children.push_back(deepest);
    deepest = parent;
  }
  folder.write("deep.rd", reporttest::layoutFile(Header(), {&deepest}));
  cReportHeader layout;
  EXPECT_FALSE(loadFile(layout, "deep.rd"));
  EXPECT_TRUE(startsWith(message(), "Object 정보를 읽을 수 없습니다.")) << message();
}

// A save that cannot be written whole leaves the old layout as it was.
TEST_F(ReportLayoutFiles, FailedSaveKeepsTheOldLayout) {
  Entry cover = reporttest::band({sampleLabel()});
  const std::string old = reporttest::layoutFile(Header(), {&cover});
  folder.write("keep.rd", old);
  cReportHeader layout;
  ASSERT_TRUE(loadFile(layout, "keep.rd"));
  layout.band(0)->child(0)->caption = "바뀐 캡션";
  // Makes the coming save fail as on a full disk. The fault has to be taken back with 0 before the
  // second save, which is expected to succeed.
  qoplat::armWriteFault(1, qoplat::WriteFault::DiskFull);
  EXPECT_FALSE(saveFile(layout, "keep.rd"));
  qoplat::armWriteFault(0, qoplat::WriteFault::DiskFull);
  EXPECT_FALSE(message().empty());
  // The whole old file must still be there, not just a readable one. The change stays in the
  // layout in memory, so the second save can write it without setting the caption again.
  EXPECT_EQ(folder.read("keep.rd"), old);
  qoErrorClear();
  ASSERT_TRUE(saveFile(layout, "keep.rd")) << message();
  cReportHeader back;
  ASSERT_TRUE(loadFile(back, "keep.rd"));
  EXPECT_EQ(str(back.band(0)->child(0)->caption), "바뀐 캡션");
}

// Deleting or renaming a layout loads it first: one whose bands are damaged
// is kept where it is with the reason.
TEST_F(ReportLayoutFiles, LayoutWithDamagedBandsIsNeitherDeletedNorRenamed) {
  // The table documents are shared beyond this test, so the earlier ones are kept and put back at
  // the end. The checks between are EXPECTs, which do not leave the test early.
  cTableDocuments* before = setTableDocuments(&formTableDocuments());
  Entry cover = reporttest::band({sampleLabel()});
  const std::string good = reporttest::layoutFile(Header(), {&cover});
  // Takes off the 32 zero bytes behind the entry and 8 bytes of the entry itself. The header stays
  // whole, so the damage shows when the bands are read.
  const std::string cut = good.substr(0, good.size() - 40);
  folder.write("cut.rd", cut);
  EXPECT_FALSE(cReportFile(path("cut.rd").c_str()).kill());
  EXPECT_TRUE(startsWith(message(), "Object 정보를 읽을 수 없습니다.")) << message();
  qoErrorClear();
  EXPECT_FALSE(cReportFile(path("cut.rd").c_str()).rename(path("moved.rd").c_str()));
  EXPECT_EQ(folder.read("cut.rd"), cut);
  EXPECT_FALSE(folder.exists("moved.rd"));
  qoErrorClear();
  // The same layout uncut can be renamed and then deleted, which shows that the refusals above
  // came from the damage.
  folder.write("good.rd", good);
  EXPECT_TRUE(cReportFile(path("good.rd").c_str()).rename(path("moved.rd").c_str())) << message();
  EXPECT_TRUE(cReportFile(path("moved.rd").c_str()).kill()) << message();
  EXPECT_FALSE(folder.exists("moved.rd"));
  setTableDocuments(before);
}

}  // namespace

namespace {

// A layout written before stamps were kept reads as nobody's: stamping it
// writes it again as the present version with the stamp, its bands kept;
// clearing finds nothing to clear. A layout whose bands are damaged is
// neither stamped nor cleared.
TEST_F(ReportLayoutFiles, OldLayoutIsStampedByWritingItAgain) {
  cTableDocuments* before = setTableDocuments(&formTableDocuments());
  qoApp()->setProjectStamp("APP");
  Header old;
  old.version = 174;
  // Lies in the header's bytes but is not read at version 174, so this layout is not refused as
  // another project's.
  old.stamp = "OTHER";
  Entry cover = reporttest::band({sampleLabel()});
  const std::string file = reporttest::layoutFile(old, {&cover});
  folder.write("old.rd", file);
  EXPECT_TRUE(cReportFile(path("old.rd").c_str()).clearProjectStamp("APP")) << message();
  // Clearing succeeds without writing: the file is still the version 174 one, down to the unread
  // stamp.
  EXPECT_EQ(folder.read("old.rd"), file);
  ASSERT_TRUE(cReportFile(path("old.rd").c_str()).setProjectStamp("APP")) << message();
  const std::string stamped = folder.read("old.rd");
  EXPECT_EQ(qotest::u16At(stamped, 2), 178);
  EXPECT_EQ(std::string(stamped.c_str() + 260), "APP");
  cReportHeader layout;
  ASSERT_TRUE(loadFile(layout, "old.rd")) << message();
  EXPECT_EQ(str(layout.projectStamp), "APP");
  ASSERT_EQ(layout.band(0)->childCount(), 1);
  EXPECT_EQ(str(layout.band(0)->child(0)->caption), "캡션");
  EXPECT_TRUE(cReportFile(path("old.rd").c_str()).clearProjectStamp("APP")) << message();
  EXPECT_EQ(std::string(folder.read("old.rd").c_str() + 260), "");

  const std::string good = reporttest::layoutFile(Header(), {&cover});
  const std::string cut = good.substr(0, good.size() - 40);
  folder.write("cut.rd", cut);
  // Both operations must meet the same refusal. The error is cleared and the report file made anew
  // for each, so the second result owes nothing to the first.
  for (bool set : {true, false}) {
    qoErrorClear();
    cReportFile report(path("cut.rd").c_str());
    EXPECT_FALSE(set ? report.setProjectStamp("APP") : report.clearProjectStamp("APP"));
    EXPECT_TRUE(startsWith(message(), "Object 정보를 읽을 수 없습니다.")) << message();
    EXPECT_EQ(folder.read("cut.rd"), cut);
  }
  setTableDocuments(before);
}

}  // namespace

namespace {

// Records of older files are brought to the present kinds: kind 8 was a
// box before 176, and a line of width 0 is drawn 1 wide; the 160-byte
// record of files before 160 reads the same way.
TEST_F(ReportLayoutFiles, OldRecordsReadAsThePresentOnes) {
  // The first three members are stored, the last two expected. Kind 8 is tried on both sides of
  // its change, at 175 and 176, and a width of 0 becomes 1 for a line but stays 0 for a box.
  struct Row {
    int version;
    uint16_t kind;
    uint16_t width;
    uint16_t kindRead;
    uint16_t widthRead;
  } rows[] = {
      {150, 8, 0, ITEM_BOX, 0},        {175, 8, 3, ITEM_BOX, 3},        {176, 8, 0, 8, 0},
      {150, ITEM_LINE, 0, ITEM_LINE, 1}, {178, ITEM_LINE, 0, ITEM_LINE, 1}, {178, ITEM_LINE, 4, ITEM_LINE, 4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.version << " kind " << row.kind);
    Entry element;
    element.kind = row.kind;
    // Stored from the lower right to the upper left, so that end points and ordered box differ:
    // 40,30 to 10,5 against 10,5,40,30.
    element.rect[0] = 40;
    element.rect[1] = 30;
    element.rect[2] = 10;
    element.rect[3] = 5;
    element.layout[3] = row.width;
    Header h;
    h.version = row.version;
    Entry cover = reporttest::band({element});
    folder.write("k.rd", reporttest::layoutFile(h, {&cover}));
    cReportHeader layout;
    ASSERT_TRUE(loadFile(layout, "k.rd")) << message();
    ASSERT_EQ(layout.band(0)->childCount(), 1);
    const cUserItem& read = *layout.band(0)->child(0);
    EXPECT_EQ(read.kind, row.kindRead);
    EXPECT_EQ(read.lineWidth, row.widthRead);
    // Lines alone are checked here, since their four numbers are end points that must keep their
    // direction.
    if (row.kind == ITEM_LINE) {
      EXPECT_EQ(read.linePoints[0], 40);
      EXPECT_EQ(read.linePoints[3], 5);
      EXPECT_EQ(read.rect.left, 10) << "the box around the end points";
      EXPECT_EQ(read.rect.top, 5);
      EXPECT_EQ(read.rect.right, 40);
      EXPECT_EQ(read.rect.bottom, 30);
    }
  }
}

}  // namespace
