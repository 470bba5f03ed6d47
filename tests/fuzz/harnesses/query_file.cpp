// A query document: read into a step list (older field lists converted),
// every step's kind, comment and parameters looked at, the list saved and
// read back (which must give the same bytes when saved again), run over a
// small table beside it unless it holds statements (which may loop as a
// program's own code may), then stamped, unstamped and deleted as the
// document class does.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/little_endian.h"
#include "exchange/query_run.h"
#include "services/app_info.h"
#include "storage/records/paste_counters.h"
#include "storage/records/table_records.h"
#include "storage/tables/query_document.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"
#include "tests/fuzz/harnesses/harnesses.h"
#include "tests/fuzz/support/fuzz_support.h"

namespace {

std::vector<char> wholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// T.YB beside the document: N int, NAME text 8, AGE int; four records.
void makeTable() {
  cFldList list;
  const struct {
    const char* name;
    uint16_t type, width;
  } fields[] = {{"N", TYPE_INT, 0}, {"NAME", TYPE_STR, 8}, {"AGE", TYPE_INT, 0}};
  for (const auto& field : fields) {
    cFld* f = list.append();
    f->setName(field.name);
    f->type = field.type;
    f->width = field.width;
  }
  std::string path = fuzz::pathOf("T.YB");
  if (!cTableName(path.c_str()).createTableEx(list, CREATE_NO_INDEX, 0, nullptr, nullptr)) return;
  cTable table;
  if (!table.open(path.c_str())) return;
  std::vector<char> record(static_cast<size_t>(table.recSize()));
  for (int i = 0; i < 4; ++i) {
    table.records().recNewDef(record.data());
    qole::putI32(reinterpret_cast<unsigned char*>(record.data()) + table.getFld(0)->offset, 4 - i);
    std::memcpy(record.data() + table.getFld(1)->offset, i % 2 ? "kim" : "lee", 3);
    qole::putI32(reinterpret_cast<unsigned char*>(record.data()) + table.getFld(2)->offset, 20 + 10 * (i % 3));
    cPasteFromFile counters;
    table.records().recAppend(record.data(), 1, 0, &counters, nullptr);
  }
}

void runOverTable(const cQueryFile& document, const cQryList& steps) {
  for (int i = 0; i < steps.count(); ++i)
    if (steps.item(i)->act() == QRY_PROC) return;
  makeTable();
  char result[QO_MAX_PATH] = {};
  cTable* table = queryResultTable(document, result, document.path());
  if (!table) return;
  delete table;
  queryDeleteResult(result);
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
    runOverTable(document, steps);
  }
  document.setProjectStamp("FUZZ");
  document.clearProjectStamp("FUZZ");
  document.kill();
  return 0;
}
