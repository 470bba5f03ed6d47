// A running form's own definitions, read from the form in memory and
// written into it and into its document file together.
#include "forms/form_definitions.h"

#include "controls/frame.h"
#include "core/buffer.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "core/value_arrays.h"
#include "forms/form_file.h"
#include "forms/form_header.h"
#include "forms/form_view.h"
#include "language/actions/macro.h"
#include "language/actions/menu.h"
#include "storage/sorting/sort_definition.h"

namespace {

// The list of sources of a kind (procedures or conditions), null for any
// other kind.
template <class Form>
auto sourcesOf(Form& form, uint16_t kind) -> decltype(&form.procedures) {
  if (kind == FORMDIC_PROCEDURE) return &form.procedures;
  if (kind == FORMDIC_CONDITION) return &form.conditions;
  return nullptr;
}

bool isSourceKind(uint16_t kind) { return kind == FORMDIC_PROCEDURE || kind == FORMDIC_CONDITION; }

// A sort, macro or menu list of a form: op 0 reads the named definition
// (emptied first), 1 adds or replaces it, any other removes it; the change
// goes through write.
template <class List, class Definition, class Write>
int keptDefinition(const cFormHeader* form, List cFormHeader::*list, const char* name, Definition& definition,
                   int op, Write write) {
  if (op == 0) {
    definition.removeAll();
    return form ? (form->*list).item(name, definition) : 0;
  }
  if (op == 1) return write([&](cFormHeader& changed) { return (changed.*list).change(name, definition); });
  return write([&](cFormHeader& changed) { return (changed.*list).remove(name); });
}

}  // namespace

int cFormDefinitions::proc(uint16_t kind, const char* name, cString& out) const {
  out = "";
  if (!isSourceKind(kind)) return qoErrorSetMsg(kMsgFormProcKindNotSupported);
  const cFormHeader* form = view_.formHeader();
  return form ? sourcesOf(*form, kind)->code(name, out) : 0;
}

int cFormDefinitions::procCompiled(uint16_t kind, const char* name, cBuffer& out) const {
  out.free_mem();
  cFormHeader* form = view_.formHeader();
  if (kind != FORMDIC_COMPILED_1 && kind != FORMDIC_COMPILED_2)
    return qoErrorSetMsg(kMsgFormProcCompiledKindNotSupported);
  if (!form) return 0;
  return (kind == FORMDIC_COMPILED_1 ? form->buffers1 : form->buffers2).buffer(name, out);
}

int cFormDefinitions::procSet(uint16_t kind, const char* name, const char* text) {
  if (!isSourceKind(kind)) return qoErrorSetMsg(kMsgFormProcSetKindNotSupported);
  const char* body = text ? text : "";
  return write([&](cFormHeader& form) { return sourcesOf(form, kind)->change(name, body); });
}

int cFormDefinitions::procRemove(uint16_t kind, const char* name) {
  if (!isSourceKind(kind)) return qoErrorSetMsg(kMsgFormProcRemoveKindNotSupported);
  return write([&](cFormHeader& form) { return sourcesOf(form, kind)->remove(name); });
}

int cFormDefinitions::sortData(const char* name, cSort& sort, int op) {
  return keptDefinition(view_.formHeader(), &cFormHeader::sorts, name, sort, op,
                        [this](const Change& change) { return write(change); });
}

int cFormDefinitions::macroData(const char* name, cMacro& macro, int op) {
  return keptDefinition(view_.formHeader(), &cFormHeader::macros, name, macro, op,
                        [this](const Change& change) { return write(change); });
}

int cFormDefinitions::menuData(const char* name, cMenu& menu, int op) {
  bool wroteFile = false;
  int done = keptDefinition(view_.formHeader(), &cFormHeader::menus, name, menu, op, [&](const Change& change) {
    int written = write(change);
    cFrame* frame = view_.viewFrame();
    wroteFile = written && frame && !frame->IsNew();
    return written;
  });
  // A changed menu also asks for the form to be saved; a new document was
  // marked modified by the write already.
  if (wroteFile) view_.markModified();
  return done;
}

void cFormDefinitions::names(cArrayStr& out, uint16_t kind, int prefix) const {
  out.removeAll();
  if (const cFormHeader* form = view_.formHeader()) form->dicNameList(out, kind, prefix);
}

int cFormDefinitions::write(const Change& change) {
  cFormHeader* form = view_.formHeader();
  if (!form || !change(*form)) return 0;
  cFrame* frame = view_.viewFrame();
  if (!frame || frame->IsNew()) {
    view_.markModified();
    return 1;
  }
  // The document as it is on disk, not the form as shown: only the
  // definition changes in the file.
  cFormHeader stored;
  cFormFile file(frame->docfile());
  if (!file.loadWhole(stored) || !change(stored) || !file.save(stored)) return 0;
  view_.dataChanged = 1;
  view_.objects.warnDoubleOpen();
  return 1;
}
