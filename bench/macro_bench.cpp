// A macro of ten steps run over 100,000 records (a condition, a field set
// on the current record, a jump back) beside the same work written as one
// procedure run over the table. Both add 번호 to 값 on the even records,
// so that every run rewrites half of the records. Goal: the macro within
// 3x of the procedure.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/value_type.h"
#include "language/actions/macro.h"
#include "language/actions/table_macros.h"
#include "language/executor/run_context.h"
#include "language/executor/run_procedures.h"
#include "language/executor/stored_run_table.h"
#include "language/start/language_start.h"
#include "services/app_info.h"
#include "storage/dictionary/dictionary.h"
#include "storage/records/table_records.h"
#include "storage/tables/field.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"

namespace {

constexpr int kRecords = 100000;
constexpr int kWindow = 1000;

// The work folder with t.yb (번호 = 1, 2, ..., 값 = 0) and its dictionary.
struct Work {
  std::string folder;
  std::string path;

  Work() {
    char pattern[] = "/tmp/qo_macro_bench_XXXXXX";
    folder = mkdtemp(pattern);
    path = folder + "/t.yb";
    qoApp()->setTempDir((folder + "/").c_str());
    languageStart();
    cFldList list;
    for (const char* name : {"번호", "값"}) {
      cFld* f = list.append();
      f->setName(name);
      f->type = TYPE_INT;
    }
    int bad = -1;
    cTableName(path.c_str()).createTableEx(list, CREATE_NO_INDEX, 0, nullptr, &bad);
    cTable table;
    table.open(path.c_str());
    std::vector<char> block(static_cast<size_t>(table.recSize()) * kWindow, 0);
    const cFld* n = table.getFld(0);
    for (int first = 0; first < kRecords; first += kWindow) {
      for (int i = 0; i < kWindow; ++i) {
        int32_t value = first + i + 1;
        std::memcpy(table.recPtr(block.data(), i) + n->offset, &value, 4);
      }
      table.records().recWriteP(block.data(), first, kWindow);
    }
    table.setFileEntries(kRecords);
    dicSetCond(path.c_str(), "짝수", "번호 % 2 == 0");
    std::string last = "번호 == " + std::to_string(kRecords);
    dicSetCond(path.c_str(), "마지막", last.c_str());
    dicSetProc(path.c_str(), "더하기", "값 = 값 + 번호;");
  }
  ~Work() { std::filesystem::remove_all(folder); }
};

Work& work() {
  static Work w;
  return w;
}

cAction* step(const char* name, const char* param, const char* jump = "") {
  auto* a = new cAction(name, param);
  a->setJump(jump);
  return a;
}

void MacroOverRecords(benchmark::State& state) {
  cMacro macro;
  macro.append(step("progressOpen", "매크로"));
  macro.append(step("recGoTo", "-1"));
  macro.append(step("", "", "LOOP"));
  macro.append(step("Jump", "2;짝수", "SKIP"));
  macro.append(step("Proc", "더하기;1"));
  macro.append(step("", "", "SKIP"));
  macro.append(step("Jump", "1;마지막", "-1"));
  macro.append(step("recGoTo", "-3"));
  macro.append(step("Jump", "0", "LOOP"));
  macro.append(step("StopMacro", ""));
  // The table is made, and one run made, before the clock starts: both
  // lines are measured with the process warmed up (its memory in use
  // once), whichever runs first.
  const std::string& path = work().path;
  auto run = [&] {
    cTable table;
    table.open(path.c_str());
    return tableRunMacro(&table, &macro, nullptr, nullptr) != 0;
  };
  run();
  for (auto _ : state) {
    if (!run()) state.SkipWithError("macro failed");
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(MacroOverRecords)->Unit(benchmark::kMillisecond)->Iterations(3);

void ProcedureOverRecords(benchmark::State& state) {
  const std::string& path = work().path;
  auto run = [&] {
    cTable table;
    table.open(path.c_str());
    cStoredRunTable stored(table);
    cRunContext context;
    context.table = &stored;
    return procRunTextAll("if (번호 % 2 == 0) 값 = 값 + 번호;", &context, nullptr) != 0;
  };
  run();
  for (auto _ : state) {
    if (!run()) state.SkipWithError("procedure failed");
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(ProcedureOverRecords)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
