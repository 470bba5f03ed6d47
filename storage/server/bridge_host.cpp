// Exercised by tests/qoodbc/bridge_connection_test.cpp.
// Exercised by tests/qoodbc/sql_copies_test.cpp.
#include "storage/server/bridge_host.h"

#include "core/cstring.h"
#include "core/error_state.h"
#include "storage/tables/server_connect.h"
#include "storage/tables/table.h"

namespace {

// The order of the list is the numbering 0 to 7 that callers pass, so moving an entry silently
// redirects reads and writes. Any other number gives null: 5 picks catalog, 8 picks nothing.
cString cConnect::*connectTextMember(int member) {
  static cString cConnect::*const kTexts[] = {&cConnect::dsn,      &cConnect::uid,     &cConnect::pwd,
                                              &cConnect::server,   &cConnect::database, &cConnect::catalog,
                                              &cConnect::schema,   &cConnect::table};
  return member >= 0 && member < 8 ? kTexts[member] : nullptr;
}

// The range is tested before getFld is called, so callers need only one null test for a null table
// and a bad number alike. With three fields, 2 is the last that passes.
const cFld* tableFieldAt(const void* table, int field) {
  const cTable* t = static_cast<const cTable*>(table);
  return t && field >= 0 && field < t->fldCount() ? t->getFld(field) : nullptr;
}

}  // namespace

extern "C" {

const char* qoConnectText(const void* connect, int member) {
  cString cConnect::*text = connectTextMember(member);
  if (!connect || !text) return "";
  // No copy is made here: the caller gets the pointer data() returned, and a null one becomes "".
  const char* value = (static_cast<const cConnect*>(connect)->*text).data();
  return value ? value : "";
}

int qoConnectNumber(const void* connect, int member) {
  if (!connect) return 0;
  const cConnect& c = *static_cast<const cConnect*>(connect);
  // These numbers continue after the texts' 0 to 7, so a text's number falls to the default and
  // gives 0, the same as a member that holds 0.
  switch (member) {
    case 8: return c.options;
    case 9: return c.loginTimeout;
    case 10: return c.packetSize;
    case 11: return c.queryTimeout;
    case 12: return c.rowArraySize;
    default: return 0;
  }
}

void qoConnectSetText(void* connect, int member, const char* text) {
  cString cConnect::*target = connectTextMember(member);
  // A null description or an unknown number changes nothing, and the caller is not told.
  if (connect && target) (static_cast<cConnect*>(connect)->*target).set(text);
}

void qoStringSet(void* string, const char* text) {
  if (string) static_cast<cString*>(string)->set(text);
}

int qoBridgeError(const char* message) { return qoErrorSetMsg(message); }

int qoTableFieldCount(const void* table) { return table ? static_cast<const cTable*>(table)->fldCount() : 0; }

const char* qoTableFieldName(const void* table, int field) {
  const cFld* f = tableFieldAt(table, field);
  return f ? f->name.data() : nullptr;
}

int qoTableFieldLayout(const void* table, int field, int* type, int* offset, int* size) {
  const cFld* f = tableFieldAt(table, field);
  // On 0 the three outputs are left unwritten, so the caller must test the result before reading
  // them.
  if (!f) return 0;
  *type = f->type;
  *offset = f->offset;
  *size = f->size;
  return 1;
}

int qoTableRecordSize(const void* table) { return table ? static_cast<const cTable*>(table)->recSize() : 0; }

int qoTableSetEntries(void* table, long count) {
  return table ? static_cast<cTable*>(table)->setFileEntries(count) : 0;
}
}
