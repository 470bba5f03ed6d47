// The relations of tables without links: no parents and no children, and
// asked for a parent or a link index anyway they fail and say why.
#include <gtest/gtest.h>

#include <string>

#include "core/error_state.h"
#include "core/value_arrays.h"
#include "storage/tables/relations.h"
#include "tests/support/error_text.h"

namespace {

const char kNoParentInfo[] = "어미서류 정보가 없습니다.";

class NoRelations : public ::testing::Test {
 protected:
  void SetUp() override { qoErrorClear(); }
  void TearDown() override { qoErrorClear(); }
};

TEST_F(NoRelations, ATableHasNoParentsAndNoChildren) {
  cRelations rel;
  EXPECT_EQ(rel.parentCount(nullptr), 0);
  EXPECT_EQ(rel.childCount(nullptr), 0);
  cArrayInt parents;
  parents.append(3);
  rel.changedLinks(nullptr, "a", "b", parents);
  EXPECT_EQ(parents.count(), 0);
  int number = 0;
  EXPECT_EQ(rel.parentLinkKey(nullptr, 0, parents, number), -1);
  EXPECT_EQ(rel.load(nullptr, 0), 1);
  EXPECT_EQ(rel.keyIsFree(nullptr, "a"), 1);
  EXPECT_EQ(rel.rebuildLinkIndexes(nullptr), 1);
  EXPECT_FALSE(qoErrorPending());
}

TEST_F(NoRelations, AParentOrALinkIndexAskedForFails) {
  cRelations rel;
  long pno = 7;
  EXPECT_EQ(rel.getParentPno(nullptr, "a", 0, &pno), 0);
  EXPECT_EQ(message(), kNoParentInfo);
  qoErrorClear();
  EXPECT_EQ(rel.openLinkIndex(nullptr, 0), nullptr);
  EXPECT_EQ(message(), kNoParentInfo);
  qoErrorClear();
  EXPECT_EQ(rel.insertLink(nullptr, nullptr, "a", 0, 0), 0);
  EXPECT_EQ(message(), kNoParentInfo);
}

}  // namespace
