// Exercised by tests/platform/system_test.cpp.
#include "platform/system/modules.h"

#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/handles/handle_table.h"
#include "platform/system/last_error.h"
#include "platform/text/charcase.h"
#include "platform/text/cp949.h"

namespace {

// The record behind one module handle. The registry's owned list keeps it alive, while the handle
// table holds only the bare pointer.
struct Module {
  void* dl = nullptr;  // null for the program itself
  std::string path;    // host path, UTF-8
  // LoadLibraryA calls not yet matched by FreeLibrary. However high it goes, the record holds a
  // single dlopen reference, given back when the count reaches 0.
  int loads = 0;
};

// The mutex guards the other three fields. A module is entered in both table and owned, and has to
// leave both, table first.
struct ModuleRegistry {
  std::mutex mutex;
  qoplat::HandleTable<Module> table;
  std::vector<std::unique_ptr<Module>> owned;
  uint32_t programId = 0;
};

ModuleRegistry& registry() {
  // Built on first use, so it is ready even when a library's static initialisation asks for a
  // module before this file's own statics would have been set up.
  static ModuleRegistry r;
  return r;
}

bool equalsNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The casts keep bytes of 0x80 and above from turning negative where char is signed.
    if (qoplat::asciiLower(static_cast<unsigned char>(a[i])) != qoplat::asciiLower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

bool endsWithNoCase(const std::string& s, const char* suffix) {
  size_t n = std::strlen(suffix);
  return s.size() >= n && equalsNoCase(s.substr(s.size() - n), suffix);
}

std::string programPath() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return std::string();
  // readlink writes no terminating NUL, so the string is built from the returned length.
  return std::string(buf, static_cast<size_t>(n));
}

bool fileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// The file in folder named name, or failing that named alternative (when
// not empty), each first as written and then without regard to ASCII case;
// the folder is listed at most once for both.
std::string findInFolder(const std::string& folder, const std::string& name, const std::string& alternative = {}) {
  // The exact spelling costs no listing of the folder, and it wins over a file that differs only
  // in case.
  if (fileExists(folder + name)) return folder + name;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return std::string();
  std::string found, foundAlternative;
  while (dirent* entry = readdir(dir)) {
    if (equalsNoCase(entry->d_name, name)) {
      found = folder + entry->d_name;
      break;
    }
    // A hit on the alternative does not end the loop, because name has priority and may still come
    // later in the unsorted listing. For "QO.11.DLL" with alternative "QO.11", an entry "qo.11" is
    // noted here and used only if no form of "QO.11.DLL" turns up.
    if (!alternative.empty() && foundAlternative.empty() && equalsNoCase(entry->d_name, alternative))
      foundAlternative = folder + entry->d_name;
  }
  closedir(dir);
  if (!found.empty() || alternative.empty()) return found;
  if (fileExists(folder + alternative)) return folder + alternative;
  return foundAlternative;
}

// The caller must hold r.mutex. The program is registered the first time somebody asks for it; its
// null dl keeps it out of searches by path and makes FreeLibrary refuse it.
uint32_t programModuleId(ModuleRegistry& r) {
  if (!r.programId) {
    auto m = std::make_unique<Module>();
    m->path = programPath();
    m->loads = 1;
    r.programId = r.table.add(m.get());
    r.owned.push_back(std::move(m));
  }
  return r.programId;
}

}  // namespace

namespace qoplat {

std::string runtimeLibraryFolder() {
  // Where this library was loaded from does not change while it is loaded;
  // every library looked up by name asks for it.
  static const std::string folder = [] {
    Dl_info info{};
    // Looks up which loaded file contains this very function. realpath then follows symbolic
    // links, so the folder is that of the real file; the program's own folder is the fallback.
    if (dladdr(reinterpret_cast<void*>(&runtimeLibraryFolder), &info) && info.dli_fname) {
      std::string path(info.dli_fname);
      if (char* real = realpath(info.dli_fname, nullptr)) {
        path = real;
        free(real);
      }
      size_t slash = path.rfind('/');
      if (slash != std::string::npos) return path.substr(0, slash + 1);
    }
    std::string exe = programPath();
    size_t slash = exe.rfind('/');
    return slash == std::string::npos ? std::string("./") : exe.substr(0, slash + 1);
  }();
  return folder;
}

std::string resolveLibraryPath(const char* name) {
  if (!name || !*name) return std::string();
  std::string wanted = cp949ToUtf8(name);
  for (char& c : wanted) {
    if (c == '\\') c = '/';
  }
  std::string folder;
  size_t slash = wanted.rfind('/');
  // A name with a folder is searched only there: "plugins\A.DLL" gives folder "plugins/" and
  // wanted "A.DLL", with "A" as the stem. Such a relative folder counts from the current
  // directory.
  if (slash != std::string::npos) {
    folder = wanted.substr(0, slash + 1);
    wanted = wanted.substr(slash + 1);
  } else {
    folder = runtimeLibraryFolder();
  }
  // "NAME.DLL" stands for the file "name" as well, Linux libraries having
  // no such ending.
  std::string stem = endsWithNoCase(wanted, ".dll") ? wanted.substr(0, wanted.size() - 4) : std::string();
  return findInFolder(folder, wanted, stem);
}

bool libraryStamp(const std::string& path, LibraryStamp& stamp) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return false;
  stamp.device = static_cast<uint64_t>(st.st_dev);
  stamp.number = static_cast<uint64_t>(st.st_ino);
  stamp.size = static_cast<int64_t>(st.st_size);
  // Seconds and nanoseconds become one number: 5 s and 7 ns give 5000000007. This is the status
  // change time, which moves on even if a copy tool sets back the modification time.
  stamp.changedNs = static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  return true;
}

}  // namespace qoplat

