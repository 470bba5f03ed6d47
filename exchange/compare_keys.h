// Keys of stored values that are equal exactly when the comparison of
// stored values finds the values equal without regard to case, so that
// grouping by a hash of the keys finds the runs of equal values a sort
// followed by one scan would find.
#pragma once

#include <string>
#include <vector>

class cFld;

// Appends the key of the field's value that starts at value: text up to
// its end and a closing zero, ASCII letters in lower case (not the second
// bytes of double-byte letters); reals with both zeros alike; other values
// by their bytes.
void appendCompareKey(std::string& key, const char* value, const cFld* f);

// Compares two runs of stored values laid back to back in the order and
// sizes of the fields (text without regard to case): <0, 0 or >0.
int compareValueRuns(const char* a, const char* b, const std::vector<const cFld*>& fields);
