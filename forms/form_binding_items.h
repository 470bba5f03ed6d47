// The typed edit an object of a running form shows its value in, and
// putting a value into it as shown (not as typed).
// Exercised by tests/forms/form_binding_test.cpp.
#pragma once

#include "controls/typed_edit.h"
#include "forms/user_item.h"

// The typed edit of an object, null when the object has another control or
// none.
cEdit* itemEdit(const cUserItem* item);
// The text shown and the edit marked unmodified.
void putEditText(cEdit* edit, const char* text);


// The common window object of an object's control (edit, button, check
// box, radio button, combo, list box, old combo, spin, split bar), null for
// other controls and none.
cWnd* itemWindowObject(const cUserItem* item);
