// A form document and its legacy side file (the input's two parts): the
// form read as the run time reads one of any version, its base table
// asked, copied as a document, and what was read written back as the
// present version and read once more.
#include <string>
#include <vector>

#include "core/cstring.h"
#include "forms/form_file.h"
#include "forms/form_header.h"
#include "tests/fuzz/harnesses/harnesses.h"
#include "tests/fuzz/support/fuzz_support.h"

int fuzzFormFile(const uint8_t* data, size_t size) {
  fuzz::resetProcess();
  std::vector<fuzz::Part> parts = fuzz::splitParts(data, size, 2);
  std::string path = fuzz::pathOf("F.FD");
  if (!fuzz::writeFile(path, parts[0])) return 0;
  if (parts[1].size && !fuzz::writeFile(fuzz::pathOf("F.FDD"), parts[1])) return 0;

  cFormFile file(path.c_str());
  cString base;
  file.basefile(base);
  cFormHeader form;
  if (file.load(form, false) && !file.objectsDamaged()) {
    cFormFile again(fuzz::pathOf("G.FD").c_str());
    if (again.save(form)) {
      cFormHeader reread;
      again.load(reread, false);
    }
  }
  formCopyDocument(path.c_str(), fuzz::pathOf("H.FD").c_str(), nullptr);
  return 0;
}
