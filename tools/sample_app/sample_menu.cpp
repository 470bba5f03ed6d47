// The start form's menu: each entry a caption and the action it runs.
// Another feature of the sample joins the menu as one more row.
#include <string>

#include "language/actions/macro.h"
#include "language/actions/menu.h"
#include "language/actions/stored_automation.h"
#include "storage/dictionary/dictionary.h"
#include "storage/sorting/sort_definition.h"
#include "tools/sample_app/sample_application.h"

namespace {

struct SampleMenuEntry {
  const char* caption;
  const char* action;
  std::string params;
};

// The whole address book, in its order, as comma-separated text beside
// the launcher: a line of field names, then a line a person ending in CR
// LF. Texts stand between double quotes, a quote inside doubled, so that
// a comma in an address stays in its value; the birthday is written as
// "2024.03.05".
std::string textExport() {
  return std::string(R"(rec r; 정수 f; 정수 i; 문자 q; 문자 줄끝; 문자 이름값; 문자 전화값; 문자 주소값;
q = Char(34); 줄끝 = Char(13) + Char(10);
f = tfCreate("HOME:)") + kSampleTextExportFile + R"(");
tfWrite(f, "번호,이름,전화,주소,생일" + 줄끝);
i = 1;
while (i <= recCount()) {
  recRead(r, i);
  이름값 = r.이름.replace(q, q + q, 0);
  전화값 = r.전화.replace(q, q + q, 0);
  주소값 = r.주소.replace(q, q + q, 0);
  tfWrite(f, r.번호.toString() + "," + q + 이름값 + q + "," + q + 전화값 + q + "," + q + 주소값 + q + "," +
             r.생일.toString("YYMD0") + 줄끝);
  i = i + 1;
}
tfClose(f);)";
}

// A sort of the table by one field, ascending, kept under the name.
int sortBy(const char* tablePath, const char* name, const char* field) {
  cSort sort;
  sort.name = name;
  auto* item = new cSortItem;
  item->name = field;
  sort.append(item);
  return dicSetSort(tablePath, name, &sort);
}

}  // namespace

int writeSampleMenu(const char* tablePath) {
  const SampleMenuEntry entries[] = {
      // The form, one person a sheet, through the print dialog.
      {"인쇄", "Print", ""},
      {"엑셀로 내보내기", "Proc", std::string(kSampleExportProc) + ";1"},
      {"텍스트로 내보내기", "Proc", std::string(kSampleTextExportProc) + ";1"},
      // The report over the form; closing it comes back to the form.
      {kSampleReportMenuEntry, "modalOpen", kSampleReport},
      // The form's people in another order, narrowed to the companies, and
      // all of them again in the order they had.
      {kSampleByNameEntry, "Sort", std::string(kSampleByNameSort) + ";0"},
      {kSampleByNumberEntry, "Sort", std::string(kSampleByNumberSort) + ";0"},
      {kSampleCompaniesEntry, "SelectIf", std::string(kSampleCompaniesCondition) + ";0"},
      {kSampleEveryoneEntry, "Unselect", "1"},
      {kSampleSettingsEntry, "dlgConfig", ""},
      // The workbook the export wrote, read back into a table of its own
      // and shown in a grid over the form.
      {kSampleImportEntry, "Macro", kSampleImportMacro},
  };
  cMenu menu;
  for (const SampleMenuEntry& e : entries) {
    auto* item = new cMenuItem;
    item->caption = e.caption;
    item->action = cAction(e.action, e.params.c_str());
    menu.append(item);
  }
  // The whole address book, in its order, into a workbook beside it. A
  // workbook is only ever written new, so the one an earlier choice of the
  // entry wrote goes first; a failure is said to the person, who would
  // otherwise be left with the old book and no word.
  std::string workbook = std::string("\"") + kSampleExportFile + "\"";
  std::string exporting = "if (dbDeleteFile(" + workbook + ")) { if (!exportExcel(" + workbook +
                          ", \"번호, 이름, 전화, 주소, 생일\")) errShowMsg(); } else errShowMsg();";
  const std::string companies = std::string(kSampleSortField) + " == \"회사\"";
  // The table an earlier import made goes first: an import only makes a
  // new table. The converter tells the person what went wrong itself.
  const std::string imported = kSampleImportTable;
  const std::string importing = "if (dbDeleteFile(\"" + imported + ".YB\")) importExcel(\"" + imported + "\", " +
                                workbook + ", \"Sheet1\"); else errShowMsg();";
  // The query shows the table only when the import made it: a workbook
  // not exported yet is said once, by the import.
  const std::string madeTable = "dbIsFile(\"" + imported + ".YB\")";
  cMacro importAndShow;
  importAndShow.setName(kSampleImportMacro);
  importAndShow.append(new cAction("Proc", (std::string(kSampleImportProc) + ";1").c_str()));
  auto* unlessMade = new cAction("Jump", (std::string("2;") + kSampleImportMadeCondition).c_str());
  unlessMade->setJump(kSampleImportEndLabel);
  importAndShow.append(unlessMade);
  importAndShow.append(new cAction("modalOpen", kSampleImportedQuery));
  auto* end = new cAction("(None)", "");
  end->setJump(kSampleImportEndLabel);
  importAndShow.append(end);
  return dicSetProc(tablePath, kSampleExportProc, exporting.c_str()) &&
         dicSetProc(tablePath, kSampleImportProc, importing.c_str()) &&
         dicSetMacro(tablePath, kSampleImportMacro, &importAndShow) &&
         dicSetProc(tablePath, kSampleTextExportProc, textExport().c_str()) &&
         dicSetCond(tablePath, kSampleCompaniesCondition, companies.c_str()) &&
         dicSetCond(tablePath, kSampleImportMadeCondition, madeTable.c_str()) &&
         sortBy(tablePath, kSampleByNameSort, "이름") && sortBy(tablePath, kSampleByNumberSort, "번호") &&
         dicSetMenu(tablePath, kSampleMenu, &menu);
}
