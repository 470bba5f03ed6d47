// The start form's menu: each entry a caption and the action it runs.
// Another feature of the sample joins the menu as one more row.
#include <string>

#include "language/actions/menu.h"
#include "language/actions/stored_automation.h"
#include "storage/dictionary/dictionary.h"
#include "tools/sample_app/sample_application.h"

namespace {

struct SampleMenuEntry {
  const char* caption;
  const char* action;
  std::string params;
};

}  // namespace

int writeSampleMenu(const char* tablePath) {
  const SampleMenuEntry entries[] = {
      // The form, one person a sheet, through the print dialog.
      {"인쇄", "Print", ""},
      {"엑셀로 내보내기", "Proc", std::string(kSampleExportProc) + ";1"},
      // The report over the form; closing it comes back to the form.
      {kSampleReportMenuEntry, "modalOpen", kSampleReport},
  };
  cMenu menu;
  for (const SampleMenuEntry& e : entries) {
    auto* item = new cMenuItem;
    item->caption = e.caption;
    item->action = cAction(e.action, e.params.c_str());
    menu.append(item);
  }
  // The whole address book, in its order, into a workbook beside it.
  std::string exporting = std::string("exportExcel(\"") + kSampleExportFile + "\", \"번호, 이름, 전화, 주소, 생일\");";
  return dicSetProc(tablePath, kSampleExportProc, exporting.c_str()) && dicSetMenu(tablePath, kSampleMenu, &menu);
}
