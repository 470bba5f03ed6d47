// The values of a form document's header and those of a form in memory.
// Exercised by tests/forms/form_file_test.cpp.
#include <string>

#include "core/file_name.h"
#include "forms/form_file_header.h"
#include "forms/form_header.h"

namespace {

// Calls visit(header field, form field) for every value the two share,
// so that both directions copy the same list.
template <class Header, class Form, class Visit>
void eachHeaderValue(Header& h, Form& form, Visit visit) {
  visit(h.style, form.formStyle);
  visit(h.margins[0], form.marginLeft);
  visit(h.margins[1], form.marginTop);
  visit(h.margins[2], form.marginRight);
  visit(h.margins[3], form.marginBottom);
  visit(h.gapAcross, form.gapX);
  visit(h.gapDown, form.gapY);
  visit(h.across, form.recordsAcross);
  visit(h.down, form.recordsDown);
  visit(h.orientation, form.orientation);
  visit(h.paperSize, form.paperSize);
  visit(h.paperLength, form.paperLength);
  visit(h.paperWidth, form.paperWidth);
  visit(h.designerValue, form.designerValue);
  visit(h.formFlags, form.formFlags);
}

std::string textOf(const cString& text) { return text.data() ? text.data() : ""; }

}  // namespace

void headerToForm(const cFormFileHeader& h, const char* formPath, cFormHeader& form) {
  eachHeaderValue(h, form, [](const auto& from, auto& to) { to = from; });
  form.designerText = h.designerText.c_str();
  form.projectStamp = h.projectStamp.c_str();
  if (h.baseTable.empty()) return;
  cFileName full;
  full.fullWithFriend(h.baseTable.c_str(), formPath, "YB");
  form.baseTable = static_cast<const char*>(full);
}

cFormFileHeader formToHeader(const cFormHeader& form) {
  cFormFileHeader h;
  eachHeaderValue(h, form, [](auto& to, const auto& from) { to = from; });
  h.designerText = textOf(form.designerText);
  h.projectStamp = textOf(form.projectStamp);
  if (!form.baseTable.isBlank() && form.baseTable.exists()) h.baseTable = textOf(form.baseTable.getNameExt());
  return h;
}
