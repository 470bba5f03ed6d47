// Exercised by tests/forms/form_file_test.cpp.
#include "forms/form_file_upgrade.h"

#include <string>

#include "core/error_state.h"
#include "forms/form_file_old_procs.h"
#include "forms/form_file_side.h"
#include "forms/form_header.h"
#include "forms/user_item.h"
#include "language/actions/action.h"
#include "storage/dictionary/dictionary_kinds.h"

namespace {

// Event codes of old files (open, current record, after update, got
// focus, lost focus, click).
enum : int32_t {
  OLDEVENT_OPEN = 100,
  OLDEVENT_CURRENT = 102,
  OLDEVENT_GOTFOCUS = 103,
  OLDEVENT_LOSTFOCUS = 104,
  OLDEVENT_AFTERUPDATE = 105,
  OLDEVENT_CLICK = 200,
};

// Reaches the root's direct children only, not the root itself; steps that concern the root handle
// it apart. Without a root nothing is visited.
template <class Visit>
void eachChild(cFormHeader& form, Visit visit) {
  cUserItem* root = form.root();
  for (int i = 0; root && i < root->childCount(); ++i) visit(*root->child(i));
}

// A text that held an action moves into the event and is emptied.
void textToEvent(cUserItem& item, cString& text, int32_t code) {
  if (text.isBlank()) return;
  item.eventSetAction(code, text, "");
  text.setBlank();
}

void takeOldButtonTexts(cUserItem& button, int version) {
  cString& first = button.propertyText[0];
  cString& second = button.propertyText[1];
  // Action code 1, for example, stands for recGoTo with -1, which gives one click action. From 150
  // on each text is an action of its own with no parameter.
  if (version < 150 && first.hasContent()) {
    // Below 150 the texts came from the record's action code as an action
    // name and its parameter: they make one action.
    button.eventSetAction(OLDEVENT_CLICK, first, second);
    first.setBlank();
    second.setBlank();
    return;
  }
  textToEvent(button, first, OLDEVENT_CLICK);
  textToEvent(button, second, OLDEVENT_CLICK);
}

// Below 260 an event's action name was the procedure's text itself.
void moveEventTextToProcedure(const cFormHeader& form, cUserItem& item, int32_t code, const char* oldName) {
  cAction action;
  item.findAction(code, action);
  // Without a base table there is no dictionary to store in, so the event keeps the text as its
  // action name; the same holds when storing fails below.
  if (action.name().isBlank() || form.baseTable.isBlank()) return;
  qoErrorStop();
  cString procedure = storeOldEventProcedure(form.baseTable, oldName, action.name());
  qoErrorStart();
  if (procedure.isBlank()) return;
  // A text stored as _LOAD_1 is called by the action Proc with the parameter _LOAD_1;1.
  procedure << ";1";
  item.eventSetAction(code, "Proc", procedure);
}

void eventTextsToProcedures(cFormHeader& form) {
  if (cUserItem* root = form.root()) {
    moveEventTextToProcedure(form, *root, OLDEVENT_OPEN, "_LOAD_");
    moveEventTextToProcedure(form, *root, OLDEVENT_CURRENT, "_CURRENT_");
  }
  eachChild(form, [&](cUserItem& item) {
    moveEventTextToProcedure(form, item, OLDEVENT_AFTERUPDATE, "_AFTERUPDATE_");
    moveEventTextToProcedure(form, item, OLDEVENT_GOTFOCUS, "_GOTFOCUS_");
    moveEventTextToProcedure(form, item, OLDEVENT_LOSTFOCUS, "_LOSTFOCUS_");
  });
}

// Below 270 the name was the only text: it was also the caption or the
// bound source. Every object then gets a name of the present pattern.
void namesToTexts(cFormHeader& form) {
  // The old names must be copied before the second pass renames the objects, or captions and
  // sources would receive the new names.
  eachChild(form, [](cUserItem& item) {
    switch (item.kind) {
      case ITEM_LABEL:
      case ITEM_BUTTON: item.caption = item.name; break;
      case ITEM_CHECKBOX:
        item.caption = item.description;
        item.source = item.name;
        break;
      default: item.source = item.name; break;
    }
  });
  eachChild(form, [&](cUserItem& item) { item.initName(form.root()); });
}

// In a grid form the item becomes the base-table grid itself; in other styles it keeps its kind
// and is pointed at the base table, if the form has one.
void subTablesToPresent(cFormHeader& form) {
  eachChild(form, [&](cUserItem& item) {
    if (item.kind != ITEM_SUBTABLE) return;
    if (form.formStyle == FORMSTYLE_GRID) {
      item.kind = ITEM_BASETABLE;
    } else if (!form.baseTable.isBlank()) {
      item.source = static_cast<const char*>(form.baseTable);
    }
  });
}

// Before 325 flag 0x2 meant "enabled" (and on buttons "takes focus").
void flipEnabledFlag(cFormHeader& form) {
  eachChild(form, [](cUserItem& item) {
    // A button with the bit set only loses it; one without it gains ITEMF_NOTABSTOP and the bit
    // stays clear, so no button comes out disabled. Other objects simply have the bit turned
    // round.
    if (item.kind != ITEM_BUTTON) {
      item.toggleFlag(ITEMF_DISABLED);
    } else if (item.hasFlag(ITEMF_DISABLED)) {
      item.removeFlag(ITEMF_DISABLED);
    } else {
      item.addFlag(ITEMF_NOTABSTOP);
    }
  });
}

// Before 336 a border was a flag and the style meant another thing.
void convertBorders(cFormHeader& form) {
  eachChild(form, [](cUserItem& item) {
    uint16_t style = item.borderStyle;
    if (!item.hasFlag(ITEMF_OLDBORDER)) {
      item.borderStyle = BORDER_NONE;
    } else {
      // With the flag, old style 1 is raised, 2 is sunken and any other value, 0 included, is a
      // single line; without it the old style is dropped.
      item.borderStyle = style == 1 ? BORDER_RAISED : style == 2 ? BORDER_SUNKEN : BORDER_SINGLE;
    }
    item.removeFlag(ITEMF_OLDBORDER);
  });
}

void importSideFile(cFormHeader& form, const char* formPath) {
  readFormSideFile(formPath, [&](uint16_t kind, const cString& name, const cData& content) {
    // The bytes carry no terminator, so the length bounds the copy; the text then ends at the
    // first NUL inside it, if there is one.
    cString text = std::string(content.dataptr() ? content.dataptr() : "", content.size()).c_str();
    cBuffer buffer;
    if (content.size() > 0 && buffer.alloc(content.size())) buffer.copy(content.dataptr(), content.size());
    switch (kind) {
      case DIC_PROC: form.procedures.change(name, text); break;
      case DIC_COND: form.conditions.change(name, text); break;
      case DIC_MACRO: {
        cMacro macro;
        macro.fromBuffer(buffer);
        form.macros.change(name, macro);
        break;
      }
      case DIC_MENU: {
        cMenu menu;
        // A menu or sort that cannot be read is left out, while a macro is entered without such a
        // test.
        if (menu.fromBuffer(buffer)) form.menus.change(name, menu);
        break;
      }
      case DIC_SORT: {
        cSort sort;
        if (sort.fromBuffer(content.dataptr(), content.size())) form.sorts.change(name, sort);
        break;
      }
      default: break;
    }
  });
}

}  // namespace

