// Child-table objects show the records of a child table that belong to the
// form's current record: the embedded view's table gets the matching
// records as its selection each time the form shows a record, and after a
// write that changed the record's key.
// Exercised by tests/forms/form_binding_test.cpp.
#include <vector>

#include "controls/frame.h"
#include "core/document_messages.h"
#include "forms/form_binding.h"
#include "forms/form_view.h"
#include "forms/user_item.h"
#include "shell/doc_functions.h"
#include "shell/view.h"
#include "storage/records/table_records.h"
#include "storage/relations/table_relations.h"
#include "storage/tables/table.h"
#include "tableview/table_view.h"

namespace {

// How the embedded view re-reads its records: the rows of a new parent
// record, or the same rows again.
constexpr int kResetChildRelinked = 0x18 | 1;
constexpr int kResetChildSame = 0x18 | 2;

}  // namespace

int cFormBinding::linkChildTable(cUserItem* item, int relink) {
  if (!view_.table || !item || item->type() != ITEM_CHILDTABLE || !item->window) return 0;
  HWND embedded = item->window;
  // The embedded view writes the row it is editing first.
  SendMessageA(embedded, DOC_QUERYCLOSE, 0, 0);
  int result = 1;
  int kind = kResetChildSame;
  if (relink) {
    kind = kResetChildRelinked;
    auto* child = reinterpret_cast<cTable*>(SendMessageA(embedded, DOC_TABLE, 0, 0));
    if (!child) return 0;
    // On the new-record row the parent is an empty record: no child rows.
    std::vector<char> fresh;
    const char* parent = view_.record;
    if (view_.curRno() >= view_.recordCount()) {
      fresh.assign(static_cast<size_t>(view_.table->recSize()) + 1, 0);
      view_.table->records().recNewDef(fresh.data());
      parent = fresh.data();
    }
    result = dbSetChildIndex(child, view_.table, parent);
  }
  // A grid whose rows could not be linked takes no changes.
  if (auto* grid = dynamic_cast<cTableView*>(DocViewClass(embedded))) grid->setReferable(result != 0);
  DocReset(embedded, kind);
  if (cView* view = DocViewClass(embedded)) {
    if (cFrame* shown = view->viewFrame()) {
      shown->setEntry(view->entries());
      shown->setRecNo(view->curRno());
    }
  }
  return result;
}
