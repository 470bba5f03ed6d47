// A real table for running actions and macros on: "t.yb" in a fresh
// folder, with the fields 번호 (int), 값 (int) and 이름 (text of 10 bytes),
// records whose 번호 counts 1, 2, ..., and procedures, conditions and
// macros written into its dictionary.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "language/actions/macro.h"
#include "platform/testkit/temp_folder.h"
#include "storage/tables/table.h"

class ActionTable : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Creates a table of the three fields at the file name (in the folder).
  std::string makeTable(const char* name);
  // Appends count records whose 번호 is first, first + 1, ...
  void appendRecords(cTable& into, int count, int first = 1);
  // The int field of a logical record.
  int32_t intAt(cTable& of, long logical, int field);
  int32_t number(long logical) { return intAt(*table, logical, 0); }
  int32_t value(long logical) { return intAt(*table, logical, 1); }
  // Writes a macro of steps into the dictionary under the name.
  void storeMacro(const char* name, const cMacro& macro);
  // Opens the table anew (its triggers loaded).
  void reopen();

  qoplat::testkit::TempFolder folder;
  std::string path;  // of t.yb
  std::unique_ptr<cTable> table;
};

// A step for building macros in tests.
cAction* step(const char* name, const char* param = "", const char* jump = "");
