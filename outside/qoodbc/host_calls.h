// The run time's flat functions the bridge works through (descriptions,
// texts to fill, the error state), found by name in the process.
#pragma once

#include <dlfcn.h>

#include <string>

namespace qoodbc {

// A function the run time exports. The run time is loaded before its
// bridge: its exports are in the process's global scope.
template <class Fn>
Fn hostFunction(const char* name) {
  return reinterpret_cast<Fn>(dlsym(RTLD_DEFAULT, name));
}

// Members of a connection description, by the run time's numbering.
enum ConnectMember : int {
  kDsn = 0,
  kUid = 1,
  kPwd = 2,
  kServer = 3,
  kDatabase = 4,
  kCatalog = 5,
  kSchema = 6,
  kTable = 7,
  kOptions = 8,
  kLoginTimeout = 9,
  kPacketSize = 10,
  kQueryTimeout = 11,
  kRowArraySize = 12,
};

// The option bits, as the run time numbers them.
enum OptionBit : int { kOptLoginTimeout = 1, kOptPacketSize = 2, kOptQueryTimeout = 4, kOptRowArraySize = 8 };

std::string connectText(const void* connect, ConnectMember member);
int connectNumber(const void* connect, ConnectMember member);
void setString(void* string, const std::string& text);
// Leaves the message in the run time's error state; returns 0.
int fail(const std::string& message);

// Field types and the record flag the bridge reads and writes, by the run
// time's numbering.
enum FieldType : int {
  kFieldShort = 1,
  kFieldInt = 2,
  kFieldDouble = 3,
  kFieldDate = 4,
  kFieldTime = 5,
  kFieldBool = 6,
  kFieldBigInt = 7,
  kFieldTimestamp = 8,
  kFieldText = 16,
  // Values kept in the table's blob store: long text, picture, OLE object.
  kFieldLongText = 32,
  kFieldPicture = 33,
  kFieldOle = 64,
};
constexpr unsigned char kRecordDeleted = 0x01;

// A field of a table's records as the run time lays them out.
struct TableField {
  std::string name;
  int type = 0;
  int offset = 0;
  int size = 0;
};
// The fields of an open table, in field order; the record size.
int tableFieldCount(const void* table);
TableField tableField(const void* table, int field);
int tableRecordSize(const void* table);
// Tells the table how many records it has; false with the message.
bool tableSetEntries(void* table, long count);

}  // namespace qoodbc
