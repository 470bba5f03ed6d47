// The texts tests read back: a cString as std::string (empty for none), and
// the message in the error state.
#pragma once

#include <string>

#include "core/error_state.h"

inline std::string str(const cString& s) { return s.data() ? s.data() : ""; }

inline std::string message() { return str(qoErrorGetMsg()); }
