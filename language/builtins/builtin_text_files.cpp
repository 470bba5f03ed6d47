// The text-file functions (tfCreate, tfOpen, tfClose, tfWrite), whose
// refusals end the procedure with the file layer's message, and the
// methods of the open-file value cFileio, whose refusals give false, 0 or
// an empty text.
// Exercised by tests/language/builtins/builtin_files_test.cpp.
#include <cstdint>
#include <string>
#include <vector>

#include "core/error_state.h"
#include "core/file.h"
#include "core/file_name.h"
#include "core/files.h"
#include "core/made_files.h"
#include "core/messages.h"
#include "core/name_flush.h"
#include "core/value_type.h"
#include "language/builtins/builtin_args.h"
#include "language/builtins/builtin_families.h"
#include "language/executor/executor.h"
#include "language/executor/run_text_files.h"
#include "language/variables/open_file_value.h"
#include "platform/files/file_api.h"
#include "platform/handles/handle_table.h"

namespace {

// The most bytes one readString gives.
constexpr int64_t kMaxRead = 64 * 1024 * 1024;

struct TextFile {
  HFILE file;
  const cExecutor* run;
  // The file's name when tfCreate made it: once closed, it is a file made
  // for whoever gave the command.
  std::string made;
  // Made, or written by tfWrite: its bytes are flushed when it closes.
  bool written;
};

qoplat::HandleTable<TextFile>& textFiles() {
  static auto* table = new qoplat::HandleTable<TextFile>;
  return *table;
}

// The files in the table: the end of every run looks for its own, and
// most runs of a process open none.
size_t openTextFiles = 0;

// Ends the procedure with the file layer's message for the operation
// (also for a number that names no open file).
[[noreturn]] void refused(const BuiltinCall& call, const char* message) {
  qoErrorSetMsg(message);
  call.executor->raiseError();
}

void opened(const BuiltinCall& call, BuiltinResult& r, HFILE (*opener)(const char*), const char* message,
            bool making) {
  BuiltinArgs a(call);
  std::string name = a.text();
  HFILE file = opener(name.c_str());
  if (!file) refused(call, message);
  cString where;
  if (making) qoResolveAlias(name.c_str(), where);
  uint32_t handle = textFiles().add(new TextFile{file, call.executor, making ? where.data() : "", making});
  if (!handle) {
    qoCloseFile(file);
    refused(call, kMsgCannotOpenFile);
  }
  ++openTextFiles;
  r.word = handle;
}

void create(const BuiltinCall& call, BuiltinResult& r) {
  opened(call, r, qoCreateFileOver, kMsgCannotCreateFile, true);
}
void open(const BuiltinCall& call, BuiltinResult& r) { opened(call, r, qoOpenFile, kMsgCannotOpenFile, false); }

void close(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  uint32_t handle = static_cast<uint32_t>(a.integer());
  TextFile* text = textFiles().remove(handle);
  if (!text) refused(call, kMsgCannotCloseFile);
  --openTextFiles;
  // What the procedure wrote is on the disk, and the name of a file it
  // made, once the file is closed: the person may be told it was written.
  FileClosing closing = closeProcedureFile(text->file, text->written, text->made.c_str(), text->made.c_str());
  if (closing == FileClosing::Durable) qoMadeFileNote(text->made.c_str());
  delete text;
  if (closing == FileClosing::NotClosed) refused(call, kMsgCannotCloseFile);
  if (closing == FileClosing::NotDurable) refused(call, kMsgCannotWriteFile);
  r.word = 1;
}

void write(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  uint32_t handle = static_cast<uint32_t>(a.integer());
  std::string bytes = a.text();
  TextFile* text = textFiles().get(handle);
  if (!text) refused(call, kMsgCannotWriteFile);
  if (bytes.empty()) {
    r.word = 0;
    return;
  }
  text->written = true;
  if (!qoWrite(text->file, bytes.data(), static_cast<DWORD>(bytes.size()))) refused(call, kMsgCannotWriteFile);
  r.word = static_cast<uint32_t>(bytes.size());
}

// The cFileio methods: at most one file open in the object.
cOpenFileValue& fileOf(BuiltinArgs& a) { return a.object<cOpenFileValue>(TYPE_FILEIO); }

void openWith(const BuiltinCall& call, BuiltinResult& r, int (cFile::*opener)(const char*)) {
  BuiltinArgs a(call);
  cOpenFileValue& file = fileOf(a);
  std::string name = a.text();
  r.word = file.openWith(opener, name.c_str()) ? 1 : 0;
}
void fileOpen(const BuiltinCall& call, BuiltinResult& r) { openWith(call, r, &cFile::openNoShare); }
void fileOpenReadOnly(const BuiltinCall& call, BuiltinResult& r) { openWith(call, r, &cFile::openReadNoShare); }
void fileCreate(const BuiltinCall& call, BuiltinResult& r) { openWith(call, r, &cFile::create); }
void fileCreateOver(const BuiltinCall& call, BuiltinResult& r) { openWith(call, r, &cFile::createOver); }

void fileClose(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  fileOf(a).closeDurably();
}

// Up to count bytes from the position, ending at the first zero byte
// read; never more than the file has left.
void readString(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  cString& result = a.result();
  cFile& file = fileOf(a);
  int64_t count = a.big();
  result = "";
  if (count <= 0 || !file.handle()) return;
  int64_t left = file.length() - file.getPos();
  if (count > left) count = left;
  if (count <= 0) return;
  if (count > kMaxRead) call.executor->runtimeError(kMsgOutOfMemory);
  std::vector<char> bytes(static_cast<size_t>(count) + 1, 0);
  DWORD read = file.read(bytes.data(), static_cast<DWORD>(count));
  bytes[read] = 0;
  result = bytes.data();
}

void writeString(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  cOpenFileValue& file = fileOf(a);
  std::string bytes = a.text();
  if (!bytes.empty() && file.handle()) file.changed();
  r.word = !bytes.empty() && file.write(bytes.data(), static_cast<DWORD>(bytes.size())) ? 1 : 0;
}

// The file's length or position; 0 with no file open.
template <int64_t (cFile::*F)()>
void measure(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  cFile& file = fileOf(a);
  r.wide = static_cast<uint64_t>(file.handle() ? (file.*F)() : 0);
}
void setLength(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  cOpenFileValue& file = fileOf(a);
  int64_t length = a.big();
  if (!file.handle()) return;
  file.changed();
  file.setLength(length);
}
void setPosition(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  cFile& file = fileOf(a);
  int64_t offset = a.big();
  if (file.handle()) file.setPos(offset);
}

}  // namespace

