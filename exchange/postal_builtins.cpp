// zipSearch(text) answers the found record's number from 1 (0 when the user
// cancelled the choice, -1 on failure with the message left); the address
// built-ins take that number and answer empty text for 0 or below, without
// a post table, or for a number past its records.
#include <string>

#include "core/error_state.h"
#include "core/messages.h"
#include "exchange/postal_builtins.h"
#include "exchange/postal_search.h"
#include "language/builtins/builtin_args.h"
#include "language/builtins/builtin_families.h"
#include "services/app_info.h"
#include "services/wait_cursor.h"

namespace {

// Gives the answer for every failure. A null message keeps the error the search itself has set;
// the task is set in both cases.
int32_t zipSearchFailed(const char* message) {
  if (message) qoErrorSetMsg(message);
  qoErrorSetTask(kMsgZipSearchTask);
  return -1;
}

void zipSearchBuiltin(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  std::string text = a.text();
  int32_t answer;
  if (text.empty()) {
    answer = zipSearchFailed(kMsgZipNoAddressGiven);
  } else if (!qoApp()->postTable()) {
    answer = zipSearchFailed(kMsgZipNoPostTable);
  } else {
    // A cancelled choice succeeds and leaves -1 here, so adding 1 gives the 0 for a cancel, while
    // the first record, at position 0, answers 1.
    long position = -1;
    if (zipSearchRecord(&position, qoApp()->postTable(), text.c_str(), qoApp()->getAppTopWindow()))
      answer = static_cast<int32_t>(position + 1);
    else
      answer = zipSearchFailed(nullptr);
  }
  // The word is unsigned and carries the bits of the signed answer, so -1 goes out as 0xFFFFFFFF.
  r.word = static_cast<uint32_t>(answer);
}

using ZipGetter = int (*)(cTable*, cString&, long);

// Shared by all the address built-ins, which differ only in the getter. The number counts from 1
// as zipSearch answers it, and the getter wants a position from 0.
void zipPart(const BuiltinCall& call, ZipGetter getter) {
  BuiltinArgs a(call);
  cString& result = a.result();
  int32_t number = a.integer();
  // Emptied first, so that the early return for 0 or a negative number already has its answer.
  result = "";
  if (number <= 0) return;
  cWaitCursor wait;
  cTable* table = qoApp()->postTable();
  // A number past the table's records is caught by the getter, whose failure gives empty text here
  // and not an error value.
  if (!table || !getter(table, result, static_cast<long>(number) - 1)) result = "";
}

// A built-in entry takes a function without room for a getter, so each getter has a small function
// of its own.
void zipAddressBuiltin(const BuiltinCall& call, BuiltinResult&) { zipPart(call, zipGetAddress); }
void zipAddress1Builtin(const BuiltinCall& call, BuiltinResult&) { zipPart(call, zipGetAddress1); }
void zipAddress2Builtin(const BuiltinCall& call, BuiltinResult&) { zipPart(call, zipGetAddress2); }
void zipAddress3Builtin(const BuiltinCall& call, BuiltinResult&) { zipPart(call, zipGetAddress3); }
void zipCodeBuiltin(const BuiltinCall& call, BuiltinResult&) { zipPart(call, zipGetZipCode); }
void areaCodeBuiltin(const BuiltinCall& call, BuiltinResult&) { zipPart(call, zipGetAreaCode); }

// A new address part needs a getter, its function above and an entry here with a number not yet
// used in this list.
const BuiltinEntry kPostalEntries[] = {
    {{45, -1}, zipSearchBuiltin},   {{46, -1}, zipAddressBuiltin}, {{47, -1}, zipAddress1Builtin},
    {{48, -1}, zipAddress2Builtin}, {{49, -1}, zipAddress3Builtin}, {{50, -1}, zipCodeBuiltin},
    {{51, -1}, areaCodeBuiltin},
};

}  // namespace

void installPostalBuiltins() { installBuiltins(kPostalEntries); }
