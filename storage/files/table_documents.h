// What a table's deletion and renaming do to the forms and reports in its
// folder that name it as their base table.
#pragma once

// Deletes the forms and reports based on the table.
int tableDocumentsKill(const char* tablePath);
// Writes the new table name into the forms and reports based on the old.
int tableDocumentsRename(const char* oldPath, const char* newPath);
