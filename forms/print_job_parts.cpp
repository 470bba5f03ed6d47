// Exercised by tests/forms/report_view_test.cpp.
#include "forms/print_job_parts.h"

#include <algorithm>
#include <cstring>

#include "core/str_functions.h"
#include "shell/printer_names.h"

// Works out how many times the printing loop itself draws the document, and the job's title; more
// than one pass needs both nCopies above 1 and a device port named "FILE:".
int printLoopCopies(const PRINTDLGA* pd) {
  const int asked = std::max<int>(1, pd->nCopies);
  if (asked == 1 || !pd->hDevNames) return 1;
  PrinterNames names = readDevNames(pd->hDevNames, PrinterNames{});
  return names.port == "FILE:" ? asked : 1;
}

void printJobTitle(const char* path, char* title, int size) {
  const char* name = path ? path : "";
  if (const char* slash = std::strrchr(name, '/')) name = slash + 1;
  strCopyToField(title, size, name);
}
