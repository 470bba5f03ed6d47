// The built-in families: each installs its handlers into the CALL table
// when the language starts.
#pragma once

// Text measuring, searching, cutting and converting, and number texts.
void installStringBuiltins();

// Every family that is built, at the language's start.
void installBuiltinFamilies();
