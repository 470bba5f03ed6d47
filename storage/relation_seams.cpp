/*
 * Holds the one set of relation hooks, built at the first call, and answers both link counts
 * through it.
 */
#include "storage/relation_seams.h"

cRelationSeams& relationSeams() {
  static cRelationSeams seams;
  return seams;
}

int relParentCount(cTable* table) {
  cRelationSeams& seams = relationSeams();
  return seams.parentCount ? seams.parentCount(table) : 0;
}

int relChildCount(cTable* table) {
  cRelationSeams& seams = relationSeams();
  return seams.childCount ? seams.childCount(table) : 0;
}
