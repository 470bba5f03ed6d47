// The order of stored field values, byte for byte as the table file holds
// them, that index keys, sorts and comparisons of values share.
// Exercised by tests/storage/indexes/index_find_test.cpp.
#pragma once

// The one total order of reals that indexes, sorts and comparisons share:
// a NaN below every other value (minus infinity included) and equal to any
// NaN, -0.0 equal to 0.0; negative, 0 or positive.
int fiCompareReals(double x, double y);
// One value of the type over `length` bytes: negative, 0 or positive.
// Text compares at most `length` bytes and stops at a NUL; withCase
// compares text bytes as they are. Short, timestamp and blob references
// compare as signed numbers; types without a value order compare as bytes.
int fiCompareValue(int type, const unsigned char* a, const unsigned char* b, int length, bool withCase);
