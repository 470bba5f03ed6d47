// A post table with its blob store and dictionary (three parts of the
// input), made the application's post table as the settings name it: every
// record searched for a few texts, each match's line built, and each
// address part read at the positions around the table's ends. The choice
// among several matches is a dialog and is left out.
#include <cstdlib>
#include <string>

#include "core/cstring.h"
#include "core/error_state.h"
#include "core/linked_list.h"
#include "exchange/postal_search.h"
#include "services/app_info.h"
#include "storage/dictionary/dictionary.h"
#include "storage/tables/table.h"
#include "tests/fuzz/harnesses/harnesses.h"
#include "tests/fuzz/support/fuzz_support.h"

namespace {

constexpr long kMostPositions = 40;

void searchPost(cTable* post) {
  for (const char* text : {"1", "a", "서울", "구 ", ""}) {
    cLL* matches = nullptr;
    if (zipFindRecords(post, text, &matches)) {
      for (int i = 0; i < matches->count(); ++i) {
        const cZipMatch& match = *static_cast<const cZipMatch*>(matches->data(i));
        cString line = zipMatchLine(match);
        cString code;
        zipGetZipCode(post, code, match.position);
      }
      zipFreeMatches(matches);
    }
    qoErrorClear();
  }
}

void readParts(cTable* post) {
  using Getter = int (*)(cTable*, cString&, long);
  const Getter getters[] = {zipGetAddress, zipGetAddress1, zipGetAddress2,
                            zipGetAddress3, zipGetZipCode,  zipGetAreaCode};
  long count = post->entries();
  for (long position = -1; position <= count && position < kMostPositions; ++position)
    for (Getter getter : getters) {
      cString text;
      getter(post, text, position);
    }
  qoErrorClear();
}

}  // namespace

int fuzzPostalTable(const uint8_t* data, size_t size) {
  fuzz::resetProcess();
  std::vector<fuzz::Part> parts = fuzz::splitParts(data, size, 3);
  std::string path = fuzz::pathOf("zip.yb");
  if (!fuzz::writeFile(path, parts[0]) || !fuzz::writeFile(fuzz::pathOf("zip.ED"), parts[1]) ||
      !fuzz::writeFile(dicFileName(path.c_str()).data(), parts[2]))
    std::abort();
  if (qoApp()->setPostFile(path.c_str()) && qoApp()->postTable()) {
    searchPost(qoApp()->postTable());
    readParts(qoApp()->postTable());
  }
  qoApp()->setPostFile(nullptr);
  qoErrorClear();
  return 0;
}
