// Forms older than version 260 kept the text of an event's procedure in
// the event itself; the loader moves such a text into the base table's
// dictionary as a named procedure and lets the event call it.
#pragma once

#include "core/cstring.h"

// Stores text as a procedure of the table's dictionary named prefix and
// the smallest number from 1 that no procedure there bears, and answers
// that name. A procedure of the same prefix that already holds exactly
// this text is used again, so loading the same old form twice stores its
// procedures once. Empty with the reason in the error state when it
// cannot be stored.
cString storeOldEventProcedure(const char* tablePath, const char* prefix, const char* text);
