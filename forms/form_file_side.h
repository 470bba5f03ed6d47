// The legacy side file of a form (its path with the extension "FDD"): a
// block store whose directory names the form's procedures, conditions,
// sorts, macros and menus. Forms of versions below 332 kept them there; the
// loader takes them over into the form, and the side file goes wherever
// its form goes until the form is deleted.
#pragma once

#include <cstdint>
#include <functional>

#include "core/cstring.h"
#include "core/data_block.h"

// Hands every entry of the side file of the form at formPath to take, by
// kind in the order procedures (1), conditions (2), sorts (3), macros (16)
// and menus (10), each kind in directory order; content holds the entry's
// bytes without a terminator. Nothing when there is no side file or it
// cannot be read; the side file is neither changed nor deleted.
void readFormSideFile(const char* formPath,
                      const std::function<void(uint16_t kind, const cString& name, const cData& content)>& take);
