// The key of a join: the key fields of table A paired with those of table
// B, copied out of each record into one layout that both sides share, and
// compared the way the join pairs records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class cArrayInt;
class cTable;

class cJoinKeyLayout {
 public:
  enum Side { SIDE_A = 0, SIDE_B = 1 };

  // Lays out the key pairs (the lists are as long as each other, every
  // number a field of its table). Fixed-width text keys take the wider of
  // the two widths, so that each side's text ends where its own field does.
  void set(cTable* a, const cArrayInt& keysA, cTable* b, const cArrayInt& keysB);
  int keyBytes() const { return bytes; }
  // Copies the record's key fields into key (keyBytes bytes).
  void extract(Side side, const char* record, unsigned char* key) const;
  // The pairing order: key by key in list order, text through the system's
  // one case-folding comparator up to its end, other types by the value
  // comparison of the storage engine; a key of a type that has no value
  // order never compares equal (it answers "less"). Negative when x comes
  // first.
  int compare(const unsigned char* x, const unsigned char* y) const;
  // The same over the keys before the first one without a value order: a
  // strict order the sides can be sorted by.
  int compareOrdered(const unsigned char* x, const unsigned char* y) const;
  // Where the one whole number of four bytes stands in the key when that
  // number alone orders the sides (compareOrdered compares nothing else);
  // -1 otherwise.
  int wholeNumberOrderAt() const;

 private:
  struct Part {
    uint16_t type;
    bool ordered;  // whether the value comparison orders the type
    int at;       // offset in the key
    int width;    // bytes in the key
    int from[2];  // offset of the field in a record of A and of B
    int size[2];  // the field's own bytes in A and in B
  };
  int compareParts(const unsigned char* x, const unsigned char* y, size_t count) const;

  std::vector<Part> parts;
  size_t orderedParts = 0;
  int bytes = 0;
};
