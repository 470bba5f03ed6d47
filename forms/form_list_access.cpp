// The list box and combo box of a form object as the language's list and
// combo methods reach them.
// Exercised by tests/forms/form_list_methods_test.cpp.
#include <memory>

#include "controls/column_combo.h"
#include "controls/list_box.h"
#include "core/error_state.h"
#include "forms/form_dialog_host.h"
#include "forms/form_view.h"
#include "forms/user_item.h"
#include "language/host/list_access.h"
#include "language/executor/run_view.h"

namespace {

// Gives the language's list and combo methods one interface over two different controls of a form.
// listAccess makes sure the running view is a form, has the form find the control by the object's
// name, and wraps it in the adapter for its kind. An adapter keeps only a bare pointer to its
// control, so it must not be used once the control is gone. Calls pass straight to the control,
// except where one kind lacks an operation or has to imitate it.
constexpr uint16_t kFormViewType = 3;

class cListboxAccess : public cListAccess {
 public:
  explicit cListboxAccess(cListbox* list) : l(list) {}
  int count() override { return l->count(); }
  int add(const char* text) override { return l->add(text); }
  int insert(int index, const char* text) override { return l->insert(index, text); }
  void remove(int index) override { l->remove(index); }
  void removeAll() override { l->removeAll(); }
  int current() override { return l->curIndex(); }
  int selectedCount() override { return l->selectedCount(); }
  void select(int index) override { l->selectIndex(index); }
  void deselect(int index) override { l->deselect(index); }
  int isSelected(int index) override { return l->isSelected(index); }
  int selectText(const char* text) override { return l->selectExact(text); }
  int find(const char* text) override { return l->find(text); }
  int findFirst(int start, const char* text) override { return l->findFirst(start, text); }
  // The list box keeps no separate current text, so it is read from the row that curIndex() names.
  cString currentText() override { return l->text(l->curIndex()); }
  cString textOf(int index) override { return l->text(index); }
  int32_t valueOf(int index) override { return l->value(index); }
  void setValue(int index, int32_t value) override { l->setValue(index, value); }
  void setColumnWidth(int column, int width) override { l->setColumnWidth(column, width); }
  void align(int column, int alignment) override { l->align(column, alignment); }
  // A plain list has no edit line and no drop-down part, so a text or a list width given to it is
  // accepted and has no effect.
  void setText(const char*) override {}
  void setListWidth(int) override {}

 private:
  cListbox* l;
};

class cComboAccess : public cListAccess {
 public:
  explicit cComboAccess(cCombo* combo) : c(combo) {}
  int count() override { return c->count(); }
  int add(const char* text) override { return c->add(text); }
  int insert(int index, const char* text) override { return c->insert(index, text); }
  void remove(int index) override { c->remove(index); }
  void removeAll() override { c->removeAll(); }
  int current() override { return c->curSel(); }
  // A combo box has one selection at most: curSel() of 3 counts as 1, and -1 counts as 0.
  int selectedCount() override { return c->curSel() >= 0 ? 1 : 0; }
  void select(int index) override { c->select(index); }
  // The index is not looked at, because clearing the single selection is all that deselecting can
  // mean here.
  void deselect(int) override { c->select(-1); }
  // Without the test for a negative index, asking about -1 would answer yes on a combo box with
  // nothing selected.
  int isSelected(int index) override { return index >= 0 && c->curSel() == index; }
  int selectText(const char* text) override { return c->selectTextExact(-1, text); }
  // The interface gives no start row for this search, so -1 goes in its place; findFirst passes on
  // the caller's own start.
  int find(const char* text) override { return c->find(-1, text); }
  int findFirst(int start, const char* text) override { return c->findFirst(start, text); }
  cString currentText() override { return c->text(); }
  cString textOf(int index) override { return c->textOf(index); }
  int32_t valueOf(int index) override { return c->valueOf(index); }
  void setValue(int index, int32_t value) override { c->setValue(index, value); }
  void setColumnWidth(int column, int width) override { c->setColumnWidth(column, width); }
  void align(int column, int alignment) override { c->align(column, alignment); }
  void setText(const char* text) override { c->setText(text); }
  void setListWidth(int width) override { c->setDroppedWidth(width); }

 private:
  cCombo* c;
};

}  // namespace

// Null comes back for no view, for a view that is not a form, and for an object without the wanted
// control. Otherwise the caller gets a new adapter that nothing here keeps, so the caller has to
// delete it.
cListAccess* cFormDialogHost::listAccess(cRunView* view, const char* object, bool combo) {
  if (!view || view->viewType() != kFormViewType) return nullptr;
  auto* form = static_cast<cFormView*>(view);
  // Both lookups answer a void pointer, so the flag that picks the lookup must also pick the cast
  // below.
  void* control = combo ? form->objects.objComboControl(object) : form->objects.objListControl(object);
  if (!control) {
    // An object without that control is left alone, without a message.
    qoErrorClear();
    return nullptr;
  }
  if (combo) return new cComboAccess(static_cast<cCombo*>(control));
  return new cListboxAccess(static_cast<cListbox*>(control));
}
