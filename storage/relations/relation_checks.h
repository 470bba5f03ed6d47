// The diagnosis of a table's relation lists: links to parents that are gone
// or whose link fields the table no longer has, and children that are gone.
// Run by the table repair while the table is used by one user under its
// whole-file lock.
#pragma once

class cTable;

// Drops every parent link that cannot work: a second item naming the same
// parent, a parent whose file is missing, a link field name that is not a
// field of the table (each of the last two after an error box saying the
// link is released). The dropped links' index files are deleted, the link
// flags of the fields set anew from the links that stay, and the list
// saved. 1, or 0 when writing fails.
int relCheckParentList(cTable* table);
// Removes from the child list every child whose file no longer exists.
int relCheckChildList(cTable* table);
