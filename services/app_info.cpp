/*
 * Creates the process's single cAppInfo on the first call of qoApp() and does the work behind
 * those of its members that are more than plain getters and setters. A cancel travels as a flag:
 * setUserCancel raises it, and a long operation polls catchUserCancel, which lowers it again and
 * reports it once through the error state.
 */
#include "services/app_info.h"

#include "core/error_state.h"
#include "core/messages.h"
#include "core/str_functions.h"

cAppInfo::cAppInfo()
    : pumpCallback(nullptr),
      zipTable(nullptr),
      moduleQOLD(nullptr),
      moduleQOLDES(nullptr),
      moduleQOLODBC(nullptr),
      userId{},
      userPassword{},
      userCancelFlag(0),
      fontDefault(nullptr),
      fontProcedure(nullptr),
      uiFont9(nullptr),
      uiFont7(nullptr),
      uiFontBold9(nullptr),
      iconApplication(nullptr),
      dbmsFlag(0),
      outsideLine(0),
      precompiledFlag(0),
      alignModeValue(0) {}

cAppInfo::~cAppInfo() = default;

void cAppInfo::setDllInstance(int slot, HINSTANCE instance) {
  switch (slot) {
    case 0: moduleQOLD = instance; break;
    case 1: moduleQOLDES = instance; break;
    case 2: moduleQOLODBC = instance; break;
    default: break;
  }
}

void cAppInfo::setUIFonts(HFONT normal9, HFONT normal7, HFONT bold9) {
  uiFont9 = normal9;
  uiFont7 = normal7;
  uiFontBold9 = bold9;
}

void cAppInfo::setUser(const char* id, const char* password) {
  strCopyToField(userId, id);
  strCopyToField(userPassword, password);
}

int cAppInfo::catchUserCancel() {
  // The one application object is this one: its pump is called directly.
  if (pumpCallback) pumpCallback();
  // Tested only after the pump has run, so that a cancel raised by a message just dispatched is
  // caught in this same call.
  if (!userCancelFlag) return 0;
  userCancelFlag = 0;
  qoErrorSetMsg(kMsgRunCancelled);
  return 1;
}

// Scans from the newest entry back and removes one match: a handle added twice is still listed
// once afterwards.
void cAppInfo::connectRemove(void* handle) {
  for (int i = connections.count() - 1; i >= 0; --i) {
    if (connections.data(i) == handle) {
      connections.remove(i);
      return;
    }
  }
}

// Keeps an even number no higher than 12: 7 is stored as 6, and 15 as 12.
void cAppInfo::setAlignMode(int mode) {
  if (mode > 12) mode = 12;
  alignModeValue = mode - mode % 2;
}

cAppInfo* qoApp() {
  static cAppInfo app;
  return &app;
}

extern "C" {

void qoMsgProcess(void) {
  if (QoPumpCallback pump = qoApp()->pump()) pump();
}
}
