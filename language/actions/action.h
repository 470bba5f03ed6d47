// cAction: one predefined step of the automation (a macro step, the command
// of a user menu entry, the action of an event slot): a name that picks one
// of 67 action types, a parameter text whose syntax depends on the type,
// two jump targets a macro branches to, and the result fields a run fills.
#pragma once

#include <cstdint>

#include "core/cstring.h"
#include "core/memory.h"

// The action types, by code.
enum ActionType : uint16_t {
  ACT_NONE = 0,
  ACT_PROC = 1,
  ACT_MACRO = 2,
  ACT_REC_GOTO = 3,
  ACT_CLOSE = 4,
  ACT_FIND = 5,
  ACT_FIND_IF = 6,
  ACT_PRINT = 7,
  ACT_PRINT_REPORT = 8,
  ACT_SELECT_IF = 9,
  ACT_SELECT_GROUP = 10,
  ACT_UNSELECT = 11,
  ACT_SORT = 12,
  ACT_SHUFFLE = 13,
  ACT_QUERY = 14,
  ACT_REC_COPY = 15,
  ACT_REC_PASTE = 16,
  ACT_DEL_REC = 17,
  ACT_UNDEL_REC = 18,
  ACT_UNDO_RECORD = 19,
  ACT_REC_PACK = 20,
  ACT_EMPTY_TABLE = 21,
  ACT_GO_FORM_VIEW = 22,
  ACT_GO_REPORT_VIEW = 23,
  ACT_OPEN_FILE = 24,
  ACT_MODAL_OPEN = 25,
  ACT_MODAL_CLOSE = 26,
  ACT_PROC_EX = 27,
  ACT_MACRO_EX = 28,
  ACT_REC_COPY_EX = 29,
  ACT_DIALOG_BOX = 30,
  ACT_DLG_RETURN = 31,
  ACT_DLG_CONFIG = 32,
  ACT_DIAG_FILE = 33,
  ACT_FIND_DLG = 34,
  ACT_DLG_GET_PASSWORD = 35,
  ACT_DLG_MESSAGE_BOX = 36,
  ACT_JUMP = 37,
  ACT_STOP_MACRO = 38,
  ACT_EXIT_PROGRAM = 39,
  ACT_OBJ_SET_FOCUS = 40,
  ACT_OBJ_SHOW = 41,
  ACT_OBJ_HIDE = 42,
  ACT_OBJ_ENABLE = 43,
  ACT_OBJ_DISABLE = 44,
  ACT_OBJ_RESET = 45,
  ACT_OBJ_SET_TIMER = 46,
  ACT_OBJ_KILL_TIMER = 47,
  ACT_OBJ_SET_LIST = 48,
  ACT_SUBTABLE_CHANGE = 49,
  ACT_SUBTABLE_PROC = 50,
  ACT_SUBTABLE_MACRO = 51,
  ACT_MENU_SET_MAIN = 52,
  ACT_MENU_POPUP = 53,
  ACT_PROGRESS_OPEN = 54,
  ACT_PROGRESS_SET_POS = 55,
  ACT_PROGRESS_CLOSE = 56,
  ACT_SHELL_EXEC = 57,
  ACT_SOUND_PLAY = 58,
  ACT_DIAL = 59,
  ACT_SQL_SET_CONNECT = 60,
  ACT_SQL_COUNT = 61,
  ACT_SQL_EXECUTE = 62,
  ACT_SQL_INFO_STR = 63,
  ACT_SQL_SET_OPTION = 64,
  ACT_SQL_TABLE = 65,
  ACT_SQL_CHECK_CONDITION = 66,
  ACT_TYPE_COUNT = 67
};

// Bits of an action's result flags.
enum : uint32_t {
  ACTRESULT_RECORDS = 0x1,  // records or the record set changed
  ACTRESULT_ORDER = 0x2,    // the record order changed
  ACTRESULT_ROW = 0x4,      // resultRow holds a record position to go to
};

class cAction : public cBase {
 public:
  cAction();
  cAction(const cAction& other);
  cAction(const char* name, const char* param);
  cAction& operator=(const cAction& other);

  // Empties every text and zeroes flags, row and type.
  void clear();

  // The name as set (English or Korean, any case).
  const cString& name() const { return name_; }
  // The Korean name of the type (not the stored text).
  cString nameKor() const;
  uint16_t type() const { return type_; }
  // Stores the name and works the type out from it.
  void setName(const char* name);
  const cString& param() const { return param_; }
  void setParam(const char* param) { param_ = param; }

  const cString& jump() const { return jump_; }
  const cString& jump2() const { return jump2_; }
  const cString& description() const { return description_; }
  void setJump(const char* text) { jump_ = text; }
  // The decimal digits of n; 0 stores an empty text.
  void setJump(int n);
  void setJump2(const char* text) { jump2_ = text; }
  void setJump2(int n);
  void setDescription(const char* text) { description_ = text; }

  // True when resultJump names a step (digits, "-1" or empty) rather than
  // a label.
  bool isNumberJumpLine() const;
  // Migrates an old action name (and its parameter) to today's; 1.
  int renew();
  // The parameter in words, as lists of steps show it.
  cString paramStr() const;

  // Filled by a run; every runner clears them first.
  uint32_t resultFlags = 0;
  cString resultJump;
  int32_t resultRow = 0;

 private:
  cString name_;
  cString param_;
  cString jump_;
  cString jump2_;
  cString description_;
  uint16_t type_ = ACT_NONE;
};

// The type of an action name: English or Korean, compared ignoring case;
// 0 for an empty name or one that matches no type.
uint16_t actionTypeOfName(const char* name);

cAction* new_cAction();
cAction* new_cAction(const cAction& other);
cAction* new_cAction(const char* name, const char* param);
// Null is ignored.
void delete_cAction(cAction* action);

// The English and Korean names of a type code; "(None)" / "(없음)" for 0 or
// a code above 66.
cString _GetActionName(int type);
cString _GetActionNameKor(int type);
