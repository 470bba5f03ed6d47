// The environment record: values that only the application's top window
// knows (its status bar, settings file, zip-code file, the program's round
// value, the global variables, the sound device in use). Each query empties
// the one shared record, asks the top window to fill it (notification
// NOTI_QUERYENV with the record as its data) and answers one field; with
// no top window every field stays 0.
#pragma once

#include <cstdint>

#include "platform/wintypes.h"

class cVarList;

#pragma pack(push, 2)
struct QOENVIRONMENT {
  HWND statusWindow;     // the status bar, or null
  char iniFile[260];     // the settings file
  char zipFile[260];     // the zip-code table's file
  int16_t round;         // low 16 bits of the program's round value
  int32_t designable;    // documents can be switched to design
  int32_t showGrid;
  int32_t showScale;
  int32_t showBandBar;
  cVarList* globals;     // the program's global variables
  int32_t sound;         // 1 MIDI, 2 CD audio, 0 none
};
#pragma pack(pop)

// What the top window puts in the record when asked; texts are cut to
// their fields.
struct cEnvironmentValues {
  HWND statusWindow = nullptr;
  const char* iniFile = nullptr;
  const char* zipFile = nullptr;
  int32_t round = 0;
  cVarList* globals = nullptr;
  int32_t sound = 0;
};
void envRecordFill(void* record, const cEnvironmentValues& values);

// The shared record after a fresh query.
const QOENVIRONMENT& queryEnvironment();

extern "C" {
// Valid until the next query of any kind: callers copy it.
char* QueryIniFileName(void);
short QueryRound(void);
int QueryDesignable(void);
int QueryShowGrid(void);
int QueryShowScale(void);
int QueryShowBandBar(void);
cVarList* QueryGlobalVar(void);
int QuerySound(void);
}