extern "C" {

HMODULE LoadLibraryA(LPCSTR name) {
  std::string path = qoplat::resolveLibraryPath(name);
  if (path.empty()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  ModuleRegistry& r = registry();
  // Must be called with r.mutex held. A hit also raises the load count, so the caller can hand out
  // the id as it is.
  auto loaded = [&r, &path]() -> uint32_t {
    uint32_t existing = 0;
    r.table.forEach([&](uint32_t id, Module* m) {
      if (!existing && m->dl && m->path == path) existing = id;
    });
    if (existing) ++r.table.get(existing)->loads;
    return existing;
  };
  {
    std::lock_guard<std::mutex> lock(r.mutex);
    if (uint32_t existing = loaded()) return HMODULE(existing);
  }
  // Not under the lock: the library's start may load libraries itself (its
  // own module, to reach its resources) while it is being loaded.
  void* dl = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!dl) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(r.mutex);
  // Two threads can both miss the first check and both reach dlopen, so the search is repeated
  // under the lock. dlopen counts its own references: the second one makes two, and dlclose brings
  // it back to one.
  if (uint32_t existing = loaded()) {
    dlclose(dl);  // its start registered it meanwhile; keep one reference
    return HMODULE(existing);
  }
  auto m = std::make_unique<Module>();
  m->dl = dl;
  m->path = path;
  m->loads = 1;
  // The record is still owned by m here, so when the table gives no id it is destroyed on return
  // and nothing stays registered.
  uint32_t id = r.table.add(m.get());
  if (!id) {
    dlclose(dl);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  r.owned.push_back(std::move(m));
  return HMODULE(id);
}

BOOL FreeLibrary(HMODULE module) {
  ModuleRegistry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  Module* m = r.table.get(module.id);
  // The program's own module has no dl and cannot be unloaded, so its handle is refused like an
  // unknown one.
  if (!m || !m->dl) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (--m->loads > 0) return TRUE;
  dlclose(m->dl);
  // The id is withdrawn before the record is destroyed, so no lookup can reach a freed Module.
  r.table.remove(module.id);
  for (auto it = r.owned.begin(); it != r.owned.end(); ++it) {
    if (it->get() == m) {
      r.owned.erase(it);
      break;
    }
  }
  return TRUE;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
  ModuleRegistry& r = registry();
  void* dl;
  {
    std::lock_guard<std::mutex> lock(r.mutex);
    Module* m = r.table.get(module.id);
    if (!m || !name) {
      SetLastError(ERROR_INVALID_HANDLE);
      return nullptr;
    }
    // For the program, dlopen with a null name gives a handle that searches the program together
    // with the libraries loaded along with it, so a symbol found this way need not be the
    // program's own.
    dl = m->dl ? m->dl : dlopen(nullptr, RTLD_NOW);
  }
  void* sym = dlsym(dl, name);
  if (!sym) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(sym);
}

// Unlike LoadLibraryA this does not raise the load count. Passing the result to FreeLibrary would
// use up a load that belongs to another caller.
HMODULE GetModuleHandleA(LPCSTR name) {
  ModuleRegistry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  if (!name) return HMODULE(programModuleId(r));
  std::string path = qoplat::resolveLibraryPath(name);
  uint32_t found = 0;
  r.table.forEach([&](uint32_t id, Module* m) {
    if (!found && m->dl && !path.empty() && m->path == path) found = id;
  });
  if (!found) SetLastError(ERROR_MOD_NOT_FOUND);
  return HMODULE(found);
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  ModuleRegistry& r = registry();
  std::string path;
  {
    std::lock_guard<std::mutex> lock(r.mutex);
    uint32_t id = module ? module.id : programModuleId(r);
    Module* m = r.table.get(id);
    if (!m) {
      SetLastError(ERROR_INVALID_HANDLE);
      buffer[0] = 0;
      return 0;
    }
    // Copied while the lock is held, since another thread could free the module as soon as it is
    // released.
    path = qoplat::utf8ToCp949(m->path);
  }
  DWORD n = static_cast<DWORD>(path.size());
  // A length equal to size is already too long because of the NUL: 5 bytes into a buffer of 5 copy
  // 4 and set ERROR_INSUFFICIENT_BUFFER, with 4 as the result.
  if (n >= size) {
    n = size - 1;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
  }
  std::memcpy(buffer, path.data(), n);
  buffer[n] = 0;
  return n;
}
}
