// Who makes a deletion of files durable: the deletion itself, with one
// flush of each folder it changed before it returns, or a caller that
// makes new files in the same folder in the same operation and flushes
// the folder once when they are made (or itself, when they are not), so
// that the folder is flushed once for both.
// Exercised by tests/exchange/crosstab_test.cpp.
#pragma once

enum class DeletionFlush { BeforeReturn, ByCaller };
