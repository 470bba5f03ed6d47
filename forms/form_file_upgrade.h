// Bringing a form read from an old file up to the present, in memory: the
// loader runs these after reading; nothing is written until the form is
// saved.
#pragma once

class cFormHeader;

// Files up to version 200 kept event actions in texts: the root's
// property text 1 (on open) and source (on moving to a record), a field's
// or variable box's source (after an update) and a button's property texts
// 1 and 2 (on a click). They become event actions and the texts are
// emptied.
void takeOldEventTexts(cFormHeader& form, int version);

// The upgrades of every version below the present one, in version order.
// formPath names the form (for its legacy side file).
void upgradeForm(cFormHeader& form, int version, const char* formPath);
