// Dialling a number: the desktop's handler of "tel:" addresses is handed
// the dial string (the application's outside line and a comma in front of
// the number), never through a shell; a number with characters no dialler
// takes is refused before anything starts.
#pragma once

#include <cstdint>

#include "core/cstring.h"

extern "C" {
// 1 when the request was handed over; 0 with the message in the error state.
int qoTelDial(const char* number, const char* calledParty);
}

// The dial string: "<line>," when the outside line is 0 or more, then the
// number unchanged.
cString telDialString(const char* number, int outsideLine);
// The message for a request that failed with the code: -4 a number that is
// no number, -3 another request under way, -2 no dialler, any other
// "Error x<hex>:...".
cString telDialMessage(int32_t code, const char* dialString);
