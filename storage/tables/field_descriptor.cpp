// Exercised by tests/storage/tables/field_test.cpp.
#include "storage/tables/field_descriptor.h"

#include <cstring>

#include "core/little_endian.h"
#include "core/str_functions.h"
#include "storage/tables/field.h"
#include "storage/tables/table_format.h"

using namespace qole;

namespace {

// Eight 16-bit words, 16 bytes in all; decodeWords must read the same offsets. sourceField alone
// is signed, so a negative value survives the round trip.
void encodeWords(const cFld& f, unsigned char* p) {
  putU16(p, f.type);
  putU16(p + 2, f.size);
  putU16(p + 4, f.offset);
  putU16(p + 6, f.width);
  putU16(p + 8, f.decimals);
  putU16(p + 10, f.format);
  putI16(p + 12, f.sourceField);
  putU16(p + 14, f.flags);
}

void decodeWords(const unsigned char* p, cFld& f) {
  f.type = getU16(p);
  f.size = getU16(p + 2);
  f.offset = getU16(p + 4);
  f.width = getU16(p + 6);
  f.decimals = getU16(p + 8);
  f.format = getU16(p + 10);
  f.sourceField = getI16(p + 12);
  f.flags = getU16(p + 14);
}

}  // namespace

void fldDescEncode(const cFld& field, unsigned version, unsigned char* out) {
  bool wide = version >= TABLE_VERSION;
  int size = wide ? FLDDESC_SIZE : FLDDESC_OLD_SIZE;
  int limit = wide ? FLDDESC_NAME_MAX : FLDDESC_OLD_NAME_SIZE;
  // Zeroes the bytes past the name and past the words, which end at 80 of 96 or at 48 of 64.
  std::memset(out, 0, size);
  const char* name = field.name;
  int n = strCharBoundary(name, strLen(name), limit);
  if (n) std::memcpy(out, name, n);
  encodeWords(field, out + (wide ? 64 : 32));
}

void fldDescDecode(const unsigned char* in, unsigned version, cFld& field) {
  bool wide = version >= TABLE_VERSION;
  char name[FLDDESC_NAME_MAX + 1];
  int limit = wide ? FLDDESC_NAME_MAX : FLDDESC_OLD_NAME_SIZE;
  // The scan is bounded so that a name with no closing zero within the limit cannot overrun the
  // local buffer, which has room for 63 bytes and the zero added below.
  size_t n = strnlen(reinterpret_cast<const char*>(in), limit);
  std::memcpy(name, in, n);
  name[n] = 0;
  field.name = name;
  decodeWords(in + (wide ? 64 : 32), field);
}

// Descriptors follow the header without gaps: at 96 bytes each, number 2 starts 192 bytes after
// it.
long fldDescPos(int i, unsigned version) { return TABLE_HEADER_SIZE + static_cast<long>(i) * tableDescriptorSize(version); }
