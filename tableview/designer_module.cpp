// Exercised by tests/tableview/list_designer_entries_test.cpp.
#include "tableview/designer_module.h"

#include "core/files.h"
#include "services/app_info.h"

namespace {

// The named entry of the registered designer module, or null.
template <typename Proc>
Proc designerEntry(const char* name) {
  // Nothing checks Proc against the real entry, so each caller must spell out the exact signature
  // and WINAPI convention. The cast passes through void* because the looked-up pointer has an
  // unrelated function type.
  HINSTANCE module = qoApp()->instQOLD();
  if (!module) return nullptr;
  return reinterpret_cast<Proc>(reinterpret_cast<void*>(qoGetProcAddress(module, name)));
}

}  // namespace

// The void(*)() type is a placeholder; the pointer is compared with null and never called.
bool designerHas(const char* entry) { return designerEntry<void (*)()>(entry) != nullptr; }

int designerAddRecords(HWND grid, cTable* table) {
  auto proc = designerEntry<int(WINAPI*)(HWND, cTable*)>("DlgAddRecords");
  return proc ? proc(grid, table) : 0;
}

// `name` arrives as a plain pointer and its size is not passed on, so the caller must really
// supply 40 bytes.
int designerNewDicName(HWND owner, char name[40], cView* view, int kind) {
  auto proc = designerEntry<int(WINAPI*)(HWND, char*, void*, cView*, int*, int, int)>("DlgNewDicName");
  // A local passed by address; whatever the entry writes there is dropped.
  int one = 1;
  return proc ? proc(owner, name, nullptr, view, &one, kind, 0) : 0;
}

int designerMakeListGroup(cPrintSheet* sheet, cTable* table) {
  auto proc = designerEntry<int(WINAPI*)(cPrintSheet*, cTable*)>("MakeListGroup");
  return proc ? proc(sheet, table) : 0;
}

int designerListPrintSetup(cView* view) {
  auto proc = designerEntry<int(WINAPI*)(cView*)>("DlgListPrintSetup");
  return proc ? proc(view) : 0;
}

int designerSetText(HWND owner, const char* caption, char* text, int size) {
  auto proc = designerEntry<int(WINAPI*)(HWND, const char*, char*, int)>("DlgSetText");
  return proc ? proc(owner, caption, text, size) : 0;
}

// Without the entry *groupsChanged is not written, so the caller should set it beforehand.
int designerListPrintFlds(cView* view, int* groupsChanged) {
  auto proc = designerEntry<int(WINAPI*)(cView*, int*)>("DlgListPrintFlds");
  return proc ? proc(view, groupsChanged) : 0;
}
