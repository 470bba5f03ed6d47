// The post tables of the postal-code tests, made anew for each test in the
// fixture's folder and opened there.
#pragma once

#include <string>
#include <vector>

#include "export_tables.h"
#include "tests/support/post_table_file.h"

namespace exchange_test {

using qotest::PostRow;
using qotest::seoulAndBusan;

class PostTables : public ExportTables {
 protected:
  cTable* makePost(const std::string& name, const std::vector<PostRow>& rows, bool withAdd4 = true) {
    EXPECT_TRUE(qotest::writePostTable(path(name), rows, withAdd4)) << message();
    return open(name);
  }
};

}  // namespace exchange_test
