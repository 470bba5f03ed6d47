/*
 * Holds the one shared set of hooks, null until assigned.
 */
#include "language/run_seams.h"

cRunSeams& runSeams() {
  static cRunSeams seams;
  return seams;
}
