// cComboProp: the five texts of a field's lookup-list properties, owned by
// every field definition. Filling a combo box from them belongs to the
// controls; this is the record the field definition and the dictionary keep.
#pragma once

#include "core/cstring.h"
#include "core/memory.h"

class cComboProp : public cBase {
 public:
  enum { TEXT_COUNT = 5 };

  cComboProp() {}
  void clear();
  void set(const cComboProp& other);

  // Text 0 to 4 (first to fifth); text 0 is the source table.
  const cString& text(int i) const { return texts[i]; }
  cString& text(int i) { return texts[i]; }
  void setText(int i, const char* value) { texts[i] = value; }

 private:
  cString texts[TEXT_COUNT];
};

extern "C" {
cComboProp* allocComboProp(void);
void deleteFid(cComboProp* props);
}
