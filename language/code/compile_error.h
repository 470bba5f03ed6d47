// The one exit of every compile error: the message goes into the error
// state with the prefix "Compile Error: " and the compilation continues at
// its recovery point (the handler in the compiler's entry point), which
// takes the error position from the scanner.
#pragma once

#include "core/cstring.h"

// Thrown to the compiler's recovery point; carries nothing, the message is
// already in the error state. Never leaves the library.
struct CompileError {};

// Sets the message, prefixed, in the error state and throws CompileError.
[[noreturn]] void compileFail(const char* message);
[[noreturn]] void compileFail(const cString& message);
