// Writing a form as a document of the present version.
// Exercised by tests/forms/form_file_lists_test.cpp.
#include <vector>

#include "core/file_name.h"
#include "forms/form_file.h"
#include "forms/form_file_header.h"
#include "forms/form_file_io.h"
#include "forms/form_file_items.h"
#include "forms/form_file_lists.h"
#include "forms/form_header.h"
#include "forms/user_item.h"
#include "language/code/stored_bytes.h"
#include "services/wait_cursor.h"

// Gathers the whole document in memory and writes it with one call at the end; the order of the
// calls is the order of the blocks in the file, so moving one changes the format.
int cFormFile::save(const cFormHeader& form) {
  cWaitCursor wait;
  cByteWriter out;
  unsigned char header[FORMFILE_HEADER_SIZE];
  encodeFormHeader(formToHeader(form), header);
  out.putBytes(header, sizeof header);
  cUserItem background;
  background.kind = ITEM_BACKGROUND;
  // A form without a root still gets a root block: an empty background item stands in, and the
  // loop below then finds no children.
  const cUserItem& root = form.root() ? *form.root() : background;
  writeItemBlock(out, root);
  for (int i = 0; i < root.childCount(); ++i) writeItemBlock(out, *root.child(i));
  writeFormProcs(out, form.procedures);
  writeFormProcs(out, form.conditions);
  writeFormSorts(out, form.sorts);
  writeFormMacros(out, form.macros);
  writeFormMenus(out, form.menus);
  writeFormBuffers(out, form.buffers1);
  writeFormBuffers(out, form.buffers2);
  return writeFormFileBytes(path_, out.bytes()) ? 1 : 0;
}
