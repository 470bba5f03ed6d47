// The system's own readers of GIF, PCX and TGA files. Each reads the file
// at the path (a name of the file layer) into a packed bitmap of the
// plain-block allocation: 1, 4 or 8 bits with a colour table, or 24 bits.
// On failure a reader answers null with its message in the error state
// ("Error opening the file", "Corrupted or badly formed file", "Error
// reading the file", "Error allocating memory"). A reader lives for one
// load.
// Exercised by tests/core/image_formats_test.cpp.
#pragma once

#include <cstdint>

#include "core/memory.h"

class cGifReader : public cBase {
 public:
  // The first image of the file.
  void* read(const char* path, int32_t* size);
};

class cPcxReader : public cBase {
 public:
  void* read(const char* path, int32_t* size);
};

class cTgaReader : public cBase {
 public:
  void* read(const char* path, int32_t* size);
};
