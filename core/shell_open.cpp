// Exercised by tests/core/registry_shell_test.cpp.
#include "core/shell_open.h"

#include "core/error_state.h"
#include "core/file_name.h"
#include "core/messages.h"
#include "core/registry.h"
#include "core/str_functions.h"
#include "platform/shell_open/shell_execute.h"
#include "platform/system/last_error.h"

namespace {

// A target and the verbs registered for it.
struct ShellTarget {
  cString target;
  int verbs = 0;
};

// A null value name reads the key's default value. A key that cannot be opened gives empty text,
// just as an empty value does.
cString classesDefault(const char* keyName) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, keyName, 0, KEY_READ, &key) != ERROR_SUCCESS) return cString();
  cString text = qoRegistryText(key, nullptr, MAX_PATH);
  RegCloseKey(key);
  return text;
}

ShellTarget targetOf(const char* name) {
  ShellTarget result;
  if (!name || !*name) return result;
  cString cls;
  if (strnCompareNoCase(name, "www.", 4) == 0 && strLen(name) >= 4) {
    result.target = cString("http://") + name;
    cls = "http";
  } else if (strSearch(name, "@", -1) >= 0) {
    result.target = cString("mailto:") + name;
    cls = "mailto";
  } else {
    result.target = name;
    if (qoIsAddressScheme(name)) {
      int colon = strSearch(name, ":", -1);
      char scheme[16] = {};
      // At most 15 characters go into the 16 zeroed bytes, so the scheme stays terminated. For
      // "https:" the colon is at 5.
      strCopyN(scheme, name, colon < 15 ? colon : 15);
      cls = scheme;
    } else {
      cString extension = cFileName(name).getExtension();
      if (extension.isBlank()) return result;
      // An extension's key names its class in the default value, and the verbs are registered
      // under that class.
      cls = classesDefault(extension);
    }
  }
  if (cls.isBlank()) return result;
  static const struct {
    const char* key;
    int verb;
  } kVerbs[] = {{"\\shell\\open\\command", QO_SHELL_OPEN},
                {"\\shell\\play\\command", QO_SHELL_PLAY},
                {"\\shell\\print\\command", QO_SHELL_PRINT}};
  for (const auto& v : kVerbs) {
    // A verb counts only when its command text is not empty.
    if (classesDefault(cls + v.key).hasContent()) result.verbs |= v.verb;
  }
  return result;
}

}  // namespace

extern "C" {

int qoShellGetFlag(const char* name) { return targetOf(name).verbs; }

int qoShellExec(const char* name, const char* parameters, int verb) {
  cString resolved;
  qoResolveAlias(name, resolved);
  ShellTarget target = targetOf(resolved);
  // Print and play fall back to open when not registered. Open itself is not checked, so a target
  // without verbs still reaches ShellExecuteExA.
  if ((verb == QO_SHELL_PRINT && !(target.verbs & QO_SHELL_PRINT)) ||
      (verb == QO_SHELL_PLAY && !(target.verbs & QO_SHELL_PLAY))) {
    verb = QO_SHELL_OPEN;
  }
  // The verb is compared whole, so flags combined as qoShellGetFlag returns them match no name and
  // are refused.
  const char* verbName = verb == QO_SHELL_OPEN ? "open" : verb == QO_SHELL_PLAY ? "play" : verb == QO_SHELL_PRINT ? "print" : nullptr;
  if (!verbName) {
    qoErrorSetMsg(kMsgCommandIsInvalidInQoShellExec);
    return 0;
  }
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_FLAG_DDEWAIT;
  info.lpVerb = verbName;
  info.lpFile = target.target;
  info.lpParameters = parameters && *parameters ? parameters : nullptr;
  info.nShow = SW_SHOWNORMAL;
  if (ShellExecuteExA(&info)) return 1;
  qoErrorSetSystem(kMsgFailureInShellExecute);
  return 0;
}

int download(int32_t, int32_t) { return 1; }
}
