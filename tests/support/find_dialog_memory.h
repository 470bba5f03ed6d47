// The find window keeps what it was last given for its next showing; a
// test starts it afresh, as after the program's start.
#pragma once

#include "app/find_dialog.h"

namespace qotest {

inline void forgetFindDialogMemory() {
  cFindDialogState& state = findDialogState();
  state.text = "";
  state.mode = FINDMODE_WHOLE;
  state.inField = 0;
  state.listHidden = 0;
  state.place.mlSetPos(0, 0, 0, 0);
}

}  // namespace qotest
