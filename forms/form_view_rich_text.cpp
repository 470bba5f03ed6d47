// The rich-text side of a running form: a long-text field's text loaded
// from a file or linked to one, the pop-up editor window over a field's
// text and the full-screen text, each copying its text back into the
// field's control.
// Exercised by tests/forms/form_rich_text_test.cpp.
#include <cstdio>

#include "controls/image_window.h"
#include "controls/word_view.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "core/value_type.h"
#include "forms/form_controls.h"
#include "forms/form_view.h"
#include "forms/user_item.h"
#include "platform/window/window.h"
#include "shell/document_dialogs.h"
#include "shell/file_dialogs.h"
#include "storage/tables/table.h"

namespace {

cWord* wordOf(cUserItem* item) {
  return item && item->wndType() == ITEMWND_WORD ? static_cast<cWord*>(item->control()) : nullptr;
}

}  // namespace

int cFormControls::loadWordFile(cUserItem* item, int link) {
  cWord* word = wordOf(item);
  if (!word || !view_.table || item->fieldNo < 0 || view_.table->fldType(item->fieldNo) != TYPE_TEXT || !view_.canModify()) return 0;
  char name[MAX_PATH] = {};
  if (link) {
    // The link dialog starts from the file linked now; no name asked for a
    // link makes it a plain load.
    if (item->contentState == CONTENT_FILE && !item->source.isBlank())
      std::snprintf(name, sizeof name, "%s", static_cast<const char*>(item->source));
    if (!DlgLinkFile(view_.hwnd, name, LINKFILE_TEXT, 1, kMsgImageLinkTitle)) return 0;
    if (!name[0]) link = 0;
  }
  if (!link && !DlgOpenFile(view_.hwnd, kMsgItemMenuFindNameTitle, name, sizeof name, nullptr, extText(), 0)) return 0;
  // An empty name clears the text.
  if (!name[0]) {
    word->setNewText(nullptr);
    word->setModify(1);
    item->contentState = CONTENT_RICHTEXT;
    return 1;
  }
  if (!word->readFile(name)) {
    qoErrorShow(view_.hwnd);
    return 0;
  }
  word->setModify(1);
  if (link) {
    item->contentState = CONTENT_FILE;
    item->source = name;
  } else {
    item->contentState = CONTENT_RICHTEXT;
  }
  return 1;
}

void cFormControls::openPopupEditor(cUserItem* item) {
  cWord* word = wordOf(item);
  if (!word || !LoadWordLibrary()) return;
  closePopupEditor();
  cWordCreate params;
  params.parent = view_.hwnd;
  params.id = 0;
  params.border = 0;
  params.readOnly = word->readOnly();
  params.option1 = 1;
  params.option2 = 0;
  params.option3 = 1;
  params.option4 = 1;
  params.option5 = 1;
  HWND editor = CreateWordWindow(&params, 0);
  if (!editor) return;
  cData text;
  word->buffer(text);
  teSetBuffer(editor, &text);
  teSetModify(editor, 0);
  popupEditor = editor;
  popupItem = item;
  ShowWindow(editor, SW_SHOW);
  SetFocus(editor);
}

void cFormControls::closePopupEditor() {
  HWND editor = popupEditor;
  popupEditor = nullptr;
  popupItem = nullptr;
  if (editor && IsWindow(editor) && wordEntries().CloseTer) wordEntries().CloseTer(editor, 1);
}

void cFormControls::onPopupTextChanged(HWND editor) {
  cWord* word = wordOf(popupItem);
  // Only the pop-up's own changes are copied; the field's control says the
  // same of its typing.
  if (!word || !popupEditor || editor != popupEditor) return;
  cData text;
  teBuffer(popupEditor, &text);
  teSetModify(popupEditor, 0);
  word->setBuffer(text);
  word->setModify(1);
}

void cFormControls::onPopupEditEnd(HWND editor) {
  if (editor == popupEditor) {
    popupEditor = nullptr;
    popupItem = nullptr;
  }
}

void cFormControls::showFullText() {
  cWord* word = wordOf(view_.pressed);
  if (!word) return;
  cData text;
  word->buffer(text);
  if (DlgWordFull(view_.hwnd, text, nullptr, view_.pressed->isDisabled() ? 1 : 0, 0)) {
    word->setBuffer(text);
    word->setModify(1);
  }
  word->setFocus();
  word->toBeginFile();
}
