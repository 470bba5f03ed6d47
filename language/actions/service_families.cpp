// Exercised by tests/language/actions/action_sound_test.cpp.
#include "language/actions/service_families.h"

#include "core/error_state.h"
#include "core/messages.h"
#include "services/telephone.h"

namespace {

int soundNotBuilt(const char*) { return qoErrorSetMsg(kMsgMediaNotBuilt); }
void noSoundToStop() {}
int cdNotBuilt(int) { return qoErrorSetMsg(kMsgMediaNotBuilt); }
int noVideoSize(const char*, int* width, int* height) {
  *width = *height = 0;
  return qoErrorSetMsg(kMsgMediaNotBuilt);
}

int connectNotBuilt(const cString (&)[5]) { return qoErrorSetMsg(kMsgOdbcNotBuilt); }
int countNotBuilt(const char*, long*) { return qoErrorSetMsg(kMsgOdbcNotBuilt); }
int copyNotBuilt(const cServerCopy&) { return qoErrorSetMsg(kMsgOdbcNotBuilt); }
int infoNotBuilt(const char*, cString&) { return qoErrorSetMsg(kMsgOdbcNotBuilt); }
int optionNotBuilt(const char*, long) { return qoErrorSetMsg(kMsgOdbcNotBuilt); }
int conditionNotBuilt(const char*, const char*, cString&) { return qoErrorSetMsg(kMsgOdbcNotBuilt); }

// Returns the pointer itself by reference, so that registering can assign to it. As a local static
// it is set on first use, which lets a family register during program start whatever the order of
// initialisation.
const cSoundFunctions*& soundInPlace() {
  static const cSoundFunctions* functions = &soundFunctionsNotBuilt();
  return functions;
}

const cServerFunctions*& serverInPlace() {
  static const cServerFunctions* functions = &serverFunctionsNotBuilt();
  return functions;
}

}  // namespace

const cSoundFunctions& soundFunctionsNotBuilt() {
  // Dialling is built without the media family: the number goes to the
  // desktop's telephone handler.
  static const cSoundFunctions functions{soundNotBuilt, noSoundToStop, qoTelDial,
                                         cdNotBuilt,    noSoundToStop, noVideoSize};
  return functions;
}

const cServerFunctions& serverFunctionsNotBuilt() {
  static const cServerFunctions functions{connectNotBuilt, countNotBuilt,  copyNotBuilt,     copyNotBuilt,
                                          infoNotBuilt,    optionNotBuilt, conditionNotBuilt};
  return functions;
}

const cSoundFunctions& soundFunctions() { return *soundInPlace(); }

const cServerFunctions& serverFunctions() { return *serverInPlace(); }

const cSoundFunctions* registerSoundFunctions(const cSoundFunctions* functions) {
  const cSoundFunctions* before = soundInPlace();
  soundInPlace() = functions ? functions : &soundFunctionsNotBuilt();
  return before;
}

const cServerFunctions* registerServerFunctions(const cServerFunctions* functions) {
  const cServerFunctions* before = serverInPlace();
  serverInPlace() = functions ? functions : &serverFunctionsNotBuilt();
  return before;
}
