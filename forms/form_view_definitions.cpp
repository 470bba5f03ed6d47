// The definitions a running form keeps in its own document, beside those
// of its base table's dictionary that every view answers.
#include "core/error_state.h"
#include "core/messages.h"
#include "forms/form_header.h"
#include "forms/form_view.h"
#include "storage/sorting/sort_definition.h"

namespace {

constexpr int kFormDocument = 0;

}  // namespace

int cFormView::sortData(int where, const char* name, cSort& sort, int op) {
  if (where != kFormDocument) return cFR::sortData(where, name, sort, op);
  if (op != 0) return qoErrorSetMsg(kMsgChangingAFormSOwnSortDefinitionsIsNot);
  sort.removeAll();
  if (!form) return qoErrorSetMsg(kMsgSortNameMissing);
  return form->sorts.item(name, sort);
}
