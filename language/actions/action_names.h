// The two name tables of the action types, and the names of the oldest
// macro buffers.
#pragma once

#include "language/actions/action.h"

// The English and Korean name of a type code; the names of type 0 for a
// code outside 1..66.
const char* actionEnglishName(int type);
const char* actionKoreanName(int type);
// The name an oldest-form macro step means by its stored name (the name
// itself when it is not one of the four old Korean names).
const char* oldestActionName(const char* name);
