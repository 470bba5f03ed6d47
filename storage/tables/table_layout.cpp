// Exercised by tests/storage/tables/field_test.cpp.
#include "storage/tables/table_layout.h"

#include "core/value_type.h"
#include "storage/tables/field.h"
#include "storage/tables/server_connect.h"
#include "storage/tables/table_format.h"

uint16_t tableCreateWidth(uint16_t type, uint16_t given) {
  switch (type) {
    case TYPE_INT:
    case TYPE_DATE:
    case TYPE_OLE: return 10;
    // The only type here whose asked width counts up to a limit: 12 stays 12, 25 becomes 19.
    case TYPE_DOUBLE: return given <= 19 ? given : 19;
    case TYPE_BIGINT: return 19;
    case TYPE_TIME: return 8;
    case TYPE_BOOL: return 6;
    case TYPE_TEXT:
    case TYPE_IMAGE: return 4;
    default: return given;
  }
}

uint16_t tableStorageSize(uint16_t type, uint16_t width) {
  if (type == TYPE_STR) return width;
  // Asked for every field value read or checked: the type table's row
  // without making a type (which copies its name).
  for (const TypeTableRow& row : typeTable)
    if (row.code == type) return row.size;
  // A type without a row takes no room, so the field after it gets the same offset.
  return 0;
}

long tableLayoutFields(cFldList& list) {
  long offset = TABLE_FIRST_FIELD_OFFSET;
  for (int i = 0; i < list.count(); ++i) {
    cFld* f = list.item(i);
    f->offset = static_cast<uint16_t>(offset);
    // The width must be fixed before the size, because a string field's size is its width. The
    // running offset is a long, so the returned total shows a record past 65535 even though the
    // stored offsets are cut to 16 bits.
    f->width = tableCreateWidth(f->type, f->width);
    f->size = tableStorageSize(f->type, f->width);
    offset += f->size;
  }
  return offset;
}

// Every key is written even when its value is empty, as in "SCHEMA=;", and the last pair ends with
// a semicolon too.
cString serverLinkText(const cConnect& link) {
  cString text;
  text << "DSN=" << link.dsn << ";" << "CATALOG=" << link.catalog << ";" << "SCHEMA=" << link.schema << ";"
       << "TABLE=" << link.table << ";" << "SERVER=" << link.server << ";" << "DATABASE=" << link.database << ";";
  return text;
}
