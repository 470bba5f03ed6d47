/*
 * Converts a form's named lists to and from bytes. Two general functions handle the count, names
 * and lengths, and call back once per entry; the functions for each kind of list only translate
 * between an entry's content and its object. Reading returns false when the bytes themselves run
 * out or a count is negative, while an entry whose content is unusable is dropped and reading goes
 * on. Lists follow each other without tags, so they must be read in the order they were written,
 * and after a false the position is no longer the start of a list.
 */
#include "forms/form_file_lists.h"

#include <string>

#include "core/buffer.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "forms/form_file_bytes.h"
#include "language/actions/macro.h"
#include "language/actions/menu.h"
#include "language/code/procedures.h"
#include "language/code/stored_bytes.h"
#include "services/message_boxes.h"
#include "storage/sorting/sort_definition.h"

namespace {

// A list's own refusal (an empty name) leaves the entry out; its message
// does not outlive the load.
template <class Add>
void addQuietly(Add add) {
  // Stop and start must stay paired around the call, so that errors are reported again afterwards.
  qoErrorStop();
  add();
  qoErrorStart();
}

// Empty content or a failed allocation leaves the buffer as it was, so the callers pass a new one
// for each entry.
void toBuffer(const cData& content, cBuffer& buffer) {
  if (content.size() > 0 && buffer.alloc(content.size())) buffer.copy(content.dataptr(), content.size());
}

void fromBuffer(const cBuffer& buffer, cData& content) {
  content.copyIn(static_cast<const char*>(buffer), buffer.size());
}

}  // namespace

bool readFormListEntries(cFormBytes& in, const std::function<void(const cString&, const cData&)>& add) {
  int32_t count = 0;
  // A count of 0 is a valid empty list. A count larger than the entries present is noticed only
  // when the next entry cannot be read.
  if (!in.getI32(count) || count < 0) return false;
  for (int32_t i = 0; i < count; ++i) {
    cString name;
    cData content;
    if (!in.getText32(name) || !in.getBlock32(content)) return false;
    add(name, content);
  }
  return true;
}

void writeFormListEntries(cByteWriter& out, int count, const std::function<void(int, cString&, cData&)>& entry) {
  out.putI32(count);
  for (int i = count - 1; i >= 0; --i) {
    // New for each entry, so an entry that sets no content is written with length 0 and not with
    // its neighbour's bytes.
    cString name;
    cData content;
    entry(i, name, content);
    out.putText(name);
    out.putI32(content.size());
    out.putBytes(content.dataptr(), static_cast<size_t>(content.size()));
  }
}

bool readFormProcs(cFormBytes& in, cProcList& list) {
  return readFormListEntries(in, [&](const cString& name, const cData& content) {
    // The stored bytes have no terminator, so the string is built from pointer and length. Going
    // through c_str then ends the code at the first zero byte, if it holds one.
    cString code = std::string(content.dataptr() ? content.dataptr() : "", content.size()).c_str();
    addQuietly([&] { list.add(name, code); });
  });
}

// A sort is kept in its text form; a text that does not parse leaves the
// entry out, as the dictionary's own reader does.
bool readFormSorts(cFormBytes& in, cSortList& list) {
  return readFormListEntries(in, [&](const cString& name, const cData& content) {
    cSort sort;
    // This return leaves only the callback. The entry's bytes are already consumed, so the next
    // sort is read normally.
    if (!sort.fromBuffer(content.dataptr(), content.size())) return;
    addQuietly([&] { list.add(name, sort); });
  });
}

bool readFormMacros(cFormBytes& in, cMacroList& list) {
  return readFormListEntries(in, [&](const cString& name, const cData& content) {
    cBuffer buffer;
    toBuffer(content, buffer);
    cMacro macro;
    // A buffer damaged part way keeps the steps before the damage, as the
    // macro's own reader decides.
    macro.fromBuffer(buffer);
    addQuietly([&] { list.add(name, macro); });
  });
}

bool readFormMenus(cFormBytes& in, cMenuList& list, int* skipped) {
  return readFormListEntries(in, [&](const cString& name, const cData& content) {
    cBuffer buffer;
    toBuffer(content, buffer);
    cMenu menu;
    if (!menu.fromBuffer(buffer)) {
      cString text = kMsgFormMenuInvalidHead;
      text << name << kMsgFormMenuInvalidTail;
      MbOK(nullptr, text);
      // The function still returns true after a skipped menu, so this counter is the caller's only
      // sign of it. The loader uses it to avoid saving a converted form that has lost a menu.
      if (skipped) ++*skipped;
      return;
    }
    addQuietly([&] { list.add(name, menu); });
  });
}

bool readFormBuffers(cFormBytes& in, cBufferList& list) {
  return readFormListEntries(in, [&](const cString& name, const cData& content) {
    cBuffer buffer;
    toBuffer(content, buffer);
    addQuietly([&] { list.add(name, buffer); });
  });
}

void writeFormProcs(cByteWriter& out, const cProcList& list) {
  writeFormListEntries(out, list.count(), [&](int i, cString& name, cData& content) {
    const cProc* proc = list.item(i);
    name = proc->name;
    content.copyIn(proc->code.data(), proc->code.length());
  });
}

namespace {

// Macros and menus: each definition written through its own serialiser.
template <class List, class Definition>
void writeDefinitions(cByteWriter& out, const List& list) {
  // The name comes from the definition, so list.item must fill it first; sorts and buffers take
  // theirs from the list.
  writeFormListEntries(out, list.count(), [&](int i, cString& name, cData& content) {
    Definition definition;
    list.item(i, definition);
    name = definition.name();
    cBuffer buffer;
    definition.toBuffer(buffer);
    fromBuffer(buffer, content);
  });
}

}  // namespace

void writeFormSorts(cByteWriter& out, const cSortList& list) {
  writeFormListEntries(out, list.count(), [&](int i, cString& name, cData& content) {
    cSort sort;
    list.item(i, sort);
    name = list.name(i);
    cString text = sort.toString();
    // The length goes without a terminator, matching readFormSorts, which hands the parser a
    // pointer and a size.
    content.copyIn(text.data(), text.length());
  });
}

// Definition appears in no parameter of writeDefinitions, so it cannot be deduced and has to be
// named here.
void writeFormMacros(cByteWriter& out, const cMacroList& list) { writeDefinitions<cMacroList, cMacro>(out, list); }

void writeFormMenus(cByteWriter& out, const cMenuList& list) { writeDefinitions<cMenuList, cMenu>(out, list); }

void writeFormBuffers(cByteWriter& out, const cBufferList& list) {
  writeFormListEntries(out, list.count(), [&](int i, cString& name, cData& content) {
    name = list.name(i);
    cBuffer buffer;
    // Copying a buffer out changes nothing in the list.
    const_cast<cBufferList&>(list).buffer(i, buffer);
    // The local buffer ends with this callback, while content is written after it returns, so the
    // bytes are handed over here.
    fromBuffer(buffer, content);
  });
}
