// A query document: read into a step list (older field lists converted),
// every step's kind, comment and parameters looked at, the list saved and
// read back (which must give the same bytes when saved again), then stamped,
// unstamped and deleted as the document class does.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "services/app_info.h"
#include "storage/files/query_document.h"
#include "tests/fuzz/harnesses/harnesses.h"
#include "tests/fuzz/support/fuzz_support.h"

namespace {

std::vector<char> wholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

int fuzzQueryFile(const uint8_t* data, size_t size) {
  fuzz::resetProcess();
  std::string path = fuzz::pathOf("Q.YQ");
  if (!fuzz::writeFile(path, fuzz::Part{data, size})) return 0;
  cQueryFile document(path.c_str());
  cQryList steps;
  if (document.load(steps)) {
    size_t seen = 0;
    for (int i = 0; i < steps.count(); ++i) {
      const cQry* step = steps.item(i);
      seen += std::strlen(step->actName()) + std::strlen(step->actNameAlwaysEng());
      for (int p = 0; p < kQueryParamCount; ++p) seen += queryCutList(step->param(p), ',').size();
    }
    std::string first = fuzz::pathOf("A.YQ"), second = fuzz::pathOf("B.YQ");
    cQryList again;
    if (cQueryFile(first.c_str()).save(steps) && cQueryFile(first.c_str()).load(again) &&
        cQueryFile(second.c_str()).save(again) && wholeFile(first) != wholeFile(second))
      std::abort();
    (void)seen;
  }
  document.setProjectStamp("FUZZ");
  document.clearProjectStamp("FUZZ");
  document.kill();
  return 0;
}
