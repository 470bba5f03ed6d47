// The contacts' print list format: the contact table printed as a list
// grouped by person, the kind and note of every contact, with the number of
// contacts of each person and of the whole table. Kept in the contact
// table's dictionary, where a grid of contacts offers it when it prints.
#include <string>

#include "core/value_type.h"
#include "storage/dictionary/dictionary.h"
#include "storage/dictionary/dictionary_kinds.h"
#include "tableview/print_list_format.h"
#include "tools/sample_app/sample_application.h"

namespace {

// Column flags of a print list.
constexpr uint16_t kColumnShown = 0x0001;
constexpr uint16_t kColumnGroup = 0x0004;
constexpr uint16_t kColumnRight = 0x0008;
constexpr uint16_t kColumnCentred = 0x0010;

// Frame, lines, page numbers, date, counts, centred subtitle; grouped, with
// a group's values on its first row.
constexpr int32_t kSampleListFlags = 0x2DF | 0x0800 | 0x1000;

LOGFONTA boldFont() {
  LOGFONTA font{};
  font.lfWeight = 700;
  return font;
}

}  // namespace

int writeSamplePrintList(const char* folder) {
  PrintListRecord format;
  format.title = kSamplePrintListTitle;
  format.subTitle = "사람별 연락";
  format.flags = kSampleListFlags;
  for (uint16_t& margin : format.margins) margin = 150;
  format.printer[0] = 1;  // portrait
  format.printer[1] = 9;  // A4
  // No face name: the parts take the program's font, bold where it shows.
  format.titleStyle.font = boldFont();
  format.fieldName.font = boldFont();
  format.fieldName.bkColor = 0xE0E0E0;
  format.total.font = boldFont();
  struct Column {
    const char* name;
    int16_t width;
    uint16_t flags;
  };
  const Column columns[] = {{"번호", 60, kColumnShown | kColumnGroup | kColumnRight},
                            {"일자", 100, kColumnShown | kColumnCentred},
                            {"종류", 90, kColumnShown},
                            {"내용", 240, kColumnShown}};
  for (const Column& c : columns) {
    PrintListColumn column;
    column.name = c.name;
    column.width = c.width;
    column.flags = c.flags;
    format.columns.push_back(column);
  }
  const std::string bytes = encodePrintList(format);
  const std::string table = sampleFilePath(folder, "CONTACT.YB");
  return dicxNewData(table.c_str(), kSamplePrintList, DIC_PRINT_LAYOUT, bytes.data(), static_cast<int32_t>(bytes.size()));
}