void closeRunTextFiles(const cExecutor* run) {
  if (openTextFiles == 0) return;
  qoplat::HandleTable<TextFile>& table = textFiles();
  std::vector<uint32_t> mine;
  table.forEach([&](uint32_t handle, TextFile* text) {
    if (text->run == run) mine.push_back(handle);
  });
  for (uint32_t handle : mine) {
    TextFile* text = table.remove(handle);
    --openTextFiles;
    // Closed as tfClose closes it; the run that could be told is over.
    qoErrorStop();
    closeProcedureFile(text->file, text->written, text->made.c_str(), text->made.c_str());
    qoErrorStart();
    delete text;
  }
}

void installTextFileBuiltins() {
  const BuiltinEntry entries[] = {
      {{52, -1}, create},          {{53, -1}, open},           {{54, -1}, close},
      {{55, -1}, write},           {{411, -1}, fileOpen},      {{412, -1}, fileOpenReadOnly},
      {{413, -1}, fileCreate},     {{414, -1}, fileCreateOver}, {{415, -1}, fileClose},
      {{416, -1}, readString},     {{417, -1}, writeString},   {{418, -1}, measure<&cFile::length>},
      {{419, -1}, setLength},      {{420, -1}, measure<&cFile::getPos>},   {{421, -1}, setPosition},
  };
  installBuiltins(entries);
}
