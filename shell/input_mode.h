// The keyboard's input mode (Hangul or English) of the application's top
// window, read and switched through its input context.
#pragma once

extern "C" {
// 1 when the top window's input is in Hangul (native) mode, else 0.
int qoIsNativeCurrently(void);
// 1 sets Hangul mode, 2 English, anything else toggles; only the native bit
// of the conversion mode changes. Answers the mode before the call (1
// Hangul, 2 English).
int qoSetCurLanguage(int mode);
}
