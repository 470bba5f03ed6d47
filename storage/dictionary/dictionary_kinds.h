// The kinds and fixed names of the items a table dictionary holds.
// Exercised by tests/storage/dictionary/dictionary_test.cpp.
#pragma once

#include <cstdint>

enum : uint16_t {
  DIC_PROC = 1,
  DIC_COND = 2,
  DIC_SORT = 3,
  DIC_AFTER_SAVE = 5,
  DIC_DEFVALS = 6,
  DIC_BEFORE_SAVE = 7,
  DIC_AFTER_DELETE = 8,
  DIC_AFTER_UNDELETE = 9,
  DIC_MENU = 10,
  DIC_MACRO = 16,
  DIC_OLD_ITEM = 17,
  DIC_VIEW_LAYOUT = 18,
  DIC_PRINT_LAYOUT = 19,
  DIC_USERLIST = 32,
  DIC_FLD_AFTER_UPDATE = 48,
  DIC_FLD_COMMENT = 49,
  DIC_FLD_VALIDATION = 50,
  DIC_FLD_VALIDATION_MSG = 51,
  DIC_FLD_BEFORE_UPDATE = 52,
  DIC_FLD_LOOKUP_2 = 53,
  DIC_FLD_LOOKUP_3 = 54,
  DIC_FLD_LOOKUP_1 = 55,
  DIC_FLD_LOOKUP_5 = 56,
  DIC_FLD_LOOKUP_4 = 57,
  DIC_FLD_CLICK_PROC = 58,
  DIC_PARENT_LIST = 80,
  DIC_CHILD_LIST = 81,
  DIC_COMPILED = 96,
  // Not stored: asks cDicInfo::pick for every kind.
  DIC_ANY_KIND = 240,
};

#define DIC_NAME_AFTER_SAVE "RecordTrigger"
#define DIC_NAME_DEFVALS "DefVals"
#define DIC_NAME_BEFORE_SAVE "BeforeSaveRecord"
#define DIC_NAME_AFTER_DELETE "AfterDeleteRecord"
#define DIC_NAME_AFTER_UNDELETE "AfterUndeleteRecord"
#define DIC_NAME_USERLIST "UserList"
#define DIC_NAME_PARENT_LIST "ParentList"
#define DIC_NAME_CHILD_LIST "ChildList"
// The table's own statement run after any field is set (kind 48).
#define DIC_NAME_ANY_FIELD "*"
