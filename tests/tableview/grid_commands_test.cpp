// Commands other windows send the grid: sorting by a list of fields, in
// the grid's order or in the file itself, and the table's backup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document_messages.h"
#include "storage/tables/table_format.h"
#include "storage/tables/table_header_words.h"
#include "tests/tableview/grid_alone_fixture.h"

namespace gridtest {
namespace {

using formtest::text;

class GridCommands : public GridAlone {
 protected:
  // The names in the order the table now reads them.
  std::vector<std::string> names() {
    std::vector<std::string> out;
    std::vector<char> buffer(static_cast<size_t>(table.recSize()));
    for (long n = 0; n < table.entries(); ++n) {
      table.recRead(buffer.data(), n);
      out.push_back(text(table.fldValueStrFormatted(buffer.data(), 0, 0)));
    }
    return out;
  }
  std::vector<std::string> storedNames() {
    std::vector<std::string> out;
    for (long n = 0; n < storedCount(); ++n) out.push_back(stored(n, 0));
    return out;
  }
};

TEST_F(GridCommands, ASortListOrdersTheGridOrTheFile) {
  ASSERT_NE(open({{"Kim", 31}, {"Lee", 42}, {"Park", 27}, {"Ahn", 42}}), nullptr) << message();
  const int32_t byAgeThenName[] = {1, 0};
  const int32_t descendingThenAscending[] = {-1, 1};
  DOCSORTLIST list;
  list.fields = byAgeThenName;
  list.orders = descendingThenAscending;
  list.count = 2;
  press(VK_DOWN);
  EXPECT_EQ(send(DOC_SORTFIELDS, 0, reinterpret_cast<LPARAM>(&list)), 1);
  EXPECT_EQ(names(), (std::vector<std::string>{"Ahn", "Lee", "Kim", "Park"}));
  EXPECT_EQ(current(), 0);  // the grid starts again at the top
  EXPECT_EQ(storedNames(), (std::vector<std::string>{"Kim", "Lee", "Park", "Ahn"}));

  // The file itself, ascending without orders, after the backup the table
  // asks for before a sort.
  ASSERT_TRUE(dbSetBackupFlag(&table, BACKUP_SORT));
  const int32_t byName[] = {0};
  DOCSORTLIST plain;
  plain.fields = byName;
  plain.count = 1;
  EXPECT_EQ(send(DOC_SORTFIELDS, 1, reinterpret_cast<LPARAM>(&plain)), 1);
  EXPECT_EQ(storedNames(), (std::vector<std::string>{"Ahn", "Kim", "Lee", "Park"}));
  EXPECT_TRUE(folder.exists("people.~YB"));
}

TEST_F(GridCommands, WithoutASortListTheMessageBacksTheTableUp) {
  ASSERT_NE(open(), nullptr) << message();
  EXPECT_FALSE(folder.exists("people.~YB"));
  EXPECT_EQ(send(DOC_BACKUP), 1);
  EXPECT_TRUE(folder.exists("people.~YB"));
  EXPECT_EQ(storedNames(), (std::vector<std::string>{"Kim", "Lee", "Park"}));
}

}  // namespace
}  // namespace gridtest
