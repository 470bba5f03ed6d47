// Exercised by tests/core/image_test.cpp.
#include "core/image.h"

cArrayImage::cArrayImage(const cArrayImage& other) : cBase() { *this = other; }

// The copy holds its own cImage objects, in the same order, each sharing the picture of the one it
// came from. Without the self test, removeAll would empty the source before the loop reads it.
cArrayImage& cArrayImage::operator=(const cArrayImage& other) {
  if (this == &other) return *this;
  removeAll();
  for (int i = 0; i < other.count(); ++i) append(*other.at(i));
  return *this;
}

int cArrayImage::append(const cImage& image) {
  cImage* copy = new cImage(image);
  int index = list.append(copy);
  // A negative index means the list made no node, so nothing else would free the copy.
  if (index < 0) delete copy;
  return index;
}

int cArrayImage::insert(int position, const cImage& image) {
  cImage* copy = new cImage(image);
  int result = list.insert(position, copy);
  if (result < 0) delete copy;
  return result;
}

void cArrayImage::replace(int index, const cImage& image) {
  if (cImage* target = at(index)) *target = image;
}

void cArrayImage::remove(int index) {
  // Fetched before the node goes, since the list frees its node and not the image.
  cImage* target = at(index);
  if (!target) return;
  list.remove(index);
  delete target;
}

void cArrayImage::removeAll() {
  // Going from the last index down keeps the indexes still to be removed unchanged.
  for (int i = count() - 1; i >= 0; --i) remove(i);
}

void cArrayImage::image(int index, cImage& out) const {
  if (const cImage* source = at(index)) out = *source;
  else out.clear();
}
