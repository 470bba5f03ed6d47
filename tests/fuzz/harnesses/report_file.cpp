// A report layout: read as the run time reads one of any version, its base
// table asked and renamed in place, what was read written back as the
// present version and read once more, and laid out into pages (over no
// records, then over a small real table) whose first pages are composed.
#include <string>

#include "core/cstring.h"
#include "forms/report_header.h"
#include "forms/report_layout_file.h"
#include "forms/report_pages.h"
#include "storage/tables/table.h"
#include "tests/fuzz/harnesses/harnesses.h"
#include "tests/fuzz/support/fuzz_support.h"
#include "tests/fuzz/support/model_table.h"

int fuzzReportFile(const uint8_t* data, size_t size) {
  fuzz::resetProcess();
  std::string path = fuzz::pathOf("R.RD");
  if (!fuzz::writeFile(path, fuzz::Part{data, size})) return 0;

  cReportLayoutFile file(path.c_str());
  cReportHeader layout;
  if (file.load(layout)) {
    cReportLayoutFile again(fuzz::pathOf("S.RD").c_str());
    if (again.save(layout)) {
      cReportHeader reread;
      again.load(reread);
    }
    cReportPages pages(fuzz::pathOf("P.RF").c_str(), nullptr);
    pages.layout(layout, nullptr, 1000);
    for (int page = 0; page < pages.totalPages() && page < 4; ++page) pages.composePage(layout, nullptr, page, 20, 20, 1000);
    // Over a real table the band sources become sort and group keys: the
    // group flag file, grouped pages and filled fields.
    std::string model = fuzz::writeModel();
    cTable table;
    if (table.open(model.c_str())) {
      pages.layout(layout, &table, 1000);
      for (int page = 0; page < pages.totalPages() && page < 4; ++page) pages.composePage(layout, &table, page, 20, 20, 1000);
    }
  }
  cString base;
  file.basefile(base);
  file.renameBasefile(fuzz::pathOf("Other.YB").c_str());
  file.check();
  return 0;
}
