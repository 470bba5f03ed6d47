// Documents handled as files (delete, rename, size, time, existence; the
// names resolved as the run sees them) and the methods of the file-name
// value cFile. Nothing here stops the procedure: a failure gives false, 0
// or an empty text with the core's message left behind.
#include <cstdint>
#include <string>

#include "core/date_time.h"
#include "core/error_state.h"
#include "core/file_name.h"
#include "core/files.h"
#include "core/value_type.h"
#include "language/builtins/builtin_args.h"
#include "language/builtins/builtin_families.h"
#include "language/builtins/builtin_table_access.h"
#include "language/executor/executor.h"
#include "services/app_info.h"
#include "storage/files/positioned_io.h"
#include "storage/tables/any_file.h"

namespace {

cString resolved(const BuiltinCall& call, BuiltinArgs& a) {
  std::string name = a.text();
  return resolveRunFileName(*call.executor, name.c_str());
}

// A document that is not there counts as deleted.
void deleteDocument(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  cString name = resolved(call, a);
  if (!qoIsFile(name.data())) return truth(r, true);
  cAnyFile document(name.data());
  truth(r, document.kill() != 0);
}

void renameDocument(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  cString from = resolved(call, a);
  cString to = resolved(call, a);
  cAnyFile document(from.data());
  truth(r, document.rename(to.data()) != 0);
}

void documentSize(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  cFileName name(resolved(call, a).data());
  r.wide = static_cast<uint64_t>(qoIsFile(name) ? name.size() : 0);
}

// Creation 0, last access 1, last write 2; the file name's kinds number
// them 0, 1 and 2 alike.
void documentTime(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  cFileName name(resolved(call, a).data());
  int32_t which = a.integer();
  r.wide = static_cast<uint64_t>(static_cast<int64_t>(name.time(which)));
}

void isDocument(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  cString name = resolved(call, a);
  truth(r, qoIsFile(name.data()) != 0);
}

// The cFile methods: the object is the name as the program set it.
cFileName& nameOf(BuiltinArgs& a) { return a.object<cFileName>(TYPE_FILE); }

void set(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  cFileName& name = nameOf(a);
  name = a.text().c_str();
}
void setAsHome(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  nameOf(a) = qoApp()->appDir();
}

void textOf(const BuiltinCall& call, cString (*part)(const cFileName&)) {
  BuiltinArgs a(call);
  cString& result = a.result();
  result = part(nameOf(a));
}
void get(const BuiltinCall& call, BuiltinResult&) {
  textOf(call, [](const cFileName& n) { return cString(static_cast<const char*>(n)); });
}
void getFileName(const BuiltinCall& call, BuiltinResult&) {
  textOf(call, [](const cFileName& n) { return n.getNameExt(); });
}
void getFileNameOnly(const BuiltinCall& call, BuiltinResult&) {
  textOf(call, [](const cFileName& n) { return n.getNameOnly(); });
}
void getExtension(const BuiltinCall& call, BuiltinResult&) {
  textOf(call, [](const cFileName& n) { return n.getExtension(); });
}
void getDirectory(const BuiltinCall& call, BuiltinResult&) {
  textOf(call, [](const cFileName& n) { return n.getDir(); });
}

// The target must not exist: a copy never replaces a file.
void copyTo(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  cFileName& name = nameOf(a);
  std::string target = a.text();
  if (qoIsFile(target.c_str()) || qoIsDir(target.c_str())) return truth(r, false);
  truth(r, qoCopyFile(target.c_str(), name) != 0);
}
// A file deleted or renamed is so on the disk when the method gives true:
// its folder (and the one a moved file left) is flushed once.
void remove(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  cFileName& name = nameOf(a);
  bool there = qoio::fileExistsQuiet(name);
  truth(r, name.kill() != 0 && (!there || qoio::syncFolderOf(name)));
}
void exists(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  cFileName& name = nameOf(a);
  truth(r, qoIsFile(name) || qoIsDir(name));
}
void isDirectory(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  truth(r, qoIsDir(nameOf(a)) != 0);
}
void isFile(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  truth(r, qoIsFile(nameOf(a)) != 0);
}
void renameTo(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  cFileName& name = nameOf(a);
  std::string target = a.text();
  bool moved = name.rename(target.c_str()) != 0;
  if (moved && !qoio::renameDurable(name, target.c_str(), name)) {
    // Names that cannot be made durable are not kept.
    qoErrorStop();
    cFileName(target.c_str()).rename(name);
    qoErrorStart();
    moved = false;
  }
  truth(r, moved);
}
void fileSize(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  cFileName& name = nameOf(a);
  r.wide = static_cast<uint64_t>(qoIsFile(name) ? name.size() : 0);
}
void time(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  cFileName& name = nameOf(a);
  int32_t which = a.integer();
  r.wide = static_cast<uint64_t>(static_cast<int64_t>(name.time(which)));
}

bool endsWithSlash(const cString& path) {
  int n = path.length();
  return n > 0 && (path[n - 1] == '/' || path[n - 1] == '\\');
}

// A folder made inside the name itself when it is a folder, else inside
// its folder; its path with a trailing "/".
void makeSubFolder(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  cString& result = a.result();
  cFileName& name = nameOf(a);
  std::string sub = a.text();
  cString base = qoIsDir(name) ? cString(static_cast<const char*>(name)) : name.getDir();
  if (!endsWithSlash(base)) base += "/";
  cString folder = base + sub.c_str();
  result = "";
  if (!qoCreateDir(folder.data())) return;
  // The new folder's name is on the disk before its path is given: files
  // made in it later flush their names into it, not it into its parent. A
  // name that cannot reach the disk is not given, and the empty folder
  // goes, so that asking again can make it.
  if (!qoio::syncFolderOf(folder)) {
    cString made;
    if (qoResolveAlias(folder, made)) RemoveDirectoryA(made);
    return;
  }
  if (!endsWithSlash(folder)) folder += "/";
  result = folder;
}

}  // namespace

void installFileBuiltins() {
  const BuiltinEntry entries[] = {
      {{505, -1}, deleteDocument}, {{509, -1}, renameDocument}, {{506, -1}, documentSize},
      {{507, -1}, documentTime},   {{508, -1}, isDocument},     {{395, -1}, set},
      {{396, -1}, setAsHome},      {{397, -1}, get},            {{398, -1}, getFileName},
      {{399, -1}, getFileNameOnly}, {{400, -1}, getExtension},  {{401, -1}, getDirectory},
      {{402, -1}, copyTo},         {{403, -1}, remove},         {{404, -1}, exists},
      {{405, -1}, isDirectory},    {{406, -1}, isFile},         {{407, -1}, renameTo},
      {{408, -1}, fileSize},           {{409, -1}, time},           {{410, -1}, makeSubFolder},
  };
  installBuiltins(entries);
}
