/*
 * Builds a dial string, checks the number and hands the string to the desktop as a "tel:" address.
 * qoTelDial runs the whole path: a refused number or a launch error becomes one numeric code,
 * which telDialMessage turns into the text for the error state.
 */
#include "services/telephone.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/error_state.h"
#include "core/messages.h"
#include "platform/shell_open/shell_execute.h"
#include "platform/system/last_error.h"
#include "services/app_info.h"

namespace {

constexpr int32_t kBadAddress = -4, kQueueFull = -3, kNoDialler = -2;

// What a dial string may hold: digits, the pause and wait letters, the
// separators people write and the keypad's own signs.
bool dialable(const char* text) {
  if (!text || !*text) return false;
  for (const char* c = text; *c; ++c)
    if (!std::strchr("0123456789+-() ,.*#pPwW", *c)) return false;
  return true;
}

}  // namespace

cString telDialString(const char* number, int outsideLine) {
  cString text;
  if (outsideLine >= 0) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%d,", outsideLine);
    text = prefix;
  }
  text << (number ? number : "");
  return text;
}

cString telDialMessage(int32_t code, const char* dialString) {
  cString text;
  switch (code) {
    case kBadAddress: text << kMsgDialBadNumber << dialString; break;
    case kQueueFull: text = kMsgDialBusy; break;
    case kNoDialler: text = kMsgDialNoProgram; break;
    default: {
      char hex[16];
      std::snprintf(hex, sizeof hex, "%x", static_cast<uint32_t>(code));
      text << "Error x" << hex << kMsgDialFailedTail;
      break;
    }
  }
  return text;
}

extern "C" int qoTelDial(const char* number, const char*) {
  cString dial = telDialString(number, qoApp()->lineOut());
  int32_t code = 0;
  // The bare number is tested, not the dial string: with an outside line, an empty number would
  // still yield "9," and pass.
  if (!dialable(number)) {
    code = kBadAddress;
  } else {
    cString address("tel:");
    address << dial;
    SHELLEXECUTEINFOA request{};
    request.cbSize = sizeof request;
    request.lpFile = address;
    request.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExA(&request)) {
      // The error is read at once, before another system call can replace it. Three of its values
      // mean that nothing handles the address.
      DWORD error = GetLastError();
      code = error == ERROR_NO_ASSOCIATION || error == ERROR_FILE_NOT_FOUND || error == ERROR_INVALID_FUNCTION
                 ? kNoDialler
                 : static_cast<int32_t>(error);
    }
  }
  if (code == 0) return 1;
  return qoErrorSetMsg(telDialMessage(code, dial));
}
