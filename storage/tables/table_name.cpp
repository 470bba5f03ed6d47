/*
 * Answers questions about a table known only by its path, and writes its field texts to the
 * dictionary. Each question opens the table's structure in a local cTable that lasts for that one
 * call, so nothing is shared between calls and several questions cost several openings. Counts
 * give -1 when the structure cannot be opened, which keeps 0 a real answer; the list and the text
 * writers report failure as 0.
 */
#include "storage/tables/table_name.h"

#include <cstring>

#include "core/error_state.h"
#include "core/files.h"
#include "core/value_type.h"
#include "services/app_info.h"
#include "storage/dictionary/dictionary.h"
#include "storage/files/positioned_io.h"
#include "storage/tables/field.h"
#include "storage/tables/table.h"
#include "storage/tables/table_format.h"

namespace {

// The field-text kinds a field of the type keeps besides its comment, in
// the order they are written.
const uint16_t kTextKinds[] = {DIC_FLD_VALIDATION, DIC_FLD_VALIDATION_MSG, DIC_FLD_BEFORE_UPDATE,
                               DIC_FLD_AFTER_UPDATE, DIC_FLD_CLICK_PROC,     DIC_FLD_LOOKUP_1,
                               DIC_FLD_LOOKUP_2,   DIC_FLD_LOOKUP_3,       DIC_FLD_LOOKUP_4,
                               DIC_FLD_LOOKUP_5};

}  // namespace

void cTableName::setTempName() {
  char name[QO_MAX_PATH];
  // Leaves an empty name, not stray bytes, should the call below write nothing.
  name[0] = 0;
  _GetTempFileName(name, nullptr, ".YB");
  cFileName::operator=(name);
}

int cTableName::fldCount() const {
  cTable table;
  if (!table._OpenStructure(*this, 251)) return -1;
  return table.fldCount();
}

int cTableName::fldNo(const char* name) const {
  cTable table;
  if (!table._OpenStructure(*this, 251)) return -1;
  return table.fldNo(name);
}

int cTableName::fldList(cFldList& out, int withTexts) const {
  // Emptied before the opening, so a failure does not leave the fields of an earlier table in the
  // list.
  out.removeAll();
  cTable table;
  if (!table._OpenStructure(*this, withTexts ? 248 : 249)) return 0;
  return table.fldList(out, withTexts);
}

int cTableName::fldCountIndex() const {
  cTable table;
  if (!table._OpenStructure(*this, 251)) return -1;
  return table.fldIndexCount();
}

int cTableName::fldCountPrime() const {
  cTable table;
  if (!table._OpenStructure(*this, 251)) return -1;
  return table.fldPrimeCount();
}

int cTableName::writeFldText(const cFld& field) const {
  const char* path = *this;
  if (!dicSetFld(path, field.name, field.comment, DIC_FLD_COMMENT)) return 0;
  // These three types have only their comment written; the others go through all the kinds in the
  // table above. A failure stops at once, and texts already written stay.
  if (field.type == TYPE_BOOL || field.type == TYPE_TEXT || field.type == TYPE_IMAGE) return 1;
  for (uint16_t kind : kTextKinds)
    if (!dicSetFld(path, field.name, *field.textOfKind(kind), kind)) return 0;
  return 1;
}

int cTableName::writeFldTextAll(const cFldList& list) const {
  // Stops at the first field that fails; an empty list counts as success.
  for (int i = 0; i < list.count(); ++i)
    if (!writeFldText(*list.item(i))) return 0;
  return 1;
}
