// Field values of the run time's records as the text the server takes and
// gives: numbers in decimal, dates "YYYY-MM-DD", times "hh:mm:ss",
// timestamps "YYYY-MM-DD hh:mm:ss", fixed-width text as its bytes. An
// empty value is the server's NULL.
#pragma once

#include <optional>
#include <string>

#include "outside/qoodbc/host_calls.h"

namespace qoodbc {

// Whether the bridge carries values of the field's type.
bool carriedType(int type);
std::optional<std::string> fieldText(const TableField& field, const char* record);
// Stores the server's value (NULL: the type's empty value) in the field.
void putFieldText(const TableField& field, char* record, const std::optional<std::string>& text);

}  // namespace qoodbc
