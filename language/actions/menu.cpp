#include "language/actions/menu.h"

#include "core/messages.h"
#include "language/code/stored_bytes.h"

namespace {

constexpr int32_t kMenuVersion = 100;
// Texts read from a stored menu stay below this length.
constexpr int32_t kMenuTextLimit = 10000;

const cNamedListTexts kMenuListTexts = {kMsgMenuNameNotSpecified, kMsgMenuNameMissing, nullptr, kMsgMenuNameMissing};

}  // namespace

const char* cMenuItem::typeString() const {
  if (flags & MENUITEM_SEPARATOR) return "Separator";
  if (flags & MENUITEM_POPUP) return "Popup";
  return "Menu Item";
}

void cMenu::toBuffer(cBuffer& buffer) const {
  buffer.free_mem();
  if (count() == 0) return;
  cByteWriter out;
  out.putI32(kMenuVersion);
  out.putI32(count());
  for (int i = 0; i < count(); ++i) {
    const cMenuItem* entry = item(i);
    out.putText(entry->caption);
    out.putU16(entry->flags);
    out.putU16(entry->commandId);
    out.putText(entry->action.name());
    out.putText(entry->action.param());
    out.putText(entry->text);
  }
  out.toBuffer(buffer);
}

namespace {

// One entry record; false (nothing kept) when a field does not lie inside.
bool readEntry(cByteReader& in, bool withText, cMenuItem& entry) {
  cString name;
  cString param;
  if (!in.getText(entry.caption, kMenuTextLimit) || !in.getU16(entry.flags) || !in.getU16(entry.commandId) ||
      !in.getText(name, kMenuTextLimit) || !in.getText(param, kMenuTextLimit))
    return false;
  if (withText && !in.getText(entry.text, kMenuTextLimit)) return false;
  entry.action.setName(name);
  entry.action.setParam(param);
  return true;
}

}  // namespace

bool cMenu::fromBuffer(const cBuffer& buffer) {
  removeAll();
  if (buffer.size() <= 0 || static_cast<const char*>(buffer)[0] == 0) return true;
  cByteReader in(static_cast<const char*>(buffer), static_cast<size_t>(buffer.size()));
  int32_t first = 0;
  if (!in.getI32(first)) return false;
  // The version field tells the forms apart: the older form starts with
  // its entry count, always below the first version number.
  bool current = first >= kMenuVersion;
  int32_t n = first;
  if (current && !in.getI32(n)) return false;
  for (int32_t i = 0; i < n; ++i) {
    auto* entry = new cMenuItem();
    if (!readEntry(in, current, *entry)) {
      delete entry;
      return false;
    }
    append(entry);
  }
  for (int i = 0; i < count(); ++i) item(i)->action.renew();
  return true;
}

cMenuList::cMenuList() : cNamedList<cMenu>(kMenuListTexts) {}
