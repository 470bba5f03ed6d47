// Exercised by tests/controls/view_creation_test.cpp.
#include "controls/designer_entries.h"

#include "core/files.h"
#include "services/app_info.h"

namespace {

// Calls designers and wizards in separately loaded modules, resolving the export by name on each
// call. Each public function takes a module handle from qoApp(), has entry look up the name as one
// of these pointer types, and calls the result only if it is not null. The types must match the
// exports in arguments and calling convention, since the casts check nothing.
typedef HWND(WINAPI* TableDesignProc)(HWND, int, cTable*);
typedef HWND(WINAPI* DocumentDesignProc)(HWND, int, cOpen*);
typedef int(WINAPI* WizardProc)(HWND, cNewDesign*);

// A null module gives null without a lookup, so callers have a single test for a missing module
// and a missing export.
template <typename Proc>
Proc entry(HINSTANCE module, const char* name) {
  return module ? reinterpret_cast<Proc>(reinterpret_cast<void*>(qoGetProcAddress(module, name))) : nullptr;
}

}  // namespace

HWND designStructure(HWND frame, int id, cTable* table) {
  auto proc = entry<TableDesignProc>(qoApp()->instQOLD(), "createStructureDesign");
  return proc ? proc(frame, id, table) : nullptr;
}

HWND designQuery(HWND frame, int id, cOpen* request) {
  auto proc = entry<DocumentDesignProc>(qoApp()->instQOLD(), "createQueryDesign");
  return proc ? proc(frame, id, request) : nullptr;
}

HWND designForm(HWND frame, int id, cOpen* request) {
  auto proc = entry<DocumentDesignProc>(qoApp()->instQOLDES(), "createFormDesign");
  return proc ? proc(frame, id, request) : nullptr;
}

HWND designReport(HWND frame, int id, cOpen* request) {
  auto proc = entry<DocumentDesignProc>(qoApp()->instQOLDES(), "createReportDesign");
  return proc ? proc(frame, id, request) : nullptr;
}

int wizardNewForm(HWND parent, cNewDesign* design) {
  auto proc = entry<WizardProc>(qoApp()->instQOLDES(), "Wizard_NewForm");
  return proc ? proc(parent, design) : 0;
}

int wizardNewReport(HWND parent, cNewDesign* design) {
  auto proc = entry<WizardProc>(qoApp()->instQOLD(), "Wizard_NewReport");
  return proc ? proc(parent, design) : 0;
}
