// The run time's pocket calculator "계산기": a modeless tool window with an
// edit line for an arithmetic expression, 35 buttons it paints itself and a
// memory register shown above them. The main window keeps one and opens it
// with createCalcDialog; Enter or "=" evaluates the line.
#pragma once

#include "app/modeless.h"
#include "platform/wintypes.h"

inline constexpr int kCalcButtonCount = 35;

// The labels of the buttons, left to right and top to bottom (7 rows of 5).
extern const char* const kCalcButtonLabels[kCalcButtonCount];

// The calculator's place between openings.
cModeless& calculatorPlace();

// The window placed at (x, y) (0, 0: centred), not yet shown. Null with the
// reason in the error state.
HWND createCalcDialog(HWND owner, int x, int y);

// The rectangle of button `index` in the client area of a calculator of
// the given client size.
RECT calcButtonRect(int width, int height, int index);
// The memory register of an open calculator (0 for another window).
double calcMemory(HWND calculator);

extern "C" LRESULT CALLBACK CalculatorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
