// Writing a form as a document of the present version.
#include <vector>

#include "core/file_name.h"
#include "forms/form_file.h"
#include "forms/form_file_header.h"
#include "forms/form_file_io.h"
#include "forms/form_file_items.h"
#include "forms/form_file_lists.h"
#include "forms/form_header.h"
#include "forms/user_item.h"
#include "language/stored_bytes.h"
#include "services/wait_cursor.h"

namespace {

cFormFileHeader formToHeader(const cFormHeader& form) {
  cFormFileHeader h;
  h.style = form.formStyle;
  h.margins[0] = form.marginLeft;
  h.margins[1] = form.marginTop;
  h.margins[2] = form.marginRight;
  h.margins[3] = form.marginBottom;
  h.gapAcross = form.gapX;
  h.gapDown = form.gapY;
  h.across = form.recordsAcross;
  h.down = form.recordsDown;
  h.orientation = form.orientation;
  h.paperSize = form.paperSize;
  h.paperLength = form.paperLength;
  h.paperWidth = form.paperWidth;
  h.designerText = form.designerText.data() ? form.designerText.data() : "";
  h.designerValue = form.designerValue;
  h.formFlags = form.formFlags;
  h.projectStamp = form.projectStamp.data() ? form.projectStamp.data() : "";
  // Only a table that is there is named; a missing one leaves its
  // not-found message without failing the save.
  if (!form.baseTable.isBlank() && form.baseTable.exists()) {
    cString name = form.baseTable.getNameExt();
    h.baseTable = name.data() ? name.data() : "";
  }
  return h;
}

}  // namespace

int cFormFile::save(const cFormHeader& form) {
  cWaitCursor wait;
  cByteWriter out;
  unsigned char header[FORMFILE_HEADER_SIZE];
  encodeFormHeader(formToHeader(form), header);
  out.putBytes(header, sizeof header);
  cUserItem background;
  background.kind = ITEM_BACKGROUND;
  const cUserItem& root = form.root() ? *form.root() : background;
  writeItemBlock(out, root);
  for (int i = 0; i < root.childCount(); ++i) writeItemBlock(out, *root.child(i));
  writeFormProcs(out, form.procedures);
  writeFormProcs(out, form.conditions);
  out.putI32(0);  // sort definitions: the form keeps none yet
  writeFormMacros(out, form.macros);
  writeFormMenus(out, form.menus);
  writeFormBuffers(out, form.buffers1);
  writeFormBuffers(out, form.buffers2);
  return writeFormFileBytes(path_, out.bytes()) ? 1 : 0;
}
