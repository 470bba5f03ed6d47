// The sample's report: the address book on A4 pages, the people grouped
// by the first letter of their name (sorted by name inside a group), a
// count under every group and the whole book's count at the end. The
// counts are variable boxes whose band statements count the records of
// the band's range.
#include <cstring>
#include <string>

#include "core/event.h"
#include "core/value_type.h"
#include "forms/report_header.h"
#include "forms/report_layout_file.h"
#include "forms/user_item.h"
#include "services/app_info.h"
#include "tools/sample_app/sample_application.h"

namespace {

// The printable width of an A4 page inside 15 mm margins, in the screen
// pixels the layout is drawn in, and the columns of a person's row.
constexpr int kReportWidth = 680;
constexpr int kMargin = 150;
constexpr int kRowHeight = 22;
struct ReportColumn {
  const char* field;
  const char* caption;
  int left, right;
};
constexpr ReportColumn kReportColumns[] = {
    {"번호", "번호", 8, 56}, {"이름", "이름", 64, 150}, {"전화", "전화", 158, 282}, {"주소", "주소", 290, 672}};

// Every box names its face and size as a designer's report does: a box
// without a face takes the program's default font whole, its size and
// weight with it, and the title and captions would lose theirs.
constexpr char kReportFace[] = "굴림";
constexpr uint16_t kReportPoints = 9;

constexpr uint32_t kShade = 0xEEEEEE;
constexpr uint32_t kRuleColour = 0x808080;

cUserItem* placed(cUserItem& band, uint16_t kind, RECT r) {
  cUserItem* item = newObject();
  item->setType(kind);
  item->rect = r;
  item->initName(&band);
  std::strncpy(item->faceName, kReportFace, kItemFaceNameSize - 1);
  item->fontSize = kReportPoints;
  item->fontWeight = 400;
  item->setColorBFT(0, 0xFFFFFF, 0);
  item->textLayout = 4;  // vertically centred
  band.appendChild(item);
  return item;
}

cUserItem* label(cUserItem& band, const char* caption, RECT r, uint16_t weight = 0) {
  cUserItem* item = placed(band, ITEM_LABEL, r);
  item->caption = caption;
  if (weight) item->fontWeight = weight;
  item->addFlag(ITEMF_TRANSPARENT);
  return item;
}

cUserItem* field(cUserItem& band, const char* source, RECT r) {
  cUserItem* item = placed(band, ITEM_FIELD, r);
  item->source = source;
  item->addFlag(ITEMF_TRANSPARENT);
  return item;
}

// A number box counting the records of its band's range.
cUserItem* counter(cUserItem& band, const char* variable, RECT r) {
  cUserItem* item = placed(band, ITEM_VAR, r);
  item->source = variable;
  item->dataType = TYPE_INT;
  item->fontWeight = 700;
  item->textLayout = 1 | 4;  // right-aligned, vertically centred
  item->addFlag(ITEMF_TRANSPARENT);
  band.eventSetAction(EVENT_OPEN, "", (std::string(variable) + " = 0;").c_str());
  band.eventSetAction(EVENT_RECORDMOVED, "", (std::string(variable) + " = " + variable + " + 1;").c_str());
  return item;
}

void rule(cUserItem& band, int y, int width) {
  cUserItem* line = placed(band, ITEM_LINE, {0, y, kReportWidth, y + width});
  line->linePoints[0] = 0;
  line->linePoints[1] = y;
  line->linePoints[2] = kReportWidth;
  line->linePoints[3] = y;
  line->lineWidth = static_cast<uint16_t>(width);
  line->setColorBFT(kRuleColour, 0xFFFFFF, 0);
}

void setHeight(cUserItem& band, int height) { band.rect = {0, 0, kReportWidth, height}; }

// A footer under a rule: the caption, the count and its unit.
void countRow(cUserItem& band, int height, int ruleWidth, const char* caption, const char* variable) {
  setHeight(band, height);
  rule(band, 2, ruleWidth);
  const int top = height - 24, bottom = height - 6;
  label(band, caption, {440, top, 520, bottom}, 700);
  counter(band, variable, {520, top, 600, bottom});
  label(band, "명", {604, top, 640, bottom});
}

}  // namespace

int writeSampleReport(const char* folder) {
  cReportHeader layout;
  layout.tableName = sampleFilePath(folder, "ADDRESS.YB").c_str();
  layout.kind = REPORTKIND_BANDED;
  layout.lastBand = REPORTBAND_LAST_BANDED;
  for (int& margin : layout.margins) margin = kMargin;
  layout.orientation = 1;
  layout.paperSize = 9;  // A4
  layout.projectStamp = qoApp()->projectStamp();
  for (int b = 0; b <= REPORTBAND_LAST_BANDED; ++b) {
    cUserItem* band = newEmptyReportBand(b == REPORTBAND_DATA);
    if (!band) return 0;
    layout.setBand(b, band);
  }
  layout.setBandName();
  for (int s = 0; s < SUBBAND_COUNT; ++s) setHeight(*layout.subBand(s), 0);

  cUserItem& top = *layout.subBand(SUBBAND_REPORTHEADER);
  setHeight(top, 48);
  cUserItem* title = label(top, kSampleReportTitle, {0, 4, kReportWidth, 40}, 700);
  title->fontSize = 18;
  title->textLayout = 2 | 4;  // centred

  cUserItem& pageHeader = *layout.subBand(SUBBAND_PAGEHEADER);
  setHeight(pageHeader, 26);
  for (const ReportColumn& c : kReportColumns) label(pageHeader, c.caption, {c.left, 2, c.right, 22}, 700);
  rule(pageHeader, 23, 2);

  // One group a first letter; its people by name.
  cUserItem& groupHeader = *layout.subBand(SUBBAND_GROUPHEADER1);
  setHeight(groupHeader, 28);
  groupHeader.source = (std::string(kSampleInitialField) + ", 1").c_str();
  cUserItem* initial = placed(groupHeader, ITEM_FIELD, {0, 4, 120, 26});
  initial->source = kSampleInitialField;
  initial->fontWeight = 700;
  initial->fontSize = 12;
  initial->fillColor = kShade;
  initial->setBorder(BORDER_SINGLE);
  initial->borderColor = kRuleColour;

  cUserItem& detail = *layout.subBand(SUBBAND_DETAIL);
  setHeight(detail, kRowHeight);
  detail.source = "이름, 1";
  for (const ReportColumn& c : kReportColumns) field(detail, c.field, {c.left, 1, c.right, kRowHeight - 1});

  countRow(*layout.subBand(SUBBAND_GROUPFOOTER1), 30, 1, "소계", kSampleGroupCount);

  cUserItem& pageFooter = *layout.subBand(SUBBAND_PAGEFOOTER);
  setHeight(pageFooter, 24);
  rule(pageFooter, 2, 1);
  label(pageFooter, kSampleReportTitle, {0, 4, 200, 22});

  countRow(*layout.subBand(SUBBAND_REPORTFOOTER), 36, 2, "총계", kSampleTotalCount);

  return cReportLayoutFile(sampleFilePath(folder, kSampleReport).c_str()).save(layout);
}
