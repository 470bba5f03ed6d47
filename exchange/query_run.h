// Running a query document: its steps one after the other into one result
// table in a temporary file of its own, so that editing the result never
// changes the tables the query read.
#pragma once

#include "core/cstring.h"
#include "storage/tables/query_document.h"

class cTable;

// Runs the document that file names (it may be a temporary copy);
// documentPath is the real document, whose folder resolves the relative
// table paths of its steps. The result's temporary table file goes to
// resultPath (QO_MAX_PATH bytes). The caller owns the open table returned
// (delete it) and the file (queryDeleteResult). Null with the message in the
// error state and, once the steps began, the task line that names the step
// at which the run stopped; nothing is shown but the names of sort fields
// that are not there.
cTable* queryResultTable(const cQueryFile& file, char* resultPath, const char* documentPath);

// Deletes a result table's files, quietly.
void queryDeleteResult(const char* resultPath);
