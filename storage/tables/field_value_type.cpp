// The type of a table field, from its definition.
// Exercised by tests/storage/tables/field_test.cpp.
#include "core/value_type.h"
#include "storage/tables/field.h"

cType::cType(cFld* field) : code_(0), index_(-1) {
  if (field) setForField(field->type, field->format);
}
