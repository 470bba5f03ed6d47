// Making and releasing the link between a child table and a parent table,
// and checking a link against the records: the child records whose filled
// link finds no parent record are marked deleted. Each runs while the child
// is used by this user alone under its whole-file lock, with the parent's
// file in use by nobody.
#pragma once

#include "core/file_name.h"
#include "core/memory.h"
#include "core/value_arrays.h"

class cTable;

// The request to make a link: the child's link fields in the order that
// pairs them with the parent's primary-key fields (field-number order),
// and the parent table's path.
class cSetRelation : public cBase {
 public:
  cArrayInt fields;
  cFileName parent;
};

extern "C" {
// Makes the link, builds its index and checks it: out count and marked are
// those of the check. 1 or 0; a refusal changes nothing.
int dbSetRelation(cTable* child, cSetRelation* request, long* count, long* marked);
// Releases the link to the parent at that path and deletes its index.
int dbReleaseRelation(cTable* child, const cFileName* parent);
}

// The link check: every child record (read physically) that is not marked
// deleted and has a filled link value that no live parent record holds is
// marked deleted, with its primary-key entry and its link entries taken
// out, in one batch of the child with its deleted count (durable when it
// returns; a kill is found out at the next open). marked receives their
// number; count the child's records less those marked and those that were
// deleted already. When a record with a primary key was marked, the
// child's own children are marked for a check on their next open. 1, or 0
// with the message.
int relCheckLinks(cTable* parent, cTable* child, const cArrayInt& linkFields, long* count, long* marked);
// Sets the check mark of this table in the parent lists of its children.
int relMarkChildrenForCheck(cTable* table);
// The check of the links marked for it, run when the table opens: only by
// the table's single user under the whole-file lock (a user sharing the
// table leaves the marks for later). 1, or 0 with the message.
int relCheckOnOpen(cTable* table);
// Removes every entry naming the child from the parent's child list.
int relRemoveChild(const char* parentPath, const char* childName);
