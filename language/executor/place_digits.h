// Rounding a real at a decimal place, and the digit at a place, on the
// real's writing with ten decimals: places 1, 2, 3... are the units, tens,
// hundreds...; -1 to -9 the decimals. Digits past the tenth decimal never
// take part.
#pragma once

enum class PlaceRounding { kHalfAwayFromZero, kUp, kDown };

// The value rounded at the place (0 counts as -1, below -9 as -9); the
// null real stays null.
double roundAtPlace(double value, int place, PlaceRounding how);
// The digit 0..9 of the magnitude at the place (0 counts as 1, below -9 as
// -9); 0 left of the leading digit; the null integer for the null real.
int digitAtPlace(double value, int place);
