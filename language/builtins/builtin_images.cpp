// The methods of the picture value: loading and saving picture files, the
// picture of an image field of the current record both ways, the boundary
// shown, the size and rescaling.
#include <cstdint>
#include <cstring>
#include <string>

#include "core/cstring.h"
#include "core/error_state.h"
#include "core/file.h"
#include "core/files.h"
#include "core/image.h"
#include "core/little_endian.h"
#include "core/messages.h"
#include "core/value_type.h"
#include "language/builtins/builtin_args.h"
#include "language/builtins/builtin_families.h"
#include "language/builtins/builtin_table_access.h"
#include "language/executor/executor.h"
#include "storage/records/record.h"
#include "storage/tables/blob_values.h"
#include "storage/tables/field_values.h"
#include "storage/tables/table.h"

namespace {

cImage& imageOf(BuiltinArgs& a) { return a.object<cImage>(TYPE_CIMAGE); }

// A relative name is taken from the folder of the run's table file.
void loadFile(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  cImage& image = imageOf(a);
  std::string name = a.text();
  cTable* table = runStoredTable(*call.executor);
  r.word = image.loadFile(name.c_str(), table ? table->dir() : nullptr) ? 1 : 0;
}

// A BMP file: the 14-byte file header, then the packed bitmap.
bool writeBitmapFile(const cImage& image, const char* name) {
  if (!image.isDecodable()) return false;
  const auto* dib = static_cast<const unsigned char*>(image.dib());
  uint32_t bitsAt = static_cast<uint32_t>(image.bits() - dib);
  uint32_t size = static_cast<uint32_t>(image.dataSize());
  unsigned char header[14] = {'B', 'M'};
  qole::putU32(header + 2, 14 + size);
  qole::putU32(header + 10, 14 + bitsAt);
  // Written beside the file and put in its place whole: a failed save
  // keeps the picture that was there, and a save that returns is on the
  // disk under its name.
  cString writing = name;
  writing << ".$$$";
  cFile file;
  if (!file.createOver(writing)) return false;
  bool written = file.write(header, sizeof header) && file.write(dib, size);
  file.close();
  return qoPutWrittenInPlace(written, writing, name) != 0;
}

void saveFile(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  cImage& image = imageOf(a);
  std::string name = a.text();
  a.skip();
  r.word = writeBitmapFile(image, name.c_str()) ? 1 : 0;
}

// The run's stored table and the number of its image field of that name;
// null (with the message) when there is no table or no such field, and
// for a field of another type, whose bytes are no blob offset.
cTable* fieldOfRun(cExecutor& executor, const std::string& name, int* field) {
  cTable* table = runStoredTable(executor);
  if (!table) {
    qoErrorSetMsg(kMsgNoTableHandle);
    return nullptr;
  }
  *field = table->fldNo(name.c_str());
  return *field >= 0 && table->fldType(*field) == TYPE_IMAGE ? table : nullptr;
}

void loadField(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  cImage& image = imageOf(a);
  std::string name = a.text();
  int field = -1;
  cTable* table = fieldOfRun(*call.executor, name, &field);
  if (!table) return;
  image = table->values().fldImage(call.executor->currentRecord(), field);
  r.word = 1;
}

// The picture becomes the field's new blob. The old one is freed only when
// the stored record does not hold it: the record is written later by the
// run, and a run that fails or stops first leaves the stored record with
// its old picture.
void saveField(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  cImage& image = imageOf(a);
  std::string name = a.text();
  cTable* table = runStoredTable(*call.executor);
  if (table && table->isReadOnly()) {
    qoErrorSetMsg(kMsgTableReadOnly);
    qoErrorSetFile(table->path());
    return;
  }
  int field = -1;
  if (!(table = fieldOfRun(*call.executor, name, &field))) return;
  char* record = call.executor->currentRecord();
  int32_t old = 0;
  table->values().fldValue(record, field, &old);
  int32_t fresh = 0;
  if (!image.isEmpty()) {
    fresh = table->blobs().blobNew(BLOB_IMAGE, image.dib(), image.dataSize());
    if (!fresh) return;
  }
  table->values().fldSetValueNoTrigger(record, field, &fresh);
  long logical = static_cast<long>(call.executor->position(POS_CUR)) - 1;
  if (old && old != fresh && !blobHeldByStoredRecord(table, logical, *table->getFld(field), old))
    table->blobs().blobDelete(old);
  call.executor->markCurrentRecordWritten();
  r.word = 1;
}

void select(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  cImage& image = imageOf(a);
  int32_t x = a.integer();
  int32_t y = a.integer();
  int32_t w = a.integer();
  int32_t h = a.integer();
  image.setBoundary(x, y, w, h);
}

// A size of the picture or of its boundary, in pixels.
template <int (*F)(const cImage&)>
void measure(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  r.word = static_cast<uint32_t>(F(imageOf(a)));
}
RECT boundaryOf(const cImage& image) {
  RECT box{};
  image.boundary(&box);
  return box;
}
int selectedHeight(const cImage& image) { return boundaryOf(image).bottom - boundaryOf(image).top; }
int selectedWidth(const cImage& image) { return boundaryOf(image).right - boundaryOf(image).left; }
int width(const cImage& image) { return image.width(); }
int height(const cImage& image) { return image.height(); }

void scale(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  cImage& image = imageOf(a);
  int32_t w = a.integer();
  int32_t h = a.integer();
  int32_t mode = a.integer();
  image.scale(w, h, mode);
}

}  // namespace

void installImageBuiltins() {
  const BuiltinEntry entries[] = {
      {{145, -1}, loadFile},       {{146, -1}, saveFile},      {{147, -1}, loadField}, {{148, -1}, saveField},
      {{149, -1}, select},         {{150, -1}, measure<selectedHeight>}, {{151, -1}, measure<selectedWidth>},
      {{152, -1}, measure<width>}, {{153, -1}, measure<height>},         {{154, -1}, scale},
  };
  installBuiltins(entries);
}
