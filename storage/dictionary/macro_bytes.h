// The stored form of a macro (dictionary kind 16): "MACRO", the version
// 130, the number of actions, then for every action its name, parameter,
// jump, second jump and description, each an int32 length and its bytes
// (an empty text is the length 0 alone). The language reads it back, older
// forms included; the upgrade of old dictionaries writes it without the
// language, so its one writer lives here.
#pragma once

#include <vector>

#include "core/buffer.h"
#include "core/cstring.h"

struct cMacroStepTexts {
  cString name, param, jump, jump2, description;
};

// The bytes of a macro of these steps; empty for no steps (or when no
// block can be had).
void macroBytes(const std::vector<cMacroStepTexts>& steps, cBuffer& out);
