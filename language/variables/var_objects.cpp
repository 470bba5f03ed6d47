// Exercised by tests/language/variables/variables_test.cpp.
#include "language/variables/var_objects.h"

#include "core/cstring.h"
#include "core/event.h"
#include "core/file.h"
#include "core/file_name.h"
#include "core/image.h"
#include "core/registry.h"
#include "core/value_arrays.h"
#include "core/value_type.h"
#include "language/variables/folder_dialog_state.h"
#include "language/variables/open_file_value.h"
#include "platform/handles/handle_table.h"
#include "services/dde.h"
#include "storage/server/server_object.h"

namespace {

// Gives each class a plain function pointer of one shared signature, so that unrelated classes fit
// in the single table kKinds. T must be constructible without arguments.
template <class T>
void* createObject() {
  return new T;
}

// The cast back to T is what runs the right destructor, so the pointer must come from createObject
// of the same T; kindOf pairs the two.
template <class T>
void destroyObject(void* object) {
  delete static_cast<T*>(object);
}

template <class T>
constexpr VarObjectKind kindOf(unsigned short type) {
  return VarObjectKind{type, createObject<T>, destroyObject<T>};
}

// The object classes of this build, by type.
constexpr VarObjectKind kKinds[] = {
    kindOf<cArrayStr>(TYPE_STRS),      kindOf<cArrayBigInt>(TYPE_INTS),    kindOf<cArrayDouble>(TYPE_DOUBLES),
    kindOf<cFileName>(TYPE_FILE),      kindOf<cRegistry>(TYPE_REGISTRY),   kindOf<cOpenFileValue>(TYPE_FILEIO),
    kindOf<cString>(TYPE_CSTRING),     kindOf<cDlgFolder>(TYPE_FOLDERDLG), kindOf<cObjectRef>(TYPE_OBJECT),
    kindOf<cObjectRef>(TYPE_EDIT),     kindOf<cObjectRef>(TYPE_BUTTON),    kindOf<cObjectRef>(TYPE_RADIO),
    kindOf<cObjectRef>(TYPE_CHECK),    kindOf<cObjectRef>(TYPE_COMBO),     kindOf<cObjectRef>(TYPE_LIST),
    kindOf<cObjectRef>(TYPE_IMAGEBOX), kindOf<cObjectRef>(TYPE_LABEL),     kindOf<cObjectRef>(TYPE_CALENDAR),
    kindOf<cObjectRef>(TYPE_CHART),    kindOf<cObjectRef>(TYPE_MEDIA),     kindOf<cObjectRef>(TYPE_SPLITTER),
    kindOf<cObjectRef>(TYPE_FORM),     kindOf<cImage>(TYPE_CIMAGE),        kindOf<cArrayImage>(TYPE_CIMAGES),
    kindOf<cEvent>(TYPE_EVENT),        kindOf<cDDE>(TYPE_DDE),            kindOf<cServer>(TYPE_ODBC),
};

struct LiveObject {
  const VarObjectKind* kind;
  void* object;
  unsigned short type;  // the kind's, read on every look-up
};

// Never destroyed: variables held by static lists may outlive any static
// table and still free their objects at exit. Made with the first object,
// which comes before any look-up that can find one.
qoplat::HandleTable<LiveObject>* gLiveObjects = nullptr;

qoplat::HandleTable<LiveObject>& liveObjects() {
  if (!gLiveObjects) gLiveObjects = new qoplat::HandleTable<LiveObject>;
  return *gLiveObjects;
}

}  // namespace

bool isObjectType(unsigned short type) {
  // This relies on the numeric order of the codes: a code added inside the range counts as an
  // object type even without a row in kKinds, and varObjectCreate then gives 0 for it.
  return (type >= TYPE_ODBC && type <= TYPE_FOLDERDLG && type != TYPE_WINDOW) || isFormObjectType(type);
}

bool isFormObjectType(unsigned short type) { return type >= TYPE_OBJECT && type <= TYPE_FORM; }

// The result points into a constant static table, so a LiveObject can keep it for its whole life.
const VarObjectKind* varObjectKind(unsigned short type) {
  for (const VarObjectKind& k : kKinds) {
    if (k.type == type) return &k;
  }
  return nullptr;
}

uint32_t varObjectCreate(unsigned short type) {
  const VarObjectKind* kind = varObjectKind(type);
  if (!kind) return 0;
  LiveObject* live = new LiveObject{kind, kind->create(), kind->type};
  uint32_t handle = liveObjects().add(live);
  // Without a handle nobody could reach the object again, so it and its record are freed here and
  // the caller gets 0.
  if (!handle) {
    kind->destroy(live->object);
    delete live;
  }
  return handle;
}

void varObjectDestroy(uint32_t handle) {
  // The handle is taken out of the table first, so it no longer resolves while the object's
  // destructor runs.
  LiveObject* live = liveObjects().remove(handle);
  if (!live) return;
  live->kind->destroy(live->object);
  delete live;
}

void* varObjectGet(uint32_t handle, unsigned short type) {
  LiveObject* live = gLiveObjects ? gLiveObjects->get(handle) : nullptr;
  // The type must match exactly, not just the class: a TYPE_EDIT handle asked for as TYPE_BUTTON
  // gives null although both hold a cObjectRef.
  return live && live->type == type ? live->object : nullptr;
}
