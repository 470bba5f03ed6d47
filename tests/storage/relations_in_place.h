// Puts stand-in relations in place for the life of the object; the ones
// that were there come back when it goes.
#pragma once

#include "storage/tables/relations.h"

class RelationsInPlace {
 public:
  explicit RelationsInPlace(cRelations* standIn) : before(setRelations(standIn)) {}
  ~RelationsInPlace() { setRelations(before); }
  RelationsInPlace(const RelationsInPlace&) = delete;
  RelationsInPlace& operator=(const RelationsInPlace&) = delete;

 private:
  cRelations* before;
};
