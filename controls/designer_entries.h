// The entry points of the two outside designer modules, looked up by name
// each time they are needed. No module is registered in this system, so
// each call answers null (or 0) without a message.
#pragma once

#include "platform/wintypes.h"

class cOpen;
class cNewDesign;
class cTable;

HWND designStructure(HWND frame, int id, cTable* table);
HWND designQuery(HWND frame, int id, cOpen* request);
HWND designForm(HWND frame, int id, cOpen* request);
HWND designReport(HWND frame, int id, cOpen* request);
int wizardNewForm(HWND parent, cNewDesign* design);
int wizardNewReport(HWND parent, cNewDesign* design);
