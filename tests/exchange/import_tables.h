// Imports into a folder of their own: the new table opened by the storage
// engine and its records read back by field name, the raw header and
// descriptors for byte checks, and the folder's files for what a failed
// import leaves behind.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/error_state.h"
#include "core/little_endian.h"
#include "core/value_type.h"
#include "exchange/import_converters.h"
#include "platform/files/write_faults.h"
#include "services/progress.h"
#include "storage/records/table_records.h"
#include "storage/tables/field.h"
#include "storage/tables/table.h"
#include "tests/storage/open_table_fixture.h"

namespace import_test {

// One record of an imported table, its fields read by name.
class ReadRecord {
 public:
  ReadRecord(cTable* t, std::vector<char> bytes) : table(t), data(std::move(bytes)) {}
  const cFld* field(const char* name) const {
    int n = table->fldNo(name);
    EXPECT_GE(n, 0) << name;
    return table->getFld(std::max(n, 0));
  }
  const unsigned char* at(const char* name) const {
    return reinterpret_cast<const unsigned char*>(data.data() + field(name)->offset);
  }
  std::string text(const char* name) const {
    const cFld* f = field(name);
    return std::string(data.data() + f->offset, strnlen(data.data() + f->offset, f->size));
  }
  int32_t i32(const char* name) const { return qole::getI32(at(name)); }
  int64_t i64(const char* name) const {
    int64_t v;
    std::memcpy(&v, at(name), 8);
    return v;
  }
  double real(const char* name) const {
    double v;
    std::memcpy(&v, at(name), 8);
    return v;
  }
  unsigned char flags() const { return static_cast<unsigned char>(data[0]); }

 private:
  cTable* table;
  std::vector<char> data;
};

class ImportFolder : public storage_test::OpenTable {
 protected:
  void TearDown() override {
    table.close();
    OpenTable::TearDown();
  }
  // A dBASE III file of the given fields (name, letter, length, decimals)
  // and records already laid out as text.
  static std::vector<unsigned char> dbaseFile(const std::vector<std::tuple<std::string, char, int, int>>& fields,
                                              const std::vector<std::string>& rows) {
    int recordLength = 1;
    for (const auto& f : fields) recordLength += std::get<2>(f);
    std::vector<unsigned char> b(32, 0);
    b[0] = 3;
    qole::putI32(&b[4], static_cast<int32_t>(rows.size()));
    qole::putU16(&b[8], static_cast<uint16_t>(32 + 32 * fields.size() + 1));
    qole::putU16(&b[10], static_cast<uint16_t>(recordLength));
    for (const auto& f : fields) {
      std::vector<unsigned char> d(32, 0);
      std::memcpy(d.data(), std::get<0>(f).data(), std::get<0>(f).size());
      d[11] = static_cast<unsigned char>(std::get<1>(f));
      d[16] = static_cast<unsigned char>(std::get<2>(f));
      d[17] = static_cast<unsigned char>(std::get<3>(f));
      b.insert(b.end(), d.begin(), d.end());
    }
    b.push_back(0x0D);
    for (const std::string& r : rows) b.insert(b.end(), r.begin(), r.end());
    b.push_back(0x1A);
    return b;
  }
  // Opens the imported table and reads its records in stored order.
  std::vector<ReadRecord> records(const std::string& name) {
    table.close();
    std::vector<ReadRecord> out;
    EXPECT_EQ(table.open(path(name).c_str()), 1) << message();
    for (long i = 0; i < table.entries(); ++i) {
      std::vector<char> r(static_cast<size_t>(table.recSize()), 0);
      EXPECT_EQ(table.records().recRead(r.data(), i), 1) << message();
      out.emplace_back(&table, std::move(r));
    }
    return out;
  }
  // The texts of the named fields of each record of the imported table.
  std::vector<std::vector<std::string>> fieldTexts(const std::string& name, const std::vector<std::string>& fields) {
    std::vector<std::vector<std::string>> out;
    for (const ReadRecord& record : records(name)) {
      out.emplace_back();
      for (const std::string& field : fields) out.back().push_back(record.text(field.c_str()));
    }
    return out;
  }
  // Descriptor words of field i of a table file: type, size, offset,
  // width, decimals, format, number.
  std::vector<int> descWords(const std::string& name, int i) const {
    std::vector<unsigned char> b = bytes(name);
    std::vector<int> out;
    for (int k = 0; k < 7; ++k) out.push_back(qole::getU16(b.data() + 64 + i * 96 + 64 + 2 * k));
    return out;
  }
  std::string descName(const std::string& name, int i) const {
    std::vector<unsigned char> b = bytes(name);
    return std::string(reinterpret_cast<const char*>(b.data() + 64 + i * 96));
  }
  // Every file of the folder.
  std::set<std::string> files() const {
    std::set<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder)) out.insert(e.path().filename().string());
    return out;
  }
  void writeText(const std::string& name, const std::string& text) const {
    std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
    out << text;
  }
  // The import run with the disk full from each of the given writes on,
  // then with the person stopping it once the bar passes stopAt: each time
  // it answers 0 and the folder holds what it held before, every file
  // unchanged; afterFailure checks what each failure left to be seen.
  // The bar is the imports' own.
  void expectFullDiskAndCancelLeaveNothing(const std::function<int()>& import, std::initializer_list<int> writes,
                                           int stopAt, const std::function<void()>& afterFailure = {}) {
    std::set<std::string> before = files();
    std::vector<std::vector<unsigned char>> contents;
    for (const std::string& f : before) contents.push_back(bytes(f));
    auto leftAsBefore = [&] {
      EXPECT_EQ(files(), before);
      size_t i = 0;
      for (const std::string& f : before) EXPECT_EQ(bytes(f), contents[i++]) << f;
      if (afterFailure) afterFailure();
    };
    for (int nth : writes) {
      SCOPED_TRACE("disk full from write " + std::to_string(nth));
      qoErrorClear();
      qoplat::armWriteFault(nth, qoplat::WriteFault::DiskFull);
      EXPECT_EQ(import(), 0);
      qoplat::armWriteFault(0, qoplat::WriteFault::DiskFull);
      leftAsBefore();
    }
    SCOPED_TRACE("stopped by the person");
    qoErrorClear();
    cProgressRecorder recorder;
    recorder.whenMoved = [stopAt](int position) {
      if (position > stopAt) progressAskCancel();
    };
    EXPECT_EQ(import(), 0);
    leftAsBefore();
    ASSERT_FALSE(recorder.titles.empty());
    EXPECT_EQ(recorder.titles[0], "다른 형식의 서류에서");
    ASSERT_FALSE(recorder.positions.empty());
    EXPECT_LT(*std::max_element(recorder.positions.begin(), recorder.positions.end()), 100);
    qoErrorClear();
  }
  // Runs a Python program (the system's own interpreter, with the Debian
  // modules) in the folder.
  void python(const std::string& program) const {
    writeText("make.py", program);
    std::string command = "cd '" + folder + "' && /usr/bin/python3 make.py 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << program;
    std::filesystem::remove(path("make.py"));
  }

  cTable table;
};

}  // namespace import_test
