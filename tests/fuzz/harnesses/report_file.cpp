// A report layout: read as the run time reads one of any version, its base
// table asked and renamed in place, and what was read written back as the
// present version and read once more.
#include <string>

#include "core/cstring.h"
#include "forms/report_header.h"
#include "forms/report_layout_file.h"
#include "tests/fuzz/harnesses/harnesses.h"
#include "tests/fuzz/support/fuzz_support.h"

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
  }
  cString base;
  file.basefile(base);
  file.renameBasefile(fuzz::pathOf("Other.YB").c_str());
  file.check();
  return 0;
}
