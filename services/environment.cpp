/*
 * Answers questions about the program's surroundings from one static record. queryEnvironment
 * clears it and passes its address in a notification to the top window; envRecordFill writes a set
 * of values into such a record. The extern "C" functions each run a full query and return one
 * field.
 */
#include "services/environment.h"

#include <cstring>

#include "core/notification.h"
#include "core/str_functions.h"

namespace {

QOENVIRONMENT& sharedRecord() {
  static QOENVIRONMENT record;
  return record;
}

}  // namespace

void envRecordFill(void* record, const cEnvironmentValues& values) {
  if (!record) return;
  QOENVIRONMENT& env = *static_cast<QOENVIRONMENT*>(record);
  env.statusWindow = values.statusWindow;
  strCopyToField(env.iniFile, values.iniFile ? values.iniFile : "");
  strCopyToField(env.zipFile, values.zipFile ? values.zipFile : "");
  // Only the low 16 bits are kept, read as signed: 0x12345 becomes 0x2345, and 0xFFFF becomes -1.
  env.round = static_cast<int16_t>(values.round & 0xFFFF);
  env.designable = 0;
  env.globals = values.globals;
  env.sound = values.sound;
}

const QOENVIRONMENT& queryEnvironment() {
  QOENVIRONMENT& env = sharedRecord();
  // Emptied before asking, so a field nobody fills reads as 0 and not as the last query's value.
  env = QOENVIRONMENT{};
  cNoti noti;
  noti.data = &env;
  noti.sendTop(NOTI_QUERYENV);
  return env;
}

extern "C" {

char* QueryIniFileName(void) {
  queryEnvironment();
  return sharedRecord().iniFile;
}
short QueryRound(void) { return queryEnvironment().round; }
int QueryDesignable(void) { return queryEnvironment().designable; }
int QueryShowGrid(void) { return queryEnvironment().showGrid; }
int QueryShowScale(void) { return queryEnvironment().showScale; }
int QueryShowBandBar(void) { return queryEnvironment().showBandBar; }
cVarList* QueryGlobalVar(void) { return queryEnvironment().globals; }
int QuerySound(void) { return queryEnvironment().sound; }
}