// Has to run before upgradeForm: the texts moved here into events are what the step below 260
// turns into procedures, and the step below 270 writes names over the sources emptied here.
void takeOldEventTexts(cFormHeader& form, int version) {
  if (version > 200) return;
  if (cUserItem* root = form.root()) {
    textToEvent(*root, root->propertyText[0], OLDEVENT_OPEN);
    textToEvent(*root, root->source, OLDEVENT_CURRENT);
  }
  cUserItem* root = form.root();
  for (int i = root ? root->childCount() - 1 : -1; i >= 0; --i) {
    cUserItem& item = *root->child(i);
    if (item.kind == ITEM_FIELD || item.kind == ITEM_VAR) textToEvent(item, item.source, OLDEVENT_AFTERUPDATE);
    if (item.kind == ITEM_BUTTON) takeOldButtonTexts(item, version);
  }
}

void upgradeForm(cFormHeader& form, int version, const char* formPath) {
  if (form.recordsAcross < 1) form.recordsAcross = 1;
  if (form.recordsDown < 1) form.recordsDown = 1;
  if (version < 260) eventTextsToProcedures(form);
  if (version < 270) namesToTexts(form);
  if (version < 310) {
    eachChild(form, [](cUserItem& item) {
      if (item.kind == ITEM_IMAGEBOX) item.contentState = CONTENT_PICTURE;
    });
  }
  // Comes before the steps that add flags, so that a flag they set is not cut off: 0x30002 becomes
  // 0x2.
  if (version < 320) {
    // Bits 16 to 31 had other meanings then.
    if (form.root()) form.root()->flagBits &= 0xFFFFu;
    eachChild(form, [](cUserItem& item) { item.flagBits &= 0xFFFFu; });
  }
  if (version < 323) subTablesToPresent(form);
  if (version < 325) flipEnabledFlag(form);
  if (version < 327) form.projectStamp.setBlank();
  if (version < 332) importSideFile(form, formPath);
  // Buttons get the flag just before convertBorders reads it; a button without it would come out
  // with no border.
  if (version < 335) {
    eachChild(form, [](cUserItem& item) {
      if (item.kind == ITEM_BUTTON) item.addFlag(ITEMF_OLDBORDER);
    });
  }
  if (version < 336) convertBorders(form);
}
