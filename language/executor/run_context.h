// What every caller hands to a run of compiled code: the view the code
// belongs to, the table whose records it works on, the local variables it
// may see and the event that started it (each may be null), and what the
// run changed (the executor's result flags, RUN_* of executor.h) after it.
// Exercised by tests/language/executor/run_on_record_test.cpp.
#pragma once

#include <cstdint>

class cRunView;
class cRunTable;
class cVarList;
class cEvent;

struct cRunContext {
  cRunView* view = nullptr;
  cRunTable* table = nullptr;
  cVarList* locals = nullptr;
  cEvent* event = nullptr;
  // Out: set to 0 when a run starts, the run's result flags after it.
  uint32_t flags = 0;
};
